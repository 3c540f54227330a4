/*
 * Checks the binary object form in both directions: hand-built byte fixtures against writer and
 * reader, then round trips through blocks, base64 text and files, and damaged input. The fixtures
 * are the fixed point: the writer must give exactly their bytes, and many rejection cases change
 * copies of them at known places, so an edit to a fixture also changes what those cases cover.
 * Damage reaches the caller as ObjectBytes::FormatError, while a console callback collects logged
 * errors, which are expected in one place only. The record types are registered before the first
 * test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/TypeName.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/DeserializeUtility.h"
#include "framework/serialization/ObjectBytesFormat.h"
#include "framework/serialization/ObjectBytesReader.h"
#include "framework/serialization/ObjectBytesWriter.h"
#include "framework/serialization/SerializeUtility.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "tests/framework/serialization/ObjectBytesRecords.h"

using namespace CorvaFramework;
using namespace ObjectBytesRecords;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::BoxedList;
using Platform::Runtime::TypeOf;
using Platform::Runtime::TypeRegistry;

namespace
{

using Bytes = std::vector<uint8_t>;

// Defined ahead of the names that join it, because strings at namespace scope are initialised from
// top to bottom within a source file.
const std::string kCore = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kGame = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The fixtures write the lengths of these names by hand, seven bits per byte, lowest first, with
// the top bit set while more follow. The 226 bytes of this name become E2 01: 0x62 is 98, plus 1
// times 128.
const std::string kDictionaryName =
    "System.Collections.Generic.Dictionary`2[[System.String, " + kCore + "],[System.Byte[], " + kCore + "]]";
const std::string kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kCore + "]]";
const std::string kPairName = "System.Collections.Generic.KeyValuePair`2[[System.String, " + kCore +
                              "],[System.Byte[], " + kCore + "]]";
// This name has 127 bytes, the most whose length still fits in one byte, 7F.
const std::string kListName = "System.Collections.Generic.List`1[[System.Byte[], " + kCore + "]]";

// Fixture building blocks: raw bytes, little-endian words and texts whose length byte(s) the
// fixture spells out itself.
struct Fixture
{
    Bytes bytes;
    // Takes int so that values such as 0xE2 can be listed without a cast; each is cut to its low
    // eight bits. Returning the fixture lets one line chain raw bytes, words and texts in the
    // order they are written.
    Fixture& operator()(std::initializer_list<int> raw)
    {
        for (int b : raw)
        {
            bytes.push_back(static_cast<uint8_t>(b));
        }
        return *this;
    }
    Fixture& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            // The shift works on the unsigned value, so a negative number gives its two's
            // complement bytes: -1 becomes FF FF FF FF, -4 becomes FC FF FF FF.
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    Fixture& Text(std::string_view text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

Boxed Vector3(float x, float y, float z)
{
    auto v = std::make_shared<CVector3>();
    v->Value1 = x;
    v->Value2 = y;
    v->Value3 = z;
    return Boxed::From(v);
}

// An entry without a value becomes a null, which has to stay distinct from an empty block. The
// order of the entries matters, because both the written bytes and SameGraph go by position.
Boxed TextToBytes(std::initializer_list<std::pair<std::string, std::optional<Bytes>>> entries)
{
    auto dictionary = BoxedDictionary::Create(
        TypeRegistry::Instance().DictionaryOf(TypeOf<std::string>(), TypeOf<std::vector<uint8_t>>()));
    for (const auto& [key, value] : entries)
    {
        dictionary->Add(key, value ? Boxed::Bytes(*value) : Boxed());
    }
    return Boxed::Dictionary(dictionary);
}

Boxed ListOfBlocks(std::initializer_list<std::optional<Bytes>> blocks)
{
    auto list = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<std::vector<uint8_t>>()));
    for (const auto& block : blocks)
    {
        list->Add(block ? Boxed::Bytes(*block) : Boxed());
    }
    return Boxed::List(list);
}

// Structural equality: records field by field, containers item by item, blocks by content.
bool SameGraph(const Boxed& a, const Boxed& b)
{
    // Compares the type objects by address, which works because both graphs take their types from
    // the one registry. From here on both sides have the same type, so b can be cast in the same
    // way as a.
    if (a.Type() != b.Type())
    {
        return false;
    }
    if (a.IsNull())
    {
        return true;
    }
    if (a.AsBytes())
    {
        return *a.AsBytes() == *b.AsBytes();
    }
    if (a.Type()->IsRecord())
    {
        // A record is compared through its registered fields, so a member left out of the
        // registration goes unnoticed. The recursion keeps no list of visited objects, so the
        // graphs passed in must be free of cycles.
        for (const auto* field : a.Type()->Fields())
        {
            if (!SameGraph(field->GetValue(a), field->GetValue(b)))
            {
                return false;
            }
        }
        return true;
    }
    if (auto list = a.AsList())
    {
        const auto other = b.AsList();
        if (list->Count() != other->Count())
        {
            return false;
        }
        for (size_t i = 0; i < list->Count(); ++i)
        {
            if (!SameGraph(list->At(i), other->At(i)))
            {
                return false;
            }
        }
        return true;
    }
    if (auto dictionary = a.AsDictionary())
    {
        const auto other = b.AsDictionary();
        if (dictionary->Count() != other->Count())
        {
            return false;
        }
        for (size_t i = 0; i < dictionary->Count(); ++i)
        {
            // Pairs are compared by position, so equal pairs in another order count as a
            // difference; a round trip must therefore keep the order. Values recurse, as they may
            // be blocks or nulls.
            if (!dictionary->Entries()[i].first.Equals(other->Entries()[i].first) ||
                !SameGraph(dictionary->Entries()[i].second, other->Entries()[i].second))
            {
                return false;
            }
        }
        return true;
    }
    return a.Equals(b);
}

// gtest creates a new object for each test, so errors and raised start out empty, while the types
// are registered once for the whole suite.
class ObjectBytesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ObjectBytesRecords::Register(); }
    void SetUp() override
    {
        CDebug::ResetForTests();
        // The callback keeps a plain pointer to this object, so it must not be called once the
        // object is gone. TearDown resets the log while the object still lives.
        CDebug::SetConsole(
            [this](LogKind kind, const std::string& line)
            {
                if (kind == LogKind::Error)
                {
                    errors.push_back(line);
                }
            });
    }
    void TearDown() override { CDebug::ResetForTests(); }

    // The reader's verdict through the public entry: the object, or none when it raised the damage to
    // its caller (the message kept in `raised`); the reader itself logs nothing.
    Boxed ReadOrRaised(const Bytes& bytes)
    {
        // Both lists are cleared so that they tell of this call alone: after several reads in one
        // test, raised.at(0) belongs to the last one.
        errors.clear();
        raised.clear();
        Boxed result;
        try
        {
            result = DeserializeUtility::DeserializeToObjectByBytes(std::span<const uint8_t>(bytes));
        }
        catch (const ObjectBytes::FormatError& e)
        {
            // Only the format's own error is caught; another exception passes through and fails
            // the test. The result is then still the null it began with, which is what the
            // rejection tests look for.
            raised.emplace_back(e.what());
        }
        EXPECT_TRUE(errors.empty());
        return result;
    }

    std::vector<std::string> errors;
    std::vector<std::string> raised;
};

// --- Hand-written fixtures ---

// CVector3 (1, 2, 3): a class record of the game assembly whose three members its generic
// base Pair3<float, float, float> declares, written under their own names.
Bytes Vector3Fixture()
{
    Fixture f;
    // The -1 gives the only run of four FF bytes in the fixture; a rejection case searches for it
    // to put another header id there.
    f({0x00}).Int(1).Int(-1).Int(1).Int(0); // header: root object 1, no headers, version 1.0
    f({0x0C}).Int(2)({0x46}).Text(kGame);   // library 2, named with 70 bytes
    f({0x05}).Int(1)({0x17}).Text("CorvaFramework.CVector3").Int(3); // class record 1, 3 members
    f({0x06}).Text("Value1")({0x06}).Text("Value2")({0x06}).Text("Value3");
    f({0x00, 0x00, 0x00});       // all three primitive
    f({0x0B, 0x0B, 0x0B});       // of type Single
    f.Int(2);                    // in library 2
    f({0x00, 0x00, 0x80, 0x3F}); // 1.0f
    f({0x00, 0x00, 0x00, 0x40}); // 2.0f
    f({0x00, 0x00, 0x40, 0x40}); // 3.0f
    f({0x0B});                   // end
    return f.bytes;
}

// {"a": [1, 2], "b": null}: the dictionary's serialised fields, its comparer and an array of
// key-value records; the second record reuses the first one's metadata; the block comes last.
Bytes DictionaryFixture()
{
    // Ids follow the order in which the objects are met: dictionary 1, comparer 2, array 3, pair
    // -4, key 5, block 6, pair -7, key 8. Comparer, array and block are referred to before their
    // records appear, so a reader can resolve those references only later.
    Fixture f;
    f({0x00}).Int(1).Int(-1).Int(1).Int(0);
    f({0x04}).Int(1)({0xE2, 0x01}).Text(kDictionaryName).Int(4); // core class record 1, 226-byte name
    f({0x07}).Text("Version")({0x08}).Text("Comparer")({0x08}).Text("HashSize")({0x0D}).Text("KeyValuePairs");
    f({0x00, 0x03, 0x00, 0x03}); // primitive, core class, primitive, core class
    // The array type is the pair name plus two characters, 230 bytes, so its length is E6 01 (102
    // + 128); the pair name alone, used further down, has 228 bytes and E4 01.
    f({0x08})({0x92, 0x01}).Text(kComparerName)({0x08})({0xE6, 0x01}).Text(kPairName + "[]");
    f.Int(2);                                                  // Version: two additions
    f({0x09}).Int(2);                                          // Comparer: reference to object 2
    f.Int(3);                                                  // HashSize: the first prime bucket count
    f({0x09}).Int(3);                                          // KeyValuePairs: reference to object 3
    f({0x04}).Int(2)({0x92, 0x01}).Text(kComparerName).Int(0); // the comparer, no members
    f({0x07}).Int(3)({0x00}).Int(1).Int(2)({0x03})({0xE4, 0x01}).Text(kPairName); // array 3: single, rank 1,
                                                                                  // 2 long
    f({0x04}).Int(-4)({0xE4, 0x01}).Text(kPairName).Int(2);                       // nested value record -4
    f({0x03}).Text("key")({0x05}).Text("value")({0x01, 0x07, 0x02});              // string; array of Byte
    f({0x06}).Int(5)({0x01}).Text("a");                                           // key: string object 5
    f({0x09}).Int(6);          // value: reference to object 6
    f({0x01}).Int(-7).Int(-4); // second pair: record -7 with the metadata of -4
    f({0x06}).Int(8)({0x01}).Text("b");
    f({0x0A});                                     // value: null
    f({0x0F}).Int(6).Int(2)({0x02})({0x01, 0x02}); // object 6: two bytes
    f({0x0B});
    return f.bytes;
}

// A list of the blocks [1, 2], [] and null: `_items` is an array of the list's capacity 4,
// jagged (its elements are arrays), whose empty slots are single null records.
Bytes ListFixture()
{
    Fixture f;
    f({0x00}).Int(1).Int(-1).Int(1).Int(0);
    f({0x04}).Int(1)({0x7F}).Text(kListName).Int(3);
    f({0x06}).Text("_items")({0x05}).Text("_size")({0x08}).Text("_version");
    f({0x03, 0x00, 0x00})({0x0F}).Text("System.Byte[][]")({0x08, 0x08});
    // The size 3 and the array length 4 differ by the spare slot. The null item and the spare slot
    // are both written as 0A, so only the size tells them apart.
    f({0x09}).Int(2).Int(3).Int(3);                       // _items: object 2; _size 3; _version 3
    f({0x07}).Int(2)({0x01}).Int(1).Int(4)({0x07, 0x02}); // jagged, rank 1, length 4, of Byte arrays
    f({0x09}).Int(3)({0x09}).Int(4)({0x0A})({0x0A});      // two references, the null item, the spare slot
    f({0x0F}).Int(3).Int(2)({0x02})({0x01, 0x02});
    f({0x0F}).Int(4).Int(0)({0x02});
    f({0x0B});
    return f.bytes;
}

TEST_F(ObjectBytesTest, FixturesMatchWriterAndReader)
{
    // These lengths are typed into the fixtures as literal bytes, so a changed name shows up here
    // by itself and not just as a mismatch somewhere in the graph.
    EXPECT_EQ(kGame.size(), 0x46u);
    EXPECT_EQ(kDictionaryName.size(), 226u);
    EXPECT_EQ(kComparerName.size(), 0x92u);
    EXPECT_EQ(kPairName.size(), 0xE4u);
    EXPECT_EQ(kListName.size(), 0x7Fu);

    const Boxed vector = Vector3(1, 2, 3);
    // The comparison is byte by byte, so it also fixes object ids and the order of records.
    // Reading the fixture then tests the reader without relying on the writer.
    EXPECT_EQ(ObjectBytesWriter::Encode(vector), Vector3Fixture());
    EXPECT_TRUE(SameGraph(ReadOrRaised(Vector3Fixture()), vector));

    const Boxed dictionary = TextToBytes({{"a", Bytes{1, 2}}, {"b", std::nullopt}});
    EXPECT_EQ(ObjectBytesWriter::Encode(dictionary), DictionaryFixture());
    EXPECT_TRUE(SameGraph(ReadOrRaised(DictionaryFixture()), dictionary));

    const Boxed list = ListOfBlocks({Bytes{1, 2}, Bytes{}, std::nullopt});
    EXPECT_EQ(ObjectBytesWriter::Encode(list), ListFixture());
    EXPECT_TRUE(SameGraph(ReadOrRaised(ListFixture()), list));
}

TEST_F(ObjectBytesTest, BlockIsTheStreamBufferWithItsZeroTail)
{
    const auto block = SerializeUtility::SerializeObjectToBytes(Vector3(1, 2, 3));
    ASSERT_TRUE(block);
    const Bytes graph = Vector3Fixture();
    // The fixture has 170 bytes, so the other 86 of the 256 must be zero. The length of a block
    // therefore does not mark the end of its graph; the end record does.
    ASSERT_EQ(block->size(), 256u); // the memory stream's first capacity
    EXPECT_TRUE(std::equal(graph.begin(), graph.end(), block->begin()));
    EXPECT_TRUE(std::all_of(block->begin() + static_cast<std::ptrdiff_t>(graph.size()), block->end(),
                            [](uint8_t b) { return b == 0; }));

    // Growth doubles from 256, or jumps to the exact size for one write larger than that.
    const Boxed medium = TextToBytes({{"a", Bytes{1}}, {"b", Bytes{2}}, {"c", Bytes{3}}});
    const size_t mediumSize = ObjectBytesWriter::Encode(medium).size();
    // The bounds make the next expectation tell something: from 256 the buffer doubles to 512,
    // 1024 and 2048, and a graph between the last two sizes needs all three steps.
    ASSERT_GT(mediumSize, 1024u);
    ASSERT_LT(mediumSize, 2048u);
    EXPECT_EQ(SerializeUtility::SerializeObjectToBytes(medium)->size(), 2048u);
    // The 5000-byte block makes the buffer exactly as long as needed; the end record doubles it.
    const auto huge = SerializeUtility::SerializeObjectToBytes(ListOfBlocks({Bytes(5000, 7)}));
    ASSERT_TRUE(huge);
    const size_t graphSize = ObjectBytesWriter::Encode(ListOfBlocks({Bytes(5000, 7)})).size();
    EXPECT_EQ(huge->size(), 2 * (graphSize - 1));
}

TEST_F(ObjectBytesTest, EveryShapeSurvivesTheBlockAndItsText)
{
    auto v2 = std::make_shared<CVector2>();
    v2->Key = -0.5f;
    v2->Value = 1e-5f;
    auto v4 = std::make_shared<CVector4>();
    v4->Value1 = 1;
    v4->Value4 = -4;
    auto color = std::make_shared<CColor32>();
    color->Value1 = 255;
    color->Value2 = 128;
    color->Value4 = 1;
    auto key = std::make_shared<CKeyframe>();
    key->Value1 = 0.25f;
    key->Value3 = -7;
    key->Value5 = 3.5f;
    // A null text and an empty text must stay different, so one pair carries the null and the next
    // the empty ones.
    auto pair = std::make_shared<CString2>();
    pair->Key = "名字";
    pair->Value = std::nullopt;
    auto emptyPair = std::make_shared<CString2>();
    emptyPair->Key = "";
    emptyPair->Value = "";

    auto big = BoxedDictionary::Create(
        TypeRegistry::Instance().DictionaryOf(TypeOf<std::string>(), TypeOf<std::vector<uint8_t>>()));
    // Entry i holds i bytes of the value i, so lengths from 0 to 39 occur and two swapped blocks
    // would be noticed.
    for (int i = 0; i < 40; ++i)
    {
        big->Add("column" + std::to_string(i),
                 Boxed::Bytes(Bytes(static_cast<size_t>(i), static_cast<uint8_t>(i))));
    }
    auto strings = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<std::string>()));
    strings->Add("x");
    strings->Add(Boxed());
    strings->Add("");
    auto numbers = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<int32_t>()));
    // Five numbers, 0 down to -4000, are more than the four slots that ListFixture has for its
    // three items.
    for (int i = 0; i < 5; ++i)
    {
        numbers->Add(-i * 1000);
    }

    const Boxed graphs[] = {
        Vector3(1, 2, 3),
        Boxed::From(v2),
        Boxed::From(v4),
        Boxed::From(color),
        Boxed::From(key),
        Boxed::From(pair),
        Boxed::From(emptyPair),
        TextToBytes({}),
        TextToBytes({{"only", Bytes{}}}),
        TextToBytes({{"a", Bytes{1}}, {"", std::nullopt}, {"c", Bytes(1000, 9)}}),
        Boxed::Dictionary(big),
        ListOfBlocks({}),
        ListOfBlocks({Bytes{9}}),
        ListOfBlocks({Bytes{1}, Bytes{}, std::nullopt, Bytes{2}, Bytes{3, 4}}),
        Boxed::List(strings),
        Boxed::List(numbers),
        Boxed::Bytes(Bytes{0, 255, 0}),
        Boxed(std::string("plain text")),
    };
    for (const Boxed& graph : graphs)
    {
        SCOPED_TRACE(graph.Type()->FullName());
        auto block = SerializeUtility::SerializeObjectToBytes(graph);
        ASSERT_TRUE(block);
        EXPECT_TRUE(SameGraph(DeserializeUtility::DeserializeToObjectByBytes(&*block), graph));
        // Seventeen more zeros behind the end record must not change the result. The reader call
        // at the end of the loop gets this longer block too.
        block->insert(block->end(), 17, 0);
        EXPECT_TRUE(SameGraph(DeserializeUtility::DeserializeToObjectByBytes(&*block), graph));
        EXPECT_TRUE(SameGraph(
            DeserializeUtility::DeserializeStringToObject(SerializeUtility::SerializeToString(graph)),
            graph));
        // Writing what was read gives the same bytes.
        EXPECT_EQ(ObjectBytesWriter::Encode(ObjectBytesReader::Read(*block)),
                  ObjectBytesWriter::Encode(graph));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectBytesTest, Base64TextKeepsTheTailAndIgnoresWhiteSpace)
{
    const std::string text = SerializeUtility::SerializeToString(Vector3(1, 2, 3));
    // 256 bytes are 85 groups of three and one byte over, hence 86 groups of four characters, 344
    // in all, the last ending in two padding signs.
    EXPECT_EQ(text.size(), 344u); // 256 bytes
    EXPECT_EQ(text.substr(text.size() - 2), "==");
    const Bytes block = DeserializeUtility::StringToBytes(text);
    EXPECT_EQ(block.size(), 256u);
    EXPECT_EQ(SerializeUtility::BytesToString(&block), text);

    std::string spaced;
    for (size_t i = 0; i < text.size(); ++i)
    {
        spaced += text[i];
        // Line breaks follow every 76th character and blanks the 4th, 14th, 24th and so on. The
        // 14th is the second of its group of four, so white space has to be dropped before the
        // digits are grouped.
        if (i % 76 == 75)
        {
            spaced += "\r\n";
        }
        if (i % 10 == 3)
        {
            spaced += ' ';
        }
    }
    EXPECT_EQ(DeserializeUtility::StringToBytes(spaced + "\t\n"), block);

    // FB FF is 111110 111111 1111 in bits; filled up with two zeros, this gives the digits 62, 63
    // and 60, written + / 8, and one padding sign. Both digits that are neither letters nor
    // numerals occur.
    const Bytes small = {0xFB, 0xFF};
    EXPECT_EQ(SerializeUtility::BytesToString(&small), "+/8=");
    EXPECT_EQ(DeserializeUtility::StringToBytes("+/8="), small);
    // In turn: missing padding, digits after the padding, a minus sign that is no digit of this
    // alphabet, padding at the start and in the middle, and a control character that is not white
    // space.
    for (const char* bad : {"+/8", "+/8=A===", "+-8=", "=AAA", "AA=A", "AAA\x01"})
    {
        EXPECT_THROW(DeserializeUtility::StringToBytes(bad), std::runtime_error) << bad;
    }
}

// --- Rejections ---

std::string Raw(std::initializer_list<int> bytes)
{
    // A std::string keeps its length, so a pattern may contain zero bytes, at which a plain C
    // string would end.
    std::string text;
    for (int b : bytes)
    {
        text += static_cast<char>(b);
    }
    return text;
}

// Every occurrence of `from` replaced by `to`.
Bytes Replace(Bytes bytes, std::string_view from, std::string_view to)
{
    // Where char is signed, 0xFF is -1 and would not equal the byte 255 without the cast.
    const auto same = [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); };
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end(), same);
    // A pattern that is not found would leave the fixture intact and the case would test nothing,
    // so this counts as a failure; the unchanged bytes are still returned.
    if (at == bytes.end())
    {
        ADD_FAILURE() << "fixture lacks the replaced bytes";
    }
    while (at != bytes.end())
    {
        // Erasing and inserting invalidate iterators, so the place is kept as an offset. The
        // search goes on behind the inserted bytes, so a replacement that contains the pattern is
        // not replaced again.
        const size_t offset = static_cast<size_t>(at - bytes.begin());
        bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), to.begin(), to.end());
        at = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(offset + to.size()), bytes.end(),
                         from.begin(), from.end(), same);
    }
    return bytes;
}

TEST_F(ObjectBytesTest, RejectsNamesTheRegistryDoesNotList)
{
    // Each name is replaced by one of the same length, so the length bytes in front of it stay
    // right and the name itself is what gets refused. The last case changes the type code of the
    // third member and turns its four bytes into the eight of 3.0 as a double, so the record still
    // has a consistent layout.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"unknown class", Replace(Vector3Fixture(), "CorvaFramework.CVector3", "CorvaFramework.CVector9")},
        {"class of another library", Replace(Vector3Fixture(), "Assembly-CSharp,", "Assembly-CSharX,")},
        {"member unknown", Replace(Vector3Fixture(), "Value3", "Value7")},
        {"unregistered generic argument",
         Replace(DictionaryFixture(), "[[System.String, mscorlib", "[[System.Strong, mscorlib")},
        {"another comparer",
         Replace(DictionaryFixture(), "GenericEqualityComparer", "OrdinalEqualityComparer")},
        {"another pair type", Replace(DictionaryFixture(), "KeyValuePair`2", "KeyValueTrip`2")},
        {"pair member renamed", Replace(DictionaryFixture(), "key", "kez")},
        {"unregistered list type",
         Replace(ListFixture(), "List`1[[System.Byte[], ", "List`1[[System.Char[], ")},
        {"number member of another width",
         Replace(Replace(Vector3Fixture(), Raw({0x0B, 0x0B, 0x0B}), Raw({0x0B, 0x0B, 0x06})),
                 Raw({0x00, 0x00, 0x40, 0x40}), Raw({0, 0, 0, 0, 0, 0, 8, 0x40}))},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(ReadOrRaised(c.bytes).IsNull()) << c.what;
    }
    // The same names in a core library of another version are the same types.
    const Bytes older = Replace(DictionaryFixture(), "Version=4.0.0.0", "Version=2.0.0.0");
    EXPECT_FALSE(ReadOrRaised(older).IsNull());
}

TEST_F(ObjectBytesTest, RejectsEveryTruncation)
{
    for (const Bytes& valid : {Vector3Fixture(), DictionaryFixture(), ListFixture()})
    {
        // The longest prefix lacks only the end record and must still be an error. The reader is
        // called directly here, without the public entry.
        for (size_t length = 0; length < valid.size(); ++length)
        {
            const Bytes prefix(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_THROW(ObjectBytesReader::Read(prefix), ObjectBytes::FormatError) << length;
        }
    }
}

TEST_F(ObjectBytesTest, RejectsCountsBeyondTheBytesLeft)
{
    Fixture header;
    header({0x00}).Int(1).Int(-1).Int(1).Int(0);
    const auto with = [&](const std::function<void(Fixture&)>& body)
    {
        Fixture f = header;
        body(f);
        // The zeros keep the block from ending right behind the count, yet they are far fewer
        // bytes than the large counts ask for.
        f.bytes.resize(f.bytes.size() + 64, 0);
        return f.bytes;
    };
    // 0x40000000 ints take 2^32 bytes, which is 0 in 32-bit arithmetic, so the check must not
    // overflow. The text lengths are five groups of seven bits: with 07 last the value is 2^31 -
    // 1, with 7F last it is 2^35 - 1. The two null runs face an array of three: four nulls pass
    // its end, and -5 is no count.
    const Bytes cases[] = {
        with([](Fixture& f) { f({0x04}).Int(1)({0x01}).Text("X").Int(0x7FFFFFFF); }), // members
        with([](Fixture& f) { f({0x04}).Int(1)({0x01}).Text("X").Int(-1); }),         // negative
        with([](Fixture& f) { f({0x0F}).Int(1).Int(0x40000000)({0x08}); }),           // ints
        with([](Fixture& f) { f({0x11}).Int(1).Int(1000); }),                         // strings
        with(
            [](Fixture& f) {
                f({0x07}).Int(1)({0x01}).Int(1).Int(0x7FFFFFF0)({0x07, 0x02});
            }), // jagged
        with(
            [](Fixture& f) {
                f({0x06}).Int(1)({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
            }), // text of 2 GB
        with(
            [](Fixture& f) {
                f({0x06}).Int(1)({0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
            }), // 35-bit length
        with(
            [](Fixture& f) {
                f({0x11}).Int(1).Int(3)({0x0D, 0x04});
            }),                                                            // nulls past end
        with([](Fixture& f) { f({0x11}).Int(1).Int(3)({0x0E}).Int(-5); }), // negative nulls
    };
    for (const Bytes& bytes : cases)
    {
        EXPECT_TRUE(ReadOrRaised(bytes).IsNull());
    }

    // Null runs let a few bytes stand for many elements: all arrays together may hold no more
    // elements than the block has bytes. An empty List<string> followed by unreferenced arrays:
    const auto listWithArrays = [&](int arrays)
    {
        const std::string name = "System.Collections.Generic.List`1[[System.String, " + kCore + "]]";
        Fixture f = header;
        f({0x04}).Int(1)({0x7F}).Text(name).Int(3);
        f({0x06}).Text("_items")({0x05}).Text("_size")({0x08}).Text("_version")(
            {0x06, 0x00, 0x00, 0x08, 0x08});
        f({0x09}).Int(2).Int(0).Int(0);
        for (int i = 0; i < arrays; ++i)
        {
            // Each array costs 11 bytes and claims 70 elements. With one array the block has 206
            // bytes for 70 elements and is accepted; with twenty it has 415 bytes for 1400
            // elements and is refused.
            f({0x11}).Int(2 + i).Int(70)({0x0D, 70}); // 70 nulls in 2 bytes
        }
        f({0x0B});
        return f.bytes;
    };
    EXPECT_FALSE(ReadOrRaised(listWithArrays(1)).IsNull());
    EXPECT_TRUE(ReadOrRaised(listWithArrays(20)).IsNull());
}

TEST_F(ObjectBytesTest, RejectsDeepNesting)
{
    // A chain of records, each holding the next inline as its only member.
    const auto chain = [](int depth)
    {
        Fixture f;
        f({0x00}).Int(1).Int(-1).Int(1).Int(0);
        for (int i = 1; i <= depth; ++i)
        {
            f({0x04}).Int(i)({0x01}).Text("N").Int(1)({0x01}).Text("m")({0x03})({0x01}).Text("N");
        }
        // One null closes the innermost member and one end record the whole chain, so the bytes
        // are well formed at either depth and only the nesting differs.
        f({0x0A})({0x0B});
        return f.bytes;
    };
    EXPECT_TRUE(ReadOrRaised(chain(10)).IsNull());   // well formed, but "N" is no registered type
    EXPECT_TRUE(ReadOrRaised(chain(5000)).IsNull()); // stopped by the depth limit, not the stack
    // Each read clears raised, so this is the message of the deep chain alone. The text is needed
    // to tell the depth limit from the unknown type name, which gives a null as well.
    EXPECT_NE(raised.at(0).find("nests too deeply"), std::string::npos);
}

TEST_F(ObjectBytesTest, RejectsMalformedContainers)
{
    // The duplicate key comes from turning the text of object 8 from b into a. A size of 5 exceeds
    // the array's length of 4. For the null comparer, the five bytes of the reference become the
    // one-byte null record; the 3 behind them is the first byte of HashSize and stays.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"duplicate key", Replace(DictionaryFixture(), Raw({8, 0, 0, 0, 1, 'b'}), Raw({8, 0, 0, 0, 1, 'a'}))},
        {"list size beyond items",
         Replace(ListFixture(), Raw({9, 2, 0, 0, 0, 3, 0, 0, 0}), Raw({9, 2, 0, 0, 0, 5, 0, 0, 0}))},
        {"no end record",
         []
         {
             Bytes b = Vector3Fixture();
             b.pop_back();
             return b;
         }()},
        {"headers", Replace(Vector3Fixture(), Raw({0xFF, 0xFF, 0xFF, 0xFF}), Raw({2, 0, 0, 0}))},
        {"null comparer", Replace(DictionaryFixture(), Raw({9, 2, 0, 0, 0, 3}), Raw({10, 3}))},
        {"nested record reusing its parent's id",
         []
         {
             Fixture f;
             f({0x00}).Int(1).Int(-1).Int(1).Int(0);
             f({0x04}).Int(1)({0x01}).Text("N").Int(1)({0x01}).Text("m")({0x03})({0x01}).Text("N");
             f({0x04}).Int(1)({0x01}).Text("N").Int(0)({0x0B});
             return f.bytes;
         }()},
        {"empty", Bytes{}},
        {"zeros", Bytes(64, 0)},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(ReadOrRaised(c.bytes).IsNull()) << c.what;
    }
}

// --- The operations' failure rules ---

struct NotMarked
{
    int32_t value = 0;
};
// Unlike NotMarked this type is registered as serialisable, so it is not refused at the start and
// fails only later, inside the encoding.
struct Unsupported
{
    char16_t letter = u'a';
};

TEST_F(ObjectBytesTest, RefusedInputsRaiseTheirMessages)
{
    static std::once_flag once;
    // Runs once per process, also when gtest repeats the test. NotMarked is registered without the
    // Serializable call, and the refusals below depend on that.
    std::call_once(once,
                   []
                   {
                       Platform::Runtime::DefineClass<NotMarked>("CorvaFramework.NotMarked")
                           .Field("value", &NotMarked::value)
                           .Register();
                       Platform::Runtime::DefineClass<Unsupported>("CorvaFramework.Unsupported")
                           .Serializable()
                           .Field("letter", &Unsupported::letter)
                           .Register();
                   });
    const auto message = [](const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const std::exception& e)
        {
            return std::string(e.what());
        }
        // Matches none of the expected texts, so a call that raises nothing fails its comparison
        // and the output shows why.
        return std::string("no error");
    };
    const Boxed notMarked = Boxed::From(std::make_shared<NotMarked>());
    // The texts are compared whole, and the operation they name need not be the one called:
    // DeserializeToObject raises a text that begins with SerializeToFile.
    EXPECT_EQ(message([] { SerializeUtility::SerializeObjectToBytes(Boxed()); }),
              "SerializeToString error !");
    EXPECT_EQ(message([&] { SerializeUtility::SerializeObjectToBytes(notMarked); }),
              "SerializeToString error !");
    EXPECT_EQ(message([&] { SerializeUtility::SerializeToString(notMarked); }), "SerializeToString error !");
    EXPECT_EQ(message([] { SerializeUtility::BytesToString(nullptr); }), "SerializeToString error !");
    EXPECT_EQ(message([] { SerializeUtility::SerializeToFile("", Vector3(1, 2, 3)); }),
              "SerializeToFile error : ");
    EXPECT_EQ(message([&] { SerializeUtility::SerializeToStringFile("x.txt", notMarked); }),
              "SerializeToFile error : x.txt");
    EXPECT_EQ(message([] { DeserializeUtility::DeserializeToObjectByBytes(nullptr); }),
              "SerializeToFile error.");
    EXPECT_EQ(message([] { DeserializeUtility::StringToBytes(""); }), "DeserializeStringToObject error : ");
    EXPECT_EQ(message([] { DeserializeUtility::DeserializeStringToObject(""); }),
              "DeserializeStringToObject error : ");
    EXPECT_EQ(message([] { DeserializeUtility::DeserializeToObject(""); }), "SerializeToFile error : ");
    EXPECT_EQ(message([] { DeserializeUtility::DeserializeToObject("/nonexistent/x.bytes"); }),
              "SerializeToFile error : /nonexistent/x.bytes");
    EXPECT_EQ(message([] { DeserializeUtility::DeserializeStringFileToObject(""); }),
              "DeserializeStringFileToObject error : ");
    // Refused inputs are raised and not logged. This check has to stand before the next step,
    // which does log.
    EXPECT_TRUE(errors.empty());

    // A serialisable type without a byte form fails inside the encoding: logged, none.
    EXPECT_FALSE(SerializeUtility::SerializeObjectToBytes(Boxed::From(std::make_shared<Unsupported>())));
    // An ASSERT, because the lines below read errors[0], which does not exist when nothing was
    // logged.
    ASSERT_EQ(errors.size(), 1u);
    // The error's full text: its type before its message.
    const std::string fullText = FullTypeName(typeid(ObjectBytes::FormatError)) + ": Type ";
    EXPECT_NE(errors[0].find(fullText), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("has no object byte form"), std::string::npos) << errors[0];
}

TEST_F(ObjectBytesTest, FilesInByteAndTextForm)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const auto folder =
        std::filesystem::temp_directory_path() / ("object_bytes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string bytesFile = (folder / "row.bytes").string();
    const std::string textFile = (folder / "row.txt").string();
    const Boxed graph = TextToBytes({{"id", Bytes{1, 0, 0, 0}}, {"name", Bytes{'a'}}});

    SerializeUtility::SerializeToFile(bytesFile, graph);
    EXPECT_EQ(std::filesystem::file_size(bytesFile), ObjectBytesWriter::Encode(graph).size()); // no tail
    EXPECT_TRUE(SameGraph(DeserializeUtility::DeserializeToObject(bytesFile), graph));

    SerializeUtility::SerializeToStringFile(textFile, graph);
    EXPECT_TRUE(SameGraph(DeserializeUtility::DeserializeStringFileToObject(textFile), graph));
    const std::string text = SerializeUtility::SerializeToString(graph);
    // Each write replaces the whole file, so nothing of the previous content remains; binary mode
    // keeps line ends and zero bytes as given.
    const auto write = [&](const std::string& content)
    { std::ofstream(textFile, std::ios::binary | std::ios::trunc) << content; };
    write("\xEF\xBB\xBF" + text + "\r\n");
    EXPECT_TRUE(SameGraph(DeserializeUtility::DeserializeStringFileToObject(textFile), graph));
    // Base64 is plain ASCII, so each character followed by a zero byte is little-endian UTF-16, as
    // the mark FF FE announces.
    std::string utf16 = "\xFF\xFE";
    for (char c : text)
    {
        utf16 += c;
        utf16 += '\0';
    }
    write(utf16);
    EXPECT_TRUE(SameGraph(DeserializeUtility::DeserializeStringFileToObject(textFile), graph));
    // An empty or missing text file gives null without an exception, whereas an empty path raises
    // one, and so does a missing file in DeserializeToObject.
    write("");
    EXPECT_TRUE(DeserializeUtility::DeserializeStringFileToObject(textFile).IsNull());
    EXPECT_TRUE(
        DeserializeUtility::DeserializeStringFileToObject((folder / "missing.txt").string()).IsNull());
    EXPECT_TRUE(errors.empty());

    // A damaged graph reaches the caller of every reader as the format's error; nothing is logged.
    const Bytes whole = ObjectBytesWriter::Encode(graph);
    // The first half of the graph, so its end record is missing. The base64 text is made from the
    // cut bytes and decodes well; the error then comes from the graph.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    std::ofstream(bytesFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    write(SerializeUtility::BytesToString(&cut));
    // The last reader gets eight letters A, valid base64 for six zero bytes, so it too fails in
    // the graph and not in the text.
    const std::function<void()> readers[] = {
        [&] { DeserializeUtility::DeserializeToObject(bytesFile); },
        [&] { DeserializeUtility::DeserializeStringFileToObject(textFile); },
        [&] { DeserializeUtility::DeserializeStringToObject(SerializeUtility::BytesToString(&cut)); },
        [&] { DeserializeUtility::DeserializeToObjectByBytes(&cut); },
        [&] { DeserializeUtility::DeserializeStringToObject("AAAAAAAA"); },
    };
    for (const auto& read : readers)
    {
        EXPECT_THROW(read(), ObjectBytes::FormatError);
    }
    EXPECT_TRUE(errors.empty());
    // The checks above are all EXPECTs, so a failed one does not skip this removal; an escaping
    // exception would.
    std::filesystem::remove_all(folder);
}

} // namespace
