// Typed values in and out of XML elements, and the record mapper.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "framework/serialization/XmlParseUtility.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/TypeRegistryBuilder.h"

using namespace CorvaFramework;
using Platform::Engine::Color;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Runtime::Boxed;
using Platform::Runtime::TypeOf;

namespace
{

// Records for the mapper: a row with numbers, an array of items, a forced child, a skipped field and
// a field with a default text.
struct Entry
{
    int32_t Count = 0;
    std::string Name;
};
enum class Layer : int32_t
{
    Ground = 1,
    Water = 2,
    Air = 4,
};
struct Record
{
    int32_t Id = 0;
    std::vector<int32_t> Ids;
    std::vector<std::shared_ptr<Entry>> Item;
    int32_t Forced = 0;
    std::string Skipped = "kept";
    Vector3 Position;
};

void RegisterRecords()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       using namespace Platform::Runtime;
                       DataSerializeUtil::Ready();
                       DefineEnum<Layer>("CorvaTest.XmlLayer")
                           .Member("Ground", Layer::Ground)
                           .Member("Water", Layer::Water)
                           .Member("Air", Layer::Air)
                           .Register();
                       DefineClass<Entry>("CorvaTest.Entry")
                           .Field("Count", &Entry::Count)
                           .Field("Name", &Entry::Name)
                           .Register();
                       FieldInfo::Options forced;
                       forced.serialized = SerializedAttribute{"Force", "", 0, true};
                       FieldInfo::Options skipped;
                       skipped.nonSerialized = true;
                       FieldInfo::Options defaulted;
                       defaulted.serialized = SerializedAttribute{"", "(1,2,3)", 0, false};
                       DefineClass<Record>("CorvaTest.Record")
                           .Field("Id", &Record::Id)
                           .Field("Ids", &Record::Ids)
                           .Field("Item", &Record::Item)
                           .Field("Forced", &Record::Forced, forced)
                           .Field("Skipped", &Record::Skipped, skipped)
                           .Field("Position", &Record::Position, defaulted)
                           .Register();
                   });
}

class XmlIOUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRecords();
        element = document.append_child("Row");
    }
    void Set(const char* name, const char* value) { element.append_attribute(name) = value; }

    pugi::xml_document document;
    pugi::xml_node element;
};

TEST_F(XmlIOUtilityTest, NumbersReadWithTheirDefaults)
{
    Set("Level", "12");
    Set("Bad", "12a");
    Set("Spaced", " 12 ");
    Set("Big", "256");
    Set("Min16", "-32768");
    Set("Neg", "-1");
    Set("F", "1E-05");
    EXPECT_EQ(XmlIOUtility::ReadInt32(element, "Level", 0), 12);
    EXPECT_EQ(XmlIOUtility::ReadInt32(element, "Missing", 0), 0);
    EXPECT_EQ(XmlIOUtility::ReadInt32(element, "Bad", 0), 0);
    EXPECT_EQ(XmlIOUtility::ReadInt32(element, "Spaced", 0), 12);
    EXPECT_EQ(XmlIOUtility::ReadByte(element, "Big", 7), 7);
    EXPECT_EQ(XmlIOUtility::ReadInt16(element, "Min16", 0), std::numeric_limits<int16_t>::min());
    EXPECT_EQ(XmlIOUtility::ReadUInt32(element, "Neg", 9u), 9u);
    EXPECT_EQ(XmlIOUtility::ReadSByte(element, "Neg", 0), -1);
    EXPECT_EQ(XmlIOUtility::ReadUInt64(element, "Level", 0), 12u);
    EXPECT_EQ(XmlIOUtility::ReadSingle(element, "F", 0), 1e-5f);
    EXPECT_EQ(XmlIOUtility::ReadDouble(element, "Spaced", 0), 12.0);
    EXPECT_EQ(XmlIOUtility::ReadDouble(element, "Bad", 0.5), 0.5);
}

TEST_F(XmlIOUtilityTest, TextsCharactersBooleansAndDecimals)
{
    Set("Empty", "");
    EXPECT_EQ(XmlIOUtility::ReadString(element, "Name", std::string()), "");
    EXPECT_EQ(XmlIOUtility::ReadString(element, "Name"), std::nullopt);
    EXPECT_EQ(XmlIOUtility::ReadString(element, "Empty", std::string("X")), "") << "present, not missing";

    for (const auto& [text, expected] : std::vector<std::pair<const char*, char16_t>>{
             {"a", u'a'}, {"7", u'?'}, {"ab", u'?'}, {"名", u'名'}, {"", u'?'}})
    {
        element.remove_attribute("C");
        Set("C", text);
        EXPECT_EQ(XmlIOUtility::ReadChar(element, "C", u'?'), expected) << text;
    }

    for (const auto& [text, expected] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"-3", true}, {"true", true}, {"0", false}, {"False", false}, {"yes", false}})
    {
        element.remove_attribute("Flag");
        Set("Flag", text);
        EXPECT_EQ(XmlIOUtility::ReadBoolean(element, "Flag", false), expected) << text;
        EXPECT_EQ(XmlIOUtility::ReadBoolean(element, "Flag", true), expected || std::string(text) == "yes")
            << text;
    }
    EXPECT_FALSE(XmlIOUtility::ReadBoolean(element, "Missing", false));

    Set("Price", " -12.50 ");
    Set("Junk", "1e3");
    EXPECT_EQ(Boxed(XmlIOUtility::ReadDecimal(element, "Price")).ToString(), "-12.50");
    EXPECT_THROW(XmlIOUtility::ReadDecimal(element, "Junk"), std::exception);
    EXPECT_THROW(XmlIOUtility::ReadDecimal(element, "Missing"), std::invalid_argument);
    EXPECT_EQ(
        Boxed(XmlIOUtility::ReadDecimal(element, "Junk", Platform::Runtime::Decimal{5, 0, 0, 0})).ToString(),
        "5");
}

TEST_F(XmlIOUtilityTest, TheNameSelectsAttributeChildOrOwnText)
{
    element.append_child("Old").text() = "gone";
    XmlIOUtility::Write(element, "", int32_t{5});
    EXPECT_FALSE(element.child("Old"));
    EXPECT_EQ(XmlIOUtility::ReadString(element, ""), "5");

    XmlIOUtility::Write(element, "+Desc", "x");
    XmlIOUtility::Write(element, "+Desc", "y");
    EXPECT_EQ(std::distance(element.children("Desc").begin(), element.children("Desc").end()), 2);
    EXPECT_EQ(XmlIOUtility::ReadString(element, "+Desc"), "x");
    EXPECT_EQ(XmlIOUtility::ReadString(element, "+Missing"), std::nullopt);

    XmlIOUtility::Write(element, "A", "1");
    XmlIOUtility::Write(element, "A", "2");
    EXPECT_STREQ(element.attribute("A").value(), "2");
    EXPECT_EQ(std::distance(element.attributes().begin(), element.attributes().end()), 1);

    // The inner text gathers all text below the element.
    pugi::xml_document nested;
    ASSERT_TRUE(nested.load_string("<a>1<b>2<c>3</c></b><![CDATA[4]]>5</a>"));
    EXPECT_EQ(XmlIOUtility::InnerText(nested.first_child()), "12345");
}

TEST_F(XmlIOUtilityTest, WrittenNumbersUseTheInvariantForm)
{
    XmlIOUtility::Write(element, "B", true);
    XmlIOUtility::Write(element, "F", 0.1f);
    XmlIOUtility::Write(element, "G", 12345678.0f);
    XmlIOUtility::Write(element, "D", 0.1);
    XmlIOUtility::Write(element, "L", int64_t{-9000000000});
    XmlIOUtility::Write(element, "U", uint8_t{255});
    XmlIOUtility::Write(element, "C", char16_t{u'名'});
    EXPECT_STREQ(element.attribute("B").value(), "True");
    EXPECT_STREQ(element.attribute("F").value(), "0.1");
    EXPECT_STREQ(element.attribute("G").value(), "1.234568E+07");
    EXPECT_STREQ(element.attribute("D").value(), "0.1");
    EXPECT_STREQ(element.attribute("L").value(), "-9000000000");
    EXPECT_STREQ(element.attribute("U").value(), "255");
    EXPECT_STREQ(element.attribute("C").value(), "名");
}

TEST_F(XmlIOUtilityTest, ReadByTypeUsesTheValueParsers)
{
    Set("Pos", "(1, 2, 3)");
    Set("Bad", "1,2");
    Set("Ids", "(4, 5)");
    EXPECT_TRUE(XmlIOUtility::Read(TypeOf<Vector3>(), element, "Pos").Get<Vector3>() == Vector3(1, 2, 3));
    EXPECT_EQ(XmlIOUtility::Read(TypeOf<std::vector<int32_t>>(), element, "Ids").Get<std::vector<int32_t>>(),
              (std::vector<int32_t>{4, 5}));
    try
    {
        XmlIOUtility::Read(TypeOf<int32_t>(), element, "Missing");
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "str is null");
    }
    EXPECT_THROW(XmlIOUtility::Read(TypeOf<Vector3>(), element, "Bad"), std::exception);
    EXPECT_TRUE(XmlIOUtility::Read(TypeOf<Vector3>(), element, "Bad", "0,0,1").Get<Vector3>() ==
                Vector3(0, 0, 1));
    EXPECT_THROW(XmlIOUtility::Read(TypeOf<Vector3>(), element, "Bad", "nope"), std::exception);
}

// A table column of the decimal type reads through the general conversion of the value parsers.
TEST_F(XmlIOUtilityTest, ReadByTypeReadsDecimals)
{
    using Platform::Runtime::Decimal;
    Set("Price", " 12.50 ");
    Set("Junk", "12a");
    EXPECT_EQ(XmlIOUtility::Read(TypeOf<Decimal>(), element, "Price").ToString(), "12.50");
    EXPECT_THROW(XmlIOUtility::Read(TypeOf<Decimal>(), element, "Junk"), Platform::Runtime::FormatException);
    EXPECT_EQ(XmlIOUtility::Read(TypeOf<Decimal>(), element, "Junk", "-1.5").ToString(), "-1.5");
    EXPECT_EQ(XmlIOUtility::Read(TypeOf<Decimal>(), element, "Missing", "0").ToString(), "0");
}

TEST_F(XmlIOUtilityTest, ReadByTypeTakesEnumerationNamesNumbersAndCombinations)
{
    const auto& layer = TypeOf<Layer>();
    const struct
    {
        const char* text;
        int64_t value;
    } cases[] = {{"Water", 2}, {"5", 5}, {"Ground, Air", 5}, {" Water ,Air", 6}, {"Air,Air", 4}};
    for (const auto& c : cases)
    {
        element.remove_attribute("Layer");
        Set("Layer", c.text);
        EXPECT_EQ(*XmlIOUtility::Read(layer, element, "Layer").AsEnum(), c.value) << c.text;
    }
    for (const char* bad : {"Ground, Fire", "water", "Ground,", "Ground,,Air"})
    {
        element.remove_attribute("Layer");
        Set("Layer", bad);
        EXPECT_THROW(XmlIOUtility::Read(layer, element, "Layer"), std::exception) << bad;
        EXPECT_EQ(*XmlIOUtility::Read(layer, element, "Layer", "Air").AsEnum(), 4) << bad;
    }
}

TEST_F(XmlIOUtilityTest, TypedReadUsesTheHubsText)
{
    Set("Tint", "1,0.5,0");
    Set("Alpha", "");
    Set("Speed", "2.5");
    Set("Keys", "((0,0,0,0,0),(1,1,0,1,1))");
    const Color tint = XmlIOUtility::Read<Color>(element, "Tint", "");
    EXPECT_TRUE(tint == Color(1, 0.5f, 0, 0)) << "a missing channel is 0";
    EXPECT_EQ(XmlIOUtility::Read<std::optional<float>>(element, "Alpha", ""), std::nullopt);
    EXPECT_EQ(XmlIOUtility::Read<std::optional<float>>(element, "Speed", ""), 2.5f);
    EXPECT_EQ(XmlIOUtility::Read<std::optional<bool>>(element, "Missing", ""), std::nullopt);
    const auto curve = XmlIOUtility::Read<std::shared_ptr<Curve>>(element, "Keys", "");
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->keys.size(), 2u);
    EXPECT_EQ(XmlIOUtility::Read<std::vector<float>>(element, "Tint", ""), (std::vector<float>{1, 0.5f, 0}));
    // With a default, any failure gives it.
    Set("Word", "word");
    EXPECT_EQ(XmlIOUtility::Read<std::optional<bool>>(element, "Word", "", std::optional<bool>(true)), true);
}

TEST_F(XmlIOUtilityTest, ExpansionRule)
{
    auto& registry = Platform::Runtime::TypeRegistry::Instance();
    EXPECT_FALSE(XmlIOUtility::IsExpend(TypeOf<int32_t>()));
    EXPECT_FALSE(XmlIOUtility::IsExpend(TypeOf<std::string>()));
    EXPECT_TRUE(XmlIOUtility::IsExpend(TypeOf<Platform::Runtime::Decimal>())) << "no parser reads a decimal";
    EXPECT_FALSE(XmlIOUtility::IsExpend(TypeOf<std::vector<int32_t>>()));
    EXPECT_FALSE(XmlIOUtility::IsExpend(registry.ListOf(TypeOf<std::string>())));
    EXPECT_FALSE(XmlIOUtility::IsExpend(TypeOf<Vector3>()));
    EXPECT_FALSE(XmlIOUtility::IsExpend(TypeOf<Curve>()));
    EXPECT_FALSE(XmlIOUtility::IsExpend(TypeOf<Color>()));
    EXPECT_TRUE(XmlIOUtility::IsExpend(TypeOf<std::vector<std::shared_ptr<Entry>>>()));
    EXPECT_TRUE(XmlIOUtility::IsExpend(registry.ListOf(TypeOf<Entry>())));
    EXPECT_TRUE(XmlIOUtility::IsExpend(TypeOf<Entry>()));
    EXPECT_FALSE(XmlIOUtility::IsPrimitive(TypeOf<Boxed>()));
    EXPECT_TRUE(XmlIOUtility::GetDefault(TypeOf<Entry>()).IsNull());
    EXPECT_EQ(XmlIOUtility::GetDefault(TypeOf<int32_t>()).Get<int32_t>(), 0);
}

TEST_F(XmlIOUtilityTest, RecordMapperWritesAndReadsFieldByField)
{
    auto record = std::make_shared<Record>();
    record->Id = 3;
    record->Ids = {1, 2};
    for (int i = 0; i < 2; ++i)
    {
        auto item = std::make_shared<Entry>();
        item->Count = 10 + i;
        item->Name = "n" + std::to_string(i);
        record->Item.push_back(item);
    }
    record->Forced = 7;
    record->Skipped = "changed";
    record->Position = Vector3(4, 5, 6);
    XmlIOUtility::ToXml(element, Boxed::From(record), "Row", false);

    const pugi::xml_node row = element.child("Row");
    ASSERT_TRUE(row);
    EXPECT_STREQ(row.attribute("Id").value(), "3");
    EXPECT_STREQ(row.attribute("Ids").value(), "(1,2)");
    EXPECT_FALSE(row.attribute("Skipped"));
    EXPECT_STREQ(row.child("Force").text().get(), "7");
    EXPECT_STREQ(row.attribute("Position").value(), "(4.0, 5.0, 6.0)");
    std::vector<std::string> names;
    for (pugi::xml_node item : row.children("Item"))
    {
        names.push_back(item.attribute("Name").value());
        EXPECT_TRUE(item.attribute("Count"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"n0", "n1"}));

    const auto read = XmlIOUtility::FromXml(element, TypeOf<Record>(), "Row", std::nullopt, false)
                          .Get<std::shared_ptr<Record>>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Id, 3);
    EXPECT_EQ(read->Ids, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(read->Item.size(), 2u);
    EXPECT_EQ(read->Item[1]->Count, 11);
    EXPECT_EQ(read->Item[1]->Name, "n1");
    EXPECT_EQ(read->Forced, 7);
    EXPECT_EQ(read->Skipped, "kept");
    EXPECT_TRUE(read->Position == Vector3(4, 5, 6));
}

TEST_F(XmlIOUtilityTest, RecordMapperDefaultsAndMissingParts)
{
    pugi::xml_node row = element.append_child("Row");
    row.append_attribute("Id") = "4";
    row.append_attribute("Ids") = "";
    row.append_child("Force").text() = "1";
    const auto read = XmlIOUtility::FromXml(element, TypeOf<Record>(), "Row", std::nullopt, false)
                          .Get<std::shared_ptr<Record>>();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Item.empty()) << "no Item children make an empty array";
    EXPECT_TRUE(read->Ids.empty());
    EXPECT_TRUE(read->Position == Vector3(1, 2, 3)) << "the field's declared default text";
    // A missing record element gives none even with a default text.
    EXPECT_TRUE(XmlIOUtility::FromXml(element, TypeOf<Record>(), "Other", "x", false).IsNull());
    // A field without default whose text is missing is an error.
    row.remove_attribute("Id");
    EXPECT_THROW(XmlIOUtility::FromXml(element, TypeOf<Record>(), "Row", std::nullopt, false),
                 std::invalid_argument);
    // A forced primitive is a child element with its own text.
    XmlIOUtility::ToXml(element, Boxed(int32_t{7}), "Seven", true);
    EXPECT_STREQ(element.child("Seven").text().get(), "7");
    EXPECT_EQ(XmlIOUtility::FromXml(element, TypeOf<int32_t>(), "Seven", std::nullopt, true).Get<int32_t>(),
              7);
    EXPECT_EQ(XmlIOUtility::FromXml(element, TypeOf<int32_t>(), "None", "9", true).Get<int32_t>(), 9);
    EXPECT_THROW(XmlIOUtility::ToXml(element, Boxed(), "Null", false), std::invalid_argument);
}

TEST_F(XmlIOUtilityTest, InnerTextOfADeepDocument)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
    {
        text += "<n>x";
    }
    for (int i = 0; i < 20000; ++i)
    {
        text += "</n>";
    }
    pugi::xml_document deep;
    ASSERT_TRUE(deep.load_string(text.c_str()));
    EXPECT_EQ(XmlIOUtility::InnerText(deep.first_child()).size(), 20000u);
}

TEST_F(XmlIOUtilityTest, StrictAttributeReaders)
{
    Set("Pos", "1,2");
    Set("Tint", "RGBA(1.000, 0.500, 0.000, 1.000)");
    Set("Ids", "3;4");
    try
    {
        XmlParseUtility::ParseVector3(element, "Missing");
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Attribute Missing not exist!");
    }
    EXPECT_THROW(XmlParseUtility::ParseVector3(element, "Pos"), std::exception);
    EXPECT_TRUE(XmlParseUtility::ParseVector3(element, "Pos", Vector3(9, 9, 9)) == Vector3(9, 9, 9));
    EXPECT_TRUE(XmlParseUtility::ParseVector3(element, "Missing", Vector3(9, 9, 9)) == Vector3(9, 9, 9));
    EXPECT_TRUE(XmlParseUtility::ParseVector2(element, "Pos") == Vector2(1, 2));
    EXPECT_TRUE(XmlParseUtility::ParseColor(element, "Tint") == Color(1, 0.5f, 0, 1));
    EXPECT_EQ(XmlParseUtility::Parse<int32_t>(element, "Missing", 4), 4);
    EXPECT_EQ(XmlParseUtility::Parse<int32_t>(element, "Pos", 4), 4);
    EXPECT_EQ(XmlParseUtility::ParseArray<int32_t>(element, "Ids", ';'), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(XmlParseUtility::ParseArray<int32_t>(element, "Pos", std::vector<int32_t>{1}, ';'),
              (std::vector<int32_t>{1}));
    EXPECT_THROW(XmlParseUtility::Parse<int32_t>(element, "Missing"), std::invalid_argument);
}

} // namespace
