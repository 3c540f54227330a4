/*
 * Builds each output complete in a local string, escapes and final line feed included, and passes
 * it to its stream in one write. The three public methods share no state, so they need no lock of
 * their own.
 */
#include "apps/client/ConsoleWriter.h"

#include <cstdio>
#include <string>

#include "framework/text/LogText.h"

namespace CorvaClient
{
namespace
{

void WriteWhole(std::FILE* stream, const std::string& text)
{
    // One call per line, so lines of two threads never mix.
    std::fwrite(text.data(), 1, text.size(), stream);
    // Flushed each time, because a stdout that goes to a pipe or file is otherwise held back in
    // blocks.
    std::fflush(stream);
}

} // namespace

void ConsoleWriter::Out(std::string_view line)
{
    std::string text;
    CorvaFramework::AppendEscapedLine(text, line);
    text.push_back('\n');
    WriteWhole(stdout, text);
}

void ConsoleWriter::Err(std::string_view line)
{
    std::string text;
    CorvaFramework::AppendEscapedLine(text, line);
    text.push_back('\n');
    WriteWhole(stderr, text);
}

void ConsoleWriter::ErrLines(std::string_view text)
{
    // One line feed is added back below, so "a\nb\n\n" is cut to "a\nb" and ends with exactly one.
    while (text.ends_with('\n'))
    {
        text.remove_suffix(1);
    }
    std::string lines;
    CorvaFramework::AppendEscapedBlock(lines, text);
    lines.push_back('\n');
    WriteWhole(stderr, lines);
}

} // namespace CorvaClient
