// Golden values of every column kind in every form. The byte and text fixtures are hand-derived from
// the column rules (little-endian integers, 7-bit length-prefixed UTF-8, presence bytes before values
// and records, int32 array counts), not produced by the code under test.
#include <algorithm>
#include <span>
#include <sstream>

#include "tables/items.h"
#include "tables/engine/Columns.h"
#include "tables/launcher.h"
#include "tables/presentation.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::Color;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

Bytes Entry(const BinaryExData& datas, const std::string& name)
{
    const auto* entry = datas.Find(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? *entry : Bytes{};
}

using ColumnKindsTest = TablesTest;

TEST_F(ColumnKindsTest, IntegersInEveryForm)
{
    item_add_rate rate;
    rate.Id = 1;
    rate.Att1 = 2;
    rate.Rate1 = 300;
    EXPECT_EQ(BinaryOf(rate), Hex("01 00 02 00 2C 01"));
    EXPECT_EQ(rate.ToString(), "1,2,300");
    const BinaryExData datas = ExOf(rate);
    EXPECT_EQ(datas.Count(), 3);
    EXPECT_EQ(Entry(datas, "Rate1"), Hex("2C 01"));
    EXPECT_EQ(XmlOf(rate), "<content Id=\"1\" Att1=\"2\" Rate1=\"300\"/>");

    const auto back = FromBytes<item_add_rate>(Hex("01 00 02 00 2C 01"));
    EXPECT_EQ(back.Rate1, 300);
}

// The generated binary reads take fixed-width columns in runs; a row reads back what it wrote, and a
// row cut anywhere fails with the message and at the position of reading its columns one by one.
template <class Row> void ExpectBinaryReadsAsColumnByColumn(const Row& row)
{
    CorvaFramework::BinaryWriter writer;
    row.ToBinary(writer);
    const std::vector<uint8_t> bytes = writer.TakeBytes();
    for (size_t cut = 0; cut <= bytes.size(); ++cut)
    {
        const std::span<const uint8_t> part(bytes.data(), cut);
        BinaryReader generated(part);
        BinaryReader columns(part);
        Row byGenerated;
        Row byColumns;
        std::string generatedError = "none";
        std::string columnsError = "none";
        try
        {
            byGenerated.FromBinary(generated);
        }
        catch (const std::exception& e)
        {
            generatedError = e.what();
        }
        try
        {
            byColumns.VisitColumns([&](const char*, const char*, auto& field) { Columns::ReadBinary(columns, field); });
        }
        catch (const std::exception& e)
        {
            columnsError = e.what();
        }
        EXPECT_EQ(generatedError, columnsError) << cut;
        EXPECT_EQ(generated.Position(), columns.Position()) << cut;
        EXPECT_EQ(generatedError == "none", cut == bytes.size()) << cut;
    }
    Row back;
    BinaryReader reader(bytes);
    back.FromBinary(reader);
    CorvaFramework::BinaryWriter again;
    back.ToBinary(again);
    EXPECT_EQ(again.TakeBytes(), bytes);
}

TEST_F(ColumnKindsTest, BinaryRowsCutAnywhereFailAsTheirColumnsDo)
{
    SkillConfig skill;
    skill.ID = -5;
    skill.Name = "slash";
    skill.HitActionID = 70000;
    skill.IsBack = true;
    skill.DelayBackTime = 250;
    skill.BackSpeed = 1.5f;
    skill.MultiTargetReuse = true;
    skill.BehaviorGroups.push_back(std::make_shared<ActionBehaviorGroup>());
    ExpectBinaryReadsAsColumnByColumn(skill);

    RoleMovementWeaponChoice choice;
    choice.Weapon1 = eRoleMovement::WALK_W1;
    choice.Weapon2 = eRoleMovement::DANCE;
    ExpectBinaryReadsAsColumnByColumn(choice);

    item_equip equip;
    equip.Id = 513;
    equip.Name = "equip";
    equip.Type = 3;
    equip.Model1 = 0x0102030405060708ull;
    equip.EnhanceEffectM1 = -2;
    equip.Extra10 = 0xA1B2C3D4u;
    ExpectBinaryReadsAsColumnByColumn(equip);
}

TEST_F(ColumnKindsTest, MixedRowOfTheBinaryExample)
{
    function_open row;
    row.Id = 7;
    row.Level = 20;
    row.ResId = 300;
    row.Tips = "ab";
    row.Show = 1;
    row.Index = 2;
    const Bytes expected =
        Hex("07 00  01 20  14 00  2C 01 00 00 00 00 00 00  02 61 62  01 20  01  02"); // empty texts as " "
    EXPECT_EQ(BinaryOf(row), expected);
    EXPECT_EQ(row.ToString(), "7,(),20,300,(ab),(),1,2");
    const auto back = FromBytes<function_open>(expected);
    EXPECT_EQ(back.Name, " ");
    EXPECT_EQ(back.LockedTips, " ");
    EXPECT_EQ(back.ResId, 300u);

    const BinaryExData datas = ExOf(row);
    EXPECT_EQ(Entry(datas, "Name"), Bytes{});
    EXPECT_EQ(Entry(datas, "ResId"), Hex("2C 01 00 00 00 00 00 00"));
    EXPECT_EQ(Entry(datas, "Show"), Hex("01"));
}

TEST_F(ColumnKindsTest, LongStringTakesATwoByteLengthPrefix)
{
    ai_text row;
    row.Id = 5;
    row.Text = std::string(200, 'a');
    Bytes expected = Hex("05 00 C8 01");
    expected.insert(expected.end(), 200, 0x61);
    EXPECT_EQ(BinaryOf(row), expected);
    EXPECT_EQ(FromBytes<ai_text>(expected).Text, row.Text);
}

TEST_F(ColumnKindsTest, NegativeSixtyFourBitValueAndTheBootRecord)
{
    BootData boot;
    boot.Version = "1.2";
    boot.PacakgeName = "p";
    boot.AreaID = -2;
    boot.AppType = ApplicationType::Mini;
    boot.ComplementMode = true;
    boot.NetVerificationCodes = {"c"};
    boot.Channel = "7";
    const Bytes expected = Hex("03 31 2E 32  01 20  01 70  01 20  01 20  01 20"
                               "  FE FF FF FF FF FF FF FF  01 00 00 00  01  01 00 00 00 01 63  01 20  01 37");
    EXPECT_EQ(BinaryOf(boot), expected);
    EXPECT_EQ(boot.ToString(), "(1.2),(),(p),(),(),(),-2,Mini,True,((c)),(),(7)");
    EXPECT_EQ(FromBytes<BootData>(expected).AreaID, -2);

    BootData text;
    EXPECT_EQ(text.FromString(boot.ToString()), 12);
    EXPECT_EQ(text.AreaID, -2);
    EXPECT_EQ(text.AppType, ApplicationType::Mini);
    EXPECT_EQ(text.NetVerificationCodes, std::vector<std::string>{"c"});
    EXPECT_EQ(Entry(ExOf(boot), "AreaID"), Hex("FE FF FF FF FF FF FF FF"));

    // XML: the record's defaults, the codes as child elements, the number as negative decimal.
    const auto xml = FromXmlText<BootData>(
        "<Boot AreaID=\"-2\" AppType=\"SuperMini\"><NetVerificationCodes>1#ab</NetVerificationCodes></Boot>");
    EXPECT_EQ(xml.Product, "Tavrel");
    EXPECT_EQ(xml.Version, "0");
    EXPECT_EQ(xml.AreaID, -2);
    EXPECT_EQ(xml.AppType, ApplicationType::SuperMini);
    EXPECT_EQ(xml.NetVerificationCodes, std::vector<std::string>{"1#ab"});
    EXPECT_EQ(FromXmlText<BootData>("<Boot/>").AppType, ApplicationType::Full);

    BootConfig config;
    config.Boot = {std::make_shared<BootData>(boot)};
    Bytes framed = Hex("01 00 00 00  01");
    framed.insert(framed.end(), expected.begin(), expected.end());
    EXPECT_EQ(BinaryOf(config), framed);
}

// Lineup -> SiteData[] -> Site[]: three levels, with an absent element.
TEST_F(ColumnKindsTest, RecordsNestedThreeLevels)
{
    auto site = std::make_shared<Site>();
    *site = Site{};
    site->SiteId = 1, site->X = 2, site->Y = 3, site->MinX = 4, site->MinY = 5, site->Row = 6, site->Col = 7;
    auto group = std::make_shared<SiteData>();
    group->Sites = {site};
    Lineup row;
    row.ID = 3;
    row.Name = "L";
    row.Sites = {group, nullptr};

    const Bytes expected = Hex("03 00 00 00  01 4C  02 00 00 00"
                               "  01  01 00 00 00  01  01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"
                               " 05 00 00 00 06 00 00 00 07 00 00 00"
                               "  00");
    EXPECT_EQ(BinaryOf(row), expected);
    const auto back = FromBytes<Lineup>(expected);
    ASSERT_EQ(back.Sites.size(), 2u);
    ASSERT_TRUE(back.Sites[0]);
    EXPECT_FALSE(back.Sites[1]);
    ASSERT_EQ(back.Sites[0]->Sites.size(), 1u);
    EXPECT_EQ(back.Sites[0]->Sites[0]->Col, 7);

    EXPECT_EQ(row.ToString(), "3,(L),((((1,2,3,4,5,6,7))),())");
    Lineup text;
    EXPECT_EQ(text.FromString(row.ToString()), 3);
    ASSERT_EQ(text.Sites.size(), 2u);
    EXPECT_FALSE(text.Sites[1]);
    EXPECT_EQ(text.Sites[0]->Sites.at(0)->MinY, 5);

    const std::string xml = "<content ID=\"3\" Name=\"L\"><Sites><Site ID=\"1\" X=\"2\" Y=\"3\" MIN_X=\"4\" "
                            "MIN_Y=\"5\" ROW=\"6\" COL=\"7\"/></Sites><Sites/></content>";
    EXPECT_EQ(XmlOf(row), xml);
    const auto fromXml = FromXmlText<Lineup>(xml);
    ASSERT_EQ(fromXml.Sites.size(), 2u);
    ASSERT_TRUE(fromXml.Sites[1]); // an empty child is a record with its XML defaults
    EXPECT_TRUE(fromXml.Sites[1]->Sites.empty());
    EXPECT_EQ(fromXml.Sites[0]->Sites.at(0)->Row, 6);

    const BinaryExData datas = ExOf(row);
    EXPECT_EQ(Entry(datas, "Sites_len"), Hex("02 00 00 00"));
    EXPECT_EQ(Entry(datas, "Sites_1"), Hex("00"));
    Lineup keyed;
    keyed.FromBinaryEx(datas);
    ASSERT_EQ(keyed.Sites.size(), 2u);
    EXPECT_FALSE(keyed.Sites[1]);
    EXPECT_EQ(keyed.Sites[0]->Sites.at(0)->X, 2);
}

// Attributes are usually in column order; rows that are not (gaps, another order, unknown or repeated
// attributes) read as a search of each column by name does.
TEST_F(ColumnKindsTest, XmlAttributesInAnyOrder)
{
    struct Case
    {
        const char* xml;
        uint16_t id, att, rate;
    };
    const Case cases[] = {
        {"<c Id=\"1\" Att1=\"2\" Rate1=\"3\"/>", 1, 2, 3},
        {"<c Id=\"1\" Rate1=\"3\"/>", 1, 0, 3},
        {"<c Rate1=\"3\"/>", 0, 0, 3},
        {"<c/>", 0, 0, 0},
        {"<c Rate1=\"3\" Id=\"1\"/>", 1, 0, 3},
        {"<c Att1=\"2\" Rate1=\"3\" Id=\"1\"/>", 1, 2, 3},
        {"<c Id=\"1\" Other=\"9\" Rate1=\"3\"/>", 1, 0, 3},
        {"<c Id=\"1\" Rate1=\"3\" Other=\"9\"/>", 1, 0, 3},
        {"<c Id=\"1\" Id=\"7\" Rate1=\"3\"/>", 1, 0, 3},
        // Names that share a column's first letters are other attributes.
        {"<c Id=\"1\" Att=\"2\" Rate1=\"3\"/>", 1, 0, 3},
        {"<c Id=\"1\" Att12=\"2\" Rate1=\"3\"/>", 1, 0, 3},
        {"<c Id=\"1\" att1=\"2\" Rate1=\"3\"/>", 1, 0, 3},
        {"<c I=\"4\" Idx=\"5\" Att1=\"2\" Rate1=\"3\"/>", 0, 2, 3},
        {"<c Id=\"1\" Att1=\"2\" Rate1x=\"9\" Rate1=\"3\"/>", 1, 2, 3},
        {"<c Id=\"1\" Att1=\"2\" Rate=\"9\"/>", 1, 2, 0},
    };
    for (const Case& c : cases)
    {
        const auto row = FromXmlText<item_add_rate>(c.xml);
        EXPECT_EQ(row.Id, c.id) << c.xml;
        EXPECT_EQ(row.Att1, c.att) << c.xml;
        EXPECT_EQ(row.Rate1, c.rate) << c.xml;
    }
    // A failing row fails on the column a searching read fails on, not on a later one.
    try
    {
        FromXmlText<RoleMovementWeaponChoice>("<action w2=\"Bad2\" w1=\"Bad1\"/>");
        ADD_FAILURE() << "no error";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("Bad1"), std::string::npos) << error.what();
    }
    const auto late = FromXmlText<RoleMovementWeaponChoice>("<action w2=\"6\" w1=\"WALK_W1\"/>");
    EXPECT_EQ(late.Weapon1, eRoleMovement::WALK_W1);
    EXPECT_EQ(late.Weapon2, eRoleMovement::DANCE);
}

// A row element built or changed in memory (names and values held apart from any parsed text, an
// attribute without a value) reads as one parsed from a file.
TEST_F(ColumnKindsTest, XmlRowsBuiltInMemory)
{
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("c");
    element.append_attribute("Id");
    element.append_attribute("Att1") = "2";
    element.append_attribute("Rate1") = "3";
    item_add_rate row;
    row.Att1 = 9;
    row.FromXml(element);
    EXPECT_EQ(row.Id, 0);
    EXPECT_EQ(row.Att1, 2);
    EXPECT_EQ(row.Rate1, 3);

    element.attribute("Id") = "41";
    element.attribute("Att1").set_name("Att1x");
    element.prepend_attribute("Rate1").set_value("8"); // the first of a repeated name is the one read
    row.FromXml(element);
    EXPECT_EQ(row.Id, 41);
    EXPECT_EQ(row.Att1, 0);
    EXPECT_EQ(row.Rate1, 8);

    function_open open;
    open.Name = "kept";
    pugi::xml_node texts = document.append_child("c");
    texts.append_attribute("Id") = "3";
    texts.append_attribute("Name");
    texts.append_attribute("Tips") = "open";
    open.FromXml(texts);
    EXPECT_EQ(open.Id, 3);
    EXPECT_EQ(open.Name, "");
    EXPECT_EQ(open.Tips, "open");
    EXPECT_EQ(open.LockedTips, "");

    function_open written;
    written.Id = 5;
    written.Name = "n";
    written.ResId = 100000000000ull;
    written.Index = 7;
    pugi::xml_node again = document.append_child("c");
    written.ToXml(again);
    function_open back;
    back.FromXml(again);
    EXPECT_EQ(back.ToString(), written.ToString());
}

TEST_F(ColumnKindsTest, EnumerationsByNameWithXmlNamesAndDefaults)
{
    const auto row = FromXmlText<RoleMovementWeaponChoice>("<action w1=\"WALK_W1\" w2=\"6\"/>");
    EXPECT_EQ(row.Weapon1, eRoleMovement::WALK_W1);
    EXPECT_EQ(row.Weapon2, eRoleMovement::DANCE); // a number is accepted in XML
    EXPECT_EQ(row.Weapon1v, eRoleMovement::NUM);  // the column's default member
    EXPECT_EQ(BinaryOf(row), Hex("02 00 00 00  06 00 00 00  5B 00 00 00  5B 00 00 00"));
    EXPECT_EQ(row.ToString(), "WALK_W1,DANCE,NUM,NUM");
    EXPECT_EQ(XmlOf(row), "<content w1=\"WALK_W1\" w2=\"DANCE\" w1v=\"NUM\" w2v=\"NUM\"/>");
    EXPECT_THROW(FromXmlText<RoleMovementWeaponChoice>("<action w1=\"Walk\"/>"), std::invalid_argument);
    EXPECT_THROW(FromXmlText<TweenData>("<Tween Duration=\"1\"/>"), std::invalid_argument); // no default

    // In the text line only an exact member name changes the column.
    RoleMovementWeaponChoice text = row;
    EXPECT_EQ(text.FromString("5,SALUTE,walk_w1"), 4);
    EXPECT_EQ(text.Weapon1, eRoleMovement::WALK_W1);
    EXPECT_EQ(text.Weapon2, eRoleMovement::SALUTE);
    EXPECT_EQ(text.Weapon1v, eRoleMovement::NUM);
    // A value that is no member is written as its number.
    RoleMovementWeaponChoice odd;
    odd.Weapon1 = static_cast<eRoleMovement>(50);
    EXPECT_EQ(odd.ToString().substr(0, 3), "50,");
}

TEST_F(ColumnKindsTest, ColourWithItsDefault)
{
    GameColor row;
    row.ID = 1;
    row.ColorValue = Color(1, 0.5f, 0, 1);
    const Bytes expected = Hex("01 00 00 00  01  00 00 80 3F  00 00 00 3F  00 00 00 00  00 00 80 3F");
    EXPECT_EQ(BinaryOf(row), expected);
    EXPECT_EQ(FromBytes<GameColor>(expected).ColorValue, row.ColorValue);
    EXPECT_EQ(row.ToString(), "1,(1,0.5,0,1)");
    EXPECT_EQ(XmlOf(row), "<content ID=\"1\" ColorValue=\"1,0.5,0,1\"/>");
    EXPECT_EQ(FromXmlText<GameColor>("<content ID=\"2\"/>").ColorValue, Color(1, 1, 1, 1));
    EXPECT_EQ(FromXmlText<GameColor>("<content ColorValue=\"\"/>").ColorValue, Color(1, 1, 1, 1));
    EXPECT_EQ(FromXmlText<GameColor>("<content ColorValue=\"1,1,1\"/>").ColorValue, Color(1, 1, 1, 0));
    GameColor keyed;
    keyed.FromBinaryEx(ExOf(row));
    EXPECT_EQ(keyed.ColorValue, row.ColorValue);
    GameColor text;
    EXPECT_EQ(text.FromString("4,(0,1,0,1)"), 2);
    EXPECT_EQ(text.ColorValue, Color(0, 1, 0, 1));
}

TEST_F(ColumnKindsTest, BoolsFloatsVectorsAndNumberArrays)
{
    SceneDynamicItemData item;
    item.Index = 1;
    item.m_ObjName = "o";
    item.m_Active = true;
    item.m_Layer = 2;
    item.m_Position = Vector3(1, 2, 3);
    item.m_Scale = Vector3(1, 1, 1);
    item.m_Rotation = Platform::Engine::Quaternion::identity();
    item.m_Radius = 0.00001f;
    item.m_Distance = 2.5f;
    item.m_ZoneIndex = {4, -1};
    item.ItemRefPoint = Vector2(1, 2);
    const Bytes bytes = BinaryOf(item);
    const Bytes head = Hex("01 00 00 00  01 6F  01  02 00 00 00  01 00 00 80 3F 00 00 00 40 00 00 40 40");
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    // After the quaternion (presence and four floats) and the scale: the template key, radius, flags, zones.
    const Bytes tail = Hex("01 00 00 80 3F 00 00 80 3F 00 00 80 3F  01 20  AC C5 27 37  00  00 00 20 40"
                           "  02 00 00 00 04 00 00 00 FF FF FF FF  01 00 00 80 3F 00 00 00 40");
    ASSERT_EQ(bytes.size(), head.size() + 17 + tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
    const auto back = FromBytes<SceneDynamicItemData>(bytes);
    EXPECT_EQ(back.m_ZoneIndex, (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(back.m_Rotation, item.m_Rotation);
    EXPECT_EQ(back.m_TemplateKey, " ");

    const std::string line = item.ToString();
    EXPECT_EQ(line.substr(0, 25), "1,(o),True,2,(1,2,3),(0,0");
    EXPECT_NE(line.find(",(),1E-05,False,2.5,(4,-1),(1,2)"), std::string::npos) << line;
    SceneDynamicItemData text;
    EXPECT_EQ(text.FromString(line), 13);
    EXPECT_EQ(text.m_Position, item.m_Position);
    EXPECT_EQ(text.m_Radius, item.m_Radius);
    EXPECT_EQ(text.m_ZoneIndex, item.m_ZoneIndex);
    EXPECT_EQ(text.ItemRefPoint, item.ItemRefPoint);

    const auto xml = FromXmlText<SceneDynamicItemData>(
        "<Item m_Active=\"1\" m_Static=\"yes\" m_Radius=\"2.5E-1\" m_Position=\"1,2,3\">"
        "<m_ZoneIndex>7</m_ZoneIndex><m_ZoneIndex>x</m_ZoneIndex></Item>");
    EXPECT_TRUE(xml.m_Active);
    EXPECT_FALSE(xml.m_Static);
    EXPECT_EQ(xml.m_Radius, 0.25f);
    EXPECT_EQ(xml.m_Position, Vector3(1, 2, 3));
    EXPECT_EQ(xml.m_ZoneIndex, (std::vector<int32_t>{7, 0}));

    SceneDynamicItemData keyed;
    keyed.FromBinaryEx(ExOf(item));
    EXPECT_EQ(keyed.m_ZoneIndex, item.m_ZoneIndex);
    EXPECT_EQ(keyed.m_Position, item.m_Position);
    EXPECT_EQ(Entry(ExOf(item), "m_ZoneIndex_len"), Hex("02 00 00 00"));
}

TEST_F(ColumnKindsTest, OptionalValuesAndCurves)
{
    TweenData step;
    step.Type = GUITweenType::DOScale;
    step.Duration = 0.25f;
    step.LoopType = UITweenerStyle::Loop;
    const Bytes expected = Hex("01 00 00 00  00 00 80 3E  00  01 00 00 00 00 00 00 00 00 00 00 00 00  00"
                               "  01 00 00 00");
    EXPECT_EQ(BinaryOf(step), expected);
    const auto back = FromBytes<TweenData>(expected);
    EXPECT_FALSE(back.From.has_value());
    EXPECT_FALSE(back.Keyframe);

    step.From = Vector3(1, 2, 3);
    step.Keyframe = std::make_shared<Curve>();
    const auto again = FromBytes<TweenData>(BinaryOf(step));
    EXPECT_EQ(again.From, step.From);
    ASSERT_TRUE(again.Keyframe);

    const auto xml = FromXmlText<TweenData>("<Tween Type=\"DOLocalMove\" To=\"1,0,0\"/>");
    EXPECT_FALSE(xml.From.has_value());
    EXPECT_EQ(xml.To, Vector3(1, 0, 0));
    EXPECT_EQ(xml.LoopType, UITweenerStyle::Once);
    EXPECT_FALSE(xml.Keyframe);

    // A line without items resets the float only.
    TweenData reset = again;
    EXPECT_EQ(reset.FromString("\r"), 0);
    EXPECT_EQ(reset.Duration, 0.0f);
    EXPECT_EQ(reset.From, step.From);
    EXPECT_EQ(reset.Type, GUITweenType::DOScale);
}

TEST_F(ColumnKindsTest, StringArrays)
{
    SensitiveConfig words;
    words.Words = {"a b", ""};
    EXPECT_EQ(BinaryOf(words), Hex("02 00 00 00  03 61 20 62  01 20"));
    EXPECT_EQ(words.ToString(), "((a b),())");
    SensitiveConfig text;
    EXPECT_EQ(text.FromString(words.ToString()), 1);
    EXPECT_EQ(text.Words, words.Words);
    EXPECT_EQ(text.FromString("()"), 1); // no words: the array stays
    EXPECT_EQ(text.Words, words.Words);
    EXPECT_EQ(XmlOf(words), "<content><Words>a b</Words><Words></Words></content>");
    EXPECT_EQ(FromXmlText<SensitiveConfig>("<content><Words/></content>").Words, std::vector<std::string>{""});
    EXPECT_EQ(FromBytes<SensitiveConfig>(Hex("01 00 00 00 01 20")).Words, std::vector<std::string>{" "});
}

// An array column is absent in a fresh row, and stays so where a text line gives "()" or a keyed map no
// count; an XML or binary row always holds one, empty where the file lists nothing. Absent, it reads as
// an empty vector and is written as an empty one in every form.
TEST_F(ColumnKindsTest, ArrayColumnsAreAbsentUntilAFormGivesOne)
{
    SensitiveConfig fresh;
    EXPECT_TRUE(fresh.Words.Absent());
    EXPECT_TRUE(fresh.Words.empty());
    EXPECT_EQ(fresh.ToString(), "()");
    EXPECT_EQ(BinaryOf(fresh), Hex("00 00 00 00"));
    EXPECT_EQ(XmlOf(fresh), "<content/>");
    EXPECT_EQ(Entry(ExOf(fresh), "Words_len"), Hex("00 00 00 00"));

    SensitiveConfig text;
    EXPECT_EQ(text.FromString("()"), 1);
    EXPECT_TRUE(text.Words.Absent());
    EXPECT_EQ(text.FromString("(a)"), 1);
    EXPECT_FALSE(text.Words.Absent());

    EXPECT_FALSE(FromXmlText<SensitiveConfig>("<content/>").Words.Absent());
    EXPECT_FALSE(FromBytes<SensitiveConfig>(Hex("00 00 00 00")).Words.Absent());
    SensitiveConfig keyed;
    keyed.FromBinaryEx(BinaryExData());
    EXPECT_TRUE(keyed.Words.Absent());
    keyed.FromBinaryEx(ExOf(fresh));
    EXPECT_FALSE(keyed.Words.Absent());
    EXPECT_TRUE(keyed.Words.empty());

    // Arrays of records and inside records alike; an element added through the vector makes it present.
    Lineup lineup;
    EXPECT_TRUE(lineup.Sites.Absent());
    lineup.Sites.push_back(std::make_shared<SiteData>());
    EXPECT_FALSE(lineup.Sites.Absent());
    EXPECT_TRUE(lineup.Sites[0]->Sites.Absent());
    const auto xml = FromXmlText<Lineup>("<Lineup ID=\"1\"><Sites/></Lineup>");
    ASSERT_EQ(xml.Sites.size(), 1u);
    EXPECT_FALSE(xml.Sites[0]->Sites.Absent());
    EXPECT_TRUE(xml.Sites[0]->Sites.empty());
}

TEST_F(ColumnKindsTest, XmlNumbersReadByTheirTypesRules)
{
    struct Case
    {
        const char* text;
        uint8_t shift;
    };
    const Case cases[] = {{"256", 0}, {"-1", 0}, {"1.5", 0}, {"", 0}, {" 12 ", 12}, {"+12", 12}, {"12abc", 0}};
    for (const Case& c : cases)
    {
        const auto row =
            FromXmlText<item_add_att>(std::string("<content Shift=\"") + c.text + "\" Name=\" x \"/>");
        EXPECT_EQ(row.Shift, c.shift) << c.text;
        EXPECT_EQ(row.Name, " x ");
        EXPECT_EQ(row.KeyName, "");
    }
    EXPECT_EQ(FromXmlText<function_open>("<content Level=\"70000\"/>").Level, 0);
    EXPECT_EQ(XmlOf(item_add_att{}),
              "<content Id=\"0\" Name=\"\" KeyName=\"\" Shift=\"0\" Grade=\"0\" Att=\"0\" ValueMin=\"0\" "
              "ValueMax=\"0\"/>");
}

TEST_F(ColumnKindsTest, KeyedEntriesByWidth)
{
    bag_pet row;
    BinaryExData datas;
    datas.Set("Id", Hex("01 02"));
    datas.Set("Level", Hex("01 02 03")); // further bytes are ignored
    row.Number = 9;
    row.FromBinaryEx(datas);
    EXPECT_EQ(row.Id, 513);
    EXPECT_EQ(row.Level, 513);
    EXPECT_EQ(row.Number, 9); // no entry: unchanged
    datas.Set("Item", Hex("01"));
    EXPECT_THROW(row.FromBinaryEx(datas), EndOfStreamError);
    bag_pet written;
    written.Id = 513;
    EXPECT_EQ(Entry(ExOf(written), "Id"), Hex("01 02"));
    BinaryExData empty;
    empty.Set("Type", Bytes{});
    EXPECT_THROW(row.FromBinaryEx(empty), EndOfStreamError);

    // A text entry is the whole entry decoded as UTF-8, as the binary form decodes its texts.
    struct TextCase
    {
        Bytes entry;
        std::string text;
    };
    const TextCase texts[] = {
        {Bytes{}, ""},
        {Hex("20"), " "},
        {Hex("61 2C 62"), "a,b"},
        {Hex("E7 8C AB"), "\xE7\x8C\xAB"},
        {Hex("FF 41"), "\xEF\xBF\xBD"
                       "A"},
        {Hex("41 E7 8C"), "A\xEF\xBF\xBD"},
    };
    for (const TextCase& c : texts)
    {
        formula_gem gem;
        gem.Name = "kept";
        gem.KeyName = "kept";
        BinaryExData datas;
        datas.Set("Name", c.entry);
        gem.FromBinaryEx(datas);
        EXPECT_EQ(gem.Name, c.text);
        EXPECT_EQ(gem.KeyName, "kept"); // no entry: unchanged
    }
}

TEST_F(ColumnKindsTest, TextLineSplitRules)
{
    group g;
    EXPECT_EQ(g.FromString("1,,2"), 2); // the doubled comma opens the next item
    EXPECT_EQ(g.Id, 1);
    EXPECT_EQ(g.Name, ",2");
    EXPECT_EQ(g.FromString("x,(y)"), 2);
    EXPECT_EQ(g.Id, 0);
    EXPECT_EQ(g.Name, "y");

    function_open row;
    EXPECT_EQ(row.FromString("9,(A（b）),3"), 8);
    EXPECT_EQ(row.Name, "A（b）");
    EXPECT_EQ(row.Level, 3);
    EXPECT_EQ(row.FromString(""), 0); // nothing changes
    EXPECT_EQ(row.Level, 3);
    EXPECT_EQ(row.FromString("\r"), 0); // no items: every column reset
    EXPECT_EQ(row.Level, 0);
    EXPECT_EQ(row.Name, "");
    EXPECT_EQ(function_open{}.ToString(), "0,(),0,0,(),(),0,0");

    // Items past the columns are never read, whatever they hold.
    EXPECT_EQ(g.FromString("4,b,(c,d"), 2);
    EXPECT_EQ(g.Id, 4);
    EXPECT_EQ(g.Name, "b");
    EXPECT_EQ(g.FromString("5\r, (c\r) ,d,e"), 2);
    EXPECT_EQ(g.Id, 5);
    EXPECT_EQ(g.Name, "c");
    EXPECT_EQ(g.FromString("6,(x(y),z)"), 2);
    EXPECT_EQ(g.Name, "x(y),z");

    bag_pet pet;
    pet.Level = 4;
    EXPECT_EQ(pet.FromString("7,a,300"), 5);
    EXPECT_EQ(pet.Type, 0);
    EXPECT_EQ(pet.Level, 300);
    EXPECT_EQ(pet.FromString("(12),（12）"), 5);
    EXPECT_EQ(pet.Id, 12);
    EXPECT_EQ(pet.Type, 0);
}

// A line read into a row (first filled from `start`, when given) and the row's line afterwards.
struct LineCase
{
    const char* start;
    const char* line;
    const char* after;
};

template <class Row> void ExpectLines(std::span<const LineCase> cases)
{
    for (const LineCase& c : cases)
    {
        Row row;
        if (*c.start != '\0')
            row.FromString(c.start);
        EXPECT_EQ(row.FromString(c.line), Row::ColumnCount) << c.line;
        EXPECT_EQ(row.ToString(), c.after) << c.line;
    }
}

// Each item is read by its column's type: out of range or of another form gives 0, a text keeps what
// stands inside its one pair of parentheses, a short line keeps the later columns.
TEST_F(ColumnKindsTest, TextItemsReadByTheirColumnsRules)
{
    item_add_att axe;
    axe.Id = 7;
    axe.Name = "Axe";
    axe.Grade = 2;
    axe.Att = 3;
    axe.ValueMin = -5;
    axe.ValueMax = 10;
    EXPECT_EQ(axe.ToString(), "7,(Axe),(),0,2,3,-5,10");

    // Id, Name, KeyName, Shift u8, Grade u8, Att u16, ValueMin i32, ValueMax i32.
    const LineCase attributes[] = {
        {"7,(Axe),(),1,2,3,-5,10", "7,(a,b),x", "7,(a,b),(x),1,2,3,-5,10"},
        {"9,(o),(o),9,9,9,9,9", "1,(n),(k),256,-1,70000, 12 ,+3", "1,(n),(k),0,0,0,12,3"},
        {"", "1,(),(),0,0,0,-2147483648,2147483648", "1,(),(),0,0,0,-2147483648,0"},
        {"", "1,( a, (b) ),((x)),0,0,0,0,0", "1,( a, (b) ),((x)),0,0,0,0,0"},
    };
    ExpectLines<item_add_att>(attributes);
    item_add_att spaced;
    spaced.FromString("1,( a, (b) ),((x))");
    EXPECT_EQ(spaced.Name, " a, (b) ");
    EXPECT_EQ(spaced.KeyName, "(x)");

    // Level u32, Exp u64.
    const LineCase levels[] = {
        {"", "4294967296,18446744073709551616", "0,0"},
        {"", "4294967295,-1", "4294967295,0"},
        {"", "1,18446744073709551615", "1,18446744073709551615"},
    };
    ExpectLines<pet_extra>(levels);

    // Position 8 is Model1 (u64), position 107 MEffect45 (i64).
    const auto equipLine = [](const char* model, const char* effect)
    {
        std::string line;
        for (int i = 0; i < 108; ++i)
            line += std::string(i > 0 ? "," : "") + (i == 8 ? model : i == 107 ? effect : "0");
        return line;
    };
    item_equip equip;
    EXPECT_EQ(equip.FromString(equipLine("-1", "-1")), 156);
    EXPECT_EQ(equip.Model1, 0u);
    EXPECT_EQ(equip.MEffect45, -1);
    EXPECT_EQ(equip.FromString(equipLine("9223372036854775808", "9223372036854775808")), 156);
    EXPECT_EQ(equip.Model1, 9223372036854775808ull);
    EXPECT_EQ(equip.MEffect45, 0);
}

TEST_F(ColumnKindsTest, KeyedAndXmlReadsOfARowAndItsBlankText)
{
    // Binary: an empty text is written as one blank and reads back as one blank.
    EXPECT_EQ(FromBytes<item_add_att>(BinaryOf(item_add_att())).Name, " ");

    // Keyed: numbers from their first bytes, further bytes ignored; a missing name keeps the value; a short
    // number or an empty 8-bit value is an error.
    BinaryExData datas;
    datas.Set("Id", Hex("02 01 FF"));
    datas.Set("Name", Bytes{});
    item_add_att keyed;
    keyed.ValueMin = -4;
    keyed.Name = "old";
    keyed.FromBinaryEx(datas);
    EXPECT_EQ(keyed.Id, 0x0102);
    EXPECT_EQ(keyed.Name, "");
    EXPECT_EQ(keyed.ValueMin, -4);
    for (const auto& [name, value] : std::vector<std::pair<std::string, Bytes>>{{"Id", Hex("01")}, {"Shift", {}}})
    {
        BinaryExData bad;
        bad.Set(name, value);
        item_add_att failed;
        EXPECT_ANY_THROW(failed.FromBinaryEx(bad)) << name;
    }

    // XML: a missing attribute gives 0 or the empty text, a number that does not parse 0.
    const auto xml = FromXmlText<item_add_att>("<content Id=\"x1\" Shift=\" 7 \" Other=\"1\">text</content>");
    EXPECT_EQ(xml.Id, 0);
    EXPECT_EQ(xml.Shift, 7);
    EXPECT_EQ(xml.Name, "");
}

// Pairs of texts: "Key,Value" read back cut at the first comma only, so a value keeps its commas.
TEST_F(ColumnKindsTest, TextPairsInEveryForm)
{
    GameOvrConfig row;
    row.Oeminfo = {Columns::TextPair("m_Timeout", "30"), Columns::TextPair("k", "a,b")};
    const Bytes bytes = Hex("02 00 00 00  01 0C 6D 5F 54 69 6D 65 6F 75 74 2C 33 30  01 05 6B 2C 61 2C 62");
    EXPECT_EQ(BinaryOf(row), bytes);
    const auto pairs = [](const GameOvrConfig& r)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& pair : r.Oeminfo)
            out.emplace_back(pair.Key, pair.Value);
        return out;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const Pairs expected = {{"m_Timeout", "30"}, {"k", "a,b"}};
    EXPECT_EQ(pairs(FromBytes<GameOvrConfig>(bytes)), expected);
    // An absent pair and a text without a comma read as two empty texts.
    EXPECT_EQ(pairs(FromBytes<GameOvrConfig>(Hex("02 00 00 00  00  01 03 61 62 63"))), (Pairs{{"", ""}, {"", ""}}));

    EXPECT_EQ(row.ToString(), "((m_Timeout,30),(k,a,b))");
    GameOvrConfig text;
    EXPECT_EQ(text.FromString(row.ToString()), 1);
    EXPECT_EQ(pairs(text), expected);
    EXPECT_EQ(text.FromString("()"), 1); // no pairs: the array stays
    EXPECT_EQ(pairs(text), expected);
    EXPECT_EQ(text.FromString(""), 0);

    EXPECT_EQ(XmlOf(row),
              "<content><Oeminfo Key=\"m_Timeout\" Value=\"30\"/><Oeminfo Key=\"k\" Value=\"a,b\"/></content>");
    // A missing attribute is an absent text, read as the empty text.
    EXPECT_EQ(pairs(FromXmlText<GameOvrConfig>("<group><Oeminfo Key=\"m_Timeout\" Value=\"30\"/><Other/>"
                                               "<Oeminfo Value=\"v\"/><Oeminfo Key=\"k\"/></group>")),
              (Pairs{{"m_Timeout", "30"}, {"", "v"}, {"k", ""}}));

    const BinaryExData datas = ExOf(row);
    EXPECT_EQ(Entry(datas, "Oeminfo_len"), Hex("02 00 00 00"));
    EXPECT_EQ(datas.Count(), 3);
    GameOvrConfig keyed;
    keyed.FromBinaryEx(datas);
    EXPECT_EQ(pairs(keyed), expected);
    keyed.FromBinaryEx(BinaryExData()); // without the count entry the column stays
    EXPECT_EQ(pairs(keyed), expected);

    // The rows are the "group" elements under "class".
    GameOvrConfigDataPool& pool = GameOvrConfigDataPool::Instance();
    pool.Clear();
    pool.FromXml("<root><class><group><Oeminfo Key=\"m_BakList\" Value=\"h1,h2\"/></group></class></root>", false);
    ASSERT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Get(0)->Oeminfo.at(0).Value, "h1,h2");
    pool.Clear();
}

// The texts a file may leave out altogether stay without text (which C++ reads as the empty text), and
// the metadata marks them.
TEST_F(ColumnKindsTest, AbsentTextsReadAsEmptyTexts)
{
    const auto table = std::find_if(CorvaTables::GeneratedTables().begin(), CorvaTables::GeneratedTables().end(),
                                    [](const auto& t) { return std::string_view(t.name) == "ClientVersion"; });
    ASSERT_NE(table, CorvaTables::GeneratedTables().end());
    std::vector<std::string> absent;
    for (const auto& column : table->Columns())
        if (column.absentText)
            absent.emplace_back(column.name);
    EXPECT_EQ(absent, (std::vector<std::string>{"Product", "PacakgeName", "OemUrl", "AppUrl", "SoUrl",
                                                "ClientVersionUrl"}));

    const auto read = FromXmlText<ClientVersion>("<content/>");
    EXPECT_EQ(read.Product, "");
    EXPECT_TRUE(read.Product.Absent());
    EXPECT_EQ(read.ClientVersionUrl, "");
    EXPECT_EQ(read.IsSubPackage, "0"); // a text with a default is not absent
    EXPECT_FALSE(read.IsSubPackage.Absent());
    EXPECT_FALSE(FromXmlText<ClientVersion>("<content Product=\"\"/>").Product.Absent());
    EXPECT_EQ(ClientVersion{}.ToString(), ",,,,,,,,");
    EXPECT_EQ(BinaryOf(ClientVersionData{}), Hex("01 20  01 20  01 20  01 20  01 20"));
}

// A fresh row's texts are absent, and an absent text writes as the empty one in every form, so no file
// changes by it; every read gives a text (" " from the binary form). The skill tables' texts are empty
// texts from the start.
TEST_F(ColumnKindsTest, AbsentAndEmptyTextsWriteAlike)
{
    function_open row;
    EXPECT_TRUE(row.Name.Absent());
    EXPECT_TRUE(row.Tips.Absent());
    row.Id = 7;
    row.Level = 20;
    row.ResId = 300;
    row.Tips = "ab";
    row.LockedTips = "";
    row.Show = 1;
    row.Index = 2;
    EXPECT_TRUE(row.Name.Absent());
    EXPECT_FALSE(row.LockedTips.Absent()) << "the empty text is a text";

    EXPECT_EQ(BinaryOf(row), Hex("07 00  01 20  14 00  2C 01 00 00 00 00 00 00  02 61 62  01 20  01  02"));
    EXPECT_EQ(row.ToString(), "7,(),20,300,(ab),(),1,2");
    EXPECT_EQ(XmlOf(row), "<content Id=\"7\" Name=\"\" Level=\"20\" ResId=\"300\" Tips=\"ab\" "
                          "LockedTips=\"\" Show=\"1\" Index=\"2\"/>");
    const BinaryExData keyed = ExOf(row);
    EXPECT_EQ(*keyed.Find("Name"), Bytes());
    EXPECT_EQ(*keyed.Find("LockedTips"), Bytes());

    function_open line;
    EXPECT_EQ(line.FromString(row.ToString()), function_open::ColumnCount);
    function_open fromKeyed;
    fromKeyed.FromBinaryEx(keyed);
    const struct
    {
        const char* form;
        function_open back;
        const char* text;
    } reads[] = {
        {"binary", FromBytes<function_open>(BinaryOf(row)), " "},
        {"text", line, ""},
        {"xml", FromXmlText<function_open>(XmlOf(row)), ""},
        {"keyed", fromKeyed, ""},
        {"xml without the attributes", FromXmlText<function_open>("<content Id=\"7\"/>"), ""},
    };
    for (const auto& r : reads)
    {
        SCOPED_TRACE(r.form);
        EXPECT_FALSE(r.back.Name.Absent());
        EXPECT_EQ(r.back.Name, r.text);
        EXPECT_FALSE(r.back.LockedTips.Absent());
        EXPECT_EQ(r.back.LockedTips, r.text);
    }
    function_open reset = row;
    EXPECT_EQ(reset.FromString("\r"), 0);
    EXPECT_FALSE(reset.Name.Absent());

    skill plain;
    EXPECT_EQ(plain.Name, "");
    static_assert(std::is_same_v<decltype(plain.Name), std::string>);
}

// A text column is a std::string that may hold no text: any text given, through the column or the
// string, ends the absence; copies keep it.
TEST_F(ColumnKindsTest, TextColumnsAreStringsThatMayHoldNoText)
{
    using Columns::ColumnText;
    ColumnText grown;
    grown += "a";
    ColumnText assigned;
    assigned = std::string();
    ColumnText viewed;
    viewed = std::string_view();
    ColumnText cleared("x");
    cleared.MakeAbsent();
    ColumnText emptied("x");
    emptied.clear();
    const ColumnText fresh;
    const ColumnText copied = fresh;
    const struct
    {
        const char* what;
        const ColumnText& text;
        bool absent;
    } cases[] = {
        {"fresh", fresh, true},       {"copied", copied, true},        {"grown", grown, false},
        {"assigned", assigned, false}, {"viewed", viewed, false},      {"made absent", cleared, true},
        {"emptied", emptied, false},   {"from a literal", ColumnText(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text.Absent(), c.absent) << c.what;
    const std::string& asString = grown;
    EXPECT_EQ(asString, "a");
}

} // namespace
} // namespace TablesTest
