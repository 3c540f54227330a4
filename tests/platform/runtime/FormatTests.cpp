/*
 * Checks composite formatting, where numbered items in a text are replaced by arguments, with
 * optional width and format. Tables of calls cover the accepted forms and the two kinds of error,
 * told apart by their message. Small types with different ToString forms show how an argument of a
 * user's type is turned into text.
 */
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace FormatTestTypes
{
struct WithMember
{
    std::string ToString() const { return "member"; }
};
struct WithFree
{
    int id;
};
// Lives in the namespace of its type and not in that of Format, so it is found through the
// argument's namespace.
std::string ToString(const WithFree& v)
{
    return "free" + std::to_string(v.id);
}
struct WithFormat
{
    // Returns the format it was given between brackets, so a test sees exactly what arrived.
    std::string ToString(std::string_view format) const { return "fmt[" + std::string(format) + "]"; }
};
} // namespace FormatTestTypes

namespace Platform::Runtime
{
namespace
{

TEST(FormatTest, FormatsItemsAsTheRuntime)
{
    const std::string text = "text";
    const std::optional<std::string> none;
    // A typed null pointer, which prints as empty text.
    const char* null = nullptr;
    const struct
    {
        // Filled while the table is built, so an exception from one Format call ends the test
        // before any comparison. A positive width pads on the left and a negative one on the
        // right: 42 in 5 gets three spaces. Text wider than its field is kept whole. Doubled
        // braces stand for one brace, also inside an item's format.
        std::string actual;
        const char* expected;
    } cases[] = {
        {Format("{0} and {1:X2}", 1, 255), "1 and FF"},
        {Format("{1}{0}{1}", 'a', "b"), "bab"},
        {Format("{{0}} {{{0}}}", 5), "{0} {5}"},
        {Format("}}{{"), "}{"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0 , -5 :D2}]", 7), "[07   ]"},
        {Format("[{0,3}]", "abcd"), "[abcd]"},
        {Format("[{0,3}]", "\xE4\xB8\xAD"), "[  \xE4\xB8\xAD]"},        // one UTF-16 unit
        {Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]"}, // a surrogate pair
        {Format("{0:F1}|{1:F2}|{2}", 0.35f, 6.0, 12345678.0f), "0.4|6.00|1.234568E+07"},
        {Format("{0}{1}{2}{3}", true, text, std::string_view("sv"), null), "Truetextsv"},
        {Format("[{0}]", none), "[]"},
        {Format("{0:X2}{1:X2}{2:X2}{3:X2}", 255, 128, 0, 10), "FF80000A"},
        {Format("{0:x}", -1LL), "ffffffffffffffff"},
        {Format("{0:D2}", 3), "03"},
        {Format("{0:X2}", "text ignores formats"), "text ignores formats"},
        {Format("{0}-{1}-{2:a{{b}}c}", FormatTestTypes::WithMember{}, FormatTestTypes::WithFree{3},
                FormatTestTypes::WithFormat{}),
         "member-free3-fmt[a{b}c]"},
        {Format("no items"), "no items"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, RejectsMalformedFormats)
{
    const char* malformed[] = {"{0",  "{0,",  "{0,-}", "{0:X2", "{",     "}",     "{0}}",
                               "{a}", "{ 0}", "{-1}",  "{0,x}", "{0:{}", "{0 1}", "{}"};
    for (const char* format : malformed)
    {
        // Written with try so that the message can be compared, not just the type.
        try
        {
            Format(format, 1);
            // Reached only if the bad format was accepted.
            ADD_FAILURE() << format;
        }
        catch (const FormatException& e)
        {
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.") << format;
        }
    }
    // These name an argument that was not passed. "{1:X2" also lacks its closing brace, but the
    // index error comes first; "{0:X2" above, with a valid index, is a format error. The huge
    // index must not wrap round to a valid one.
    for (const char* format : {"{1}", "{0}{1}", "{1000000000000}", "{1:X2"})
    {
        try
        {
            Format(format, 1);
            ADD_FAILURE() << format;
        }
        catch (const FormatException& e)
        {
            EXPECT_STREQ(e.what(), FormatException::kBadIndex) << format;
        }
    }
    EXPECT_THROW(Format("{0}"), FormatException);
    EXPECT_THROW(Format("{0:Q}", 1), FormatException);
}

TEST(FormatTest, TakesARuntimeArgumentList)
{
    // Arguments whose number is known only at run time. The 8-bit integers count as numbers, not
    // characters, so 255 and -1 both give FF in hexadecimal.
    const std::vector<FormatArg> args = {1,
                                         "a",
                                         2.5f,
                                         std::uint8_t{255},
                                         FormatArg{},
                                         std::int8_t{-1},
                                         FormatTestTypes::WithFree{7},
                                         std::string("s"),
                                         false};
    EXPECT_EQ(Format("{0},{1},{2},{3:X2},[{4}],{5:X},{6},{7},{8}", args), "1,a,2.5,FF,[],FF,free7,s,False");
    EXPECT_TRUE(args[4].IsNull());
    EXPECT_TRUE(FormatArg(static_cast<const char*>(nullptr)).IsNull());
    // The list has nine arguments, so 9 is the first index past the end.
    EXPECT_THROW(Format("{9}", args), FormatException);
    EXPECT_EQ(Format("{0,4}", std::vector<FormatArg>{3.5}), " 3.5");
}

} // namespace
} // namespace Platform::Runtime
