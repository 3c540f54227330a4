// The scene object, camera speed, lineup, welfare, team and emoji tables through their rows and pools:
// the widths and items of their own columns, and the rows a pool keeps from a file with bad rows.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "tables/activities.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using namespace CorvaFramework;

class SceneAndActivityTablesTest : public TablesTest
{
protected:
    SceneAndActivityTablesTest() { ClearPools(); }
    ~SceneAndActivityTablesTest() override { ClearPools(); }

    static void ClearPools()
    {
        SceneDynamicItemConfigDataPool::Instance().Clear();
        SceneEffectItemConfigDataPool::Instance().Clear();
        CameraMoveSpeedDataPool::Instance().Clear();
        LineupDataPool::Instance().Clear();
        teamDataPool::Instance().Clear();
        emojiDataPool::Instance().Clear();
        emoji_bagDataPool::Instance().Clear();
    }

    // Every form of the row read back into a fresh row.
    template <class Row> static std::vector<Row> AllForms(const Row& row)
    {
        std::vector<Row> back;
        back.push_back(FromXmlText<Row>(XmlOf(row)));
        back.push_back(FromBytes<Row>(BinaryOf(row)));
        Row keyed;
        keyed.FromBinaryEx(ExOf(row));
        back.push_back(keyed);
        Row text;
        EXPECT_EQ(text.FromString(row.ToString()), Row::ColumnCount);
        back.push_back(text);
        return back;
    }
};

TEST_F(SceneAndActivityTablesTest, WelfareRowsTakeTheirWidthsAndItems)
{
    // Empty texts go out as one blank: a length byte and the blank.
    EXPECT_EQ(BinaryOf(welfare_sign{}).size(), 163u);
    EXPECT_EQ(BinaryOf(welfare_online{}).size(), 40u);
    EXPECT_EQ(BinaryOf(welfare_levelup{}).size(), 62u);

    welfare_sign sign;
    sign.Refresh = 200;
    welfare_online online;
    online.Refresh = 300;
    EXPECT_EQ(ExOf(sign).At("Refresh").size(), 1u);
    EXPECT_EQ(ExOf(online).At("Refresh").size(), 2u);
    EXPECT_EQ(FromBytes<welfare_sign>(BinaryOf(sign)).Refresh, 200);
    EXPECT_EQ(FromBytes<welfare_online>(BinaryOf(online)).Refresh, 300);

    struct Case
    {
        const char* line;
        int32_t sign, online, levelup;
    };
    const Case cases[] = {
        {"1", 83, 18, 30},
        {"1,(a),(b),1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,"
         "33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,"
         "66,67,68,69,70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85",
         83, 18, 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(welfare_sign{}.FromString(c.line), c.sign);
        EXPECT_EQ(welfare_online{}.FromString(c.line), c.online);
        EXPECT_EQ(welfare_levelup{}.FromString(c.line), c.levelup);
    }

    // A line of no field resets every column, the last ones too.
    sign.ItemNumber31 = 9;
    sign.Name = "n";
    EXPECT_EQ(sign.FromString("\r"), 0);
    EXPECT_EQ(sign.ItemNumber31, 0);
    EXPECT_EQ(sign.Refresh, 0);
    EXPECT_EQ(sign.Name, "");

    // Role comes after the twelfth item pair.
    welfare_levelup levelup;
    std::string line = "5,(n),(k),7,8";
    for (int i = 1; i <= 24; ++i)
        line += "," + std::to_string(100 + i);
    line += ",42";
    EXPECT_EQ(levelup.FromString(line), 30);
    EXPECT_EQ(levelup.ItemNumber12, 124);
    EXPECT_EQ(levelup.Role, 42);
    EXPECT_EQ(levelup.ToString(), line);
}

TEST_F(SceneAndActivityTablesTest, TeamTimeTextsAndChannelSurviveEveryForm)
{
    team row =
        FromXmlText<team>("<content Id=\"3\" Type=\"t\" TimeStart=\"2018:1:1:0\" TimeEnd=\"2018:1:31:23\" "
                          "Prestige9=\"2\" Item5=\"65535\"/>");
    EXPECT_EQ(row.Prestige9, 2);
    EXPECT_NE(row.ToString().find(",(2018:1:1:0),(2018:1:31:23),"), std::string::npos) << row.ToString();
    for (const team& back : AllForms(row))
    {
        EXPECT_EQ(back.Id, 3);
        EXPECT_EQ(back.TimeStart, "2018:1:1:0");
        EXPECT_EQ(back.TimeEnd, "2018:1:31:23");
        EXPECT_EQ(back.Prestige9, 2);
        EXPECT_EQ(back.Item5, 65535);
    }
    team fresh;
    fresh.Info = "x";
    EXPECT_EQ(fresh.FromString("\r"), 0);
    EXPECT_EQ(fresh.Info, "");
}

TEST_F(SceneAndActivityTablesTest, EmojiIconIsSixtyFourBitsWide)
{
    emoji row;
    row.Id = 1;
    row.EmojiBag = 77; // names no bag: the tables do not check the link
    row.Icon = 4294967296ull;
    row.Shortcut1 = "/smile";
    row.Shortcut3 = "a b";
    EXPECT_EQ(BinaryOf(row).size(), 12u + (1u + 6u) + (1u + 1u) + (1u + 3u)); // the empty text as one blank
    EXPECT_EQ(ExOf(row).At("Icon"), Hex("00 00 00 00 01 00 00 00"));
    for (const emoji& back : AllForms(row))
    {
        EXPECT_EQ(back.Icon, 4294967296ull);
        EXPECT_EQ(back.EmojiBag, 77);
        EXPECT_EQ(back.Shortcut1, "/smile");
        EXPECT_EQ(back.Shortcut3, "a b");
    }
    emoji_bag bag;
    EXPECT_EQ(BinaryOf(bag).size(), 8u + 4u);

    EXPECT_TRUE(emojiDataPool::Instance()
                    .FromXml("<root><content Id=\"1\" EmojiBag=\"77\" Icon=\"4294967296\"/></root>", false)
                    .Succeeded());
    ASSERT_TRUE(emojiDataPool::Instance().Get(1));
    EXPECT_EQ(emojiDataPool::Instance().Get(1)->Icon, 4294967296ull);
    EXPECT_EQ(emoji_bagDataPool::Instance().Count(), 0);
}

// A scene's objects come in array order; a repeated scene keeps the first and is reported; names match
// with their letter case; the effect pool is a pool of its own.
TEST_F(SceneAndActivityTablesTest, SceneObjectRowsFromAFileWithARepeatedScene)
{
    SceneDynamicItemConfigDataPool& pool = SceneDynamicItemConfigDataPool::Instance();
    const std::string xml = "<root>"
                            "<content SceneName=\"town\"><TerrainDynData Index=\"4\" m_ObjName=\"a\"/>"
                            "<TerrainDynData Index=\"5\" m_ObjName=\"b\"/></content>"
                            "<content SceneName=\"empty\"/>"
                            "<content SceneName=\"town\"/></root>";
    const LoadResult result = pool.FromXml(xml, false);
    ASSERT_TRUE(result.Text().has_value());
    EXPECT_NE(result.Text()->find("Key town is already exist! by (town),()"), std::string::npos) << result;
    EXPECT_EQ(pool.Count(), 2);
    const auto town = pool.Get("town");
    ASSERT_TRUE(town);
    ASSERT_EQ(town->TerrainDynData.size(), 2u);
    EXPECT_EQ(town->TerrainDynData[0]->m_ObjName, "a");
    EXPECT_EQ(town->TerrainDynData[1]->Index, 5);
    EXPECT_FALSE(pool.Has("Town"));
    ASSERT_TRUE(pool.Get("empty"));
    EXPECT_FALSE(pool.Get("empty")->TerrainDynData.Absent());
    EXPECT_TRUE(pool.Get("empty")->TerrainDynData.empty());

    SceneEffectItemConfigDataPool& effects = SceneEffectItemConfigDataPool::Instance();
    effects.FromXml("<root><content SceneName=\"town\"><TerrainDynData Index=\"9\"/></content></root>",
                    false);
    ASSERT_TRUE(effects.Get("town"));
    EXPECT_EQ(effects.Get("town")->TerrainDynData.size(), 1u);
    EXPECT_EQ(pool.Get("town")->TerrainDynData.size(), 2u);

    // The text line: the name, then the objects inside one outer pair.
    SceneDynamicItemConfig text;
    EXPECT_EQ(text.FromString(town->ToString()), 2);
    ASSERT_EQ(text.TerrainDynData.size(), 2u);
    EXPECT_EQ(text.TerrainDynData[1]->m_ObjName, "b");
    EXPECT_EQ(town->ToString().rfind("(town),((", 0), 0u) << town->ToString();
}

// An array count no file could fill fails its row, in the binary and the keyed forms alike; a pool file
// with such a row logs the damage and keeps no row of it.
TEST_F(SceneAndActivityTablesTest, HostileObjectCountsFailTheirRow)
{
    SceneDynamicItemConfig one;
    one.SceneName = "s";
    one.TerrainDynData.push_back(std::make_shared<SceneDynamicItemData>());
    Bytes wide = BinaryOf(one);
    // The count follows the name's two bytes; make it claim far more elements than the bytes hold.
    ASSERT_GE(wide.size(), 6u);
    for (size_t i = 2; i < 6; ++i)
        wide[i] = 0x7F;
    SceneDynamicItemConfig row;
    BinaryReader reader(wide);
    EXPECT_ANY_THROW(row.FromBinary(reader));

    BinaryExData keyed = ExOf(one);
    keyed.Set("TerrainDynData_len", Hex("FF FF FF 7F"));
    SceneDynamicItemConfig fromKeyed;
    EXPECT_ANY_THROW(fromKeyed.FromBinaryEx(keyed));

    // Through the pool: the load reports the damage and keeps no row of it.
    SceneDynamicItemConfigDataPool& pool = SceneDynamicItemConfigDataPool::Instance();
    pool.Add(one.SceneName, std::make_shared<SceneDynamicItemConfig>(one));
    BinaryWriter writer;
    pool.ToBinary(writer);
    Bytes file = writer.TakeBytes();
    pool.Clear();
    const Bytes good = BinaryOf(one);
    const auto at = std::search(file.begin(), file.end(), good.begin(), good.end());
    ASSERT_NE(at, file.end());
    std::copy(wide.begin(), wide.end(), at);
    BinaryReader damaged(file);
    pool.FromBinary(damaged, false);
    EXPECT_FALSE(pool.Has("s"));
    const auto errors = m_log.Errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line) {
                                return line.find("array count 2139062143 does not fit") != std::string::npos;
                            }));
}

TEST_F(SceneAndActivityTablesTest, CameraSpeedsKeepEveryRowInFileOrder)
{
    CameraMoveSpeedDataPool& pool = CameraMoveSpeedDataPool::Instance();
    EXPECT_TRUE(pool.FromXml("<root><content ID=\"1\" Dis=\"10\" Move=\"2\"/><content ID=\"1\" Dis=\"20\" "
                             "Move=\"3\"/><content ID=\"0\"/></root>",
                             false)
                    .Succeeded());
    ASSERT_EQ(pool.Count(), 3);
    ASSERT_TRUE(pool.Get(1));
    EXPECT_EQ(pool.Get(0)->Dis, 10);
    EXPECT_EQ(pool.Get(1)->Dis, 20);
    EXPECT_EQ(pool.Get(1)->ID, 1);
    EXPECT_FALSE(pool.Get(3));
    EXPECT_FALSE(pool.Get(-1));
    EXPECT_TRUE(pool.Has(pool.Get(2)));
    EXPECT_FALSE(pool.Has(std::make_shared<CameraMoveSpeed>()));
    EXPECT_EQ(pool.Get(1)->ToString(), "1,20,3");
    CameraMoveSpeed line;
    EXPECT_EQ(line.FromString("4,5,6"), 3);
    EXPECT_EQ(line.Move, 6);
}

// A site number that is no number reads as 0 and keeps its lineup.
TEST_F(SceneAndActivityTablesTest, LineupSitesInEveryForm)
{
    LineupDataPool& pool = LineupDataPool::Instance();
    const LoadResult result =
        pool.FromXml("<Root><Lineup ID=\"1\"><Sites><Site ID=\"x\"/></Sites></Lineup>"
                     "<Lineup ID=\"2\"><Sites><Site ID=\"3\" ROW=\"1\" COL=\"2\"/></Sites></Lineup></Root>",
                     false);
    EXPECT_TRUE(result.Succeeded()) << result;
    ASSERT_TRUE(pool.Get(1));
    EXPECT_EQ(pool.Get(1)->Sites[0]->Sites[0]->SiteId, 0);
    ASSERT_TRUE(pool.Get(2));
    EXPECT_EQ(pool.Get(2)->Sites[0]->Sites[0]->Col, 2);
    const Bytes row = BinaryOf(*pool.Get(2));
    EXPECT_EQ(FromBytes<Lineup>(row).Sites[0]->Sites[0]->Row, 1);
    EXPECT_TRUE(ExOf(*pool.Get(2)).ContainsKey("Sites_len"));
    EXPECT_TRUE(ExOf(*pool.Get(2)).ContainsKey("Sites_0"));
}

} // namespace
} // namespace TablesTest
