// The lax reader: values, commas, numbers, escapes and surrogate pairs, member names, depth, and
// records named by "__type".
#include "framework/serialization/JsonSerializerUtility.h"

#include "framework/log/ReceivedValueLine.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/serialization/JsonRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CorvaFramework;
using namespace Platform::Runtime;
using Json = JsonSerializerUtility;

namespace
{

// The decoded value written back, or "fail".
std::string Shape(std::string_view json)
{
    // Comparing the re-encoded text lets a whole structure be checked against one literal; the
    // encoder's own spacing, such as ", " between entries, therefore shows in the expected shapes.
    bool success = false;
    const Boxed value = Json::Decode(json, success);
    if (!success)
    {
        // A failed decode must not hand out a half-built value, so each failing case in this file
        // that goes through here checks that as well.
        EXPECT_TRUE(value.IsNull()) << json;
        return "fail";
    }
    return Json::Encode(value).value_or("(not written)");
}

TEST(JsonReaderTest, ObjectsAreHashtablesArraysListsNumbersDoubles)
{
    bool success = false;
    const Boxed value = Json::Decode(R"({"a": 1, "b": [true, null, "x"]})", success);
    ASSERT_TRUE(success);
    const auto table = value.AsDictionary();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Type().FullName(), "System.Collections.Hashtable");
    // The JSON integer 1 is compared with 1.0 because the reader has no integer kind: numbers
    // arrive as doubles.
    EXPECT_TRUE(table->Find(Boxed("a"))->Equals(Boxed(1.0)));
    const auto list = table->Find(Boxed("b"))->AsList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3u);
    EXPECT_TRUE(list->At(0).Equals(Boxed(true)));
    EXPECT_TRUE(list->At(1).IsNull());
    EXPECT_TRUE(list->At(2).Equals(Boxed("x")));
}

TEST(JsonReaderTest, CommasMayBeMissingRepeatedOrTrailing)
{
    struct Case
    {
        const char* json;
        const char* shape;
    };
    // Commas are skipped like blanks between entries, so they neither separate nor add empty ones.
    // Reading stops behind the first complete value and ignores what follows, but an unclosed
    // bracket, a comma alone or a text without a value fails. Literals are matched with their
    // letter case.
    for (const Case& c : {
             Case{R"({"a":1 "b":2})", R"({"a":1, "b":2})"},
             Case{R"({,"a":1,,"b":2,})", R"({"a":1, "b":2})"},
             Case{"[1,2,]", "[1, 2]"},
             Case{"[,,1,,2]", "[1, 2]"},
             Case{"[1 2]", "[1, 2]"},
             Case{"[]", "[]"},
             Case{" \t\r\n{ } ", "{}"},
             Case{R"({"a":1,"a":2})", R"({"a":2})"}, // a later member replaces the earlier
             Case{"[1] trailing", "[1]"},
             Case{"true false", "true"},
             Case{"[1,", "fail"},
             Case{"{", "fail"},
             Case{"]", "fail"},
             Case{",", "fail"},
             Case{"", "fail"},
             Case{"   ", "fail"},
             Case{"nul", "fail"},
             Case{"True", "fail"},
         })
    {
        EXPECT_EQ(Shape(c.json), c.shape) << c.json;
    }
}

TEST(JsonReaderTest, NumbersTakeTheWholeRunWithASignAtEitherEnd)
{
    struct Case
    {
        const char* json;
        double value;
    };
    // A trailing minus negates the whole number and not the exponent: "1e5-" is -100000.
    for (const Case& c :
         {Case{"0", 0}, Case{"-.5", -0.5}, Case{"5-", -5}, Case{"5+", 5}, Case{"-2.5e3", -2500},
          Case{"1E2", 100}, Case{"1e5-", -100000}, Case{"12345678901234567890", 12345678901234567890.0},
          Case{"0.1", 0.1}, Case{"007", 7}, Case{"1.", 1}})
    {
        bool success = false;
        const Boxed value = Json::Decode(c.json, success);
        ASSERT_TRUE(success) << c.json;
        EXPECT_EQ(value.Type()->Kind(), TypeKind::Double);
        EXPECT_EQ(value.Get<double>(), c.value) << c.json;
    }
    // The first character decides whether a number starts at all, so ".5" and "+1" fail although
    // "-.5" and "5+" are read. A sign at both ends, a second point, an empty exponent and a value
    // past the range of a double fail too, and one bad number fails the array around it.
    for (const char* bad : {".5", "+1", "1.2.3", "--1", "-5-", "-", "1e", "1e+", "1e400", "[1.2.3]"})
    {
        EXPECT_EQ(Shape(bad), "fail") << bad;
    }
    // The position moves behind the run either way.
    const std::u16string run = u"1.2.3]";
    // The run "1.2.3" covers units 0 to 4, so the index ends at 5, on the bracket.
    size_t index = 0;
    // It starts as true, so the check below proves that ParseNumber itself reports the failure.
    bool success = true;
    Json::ParseNumber(run, index, success);
    EXPECT_FALSE(success);
    EXPECT_EQ(index, 5u);
    // Started on the bracket, the search finds no number unit and answers 4, one before its start,
    // which stands for an empty run.
    EXPECT_EQ(Json::GetLastIndexOfNumber(run, 5), 4);
}

TEST(JsonReaderTest, EscapesAndSurrogatePairs)
{
    struct Case
    {
        const char* json;
        const char* text;
    };
    for (const Case& c : {
             Case{R"("\u0041")", "A"},
             Case{R"("\u00e9\u00C9")", "\xC3\xA9\xC3\x89"},
             Case{R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"}, // a pair forms one character
             Case{R"("\ud83d")", "\xEF\xBF\xBD"},           // a lone half becomes U+FFFD
             Case{R"("\ude00x")", "\xEF\xBF\xBDx"},
             Case{R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
             Case{R"("a\xb")", "ab"}, // an unknown escape drops both units
             Case{R"("\u00411")", "A1"},
             Case{"\"\xE4\xB8\xAD\"", "\xE4\xB8\xAD"},
             Case{"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
             Case{"\"\xFF\"", "\xEF\xBF\xBD"}, // ill-formed UTF-8 reads as U+FFFD
             Case{"\"\"", ""},
         })
    {
        bool success = false;
        const Boxed value = Json::Decode(c.json, success);
        ASSERT_TRUE(success) << c.json;
        EXPECT_EQ(value.Get<std::string>(), c.text) << c.json;
    }
    // These break off or go wrong inside the text: no closing quote, two digits where four are
    // needed, a letter that is no hex digit, a blank among the digits, and an end right after a
    // backslash.
    for (const char* bad : {R"("abc)", R"("\u12")", R"("\u12G4")", R"("\u 041")", "\"abc\\"})
    {
        EXPECT_EQ(Shape(bad), "fail") << bad;
    }
}

TEST(JsonReaderTest, MemberNamesLoseTheirFirstUnitUnread)
{
    struct Case
    {
        const char* json;
        const char* shape;
    };
    // The first unit only decides the kind of token and is then skipped as if it were the quote.
    // In {5abc":1} the 5 passes as the start of a number, is dropped, and the name is read up to
    // the next quote, giving "abc".
    for (const Case& c : {
             Case{R"({5abc":1})", R"({"abc":1})"},
             Case{R"({ "a b" : "c" })", R"({"a b":"c"})"},
             Case{R"({abc":1})", "fail"}, // a letter starts no token
             Case{R"({"a" 1})", "fail"},
             Case{R"({"a":})", "fail"},
             Case{R"({"a":1)", "fail"},
             Case{R"({"a)", "fail"},
         })
    {
        EXPECT_EQ(Shape(c.json), c.shape) << c.json;
    }
}

TEST(JsonReaderTest, TextsAndBytesAtTheEdges)
{
    bool success = false;
    // No text at all decodes to null and counts as success, while an empty text fails.
    EXPECT_TRUE(Json::Decode(std::nullopt, success).IsNull());
    EXPECT_TRUE(success);

    const std::vector<uint8_t> plain{'[', '1', ']'};
    EXPECT_EQ(Json::Decode(plain).AsList()->Count(), 1u);
    // The first three bytes are the UTF-8 byte order mark. It is not skipped, and as it starts no
    // value the same array that was read above now gives null.
    const std::vector<uint8_t> marked{0xEF, 0xBB, 0xBF, '[', '1', ']'};
    EXPECT_TRUE(Json::Decode(marked).IsNull());
    // In the typed form a failure on bytes is an empty answer, as it is for text.
    EXPECT_EQ(Json::Decode<int32_t>(std::vector<uint8_t>{'[', '1'}), std::nullopt);
    EXPECT_EQ(Json::Decode<int32_t>(std::vector<uint8_t>{'7'}), 7);
}

TEST(JsonReaderTest, NestingDeeperThanTheLimitFailsWithALogLine)
{
    CorvaTest::CDebugCapture log;
    // Earlier tests may already have used up the bounded line for this call site; forgetting them
    // makes the first failure here write its line.
    ReceivedValueLine::ForgetAll();
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit itself is still allowed: MAX_DEPTH arrays inside each other are read, and one more
    // fails.
    EXPECT_NE(Shape(nested(Json::MAX_DEPTH)), "fail");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Shape(nested(Json::MAX_DEPTH + 1)), "fail");
    // The reader has to give up at the limit and not follow the input down, as a million nested
    // calls could exhaust the stack.
    EXPECT_EQ(Shape(std::string(1000000, '[')), "fail");
    std::string objects;
    for (int i = 0; i < 100000; ++i)
    {
        objects += "{\"a\":";
    }
    // Objects count towards the same limit as arrays, so nesting cannot get past it by using
    // braces.
    EXPECT_EQ(Shape(objects), "fail");
    // The line is bounded per call site: the first failure is written, the next two within the second are
    // held back.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"JSON text nested deeper than 256 levels"});
}

TEST(JsonReaderTest, TypeMemberMakesRegisteredRecordsOnly)
{
    // The record can be made by name only after it has been registered.
    JsonRecords::Register();
    CorvaTest::CDebugCapture log;

    const Boxed profile = Json::Decode(R"({"__type":"CorvaTest.JsonProfile","name":"Ann","level":3})");
    // The box holds a shared pointer to the record, not a table, because "__type" named a
    // registered record.
    const auto record = profile.Get<std::shared_ptr<JsonRecords::Profile>>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Ann");
    EXPECT_EQ(record->level, 3);
    EXPECT_TRUE(log.Errors().empty());

    // Unknown names, registered types that are no record, and records nothing may make.
    for (const char* name : {"CorvaTest.Nope", "System.Int32", "System.Collections.Hashtable",
                             "Platform.Engine.SceneObject", "System.IO.File", ""})
    {
        log.Clear();
        ReceivedValueLine::ForgetAll(); // the line is bounded per call site; each name starts afresh
        const std::string json = std::string(R"({"a":1,"__type":")") + name + "\"}";
        const Boxed value = Json::Decode(json);
        // When no record is made the value is still usable: it stays a plain table, and its count
        // of 2 shows that "__type" is kept as an ordinary member beside "a".
        ASSERT_TRUE(value.AsDictionary()) << name;
        EXPECT_EQ(value.AsDictionary()->Count(), 2u);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("Could not find type: ") + name});
    }
    // A type name that is no text is a failed cast that reaches the caller, unlike an unknown
    // name, which is only logged.
    EXPECT_THROW(Json::Decode(R"({"__type":5})"), BoxedCastError);

    // The name is the sender's text: a line break in it cannot start a log line of its own.
    log.Clear();
    ReceivedValueLine::ForgetAll();
    // The raw literal holds the JSON escape \n, which the reader turns into a real line break. The
    // log shows it as a backslash and an n again, so there is one entry on one line.
    ASSERT_TRUE(Json::Decode(R"({"__type":"a\nb"})").AsDictionary());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Could not find type: a\\nb"});
}

} // namespace
