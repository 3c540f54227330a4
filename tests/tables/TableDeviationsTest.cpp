// The column kinds and table deviations beyond the common row form: fields that no form stores, value
// records and enumerations in arrays, the C++-defined asset kinds, bare text lines, rows without keyed
// form, a table's own serializer and hand-written pool members. The byte and text fixtures are
// hand-derived from the column rules and the sprite serializer's layout, not produced by the code under
// test.
#include <sstream>

#include "framework/serialization/DataSerializeUtility.h"
#include "tables/launcher.h"
#include "tables/presentation.h"
#include "tables/scenes.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using namespace CorvaFramework;

// The byte fixture, the text line and the XML below all spell out these values, so a change here
// must be made in each of them. Alignment and border are left unset and appear there as 0 and
// (0.0, 0.0, 0.0, 0.0).
SpriteData Sprite()
{
    SpriteData sprite;
    sprite.atlasKey = 7;
    sprite.name = "s";
    sprite.pivot = Platform::Engine::Vector2(0.5f, 0.5f);
    sprite.rect = Platform::Engine::Rect(0, 0, 32, 32);
    return sprite;
}

// Holds one value for each of the nine columns. In the bytes Picture appears as 06 00 00 00 and
// each size of 32 as 20 00 00 00.
GUIAtlas Atlas()
{
    GUIAtlas atlas;
    atlas.Key = 5;
    atlas.Extension = ".png";
    atlas.Version = "1";
    atlas.Type = AssetType::Picture;
    atlas.TypeName = "T";
    atlas.AssetPath = "a";
    atlas.W = 32;
    atlas.H = 32;
    atlas.Sprites = {Sprite()};
    return atlas;
}

// Key, the texts, Type as int32, the sizes, the sprite count, then the sprite behind its presence byte:
// atlasKey, alignment, and the border, name, pivot and rect texts.
const char* const kAtlasBytes = "05 00 00 00  04 2E 70 6E 67  01 31  06 00 00 00  01 54  01 61"
                                "  20 00 00 00  20 00 00 00  01 00 00 00  01  07 00 00 00  00 00 00 00"
                                "  14 28 30 2E 30 2C 20 30 2E 30 2C 20 30 2E 30 2C 20 30 2E 30 29  01 73"
                                "  0A 28 30 2E 35 2C 20 30 2E 35 29  0B 28 30 2C 30 2C 33 32 2C 33 32 29";

using TableDeviationsTest = TablesTest;

TEST_F(TableDeviationsTest, AtlasRowsWithAssetKindsAndSprites)
{
    const GUIAtlas atlas = Atlas();
    EXPECT_EQ(BinaryOf(atlas), Hex(kAtlasBytes));
    // Reads the hand-written bytes, not the writer's output, so a mistake shared by writer and
    // reader cannot cancel itself out.
    const auto back = FromBytes<GUIAtlas>(Hex(kAtlasBytes));
    EXPECT_EQ(back.Type, AssetType::Picture);
    ASSERT_EQ(back.Sprites.size(), 1u);
    EXPECT_EQ(back.Sprites[0], Sprite());

    // The row's own texts stand in parentheses, but the sprite's name is a bare s. The doubled
    // parentheses are the array around its single sprite.
    EXPECT_EQ(atlas.ToString(),
              "5,(.png),(1),Picture,(T),(a),32,32,((7,0,(0.0, 0.0, 0.0, 0.0),s,(0.5, 0.5),(0,0,32,32)))");
    GUIAtlas text;
    // Nine is the number of columns: the commas inside the sprite's parentheses do not split it,
    // so the whole array counts as one item.
    EXPECT_EQ(text.FromString(atlas.ToString()), 9);
    EXPECT_EQ(text.Type, AssetType::Picture);
    ASSERT_EQ(text.Sprites.size(), 1u);
    EXPECT_EQ(text.Sprites[0], Sprite());

    // Each sprite is a Sprites element directly under the row, with no element around the list.
    const std::string xml = "<content Key=\"5\" Extension=\".png\" Version=\"1\" Type=\"Picture\" TypeName=\"T\" "
                            "AssetPath=\"a\" W=\"32\" H=\"32\"><Sprites atlasKey=\"7\" alignment=\"0\" "
                            "border=\"(0.0, 0.0, 0.0, 0.0)\" name=\"s\" pivot=\"(0.5, 0.5)\" "
                            "rect=\"(0,0,32,32)\"/></content>";
    EXPECT_EQ(XmlOf(atlas), xml);
    const auto read = FromXmlText<GUIAtlas>(xml);
    ASSERT_EQ(read.Sprites.size(), 1u);
    EXPECT_EQ(read.Sprites[0], Sprite());

    const GUIAtlas keyed = [&]
    {
        GUIAtlas row;
        row.FromBinaryEx(ExOf(atlas));
        return row;
    }();
    EXPECT_EQ(keyed.Sprites, atlas.Sprites);
    EXPECT_EQ(keyed.Type, AssetType::Picture);

    // A sprite read behind the byte 0 is a sprite of zeros without a name.
    Bytes absent = Hex("05 00 00 00  01 20  01 20  06 00 00 00  01 20  01 20  00 00 00 00  00 00 00 00"
                       "  01 00 00 00  00");
    // The count of 1 still gives one element, and the bytes end at the 0 because no sprite fields
    // follow it.
    EXPECT_EQ(FromBytes<GUIAtlas>(absent).Sprites, std::vector<SpriteData>{SpriteData{}});
}

TEST_F(TableDeviationsTest, AnAtlasWithoutKindOrWithAnIncompleteSpriteFailsItsRow)
{
    // The rows fail in turn for a missing Type, a Type that is no member's name, a sprite without
    // a border, and a border of three numbers instead of four.
    for (const char* xml : {"<content Key=\"1\"/>", "<content Key=\"1\" Type=\"Picturex\"/>",
                            "<content Key=\"1\" Type=\"Picture\"><Sprites pivot=\"(0,0)\" rect=\"(0,0,1,1)\"/></content>",
                            "<content Key=\"1\" Type=\"Picture\"><Sprites border=\"(0,0,0)\" pivot=\"(0,0)\" "
                            "rect=\"(0,0,1,1)\"/></content>"})
    {
        SCOPED_TRACE(xml);
        EXPECT_ANY_THROW(FromXmlText<GUIAtlas>(xml));
    }
}

TEST_F(TableDeviationsTest, ExtensionAtlasesComeFirstAndOutliveAReload)
{
    GUIAtlasDataPool& pool = GUIAtlasDataPool::Instance();
    // The pool is one shared instance, and loaded rows and extension rows are emptied by separate
    // calls, so both are needed for a known start.
    pool.Clear();
    pool.ClearExtData();
    const std::string file = "<root><content Key=\"1\" Type=\"Picture\" Version=\"loaded\"/></root>";
    ASSERT_EQ(pool.FromXml(file, false), LoadResult::Success());
    auto extension = std::make_shared<GUIAtlas>();
    extension->Version = "extension";
    // The same row goes in under both keys: key 1 also has a loaded row to hide, while key 2
    // exists only as an extension.
    pool.AddExtData(1, extension);
    pool.AddExtData(2, extension);
    EXPECT_EQ(pool.Get(1)->Version, "extension");
    EXPECT_TRUE(pool.Has(2));
    // Count and GetAllKeys cover loaded rows only, so key 2 is found by Has and yet is neither
    // counted nor listed.
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.GetAllKeys(), std::vector<int32_t>{1});

    ASSERT_EQ(pool.FromXml(file, false), LoadResult::Success());
    GUIAtlasDataPool::Row row;
    ASSERT_TRUE(pool.TryGetValue(2, row));
    // Compares pointers: after the reload the pool still hands out the very object that was added.
    EXPECT_EQ(row, extension);
    pool.RemoveExtData(1);
    // Key 3 was never added; removing it must pass quietly.
    pool.RemoveExtData(3);
    // The loaded row shows again once its extension is gone, so it was hidden and not overwritten.
    EXPECT_EQ(pool.Get(1)->Version, "loaded");
    pool.ClearExtData();
    EXPECT_FALSE(pool.Has(2));
    pool.Clear();
}

TEST_F(TableDeviationsTest, FieldsThatNoFormStores)
{
    SoData file;
    file.Sign = "s";
    file.Size = 3;
    file.savePath = "/data/so";
    // Sign, the empty Name as a single blank, then Size; the save path leaves no trace.
    EXPECT_EQ(BinaryOf(file), Hex("01 73  01 20  03 00 00 00"));
    EXPECT_EQ(file.ToString(), "(s),(),3");
    EXPECT_EQ(ExOf(file).Count(), 3);
    EXPECT_EQ(XmlOf(file), "<content Sign=\"s\" Name=\"\" Size=\"3\"/>");
    SoData read;
    read.savePath = "kept";
    EXPECT_EQ(read.FromString("(a),(b),4"), 3);
    // Reading a line does not reset a field outside the columns, so the earlier value survives.
    EXPECT_EQ(read.savePath, "kept");

    ServerData server;
    EXPECT_EQ(server.Flag, "");
    server.GroupID = 1;
    server.TestMode = true;
    server.Flag = "new";
    // Six columns end with TestMode as one byte; Flag adds nothing after it.
    EXPECT_EQ(BinaryOf(server), Hex("01 00 00 00  01 20  01 20  00 00 00 00  00 00 00 00  01"));
    EXPECT_EQ(server.ToString(), "1,(),(),0,0,True");
    // The attribute starts with a lower-case t, unlike the field, and the lower-case value true is
    // accepted.
    EXPECT_TRUE(FromXmlText<ServerData>("<s testMode=\"true\"/>").TestMode);

    BootData boot;
    boot.AppUrl = "http://a";
    // A row with a URL gives the same bytes as a default one, which shows that AppUrl is not
    // written.
    EXPECT_EQ(BinaryOf(boot), BinaryOf(BootData{}));
}

TEST_F(TableDeviationsTest, BareTextLinesAndRowsWithoutKeyedForm)
{
    ClientVersion version;
    version.Product = "p";
    version.AppUrl = "u";
    version.IsSubPackage = "0";
    version.AgentID = "0";
    version.Param = "0";
    // Bare texts have no parentheses, so an empty one is just nothing between two commas; the
    // binary form below writes it as a blank.
    EXPECT_EQ(version.ToString(), "p,,,u,,,0,0,0");
    ClientVersion read;
    EXPECT_EQ(read.FromString("p,o,e,u,s,c,1,2,3"), 9);
    EXPECT_EQ(read.AppUrl, "u");
    EXPECT_EQ(read.Param, "3");
    EXPECT_EQ(BinaryOf(version), Hex("01 70  01 20  01 20  01 75  01 20  01 20  01 30  01 30  01 30"));
    const auto xml = FromXmlText<ClientVersion>("<content Product=\"p\" AgentID=\"9\"/>");
    // The missing attribute takes the XML default "0", while the missing OemUrl reads as empty.
    EXPECT_EQ(xml.IsSubPackage, "0");
    EXPECT_EQ(xml.AgentID, "9");
    EXPECT_EQ(xml.OemUrl, "");
    BinaryExData datas;
    EXPECT_THROW(version.ToBinaryEx(datas), std::logic_error);
    EXPECT_THROW(read.FromBinaryEx(datas), std::logic_error);
    EXPECT_EQ(read.AppUrl, "u");

    ClientVersionData data;
    EXPECT_EQ(data.FromString("a,b,c,d,e"), 5);
    EXPECT_EQ(data.ToString(), "a,b,c,d,e");
    ClientVersionData shorter;
    try
    {
        // The parentheses make c,d,e a single item, so the line has three items and not five.
        shorter.FromString("a,b,(c,d,e)");
        ADD_FAILURE() << "no error";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "ClientVersionData needs 5 items in its text line, not 3");
    }
    // Surplus items are ignored, even one with an unclosed parenthesis, and the result is the
    // column count.
    EXPECT_EQ(shorter.FromString("a,b,c,d,e,f,(g"), 5); // more items than columns
    EXPECT_EQ(shorter.SoUrl, "e");
    // Read by position: an empty line has no first item, and a short one fails once its items are in.
    EXPECT_THROW(shorter.FromString(""), std::out_of_range);
    // The value comes from the previous successful read; the empty line changed nothing.
    EXPECT_EQ(shorter.Product, "a");
    EXPECT_THROW(shorter.FromString("p,o,e,u"), std::out_of_range);
    // The fourth item was stored before the failure, while SoUrl, the fifth column, keeps its old
    // e. A caller that catches the error is left with a mix of old and new values.
    EXPECT_EQ(shorter.AppUrl, "u");
    EXPECT_EQ(shorter.SoUrl, "e");
    for (const std::string_view line : {"", "p", "p,o,e,u,s,c,1,2"})
    {
        ClientVersion partial;
        partial.Param = "kept";
        EXPECT_THROW(partial.FromString(line), std::out_of_range) << line;
        EXPECT_EQ(partial.Product, line.empty() ? "" : "p") << line;
        // Only the eight-item line is longer than 10 characters. Its last item, 2, lands in
        // AgentID, and Param, the ninth column, stays untouched.
        EXPECT_EQ(partial.AgentID, line.size() > 10 ? "2" : "") << line;
        EXPECT_EQ(partial.Param, "kept") << line;
    }
    EXPECT_THROW(shorter.ToBinaryEx(datas), std::logic_error);

    // In no registry: the pool exists, and no slot lists it.
    EXPECT_EQ(ClientVersionDataPool::Instance().Path(), "../../Config/GameSetting/ClientVersion.xml");
}

TEST_F(TableDeviationsTest, WeaponRowsAndTheirOwnSerializer)
{
    Weapon weapon;
    weapon.ID = 1;
    weapon.ID2 = 2;
    weapon.Movements = {3};
    weapon.BoneType = eModelBoneType::wep1;
    weapon.Index = 1;
    weapon.ResKey = 9;
    // Movements is a count of 1 followed by the value 3, wep1 is stored as 15 (0F), and the
    // closing 01 20 is a text column left empty.
    const Bytes expected = Hex("01 00 00 00  02 00 00 00  01 00 00 00 03 00 00 00  0F 00 00 00  01 00 00 00"
                               "  09 00 00 00  01 20");
    EXPECT_EQ(BinaryOf(weapon), expected);
    EXPECT_EQ(FromBytes<Weapon>(expected).BoneType, eModelBoneType::wep1);
    EXPECT_EQ(FromXmlText<Weapon>("<weapon ID=\"1\"/>").BoneType, eModelBoneType::None);

    // The start-up registration gave the hub the table's own serializer.
    auto& registry = Platform::Runtime::TypeRegistry::Instance();
    // The serializer is looked up by the dictionary type from int32_t to Weapon, so the key type
    // must match as well as the row type.
    EXPECT_NE(DataSerializeUtil::GetSerialize(
                  registry.DictionaryOf(Platform::Runtime::TypeOf<int32_t>(), Platform::Runtime::TypeOf<Weapon>())),
              nullptr);
}

TEST_F(TableDeviationsTest, EnumerationArraysInEveryForm)
{
    const std::vector<GUITweenType> types = {GUITweenType::DOScale, GUITweenType::Count};
    BinaryWriter writer;
    Columns::WriteBinary(writer, types);
    // An int32 count of 2, then each member as an int32: DOScale is 1 and Count is 7.
    EXPECT_EQ(writer.Bytes(), Hex("02 00 00 00  01 00 00 00  07 00 00 00"));
    std::vector<GUITweenType> back;
    BinaryReader reader(writer.Bytes());
    Columns::ReadBinary(reader, back);
    EXPECT_EQ(back, types);
    static_assert(Columns::Enum<GUITweenType>);
    static_assert(Columns::SmallestElement<GUITweenType>() == 4);
    // The count claims three members, 12 bytes at 4 each, but only 8 bytes follow it.
    const Bytes threeOfTwo = Hex("03 00 00 00  01 00 00 00  07 00 00 00");
    BinaryReader tooMany(threeOfTwo);
    EXPECT_THROW(Columns::ReadBinary(tooMany, back), InvalidDataError);

    std::string line;
    Columns::AppendText(line, types);
    EXPECT_EQ(line, "(DOScale,Count)");
    std::vector<GUITweenType> text;
    // The items are passed without the outer parentheses that AppendText writes. An unknown name
    // becomes None here, whereas the XML reader below throws on it.
    Columns::ReadText("DOLocalMove,Nope", text);
    EXPECT_EQ(text, (std::vector<GUITweenType>{GUITweenType::DOLocalMove, GUITweenType::None}));

    pugi::xml_document document;
    pugi::xml_node row = document.append_child("content");
    Columns::WriteXml(row, "T", types);
    std::ostringstream xml;
    // Raw format adds no indentation or line breaks, so the text can be compared exactly.
    row.print(xml, "", pugi::format_raw);
    EXPECT_EQ(xml.str(), "<content><T>DOScale</T><T>Count</T></content>");
    Columns::XmlRow reading(row);
    std::vector<GUITweenType> fromXml;
    Columns::ReadXml(reading, "T", fromXml);
    EXPECT_EQ(fromXml, types);
    // The reader wraps the same node, so it sees this third child without being rebuilt.
    row.append_child("T").text().set("Nope");
    EXPECT_THROW(Columns::ReadXml(reading, "T", fromXml), std::invalid_argument);

    BinaryExData datas;
    Columns::WriteEx(datas, "T", types);
    // Element names count from 0, so T_1 is the second member, Count, stored as 7.
    EXPECT_EQ(*datas.Find("T_1"), Hex("07 00 00 00"));
    std::vector<GUITweenType> keyed;
    Columns::ReadEx(datas, "T", keyed);
    EXPECT_EQ(keyed, types);
}

} // namespace
} // namespace TablesTest
