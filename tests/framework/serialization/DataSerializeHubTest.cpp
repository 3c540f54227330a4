// The hub's frames, string data and keyed bytes: byte layouts, type names, and what a reader does
// with bad input (the message, the default, and where the stream or index is left).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/IData.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Gradient.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/serialization/DataSerializeTestRows.h"

using namespace CorvaFramework;
using Platform::Engine::Color;
using Platform::Engine::Color32;
using Platform::Engine::Gradient;
using Platform::Engine::LogType;
using Platform::Runtime::Boxed;
using Platform::Runtime::TypeOf;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

namespace
{

// Gives the bare 16 bytes of a colour, four floats in the order r, g, b, a. The presence byte is
// left out, so each expected frame has to put it in front itself.
Bytes ColorPayload(float r, float g, float b, float a)
{
    BinaryWriter w;
    for (float f : {r, g, b, a})
    {
        w.WriteSingle(f);
    }
    return w.TakeBytes();
}

// Joins the parts in the order given, so an expected frame can be spelled as presence byte, type
// name and payload.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Gives a text as the stream stores it, a 7-bit length and then the bytes: "No.Such" becomes 0x07
// and seven letters, eight bytes in all.
Bytes Text(std::string_view text)
{
    BinaryWriter w;
    w.WriteString(text);
    return w.TakeBytes();
}

// Two logs are watched here. Failed reads and types without a serializer are reported to the
// CDebug capture, while an unknown stored type name is reported to the engine log of the harness.
// A test that checks just one of them can miss the other kind of report.
class DataSerializeHubTest : public ::testing::Test
{
protected:
    // The row types and enumerations used below must be registered before a test body reads or
    // writes them.
    void SetUp() override { DataSerializeTestRows::Register(); }

    // The count runs over the whole test, which is why repeated failures are expected as 1, 2 and
    // 3.
    size_t EngineErrors(const std::string& text) { return harness.Logs().Count(LogType::Error, text); }

    // Members are built in this order and destroyed in reverse, so the engine is up before the
    // capture starts and outlives it.
    CorvaTest::EngineHarness harness;
    CorvaTest::CDebugCapture log;
};

TEST_F(DataSerializeHubTest, FrameLayout)
{
    const Color red = Color::red();
    BinaryWriter plain;
    DataSerializeUtil::ToBinary(red, plain);
    // The frame is 17 bytes: 01 for the presence, 00 00 80 3F for red, eight zero bytes for green
    // and blue, and 00 00 80 3F again for alpha.
    EXPECT_EQ(plain.Bytes(), Concat({{0x01}, ColorPayload(1, 0, 0, 1)}));
    // A set nullable colour travels as the plain colour.
    BinaryWriter nullable;
    DataSerializeUtil::ToBinary(std::optional<Color>(red), nullable);
    EXPECT_EQ(nullable.Bytes(), plain.Bytes());
    BinaryWriter empty;
    DataSerializeUtil::ToBinary(std::optional<Color>(), empty);
    // An absent value is the presence byte alone. No payload follows, so a reader must not try to
    // take one.
    EXPECT_EQ(empty.Bytes(), Bytes{0x00});
    // Any non-zero presence byte announces a value.
    const Bytes seven = Concat({{0x07}, ColorPayload(0, 1, 0, 1)});
    BinaryReader reader(seven);
    EXPECT_TRUE(DataSerializeUtil::FromBinary<Color>(reader) == Color::green());

    // With a type name: its 7-bit length and text follow the presence byte.
    BinaryWriter named;
    // The argument "x" asks for the type name to be stored, but its own text does not appear in
    // the expected bytes.
    DataSerializeUtil::ToBinary(red, named, "x");
    EXPECT_EQ(named.Bytes(), Concat({{0x01}, Text("Platform.Engine.Color"), ColorPayload(1, 0, 0, 1)}));
    BinaryReader back(named.Bytes());
    // The declared type is only Boxed, so the stored name alone can tell the reader to build a
    // colour.
    EXPECT_TRUE(DataSerializeUtil::FromBinary(TypeOf<Boxed>(), back, "x").Get<Color>() == red);
    // A stored empty name reads the declared type.
    const Bytes unnamed = Concat({{0x01, 0x00}, ColorPayload(0, 0, 1, 1)});
    // Here the 00 after the presence byte is the zero length of an empty name, not part of the
    // colour.
    BinaryReader declared(unnamed);
    EXPECT_TRUE(DataSerializeUtil::FromBinary<Color>(declared, "x") == Color::blue());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DataSerializeHubTest, UnknownStoredTypeNamesGiveTheDeclaredDefault)
{
    const Bytes frame = Concat({{0x01}, Text("No.Such"), ColorPayload(1, 1, 1, 1)});
    BinaryReader reader(frame);
    EXPECT_TRUE(DataSerializeUtil::FromBinary<Color>(reader, "x") == Color());
    // One presence byte and eight name bytes make position 9. The 16 payload bytes are not
    // skipped, because their length depends on the unknown type, so the next read from this stream
    // would start inside them.
    EXPECT_EQ(reader.Position(), 1 + Text("No.Such").size()) << "the payload stays unread";
    EXPECT_EQ(EngineErrors("type No.Such  not exist!"), 1u);

    // String data uses the same order as the binary frame, with one list item each for presence,
    // type name and value.
    const Lines lines = {"true", "No.Such", "1,1,1,1"};
    int32_t index = 0;
    EXPECT_TRUE(DataSerializeUtil::FromStringData<Color>(lines, index, "x") == Color());
    // Index 2 still points at "1,1,1,1": the first two items were consumed and the value was not.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(EngineErrors("type No.Such  not exist!"), 2u);

    // For a colour the keyed form accepts the same frame, and the third engine error shows that it
    // got as far as the stored name.
    EXPECT_TRUE(DataSerializeUtil::FromBinaryEx<Color>(&frame, "x") == Color());
    EXPECT_EQ(EngineErrors("type No.Such  not exist!"), 3u);

    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Row");
    element.append_attribute("Type") = "No.Such";
    // XML differs from the three forms above: an unknown name throws to the caller instead of
    // giving a default.
    EXPECT_THROW(DataSerializeUtil::FromXml(TypeOf<Color>(), element, "Type"), std::invalid_argument);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DataSerializeHubTest, ReadErrorsAreLoggedAndLeaveTheStreamWhereTheyStopped)
{
    // The colour payload ends inside its first float: the presence byte stays read.
    const Bytes cut = {0x01, 0x00, 0x00};
    BinaryReader reader(cut);
    EXPECT_TRUE(DataSerializeUtil::FromBinary<Color>(reader) == Color());
    // The float needs four bytes and two remain. The failed read takes neither of them, so the
    // position stays just after the presence byte.
    EXPECT_EQ(reader.Position(), 1u);
    ASSERT_EQ(log.Errors().size(), 1u);
    // A result of 0 from rfind with start 0 means the message begins with this text; what follows
    // it is left open.
    EXPECT_EQ(log.Errors()[0].rfind("Color : end of data while reading a float", 0), 0u) << log.Errors()[0];

    // An empty stream: nothing read.
    BinaryReader nothing(std::span<const uint8_t>{});
    EXPECT_EQ(DataSerializeUtil::FromBinary<float>(nothing), 0.0f);
    EXPECT_EQ(log.Errors().size(), 2u);

    // Inside a gradient the alpha key's own frame fails and gives its default; reading goes on and the
    // colour key count then fails the gradient, which is logged once more.
    const Bytes gradient = {0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    // Byte 0 announces the gradient, bytes 1 to 4 are the alpha key count 1, and byte 5 announces
    // that key. Its first float finds only two bytes, so the key fails at position 6, and the
    // colour key count then needs four bytes at the same place.
    BinaryReader nested(gradient);
    // The two earlier errors are dropped so that the messages below can be indexed from 0.
    log.Clear();
    EXPECT_EQ(DataSerializeUtil::FromBinary<std::shared_ptr<Gradient>>(nested), nullptr);
    ASSERT_EQ(log.Errors().size(), 2u);
    // The inner failure is logged first, because the key's frame handles its own error before the
    // gradient goes on reading.
    EXPECT_EQ(log.Errors()[0].rfind("GradientAlphaKey : ", 0), 0u) << log.Errors()[0];
    EXPECT_EQ(log.Errors()[1].rfind("Gradient : ", 0), 0u) << log.Errors()[1];
    EXPECT_EQ(nested.Position(), 6u);
}

TEST_F(DataSerializeHubTest, AStoredValueOfAnotherTypeIsAnError)
{
    using DataSerializeTestRows::Mood;
    // The text of any enumeration names its own type, which need not be the one read.
    const Bytes frame = Concat({{0x01}, Text("CorvaFramework.AssetType.Prefab")});
    BinaryReader reader(frame);
    EXPECT_EQ(DataSerializeUtil::FromBinary<Mood>(reader), Mood::Calm);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The prefix is the short name of the type asked for. A nested type is written with a plus
    // sign here, while the stored text of its value, further down, uses dots throughout.
    EXPECT_EQ(log.Errors()[0],
              "Mood : the stored value is a CorvaFramework.AssetType, not a CorvaTest.Outer+Mood");
    BinaryReader again(frame);
    EXPECT_EQ(DataSerializeUtil::FromBinary<Mood>(again, ""), Mood::Calm);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Row");
    // Without a type name argument the value is found in the attribute called "value".
    element.append_attribute("value") = "CorvaFramework.AssetType.Prefab";
    // The same mismatch that the binary reader logs and answers with Calm is thrown to the caller
    // by the XML reader.
    EXPECT_THROW(DataSerializeUtil::FromXml(TypeOf<Mood>(), element), std::invalid_argument);
    element.attribute("value") = "CorvaTest.Outer.Mood.Sleepy";
    EXPECT_EQ(DataSerializeUtil::FromXml<Mood>(element), Mood::Sleepy);
    // Read as any enumeration, every enumeration fits.
    EXPECT_EQ(DataSerializeUtil::FromXml(DataSerializeTypes::AnyEnum(), element).Get<Mood>(), Mood::Sleepy);
}

TEST_F(DataSerializeHubTest, KeyCountsBeyondTheStreamAreRefusedBeforeReading)
{
    // The count is a four-byte little-endian integer: FF FF FF 7F is 2147483647, and a single byte
    // remains after it. The count has to be checked against the remaining bytes before it drives a
    // loop or an allocation.
    const Bytes huge = {0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x00};
    BinaryReader reader(huge);
    EXPECT_EQ(DataSerializeUtil::FromBinary<std::shared_ptr<Gradient>>(reader), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("key count 2147483647 exceeds"), std::string::npos);
    // FF FF FF FF is -1 when read as a signed count, which is reported with its own message.
    const Bytes negative = {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    BinaryReader back(negative);
    EXPECT_EQ(DataSerializeUtil::FromBinary<std::shared_ptr<Gradient>>(back), nullptr);
    EXPECT_NE(log.Errors()[1].find("negative key count"), std::string::npos);
}

TEST_F(DataSerializeHubTest, TypesWithoutASerializerStayInStep)
{
    BinaryWriter writer;
    // The integer has no serializer, so only the presence byte 01 is written and the number 5 is
    // lost.
    DataSerializeUtil::ToBinary(Boxed(int32_t{5}), writer);
    writer.WriteByte(0x2A);
    EXPECT_EQ(writer.Bytes(), (Bytes{0x01, 0x2A}));
    EXPECT_EQ(log.Errors(), Lines{"Type System.Int32 has no serialize"});
    BinaryReader reader(writer.Bytes());
    EXPECT_EQ(DataSerializeUtil::FromBinary<int32_t>(reader), 0);
    // The reader also takes the presence byte and no payload, so the marker 0x2A comes next. If
    // one side handled a payload and the other did not, everything later in the stream would be
    // shifted.
    EXPECT_EQ(reader.ReadByte(), 0x2A);

    Lines lines;
    DataSerializeUtil::ToStringData(Boxed(int32_t{5}), lines);
    EXPECT_EQ(lines, Lines{"true"});
    lines.push_back("next");
    int32_t index = 0;
    EXPECT_EQ(DataSerializeUtil::FromStringData<int32_t>(lines, index), 0);
    EXPECT_EQ(index, 1) << "no value item was written, so none is read";

    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Row");
    DataSerializeUtil::ToXml(Boxed(int32_t{5}), element);
    EXPECT_FALSE(element.first_attribute());
    // One error for each call so far: a write and a read in binary, a write and a read as string
    // data, and one XML write.
    EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(DataSerializeHubTest, OnlyAFalseItemAnnouncesNoValue)
{
    // The item is compared without regard to case or surrounding spaces. Only the announcing item
    // is consumed, so "2.5" is left for the next read.
    for (const char* absent : {"False", "FALSE", " false ", "false"})
    {
        int32_t index = 0;
        EXPECT_EQ(DataSerializeUtil::FromStringData<std::optional<float>>({absent, "2.5"}, index),
                  std::nullopt);
        EXPECT_EQ(index, 1) << absent;
    }
    // Whatever does not spell false announces a value, even "0" and the empty text. That is unlike
    // the binary frame, where a zero byte means none.
    for (const char* present : {"true", "0", "no", ""})
    {
        int32_t index = 0;
        EXPECT_EQ(DataSerializeUtil::FromStringData<std::optional<float>>({present, "2.5"}, index), 2.5f);
        EXPECT_EQ(index, 2) << present;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DataSerializeHubTest, StringDataErrorsLeaveTheIndexAtTheFailingItem)
{
    const Lines lines = {"true", "300,0,0,0", "true"};
    int32_t index = 0;
    EXPECT_TRUE(DataSerializeUtil::FromStringData<Color32>(lines, index) == Color32());
    // The item "true" was consumed, but 300 does not fit a colour byte, so the index stays on the
    // value instead of moving to 2 as a good read would.
    EXPECT_EQ(index, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Color32 : ", 0), 0u);

    index = 2;
    EXPECT_TRUE(DataSerializeUtil::FromStringData<Color32>(lines, index) == Color32());
    EXPECT_EQ(index, 3) << "the announcing item was read; the value item is missing";
    index = 3;
    EXPECT_TRUE(DataSerializeUtil::FromStringData<Color32>(lines, index) == Color32());
    EXPECT_EQ(index, 3) << "at the end nothing is read";
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(DataSerializeHubTest, KeyedBytesOfRows)
{
    using DataSerializeTestRows::Weapon;
    // An absent row is the single byte 0, which is no column dictionary.
    std::optional<Bytes> absent;
    DataSerializeUtil::ToBinaryEx(Boxed(), absent);
    // This must hold before going on, since the optional is dereferenced on the next line.
    ASSERT_EQ(absent, Bytes{0});
    EXPECT_EQ(DataSerializeUtil::FromBinaryEx<std::shared_ptr<Weapon>>(&*absent), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Weapon : ", 0), 0u) << log.Errors()[0];
    // A null pointer in place of the bytes is also logged and gives no row.
    EXPECT_EQ(DataSerializeUtil::FromBinaryEx<std::shared_ptr<Weapon>>(nullptr), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);

    // With a type name the dictionary also holds the entry "BinaryEx_RealType".
    const Boxed row = DataSerializeTestRows::MakeWeapon(4, 5, "p");
    std::optional<Bytes> named;
    DataSerializeUtil::ToBinaryEx(row, named, "x");
    ASSERT_TRUE(named);
    const auto read = DataSerializeUtil::FromBinaryEx<std::shared_ptr<Weapon>>(&*named, "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ID2, 5);
    std::optional<Bytes> unnamed;
    DataSerializeUtil::ToBinaryEx(row, unnamed);
    // Bytes written without the type name cannot be read by a caller that asks for it: the entry
    // is missing from the dictionary, so the result is null and the error names the key.
    EXPECT_EQ(DataSerializeUtil::FromBinaryEx<std::shared_ptr<Weapon>>(&*unnamed, "x"), nullptr);
    EXPECT_NE(log.Errors().back().find("BinaryEx_RealType"), std::string::npos);
}

TEST_F(DataSerializeHubTest, XmlCarriesTheTypeNameUnderRealType)
{
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Row");
    DataSerializeUtil::ToXml(Color::red(), element, "Type");
    EXPECT_STREQ(element.attribute("Type").value(), "Platform.Engine.Color");
    EXPECT_TRUE(DataSerializeUtil::FromXml(TypeOf<Boxed>(), element, "Type").Get<Color>() == Color::red());

    pugi::xml_node child = document.append_child("Row");
    // The leading plus sign stores the type name in a child element instead of an attribute, and
    // is not part of the element's name. The reader must be given the same spelling to find it.
    DataSerializeUtil::ToXml(Color::blue(), child, "+Type");
    EXPECT_STREQ(child.child("Type").text().get(), "Platform.Engine.Color");
    EXPECT_TRUE(DataSerializeUtil::FromXml(TypeOf<Boxed>(), child, "+Type").Get<Color>() == Color::blue());
    // A type without a serializer, or no element at all, reads as its default or none.
    EXPECT_EQ(DataSerializeUtil::FromXml(TypeOf<int32_t>(), child).Get<int32_t>(), 0);
    EXPECT_EQ(log.Errors(), Lines{"Type System.Int32 has no serialize"});
}

// The table reader thread and the main thread use the hub at once, the first use included.
TEST(DataSerializeHubThreadsTest, ReadersOnTwoThreadsAtOnce)
{
    CorvaTest::CDebugCapture log;
    // The work returns a verdict instead of asserting, so the results of both threads are judged
    // on the main thread after the join.
    const auto work = []
    {
        for (int i = 0; i < 200; ++i)
        {
            BinaryWriter writer;
            // The loop number travels as alpha, so a value mixed up with another round or thread
            // would show. Small whole numbers are exact in a float, which makes the plain
            // comparison below valid.
            DataSerializeUtil::ToBinary(Color(1, 0, 0, static_cast<float>(i)), writer);
            DataSerializeUtil::ToBinary(std::optional<bool>(true), writer);
            BinaryReader reader(writer.Bytes());
            // The order matters: both frames lie in one stream, and the left operand must take the
            // colour before the right one reads the optional. The second test asks only whether a
            // value is present.
            if (DataSerializeUtil::FromBinary<Color>(reader).a != static_cast<float>(i) ||
                !DataSerializeUtil::FromBinary<std::optional<bool>>(reader))
            {
                return false;
            }
            if (DataSerializeUtil::FromString<Color32>("1,2,3,4").b != 3)
            {
                return false;
            }
        }
        return true;
    };
    bool other = false;
    std::thread reader([&] { other = work(); });
    const bool main = work();
    // The join must come before "other" is read, since the thread writes it without a lock; a
    // thread object destroyed while joinable would also end the program.
    reader.join();
    EXPECT_TRUE(main);
    EXPECT_TRUE(other);
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
