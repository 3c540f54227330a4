// The model, atlas, tween, lineup and welfare tables loaded from table files on disk the way the loader
// reads them (the designers' XML in the pool's encoding, then the binary and compressed text files the
// pools write), with the value texts of atlas sprites and the forms of tween steps.
#include <string>
#include <vector>

#include "tables/activities.h"
#include "tables/presentation.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/tables/TableFilesOnDisk.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using CorvaFramework::LoadResult;

// Takes short XML documents through real files and checks the rows that the pools hold afterwards.
// A test empties its pools, writes the XML, loads it with FromFile and then hands a check lambda
// to ThroughItsFiles, which calls it with the name of the form in use. The pools are singletons
// reached through Instance(), so rows left behind would still be there for a later test in the
// same process; that is why the tests clear them at both ends. Tests of single values need no file
// and read a row straight from bytes, a text line or an XML text.
class PresentationTablesOnDiskTest : public TablesTest
{
protected:
    // Returns the path to give to FromFile. The flag has to match the encoding the pool reads: the
    // lineup pools take GB2312, and a name such as "锋矢阵" has different bytes in UTF-8, so a wrong
    // flag would spoil the name checks.
    std::string WriteXml(const std::string& file, const std::string& document, bool gb2312)
    {
        return m_files.WriteXml(file, document, gb2312);
    }
    std::string PathOf(const std::string& file) const { return m_files.PathOf(file); }
    // The name is the table's file name without an extension, and check is called with the form as
    // a string. An ASSERT inside check returns from the lambda alone, so check must return void,
    // and a fatal failure there does not end the test that passed it in.
    template <class Pool, class Check> void ThroughItsFiles(Pool& pool, const std::string& name, Check check)
    {
        m_files.ThroughItsFiles(pool, name, check);
    }

    // GoogleTest builds a new fixture object for each test, so this helper is not shared between
    // tests. WriteXml and PathOf both go through it and therefore agree on where a file lies.
    TableFilesOnDisk m_files{"corva-presentation-tables"};
};

// Border and pivot go out with one decimal digit and a blank after each comma, rect numbers bare.
TEST_F(PresentationTablesOnDiskTest, AtlasSpritesKeepTheirValueTextsAndExtensionRowsOutliveAReload)
{
    GUIAtlasDataPool& pool = GUIAtlasDataPool::Instance();
    pool.Clear();
    // Extension rows outlive a reload, so they have a clear of their own. One left under key 4
    // would be returned by Get(4) in place of the row loaded below.
    pool.ClearExtData();
    const std::string path =
        WriteXml("GUIAtlas.xml",
                 "<root><content Key=\"4\" Extension=\".png\" Version=\"v1\" Type=\"Picture\" W=\"64\" H=\"32\">"
                 "<Sprites atlasKey=\"40\" alignment=\"2\" border=\"(1.5, 0, 0, 1)\" name=\"按钮\" "
                 "pivot=\"(0.5,0.5)\" rect=\"(0,0,32,32)\"/></content></root>",
                 false);
    ASSERT_EQ(pool.FromFile(path, false), LoadResult::Success());
    // Kept as a named lambda because it runs twice: directly after the XML load, and again at the
    // end, once the extension rows have come and gone.
    const auto check = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        const GUIAtlasDataPool::Row row = pool.Get(4);
        ASSERT_TRUE(row);
        // The count is asserted, not just expected, because the next line takes a reference to
        // element 0.
        ASSERT_EQ(row->Sprites.size(), 1u);
        const CorvaFramework::SpriteData& sprite = row->Sprites[0];
        EXPECT_EQ(sprite.atlasKey, 40);
        EXPECT_EQ(sprite.alignment, 2);
        EXPECT_EQ(sprite.name, "按钮");
        // 1.5 can be compared exactly: a float holds it without rounding, and it has a single
        // decimal digit, so the written form loses nothing. A border of 2.25 would not come back
        // the same.
        EXPECT_EQ(sprite.border.x, 1.5f);
        EXPECT_EQ(sprite.rect.width, 32.0f);
        EXPECT_EQ(row->W, 64);
    };
    check("xml");
    const std::string xml = XmlOf(*pool.Get(4));
    EXPECT_NE(xml.find("border=\"(1.5, 0.0, 0.0, 1.0)\""), std::string::npos) << xml;
    // The pivot was read from "(0.5,0.5)" without a blank and is written with one, so the reader
    // accepts both spellings while the writer has one.
    EXPECT_NE(xml.find("pivot=\"(0.5, 0.5)\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("rect=\"(0,0,32,32)\""), std::string::npos) << xml;
    // Nine columns: key, extension, version, type, two empty texts, width, height and the sprite
    // list. The list has its own parentheses around those of the sprite, and the commas inside
    // border, pivot and rect stay within theirs, so they do not split the sprite into more items.
    EXPECT_EQ(pool.Get(4)->ToString(), "4,(.png),(v1),Picture,(),(),64,32,"
                                       "((40,2,(1.5, 0.0, 0.0, 1.0),按钮,(0.5, 0.5),(0,0,32,32)))");

    // An extension row under a loaded key and one under a key of its own stay through every reload.
    auto extension = std::make_shared<GUIAtlas>();
    extension->Key = 4;
    extension->AssetPath = "channel";
    pool.AddExtData(4, extension);
    // The same object goes in under 9 although its Key says 4: the key passed to AddExtData
    // decides where a row is found, not the field in the row.
    pool.AddExtData(9, extension);
    ThroughItsFiles(pool, "GUIAtlas",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        // This compares pointers, not contents. Get must hand back the very object
                        // that was added, which shows that an extension row comes before a loaded
                        // row with the same key.
                        EXPECT_EQ(pool.Get(4), extension);
                        EXPECT_TRUE(pool.Has(9));
                        // Count and GetAllKeys cover loaded rows alone. Key 9 exists as an
                        // extension row, so Has(9) is true, yet the count stays 1 and the key list
                        // holds just 4.
                        EXPECT_EQ(pool.Count(), 1);
                        EXPECT_EQ(pool.GetAllKeys(), std::vector<int32_t>{4});
                    });
    // The extension rows must go before check runs again. The one under 4 has no sprites and would
    // fail the size assertion; without it, Get(4) reaches the loaded row once more.
    pool.ClearExtData();
    ThroughItsFiles(pool, "GUIAtlas", check);
    pool.Clear();
}

TEST_F(PresentationTablesOnDiskTest, AtlasSpriteBehindTheByteZeroIsZerosAndAShortSpriteTextFails)
{
    // In column order: key 1, two texts of length 1 holding a blank, the type in four bytes, two
    // more blank texts, width 0 and height 0, then the sprite count 1. The last byte, 00, stands
    // where the sprite would begin and says that none follows, yet the list still gets an entry.
    const Bytes bytes = Hex("01 00 00 00  01 20  01 20  05 00 00 00  01 20  01 20  00 00 00 00  00 00 00 00"
                            "  01 00 00 00  00");
    const GUIAtlas atlas = FromBytes<GUIAtlas>(bytes);
    ASSERT_EQ(atlas.Sprites.size(), 1u);
    EXPECT_EQ(atlas.Sprites[0], CorvaFramework::SpriteData{});
    // The name is optional, and a sprite that was not written has no name at all, which is
    // different from an empty one.
    EXPECT_FALSE(atlas.Sprites[0].name.has_value());
    // An empty sprite name is written as it is, not as the blank of an empty column.
    GUIAtlas unnamed;
    unnamed.Sprites = {CorvaFramework::SpriteData{}};
    // The name has to be set before BinaryOf is called, since a sprite whose name has no value
    // cannot be written as bytes and makes the call throw.
    unnamed.Sprites[0].name = "";
    EXPECT_EQ(FromBytes<GUIAtlas>(BinaryOf(unnamed)).Sprites[0].name, "");

    GUIAtlas text;
    // The sprite has five items here: atlas key 1, alignment 2, border, name and pivot. The rect
    // is missing, and that throws instead of leaving a default. The next line adds "(0,0,8,8)" as
    // the sixth item and reads all nine columns.
    EXPECT_ANY_THROW(text.FromString("1,(),(),Picture,(),(),0,0,((1,2,(0, 0, 0, 0),n,(0, 0)))"));
    EXPECT_EQ(text.FromString("1,(),(),Picture,(),(),0,0,((1,2,(0, 0, 0, 0),n,(0, 0),(0,0,8,8)))"), 9);
    ASSERT_EQ(text.Sprites.size(), 1u);
    EXPECT_EQ(text.Sprites[0].name, "n");
    EXPECT_EQ(text.Sprites[0].rect.height, 8.0f);
}

TEST_F(PresentationTablesOnDiskTest, TweenStepsInTheirForms)
{
    TweenData step;
    // The items are type, duration, start, target, keyframe and loop type. The "()" in third place
    // leaves the start without a value, and the "()" in fifth place reads as false.
    EXPECT_EQ(step.FromString("DOScale,0.2,(),(1.2, 1.2, 1),(),PingPong"), 6);
    EXPECT_FALSE(step.From.has_value());
    EXPECT_EQ(step.To, Platform::Engine::Vector3(1.2f, 1.2f, 1));
    EXPECT_FALSE(step.Keyframe);
    EXPECT_EQ(step.LoopType, UITweenerStyle::PingPong);
    // Unknown names keep the fields; a line without items zeroes the duration only.
    EXPECT_EQ(step.FromString("Spin,1,(),(),(),Bounce"), 6);
    EXPECT_EQ(step.Type, GUITweenType::DOScale);
    EXPECT_EQ(step.LoopType, UITweenerStyle::PingPong);
    EXPECT_EQ(step.FromString("\r"), 0);
    EXPECT_EQ(step.Duration, 0.0f);
    EXPECT_EQ(step.LoopType, UITweenerStyle::PingPong);

    TweenData started = step;
    started.From = Platform::Engine::Vector3(0, 0, 0);
    // A Vector3 is three floats of four bytes, hence 12. That the difference is exactly 12 shows
    // that the marker for a present or missing start is written in both cases.
    EXPECT_EQ(BinaryOf(started).size(), BinaryOf(step).size() + 12);

    // An empty start is none, a missing target the origin.
    const auto xml = FromXmlText<TweenData>("<Tween Type=\"DOLocalMoveY\" From=\"\"/>");
    EXPECT_FALSE(xml.From.has_value());
    EXPECT_EQ(xml.To, Platform::Engine::Vector3(0, 0, 0));
    EXPECT_EQ(xml.Duration, 0.0f);
    EXPECT_FALSE(xml.Keyframe);
    EXPECT_EQ(xml.LoopType, UITweenerStyle::Once);
}

TEST_F(PresentationTablesOnDiskTest, TweensAndFontsFromTheirFiles)
{
    GUITweenInfoDataPool& tweens = GUITweenInfoDataPool::Instance();
    tweens.Clear();
    // The element "Other" between the two steps is passed over and leaves no gap, so the
    // DOGroupAlpha step is entry 1. The row "still" has no steps at all and must nevertheless be
    // kept.
    ASSERT_EQ(tweens.FromFile(WriteXml("GUITweenInfo.xml",
                                       "<root><content Key=\"pop\"><Tween Type=\"DOScale\" Duration=\"0.2\" "
                                       "To=\"1.2,1.2,1\"/><Other/><Tween Type=\"DOGroupAlpha\" From=\"1,0,0\" "
                                       "To=\"0,0,0\" LoopType=\"Loop\"/></content><content Key=\"still\"/></root>",
                                       false),
                              false),
              LoadResult::Success());
    ThroughItsFiles(tweens, "GUITweenInfo",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        const auto pop = tweens.Get("pop");
                        ASSERT_TRUE(pop);
                        ASSERT_EQ(pop->Tween.size(), 2u);
                        EXPECT_EQ(pop->Tween[0]->Type, GUITweenType::DOScale);
                        EXPECT_FALSE(pop->Tween[0]->From.has_value());
                        EXPECT_EQ(pop->Tween[1]->Type, GUITweenType::DOGroupAlpha);
                        EXPECT_EQ(pop->Tween[1]->From, Platform::Engine::Vector3(1, 0, 0));
                        EXPECT_EQ(pop->Tween[1]->LoopType, UITweenerStyle::Loop);
                        ASSERT_TRUE(tweens.Get("still"));
                        EXPECT_TRUE(tweens.Get("still")->Tween.empty());
                    });
    tweens.Clear();

    FontFileDataPool& fonts = FontFileDataPool::Instance();
    fonts.Clear();
    ASSERT_EQ(fonts.FromFile(WriteXml("FontFiles.xml",
                                      "<root><content font=\"system\" ResKey=\"12\" Text=\"黑体\"/>"
                                      "<content Font=\"title\" ResKey=\"13\"/></root>",
                                      false),
                             false),
              LoadResult::Success());
    // The key attribute is in lower case: "Font" is no key, and that row stands under the empty name.
    EXPECT_TRUE(fonts.Has(""));
    EXPECT_FALSE(fonts.Has("title"));
    ThroughItsFiles(fonts, "FontFiles",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        ASSERT_TRUE(fonts.Get("system"));
                        EXPECT_EQ(fonts.Get("system")->ResKey, 12);
                        EXPECT_EQ(fonts.Get("system")->Text, "黑体");
                        // Both rows survive, so the empty name is a key like any other and has to
                        // come back from the written files too.
                        EXPECT_EQ(fonts.Count(), 2);
                    });
    fonts.Clear();
}

TEST_F(PresentationTablesOnDiskTest, ModelRangeAndBonesFromTheirFiles)
{
    ModelRangeDataPool& ranges = ModelRangeDataPool::Instance();
    ranges.Clear();
    ASSERT_EQ(ranges.FromFile(WriteXml("ModelRange.xml",
                                       "<root><model id=\"11\" CenterY=\"0.75\" SizeZ=\"2\" "
                                       "RightPosHeight=\"2.5\"/><model id=\"12\"/></root>",
                                       true),
                              false),
              LoadResult::Success());
    ThroughItsFiles(ranges, "ModelRange",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        const auto row = ranges.Get(11);
                        ASSERT_TRUE(row);
                        EXPECT_EQ(row->CenterY, 0.75f);
                        // SizeX and LeftPosHeight are not in the XML, where a missing size or
                        // height reads as 1. The written files must carry that 1, because a row
                        // that does not come from XML starts with 0 in these fields.
                        EXPECT_EQ(row->SizeX, 1.0f);
                        EXPECT_EQ(row->SizeZ, 2.0f);
                        EXPECT_EQ(row->LeftPosHeight, 1.0f);
                        EXPECT_EQ(row->RightPosHeight, 2.5f);
                        // The keys come in the order of the rows in the file. Row 12 has nothing
                        // but its id and is loaded all the same.
                        EXPECT_EQ(ranges.GetAllKeys(), (std::vector<int32_t>{11, 12}));
                    });
    ranges.Clear();

    ModelBoneConfigDataPool& bones = ModelBoneConfigDataPool::Instance();
    bones.Clear();
    ASSERT_EQ(bones.FromFile(WriteXml("ModelBone.xml",
                                      "<root><bone MathModelID=\"0\"><BoneData BoneType=\"Spine1\" "
                                      "NodePath=\"Bip001/Bip001 Spine1\"/><BoneData BoneType=\"Pelvis\" "
                                      "NodePath=\"Bip001/Bip001 Pelvis\"/></bone><bone MathModelID=\"5\"/></root>",
                                      false),
                             false),
              LoadResult::Success());
    const auto check = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        // 0 is an ordinary key here, so a row under it must be told apart from no row by the
        // pointer, not by the value of the id.
        const auto zero = bones.Get(0);
        ASSERT_TRUE(zero);
        ASSERT_EQ(zero->BoneData.size(), 2u);
        EXPECT_EQ(zero->BoneData[1]->BoneType, eModelBoneType::Pelvis);
        EXPECT_EQ(zero->BoneData[1]->NodePath, "Bip001/Bip001 Pelvis");
        ASSERT_TRUE(bones.Get(5));
    };
    check("xml");
    // An absent array and an empty one are different states, and both may look empty to a caller.
    // Reading XML without BoneData children must give the second.
    ASSERT_FALSE(bones.Get(5)->BoneData.Absent());
    EXPECT_TRUE(bones.Get(5)->BoneData.empty());
    bones.ToBinaryFile(PathOf("ModelBone.png"));
    // The pool is emptied between writing and reading, so whatever check finds afterwards can have
    // come only from the binary file.
    bones.Clear();
    ASSERT_EQ(bones.FromBinaryFile(PathOf("ModelBone.png"), false), LoadResult::Success());
    check("binary");
    EXPECT_FALSE(bones.Get(5)->BoneData.Absent()) << "count 0 reads back as an empty array";
    bones.Clear();
    // A bone type given by its number reads as that member.
    const auto numbered = FromXmlText<ModelBoneConfig>("<bone MathModelID=\"1\"><BoneData BoneType=\"8\"/></bone>");
    ASSERT_EQ(numbered.BoneData.size(), 1u);
    EXPECT_EQ(numbered.BoneData[0]->BoneType, eModelBoneType::Pelvis);
}

// The lineup files are GB2312 with their rows under "Root/Lineup"; the lineup file has its own name.
TEST_F(PresentationTablesOnDiskTest, LineupsFromTheirFiles)
{
    LineupDataPool& lineups = LineupDataPool::Instance();
    LineupPosDataPool& positions = LineupPosDataPool::Instance();
    EXPECT_EQ(lineups.Path(), "../../Config/GameSetting/battle_field_site.xml");
    lineups.Clear();
    positions.Clear();
    // The second row with ID 2 makes the load report a text, so the result is not compared with
    // Success. The load goes on regardless: the first row under 2 keeps its place and its name,
    // and the repeated one is dropped.
    ASSERT_EQ(lineups.FromFile(WriteXml("battle_field_site.xml",
                                        "<Root><Lineup ID=\"2\" Name=\"锋矢阵\"><Sites><Site ID=\"1\" X=\"100\" "
                                        "Y=\"200\" MIN_X=\"-5\" MIN_Y=\"6\" ROW=\"1\" COL=\"3\"/><Site ID=\"2\" "
                                        "X=\"110\"/></Sites><Sites/></Lineup><Lineup ID=\"1\" Name=\"普通\"/>"
                                        "<Lineup ID=\"2\" Name=\"重复\"/></Root>",
                                        true),
                               false)
                  .Text()
                  .has_value(),
              true);
    // The same element layout as the lineups, but X and Y are fractions here: -1.5 and 0.25 would
    // not fit the whole numbers of the other table.
    ASSERT_EQ(positions.FromFile(WriteXml("LineupPos.xml",
                                          "<Root><Lineup ID=\"2\" Name=\"锋矢阵\"><Sites><Site ID=\"1\" X=\"-1.5\" "
                                          "Y=\"0.25\"/></Sites></Lineup></Root>",
                                          true),
                                 false),
              LoadResult::Success());
    ThroughItsFiles(lineups, "battle_field_site",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        // 2 stands before 1 because the keys keep the order of the file and are
                        // not sorted. The reload must preserve that order as well.
                        EXPECT_EQ(lineups.GetAllKeys(), (std::vector<int32_t>{2, 1}));
                        const auto row = lineups.Get(2);
                        ASSERT_TRUE(row);
                        EXPECT_EQ(row->Name, "锋矢阵");
                        // There are two levels: a row holds a list of "Sites" elements, and each
                        // of those holds its own "Site" entries. The second "Sites" is empty but
                        // still counts as an entry.
                        ASSERT_EQ(row->Sites.size(), 2u);
                        ASSERT_EQ(row->Sites[0]->Sites.size(), 2u);
                        const Site& site = *row->Sites[0]->Sites[0];
                        EXPECT_EQ(std::vector<int32_t>({site.SiteId, site.X, site.Y, site.MinX, site.MinY,
                                                        site.Row, site.Col}),
                                  std::vector<int32_t>({1, 100, 200, -5, 6, 1, 3}));
                        EXPECT_EQ(row->Sites[0]->Sites[1]->X, 110);
                        EXPECT_TRUE(row->Sites[1]->Sites.empty());
                    });
    ThroughItsFiles(positions, "LineupPos",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        const auto row = positions.Get(2);
                        ASSERT_TRUE(row);
                        ASSERT_EQ(row->Sites.size(), 1u);
                        ASSERT_EQ(row->Sites[0]->Sites.size(), 1u);
                        EXPECT_EQ(row->Sites[0]->Sites[0]->X, -1.5f);
                        EXPECT_EQ(row->Sites[0]->Sites[0]->Y, 0.25f);
                    });
    lineups.Clear();
    positions.Clear();
}

TEST_F(PresentationTablesOnDiskTest, WelfareTablesFromTheirFiles)
{
    welfare_signDataPool& signs = welfare_signDataPool::Instance();
    welfare_onlineDataPool& online = welfare_onlineDataPool::Instance();
    welfare_levelupDataPool& levelups = welfare_levelupDataPool::Instance();
    signs.Clear();
    online.Clear();
    levelups.Clear();
    // The numbers sit at the edges of their columns: 65535 is the largest unsigned two-byte value
    // and 255 the largest byte. RefreshDay is one past that edge, and the load still reports
    // success, so such a value is replaced without notice.
    ASSERT_EQ(signs.FromFile(WriteXml("welfare_sign.xml",
                                      "<root><content Id=\"65535\" Name=\"签到\" KeyName=\"sign\" Refresh=\"255\" "
                                      "RefreshDay=\"256\" RetroactiveMax=\"3\" SignCount5=\"30\" "
                                      "SignItemNumber5=\"2\" Item31=\"500\" ItemNumber31=\"65535\"/></root>",
                                      true),
                             false),
              LoadResult::Success());
    ASSERT_EQ(online.FromFile(WriteXml("welfare_online.xml",
                                       "<root><content Id=\"1\" Refresh=\"300\" Online=\"4000000000\" Icon=\"7\" "
                                       "ItemNumber6=\"6\"/></root>",
                                       true),
                              false),
              LoadResult::Success());
    ASSERT_EQ(levelups.FromFile(WriteXml("welfare_levelup.xml",
                                         "<root><content Id=\"10\" Name=\"十级\" Level=\"10\" Icon=\"9\" "
                                         "ItemNumber12=\"12\" Role=\"3\"/></root>",
                                         true),
                                false),
              LoadResult::Success());
    ThroughItsFiles(signs, "welfare_sign",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        const auto row = signs.Get(65535);
                        ASSERT_TRUE(row);
                        EXPECT_EQ(row->Name, "签到");
                        EXPECT_EQ(row->Refresh, 255);
                        EXPECT_EQ(row->RefreshDay, 0) << "256 lies outside a byte: the default";
                        EXPECT_EQ(row->RetroactiveMax, 3);
                        EXPECT_EQ(row->SignCount5, 30);
                        EXPECT_EQ(row->SignItemNumber5, 2);
                        EXPECT_EQ(row->Item31, 500);
                        EXPECT_EQ(row->ItemNumber31, 65535);
                    });
    ThroughItsFiles(online, "welfare_online",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        const auto row = online.Get(1);
                        ASSERT_TRUE(row);
                        EXPECT_EQ(row->Refresh, 300);
                        // 4000000000 is above the signed 32-bit limit of 2147483647 and below the
                        // unsigned one of 4294967295, so this column must stay unsigned in every
                        // form. Refresh is wider here than in the sign table, as it holds 300.
                        EXPECT_EQ(row->Online, 4000000000u);
                        EXPECT_EQ(row->ItemNumber6, 6);
                    });
    ThroughItsFiles(levelups, "welfare_levelup",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        const auto row = levelups.Get(10);
                        ASSERT_TRUE(row);
                        EXPECT_EQ(row->Name, "十级");
                        EXPECT_EQ(row->ItemNumber12, 12);
                        EXPECT_EQ(row->Role, 3);
                    });
    signs.Clear();
    online.Clear();
    levelups.Clear();
}

} // namespace
} // namespace TablesTest
