/*
 * Checks FormatDateTime against tables of custom patterns and the text each must give. Two fixed
 * instants feed the tables: a morning whose single-digit fields show padding, and an evening that
 * needs the 12-hour clock. A second test passes malformed patterns and expects a FormatException
 * for each.
 */
#include "platform/engine/DateTimeText.h"
#include "platform/runtime/FormatException.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

struct PatternCase
{
    const char* pattern;
    const char* expected;
};

// 2024-03-05 was a Tuesday.
constexpr LocalDateTime kMorning{2024, 3, 5, 7, 4, 9, 30};
constexpr LocalDateTime kEvening{2009, 12, 31, 23, 59, 58, 999};

TEST(DateTimeTextTest, CustomPatternsWriteEachFieldAsTheRuntimeDoes)
{
    // The 30 ms of kMorning tell the fraction fields apart: fff gives "030", ff cuts to "03" and f
    // to "0", while FFF drops the trailing zero and a lone F, left with just a zero, writes
    // nothing.
    const PatternCase morning[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:04:09"},
        {"yyyyMMddHHmmss", "20240305070409"},
        {"y yy yyy yyyyy", "24 24 2024 02024"},
        {"M/d/yyyy h:m:s", "3/5/2024 7:4:9"},
        {"MMM MMMM ddd dddd", "Mar March Tue Tuesday"},
        {"hh tt t", "07 AM A"},
        {"fff ff f FFF F", "030 03 0 03 "},
        {"fffffff", "0300000"},
        {"HH'h'mm \"at\" \\y", "07h04 at y"},
        {"%d", "5"},
        {"zzz K", " "},
        {"[HH]-#", "[07]-#"},
        {"", ""},
    };
    for (const PatternCase& c : morning)
    {
        EXPECT_EQ(FormatDateTime(kMorning, c.pattern), c.expected) << c.pattern;
    }
    const PatternCase evening[] = {
        {"yy-M-d h tt", "09-12-31 11 PM"},
        {"hh:mm:ss.fff FFFF", "11:59:58.999 999"},
        {"dddd, MMMM", "Thursday, December"},
    };
    for (const PatternCase& c : evening)
    {
        EXPECT_EQ(FormatDateTime(kEvening, c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 0, 0, 0, 0}, "h tt"), "12 AM") << "midnight on the 12-hour clock";
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 0, 0, 7, 0}, "ss.FFF"), "07") << "a zero F field takes its point";
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 0, 0, 7, 0}, "ss.fff"), "07.000");
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 12, 0, 0, 0}, "h tt"), "12 PM");
}

TEST(DateTimeTextTest, MalformedPatternsAreRefused)
{
    // Unclosed quotes, a backslash with nothing after it, a % without a specifier, and eight f's,
    // one more than the longest run accepted above.
    for (const char* pattern : {"HH'mm", "yyyy\"", "ss\\", "%", "%%", "ffffffff"})
    {
        EXPECT_THROW(FormatDateTime(kMorning, pattern), Platform::Runtime::FormatException) << pattern;
    }
}

} // namespace
} // namespace CorvaTest
