#pragma once
// Every line the client prints on its terminal goes out here, its control characters escaped as the
// log escapes them (AppendEscapedLine): a name or server text with a line feed or a terminal control
// cannot forge a line of its own or move the terminal. Any thread; a line is written whole.

#include <string_view>

namespace CorvaClient
{

class ConsoleWriter
{
public:
    // One line on stdout.
    static void Out(std::string_view line);
    // One line on stderr.
    static void Err(std::string_view line);
    // A text on stderr whose line feeds stay (a log line with its stack); each line after one is
    // indented, so none passes for a line of its own.
    static void ErrLines(std::string_view text);

    ConsoleWriter() = delete;
};

} // namespace CorvaClient
