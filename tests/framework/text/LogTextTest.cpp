// Outside texts as log lines show them: escaped to one printable line and capped without splitting a
// character.

#include <string>

#include "framework/text/LogText.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::AppendEscapedBlock;
using CorvaFramework::AppendEscapedLine;
using CorvaFramework::LogSafeText;

TEST(LogTextTest, ControlBytesBreaksAndBadUtf8BecomeEscapes)
{
    struct Case
    {
        std::string in;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"a\nb", "a\\nb"},
        {"a\r\nforged line", "a\\r\\nforged line"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x01\x1F", "\\x01\\x1F"},
        {"del\x7F", "del\\x7F"},
        {"back\\n slash", "back\\\\n slash"}, // an escape cannot be forged
        {"\xC2\x85" "nel", "\\u0085nel"},      // C1 next line
        {"line\xE2\x80\xA8sep", "line\\u2028sep"},
        {"服务器维护", "服务器维护"},          // whole characters pass as they are
        {"bad\xFF", "bad\\xFF"},
        {"cut\xE6\x9C", "cut\\xE6\\x9C"}, // a character missing its last byte
        {"\xC0\xAF", "\\xC0\\xAF"},       // overlong slash
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // a surrogate in UTF-8
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(LogSafeText(c.in), c.shown);
    }
}

TEST(LogTextTest, ALongTextIsCutAtTheCapBeforeTheCharacterThatWouldCrossIt)
{
    struct Case
    {
        std::string in;
        size_t cap;
        std::string shown;
    };
    const std::string nine(9, 'a');
    const Case cases[] = {
        {nine + "b", 10, nine + "b"},                                  // exactly at the cap
        {nine + "bc", 10, nine + "b ...(+1 bytes)"},                   // one past it
        {nine + "\xE6\x9C\x8D", 10, nine + " ...(+3 bytes)"},          // a 3-byte character across it
        {nine + "\xE6\x9C\x8D", 12, nine + "\xE6\x9C\x8D"},            // ends on the cap
        {nine + "\n", 10, nine + " ...(+1 bytes)"},                    // an escape is not split either
        {nine + "\xFF", 11, nine + " ...(+1 bytes)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(LogSafeText(c.in, c.cap), c.shown);
    }
    // The default cap holds a hostile server's longest string field (65,535 bytes) to a bounded line.
    const std::string flood(65535, '\n');
    const std::string shown = LogSafeText(flood);
    EXPECT_LE(shown.size(), CorvaFramework::kLogTextMaxBytes + 32);
    EXPECT_NE(shown.find("(+65279 bytes)"), std::string::npos) << shown.substr(shown.size() - 40);
}

// The writers' form: the same escapes, the backslash as it is, nothing cut; a text LogSafeText made
// passes unchanged, so a call site that escaped already is not escaped twice.
TEST(LogTextTest, TheWritersEscapeEveryControlAndLeaveEscapedTextAsItIs)
{
    struct Case
    {
        std::string in;
        std::string line;
    };
    const Case cases[] = {
        {"Fox\n[Error --- 2027.01.04 - 08:00:00.000-1] : forged",
         "Fox\\n[Error --- 2027.01.04 - 08:00:00.000-1] : forged"},
        {"red\x1b[31mname\x1b[0m", "red\\x1B[31mname\\x1B[0m"},
        {"a\r\tb", "a\\r\tb"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7F", "del\\x7F"},
        {"\xC2\x9B[2J", "\\u009B[2J"}, // C1 control sequence introducer
        {"\x9B[2J", "\\x9B[2J"},       // the same as a lone byte
        {"line\xE2\x80\xA9sep", "line\\u2029sep"},
        {"back\\n slash", "back\\n slash"},
        {"服务器维护", "服务器维护"},
        {std::string(3000, 'x'), std::string(3000, 'x')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::string out = "kept ";
        AppendEscapedLine(out, c.in);
        EXPECT_EQ(out, "kept " + c.line);
        const std::string safe = LogSafeText(c.in, 1 << 20);
        std::string again;
        AppendEscapedLine(again, safe);
        EXPECT_EQ(again, safe);
    }
}

TEST(LogTextTest, AStackKeepsItsLinesButNoneStartsAtTheMargin)
{
    struct Case
    {
        std::string in;
        std::string block;
    };
    const Case cases[] = {
        {"\n  at A::f()\n  at B::g()", "\n  at A::f()\n  at B::g()"},
        {"\n\n  at A::f()", "\n\n  at A::f()"},
        {"\n[Error --- 2027.01.04 - 08:00:00.000-1] : forged",
         "\n  [Error --- 2027.01.04 - 08:00:00.000-1] : forged"},
        {"\n\x1b[2Jwiped\r\n", "\n  \\x1B[2Jwiped\\r\n"},
        {"\n\tat C", "\n  \tat C"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        std::string out;
        AppendEscapedBlock(out, c.in);
        EXPECT_EQ(out, c.block);
    }
}

} // namespace
