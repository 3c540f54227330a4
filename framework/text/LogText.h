#pragma once
// Texts from outside (the server's error texts, names, notices) as they may enter a log line: one line,
// printable, bounded. A server that puts a newline in its text cannot forge a log line of its own, and a
// huge text cannot flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace CorvaFramework
{

// Bytes of escaped text a log line shows of one outside text; the rest is counted, not shown.
inline constexpr size_t kLogTextMaxBytes = 512;

// Control characters (C0, DEL, C1), the line and paragraph separators and the backslash become escapes
// ("\n", "\r", "\t", "\\", "\x01", "\u2028"); each byte of ill-formed UTF-8 becomes "\xNN". Past
// `maxBytes` of the escaped form the text is cut before the character or escape that would cross it
// (a character is never split) and " ...(+N bytes)" follows, N the input bytes left out.
std::string LogSafeText(std::string_view text, size_t maxBytes = kLogTextMaxBytes);

// What the log and the console writers append of every text, whoever logs it: the escapes above for
// control characters other than the tab, separators and ill-formed UTF-8, but the backslash stays, so a
// LogSafeText text passes unchanged, and nothing is cut. No line feed or terminal control of a name reaches
// the output.
void AppendEscapedLine(std::string& out, std::string_view text);
// The same for a stack the writer attaches itself: its line feeds stay, and a line after one that does
// not begin with a space is indented by two, so no line of it passes for a line of its own.
void AppendEscapedBlock(std::string& out, std::string_view text);

} // namespace CorvaFramework
