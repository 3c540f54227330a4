// The game tables' generated metadata against facts written down here from the table descriptions,
// independently of the schemas: column counts, text columns, the bytes of a row's number columns in the
// binary form, and the hash names; then hand-made bodies of a few tables loaded through their pools.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "framework/config/DBDataPoolsInfo.h"
#include "tables/activities.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/tables/TableFacts.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using namespace CorvaFramework;

struct GameFact
{
    const char* table;
    int32_t columns;
    std::optional<int32_t> textColumns;
    std::optional<int32_t> numberBytes; // of the fixed-width columns of one row, where stated
    const char* hashName;
};

const GameFact kGameFacts[] = {
    // Items, crafting and trade
    {"item", 77, 15, 138, "-1061175444"},
    {"item_equip", 156, 20, 412, "1308289043"},
    {"item_consumable", 45, 2, 117, "-1008922727"},
    {"item_material", 37, 2, 98, "-1367725279"},
    {"item_task", 29, 2, 60, "1071962685"},
    {"item_surprise", 5, 2, 4, "-46459886"},
    {"suit", 40, 2, 84, "-1853772621"},
    {"formula_equip", 40, 7, 90, "-907276882"},
    {"formula_food", 27, 3, 65, "262512916"},
    {"formula_enhance", 22, 1, 57, "1303198667"},
    {"formula_gem", 18, 2, 55, "187963240"},
    {"formula_hole", 7, 0, 13, "-1579423688"},
    {"formula_inlay", 5, 2, 10, "-1723407300"},
    {"exchange", 24, 2, 70, "-126462499"},
    {"mall", 11, 0, 42, "1803319943"},
    {"shop_faction", 7, 2, 16, "-437550077"},
    {"recharge", 5, 0, 18, "1172975320"},
    // Companions, skills and buffs
    {"skill", 98, 7, 265, "-1914173178"},
    {"buff", 19, 4, 67, "-890836175"},
    {"normal_buff", 44, 3, 136, "598540050"},
    {"pet", 151, 8, 420, "-858295177"},
    {"guard", 111, 8, 268, "800481071"},
    {"seat", 105, 4, 286, "437039632"},
    {"skill_group", 42, 1, 82, "1112096278"},
    {"skill_spell", 22, 3, 35, "-721855352"},
    {"robot", 5, 1, 12, "-891623000"},
    // Maps, monsters, NPCs and jumps
    {"map", 50, std::nullopt, std::nullopt, "-1529909841"},
    {"map_world", 4, std::nullopt, std::nullopt, "-429933375"},
    {"monster", 62, std::nullopt, std::nullopt, "654931341"},
    {"monster_gen", 48, 2, 68, "-249405381"},
    {"monster_distribut", 7, 0, 16, "324673000"},
    {"npc", 39, 7, 101, "2062371678"},
    {"npc_gen", 12, 2, 13, "-989944457"},
    {"npc_jump", 25, 6, 38, "1214206587"},
    {"jump", 15, 3, 24, "-1671142811"},
    {"jump_flag", 5, 0, 16, "-1514207098"},
    {"transfer", 12, 1, 22, "1760729045"},
    {"trigger", 14, 1, 25, "-364621360"},
    // Global rules
    {"global", 206, 3, 512, "-794711792"},
    {"att", 4, std::nullopt, std::nullopt, "-973852109"},
    {"att_ext", 4, std::nullopt, std::nullopt, "-1798614724"},
    {"point", 8, std::nullopt, std::nullopt, "762791537"},
    {"power", 2, std::nullopt, std::nullopt, "-15620991"},
    {"auto_heal", 7, 0, 9, "-1230310914"},
    {"color", 25, std::nullopt, std::nullopt, "-1373752985"},
    {"description", 4, std::nullopt, std::nullopt, "596878055"},
    {"guide", 14, std::nullopt, std::nullopt, "-189343362"},
    // Roles, schools, birth, names, titles
    {"role", 11, 1, std::nullopt, "-1815592916"},
    {"role_extra", 2, 0, 12, "-1652723254"},
    {"role_school", 15, 2, std::nullopt, "834341557"},
    {"born", 48, 1, std::nullopt, "-1585503235"},
    {"randname", 3, 1, 3, "-931884441"},
    {"title", 19, 5, std::nullopt, "-1598686003"},
    {"ban", 7, 3, 6, "-1923664731"},
    {"basic", 7, 2, 8, "-1230993890"},
    // Activities, welfare, guilds, teams, growth, navigation, emoji and ranks
    {"activity", 83, 12, std::nullopt, "925216757"},
    {"activity_award", 4, std::nullopt, std::nullopt, "-2123989053"},
    {"welfare_sign", 83, std::nullopt, std::nullopt, "1629007055"},
    {"welfare_online", 18, std::nullopt, std::nullopt, "-2112560021"},
    {"welfare_levelup", 30, std::nullopt, std::nullopt, "-1117959136"},
    {"faction_building", 40, 3, 127, "-1078195877"},
    {"team", 32, 7, 73, "2100907770"},
    {"growup", 29, 6, 65, "-1139623532"},
    {"nb", 15, 4, 25, "-744077757"},
    {"emoji_bag", 6, 2, 8, "2007852034"},
    {"emoji", 6, 3, 12, "-382442963"},
    {"rank", 5, 0, 10, "823075867"},
    {"rank_award", 6, 0, 16, "-1608730790"},
    {"ranklist", 5, 0, 9, "39569781"},
    {"question_award", 3, 1, 3, "1873485039"},
};

using GameTablesConformanceTest = TablesTest;

TEST_F(GameTablesConformanceTest, ColumnCountsWidthsAndHashNames)
{
    for (const GameFact& fact : kGameFacts)
    {
        SCOPED_TRACE(fact.table);
        const CorvaTables::TableInfo* table = FindTable(fact.table);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columnCount, fact.columns);
        EXPECT_STREQ(table->folder, "DB");
        EXPECT_EQ(std::string(table->path), "../../Config/DB/" + std::string(fact.table) + ".xml");
        EXPECT_STREQ(table->hashName, fact.hashName);
        int32_t texts = 0;
        int32_t bytes = 0;
        for (const auto& column : table->Columns())
        {
            if (column.binaryWidth < 0)
                ++texts;
            else
                bytes += column.binaryWidth;
        }
        if (fact.textColumns)
        {
            EXPECT_EQ(texts, *fact.textColumns);
            EXPECT_EQ(table->binaryWidth, texts == 0 ? bytes : -1);
        }
        if (fact.numberBytes)
        {
            EXPECT_EQ(bytes, *fact.numberBytes);
        }
    }
}

// Every slot of the DB registry holds a generated table, each fact above names one of them.
TEST_F(GameTablesConformanceTest, EveryDbSlotIsFilled)
{
    std::set<std::string> tables;
    for (const auto& table : CorvaTables::GeneratedTables())
        if (*table.folder != '\0' && std::string_view(table.folder) == "DB")
            tables.insert(table.slot);
    const auto& slots = CorvaGame::DBDataPoolsInfo::SlotNames();
    EXPECT_EQ(slots.size(), 85u);
    EXPECT_EQ(tables, std::set<std::string>(slots.begin(), slots.end()));
    for (CorvaFramework::IDataPool* pool : CorvaGame::DBDataPoolsInfo::GetDataPools())
        EXPECT_NE(pool, nullptr);
    EXPECT_EQ(std::size(kGameFacts) + 15, slots.size()); // the other 15 are in the engine's own facts
}

// Every DB table reads a small XML file made from its column metadata, and the pool's own writers' binary,
// keyed and text bodies read back into the same rows.
TEST_F(GameTablesConformanceTest, EveryDbTableLoadsWhatItsWritersWrite)
{
    size_t checked = 0;
    for (CorvaFramework::IDataPool* pool : CorvaGame::DBDataPoolsInfo::GetDataPools())
    {
        const CorvaTables::TableInfo* table =
            FindTable(pool->ClassName().substr(0, pool->ClassName().size() - 8));
        ASSERT_NE(table, nullptr) << pool->ClassName();
        SCOPED_TRACE(table->name);
        std::string xml = "<root>";
        for (const char* value : {"7", "8"})
        {
            xml += "<content";
            for (const auto& column : table->Columns())
                xml += std::string(" ") + column.xmlName + "=\"" + (column.binaryWidth < 0 ? "t" : "") +
                       value + "\"";
            xml += "/>";
        }
        xml += "</root>";
        pool->Clear();
        const auto answer = pool->FromXml(xml, false);
        EXPECT_EQ(answer, LoadResult::Success()); // the text of every refused row
        std::vector<std::string> text;
        pool->ToStringData(text);
        EXPECT_EQ(pool->Count(), 2);

        BinaryWriter writer;
        pool->ToBinary(writer);
        ByteBlockList blocks;
        pool->ToBinaryEx(blocks);
        const auto readsBack = [&]
        {
            std::vector<std::string> again;
            pool->ToStringData(again);
            EXPECT_EQ(again, text);
        };
        BinaryReader reader(writer.Bytes());
        pool->FromBinary(reader, false);
        EXPECT_EQ(reader.Remaining(), 0u);
        readsBack();
        pool->FromBinaryEx(blocks, false);
        readsBack();
        size_t index = 0;
        pool->FromStringData(text, index, false);
        EXPECT_EQ(index, text.size());
        readsBack();
        pool->Clear();
        ++checked;
    }
    EXPECT_EQ(checked, 85u);
}

// The sample tables of the way into the game load through their pools and agree with each other.
TEST_F(GameTablesConformanceTest, SampleContentLoads)
{
    const std::filesystem::path folder = std::filesystem::path(CORVA_SOURCE_DIR) / "content/Config/DB";
    // Every game table has a file; fourteen of them have rows.
    size_t withRows = 0;
    for (CorvaFramework::IDataPool* pool : CorvaGame::DBDataPoolsInfo::GetDataPools())
    {
        const std::string table = pool->ClassName().substr(0, pool->ClassName().size() - 8);
        SCOPED_TRACE(table);
        std::ifstream in(folder / (table + ".xml"), std::ios::binary);
        ASSERT_TRUE(in);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(pool->FromXml(xml, false), LoadResult::Success());
        withRows += pool->Count() > 0 ? 1 : 0;
    }
    EXPECT_EQ(withRows, 14u);
    const auto& birth = *bornDataPool::Instance().Get(1);
    EXPECT_TRUE(itemDataPool::Instance().Get(birth.Equip1));
    EXPECT_TRUE(item_equipDataPool::Instance().Get(birth.Equip1));
    EXPECT_TRUE(item_consumableDataPool::Instance().Get(birth.Item1));
    const auto& placement = *npc_genDataPool::Instance().Get(1);
    EXPECT_TRUE(npcDataPool::Instance().Get(placement.Id));
    EXPECT_EQ(mapDataPool::Instance().Get(1)->KeyName, placement.MapKeyName);
    EXPECT_TRUE(roleDataPool::Instance().Get(1, 1));
    // The skill the sample fight's bout uses, aimed at the other side.
    ASSERT_TRUE(skillDataPool::Instance().Get(1));
    EXPECT_EQ(skillDataPool::Instance().Get(1)->ClientChoose, 1);
    // The pet the road's entry carries.
    ASSERT_TRUE(petDataPool::Instance().GetOnce(1));
    EXPECT_EQ(petDataPool::Instance().GetOnce(1)->KeyName, "pet_fox_cub");
    // The two jumps join maps of the map table, there and back.
    ASSERT_EQ(jumpDataPool::Instance().Count(), 2u);
    for (const auto& [from, to] : {std::pair{1, 2}, std::pair{2, 1}})
    {
        const auto row = jumpDataPool::Instance().Get(static_cast<uint16_t>(from));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->FromMap, mapDataPool::Instance().Get(static_cast<uint16_t>(from))->KeyName);
        EXPECT_EQ(row->ToMap, mapDataPool::Instance().Get(static_cast<uint16_t>(to))->KeyName);
    }
}

// The count of columns of each type, where a description states it.
TEST_F(GameTablesConformanceTest, ColumnsByType)
{
    const auto byType = [](std::string_view table)
    {
        std::map<std::string, int32_t> counts;
        for (const auto& column : FindTable(table)->Columns())
            ++counts[column.kind];
        return counts;
    };
    using Counts = std::map<std::string, int32_t>;
    EXPECT_EQ(byType("item"),
              (Counts{{"uint8", 30}, {"uint32", 19}, {"string", 15}, {"uint16", 12}, {"uint64", 1}}));
    EXPECT_EQ(byType("item_equip"), (Counts{{"uint16", 59},
                                            {"uint8", 30},
                                            {"uint32", 24},
                                            {"string", 20},
                                            {"int64", 16},
                                            {"int32", 4},
                                            {"uint64", 3}}));
    EXPECT_EQ(
        byType("global"),
        (Counts{
            {"uint16", 125}, {"uint32", 48}, {"uint8", 18}, {"int32", 11}, {"string", 3}, {"uint64", 1}}));
}

// Positions of the text form are the column numbers less one.
TEST_F(GameTablesConformanceTest, ColumnsInTheirPlaces)
{
    const auto at = [](std::string_view table, size_t position)
    { return std::string(FindTable(table)->Columns()[position].name); };
    EXPECT_EQ(at("item_material", 12), "Rate");
    EXPECT_EQ(at("item_consumable", 33), "Effect");
    EXPECT_EQ(at("item_consumable", 28), "TalentSchoo");
    EXPECT_EQ(at("suit", 4), "Size1");
    EXPECT_EQ(at("suit", 14), "Value3");
    EXPECT_EQ(at("suit", 39), "Skill9");
    EXPECT_EQ(at("item_equip", 116), "EnhanceLv");
    EXPECT_EQ(at("item_equip", 119), "EnhanceLv2");
    EXPECT_EQ(at("item_equip", 145), "EnhanceEffectM10");
    EXPECT_EQ(at("formula_enhance", 11), "Tips");
    EXPECT_EQ(at("item", 58), "LoadingTips");
    EXPECT_EQ(at("seat", 11), "Site1");
    EXPECT_EQ(at("seat", 80), "Site10Value2Coef");
    EXPECT_EQ(at("seat", 100), "Rate10");
    EXPECT_EQ(at("skill_spell", 9), "Level1");
    EXPECT_EQ(at("skill_group", 41), "Skill40");
    EXPECT_EQ(at("born", 22), "Item1");
    EXPECT_EQ(at("born", 41), "ItemNum10");
    EXPECT_EQ(at("welfare_sign", 11), "SignItem1");
    EXPECT_EQ(at("welfare_sign", 82), "ItemNumber31");
    EXPECT_EQ(at("activity", 82), "Extra30");
}

// Bodies written by hand from the column lists, loaded through the pools.
TEST_F(GameTablesConformanceTest, HandMadeBodiesLoadThroughThePools)
{
    // A hole formula: count, presence byte, Hole 1, Item1 100, ItemNumber1 2, Item2 0, ItemNumber2 0,
    // Cost 500, RateShow 100.
    formula_holeDataPool& holes = formula_holeDataPool::Instance();
    holes.Clear();
    const Bytes holeBody = Hex("01 00 00 00 01  01 64 00 02 00 00 00 F4 01 00 00 64 00");
    BinaryReader reader(holeBody);
    holes.FromBinary(reader, false);
    EXPECT_EQ(reader.Remaining(), 0u);
    ASSERT_EQ(holes.Count(), 1);
    EXPECT_EQ(holes.Get(1)->Cost, 500u);
    EXPECT_EQ(holes.Get(1)->ToString(), "1,100,2,0,0,500,100");

    // A recharge offer whose ingots lie above 2^32: 18 bytes a row.
    rechargeDataPool& recharges = rechargeDataPool::Instance();
    recharges.Clear();
    const Bytes rechargeBody = Hex("01 00 00 00 01  07 00 02 00 E8 03 00 00 00 00 00 00 05 00 00 00 0A 00");
    BinaryReader rechargeReader(rechargeBody);
    recharges.FromBinary(rechargeReader, false);
    ASSERT_EQ(recharges.Count(), 1);
    EXPECT_EQ(recharges.Get(7)->Ingot, 5ull << 32);
    EXPECT_EQ(recharges.Get(7)->Bonus, 10u);

    // Suits in the text form: a negative group value, and a short line that leaves the groups at 0.
    suitDataPool& suits = suitDataPool::Instance();
    suits.Clear();
    const std::vector<std::string> lines = {"2", "true", "3,(Iron),(),4,2,10,5,0,3,11,6,0,4,12,-20,0", "true",
                                            "4,(),(),1"};
    size_t index = 0;
    suits.FromStringData(lines, index, false);
    ASSERT_EQ(suits.Count(), 2);
    EXPECT_EQ(suits.Get(3)->Name, "Iron");
    EXPECT_EQ(suits.Get(3)->Value3, -20);
    EXPECT_EQ(suits.Get(3)->Att2, 11u);
    EXPECT_EQ(suits.Get(4)->Total, 1u);
    EXPECT_EQ(suits.Get(4)->Size1, 0u);
    EXPECT_EQ(ExOf(*suits.Get(3)).At("Value3"), Hex("EC FF FF FF"));

    // A jump flag keeps all 64 bits of its icon: 16 bytes a row.
    jump_flagDataPool& flags = jump_flagDataPool::Instance();
    flags.Clear();
    const Bytes flagBody = Hex("01 00 00 00 01  05 00 FF FF FF FF FF FF FF FF 0A 00 14 00 1E 00");
    BinaryReader flagReader(flagBody);
    flags.FromBinary(flagReader, false);
    ASSERT_EQ(flags.Count(), 1);
    EXPECT_EQ(flags.Get(5)->Icon, UINT64_MAX);
    EXPECT_EQ(flags.Get(5)->ToString(), "5,18446744073709551615,10,20,30");

    // A ladder rank keeps its negative range in the binary form: 10 bytes a row.
    rankDataPool& ranks = rankDataPool::Instance();
    ranks.Clear();
    const Bytes rankBody = Hex("01 00 00 00 01  02 00 F6 FF 0A 00 01 00 64 00");
    BinaryReader rankReader(rankBody);
    ranks.FromBinary(rankReader, false);
    ASSERT_EQ(ranks.Count(), 1);
    EXPECT_EQ(ranks.Get(2)->RangeMin, -10);
    EXPECT_EQ(ranks.Get(2)->ToString(), "2,-10,10,1,100");

    // A birth row read from a line of 20 items keeps the columns beyond it and reports all 48.
    born birth;
    birth.SkillDel = 9;
    EXPECT_EQ(birth.FromString("1,(Start),1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,500,600"), 48);
    EXPECT_EQ(birth.Name, "Start");
    EXPECT_EQ(birth.GoldBind, 600u);
    EXPECT_EQ(birth.SkillDel, 9u);

    // A doubled comma opens the next item rather than making an empty one.
    exchange goods;
    EXPECT_EQ(goods.FromString("1,,3"), 24);
    EXPECT_EQ(goods.Id, 1u);
    EXPECT_EQ(goods.Name, ",3");

    // An enhancement line of twelve items sets Level through Tips and keeps the spare columns.
    formula_enhance step;
    step.Extra1 = 5;
    step.Extra10 = 6;
    EXPECT_EQ(step.FromString("1,2,3,4,5,6,7,8,9,10,11,(tip)"), 22);
    EXPECT_EQ(step.LoseNoItem2Max, 11);
    EXPECT_EQ(step.Tips, "tip");
    EXPECT_EQ(step.Extra1, 5u);
    EXPECT_EQ(step.Extra10, 6u);

    // An inlay price row with empty texts.
    formula_inlay inlay;
    EXPECT_EQ(inlay.FromString("7,(),(),100,50"), 5);
    EXPECT_EQ(inlay.ToString(), "7,(),(),100,50");
    EXPECT_EQ(BinaryOf(inlay).size(), 14u);
}

// World rows: a short text line sets the columns it holds and keeps the rest, yet reports every column; a
// keyed map without a slot's entries keeps that slot; an empty text read back from the binary form is one
// blank.
TEST_F(GameTablesConformanceTest, WorldRowsKeepWhatAShortFormLeavesOut)
{
    monster_distribut area;
    EXPECT_EQ(area.FromString("12,3,10,20,30,40,7"), 7);
    EXPECT_EQ(area.ToString(), "12,3,10,20,30,40,7");
    EXPECT_EQ(BinaryOf(area), Hex("0C 00 03 00 0A 00 14 00 1E 00 28 00 07 00 00 00"));
    EXPECT_EQ(FromXmlText<monster_distribut>(R"(<content Id="1" Background="x7"/>)").Background, 0u);
    EXPECT_EQ(FromXmlText<monster_gen>(R"(<content Id="1" KeyName="k"/>)").Name, "");

    monster_gen gen;
    gen.Monster3 = 33;
    gen.Rate10 = 8;
    gen.Location10 = 9;
    gen.Punish = 4;
    EXPECT_EQ(gen.FromString("2,(a(b)),(),6,1,2,3"), 48);
    EXPECT_EQ(gen.Name, "a(b)");
    EXPECT_EQ(gen.KeyName, "");
    EXPECT_EQ(gen.DrawWay, 3u);
    EXPECT_EQ(gen.Monster3, 33u);
    EXPECT_EQ(gen.Punish, 4u);
    EXPECT_EQ(gen.ToString().substr(0, 24), "2,(a(b)),(),6,1,2,3,0,0,");
    BinaryExData entries = ExOf(gen);
    for (const char* slot10 : {"Monster10", "Rate10", "Max10", "Location10"})
        entries.Remove(slot10);
    monster_gen keyed;
    keyed.Max10 = 5;
    keyed.FromBinaryEx(entries);
    EXPECT_EQ(keyed.Max10, 5u);
    EXPECT_EQ(keyed.Rate10, 0u);
    EXPECT_EQ(keyed.Monster3, 33u);
    EXPECT_EQ(keyed.Name, "a(b)");

    npc kind;
    kind.Tips = "tip";
    kind.Extra10 = 7;
    EXPECT_EQ(kind.FromString("9,(n),(k)"), 39);
    EXPECT_EQ(kind.KeyName, "k");
    EXPECT_EQ(kind.Tips, "tip");
    EXPECT_EQ(kind.Extra10, 7u);

    npc_jump jumps;
    jumps.ToMapParam6 = "kept";
    EXPECT_EQ(jumps.FromString("1,2,3,4,(a),5,6,7,(b),8,9,10,(c),11,12,13,(d),14,15,16,(e),17,18,19"), 25);
    EXPECT_EQ(jumps.ToMapY6, 19u);
    EXPECT_EQ(jumps.ToMapParam6, "kept");

    jump point;
    point.ToLeft = 9;
    point.ShowGPS = 1;
    EXPECT_EQ(point.FromString("5,(k),(),1,2,3,4"), 15);
    EXPECT_EQ(point.FromHeight, 4u);
    EXPECT_EQ(point.ToLeft, 9u);
    EXPECT_EQ(point.ShowGPS, 1u);
    const jump pointBack = FromBytes<jump>(BinaryOf(point));
    EXPECT_EQ(pointBack.FromMap, " ");
    EXPECT_EQ(pointBack.ToMap, " ");

    transfer points;
    EXPECT_EQ(BinaryOf(points).size(), 24u);
    EXPECT_EQ(FromBytes<transfer>(BinaryOf(points)).MapKeyName, " ");
    EXPECT_EQ(points.ToString(), "0,(),0,0,0,0,0,0,0,0,0,0");
    trigger message;
    message.Message = "m";
    EXPECT_EQ(message.ToString(), "0,0,0,0,0,0,0,0,0,0,0,0,0,(m)");
    EXPECT_EQ(BinaryOf(message).size(), 27u);
}

// A fresh row of the companion and world tables: its bytes in the binary form (each empty text one blank)
// and the items of its text line, which reads back into the same line and reports every column.
template <class Row> void ExpectFreshRow(size_t bytes, size_t items)
{
    const Row row;
    CorvaFramework::BinaryWriter writer;
    row.ToBinary(writer);
    if (bytes > 0)
    {
        EXPECT_EQ(writer.Bytes().size(), bytes);
    }
    const std::string line = row.ToString();
    EXPECT_EQ(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1, items);
    EXPECT_EQ(line.find(' '), std::string::npos);
    Row back;
    EXPECT_EQ(back.FromString(line), static_cast<int32_t>(items));
    EXPECT_EQ(back.ToString(), line);
    EXPECT_EQ(Row().FromString("1"), static_cast<int32_t>(items)); // one item reports every column
}

TEST_F(GameTablesConformanceTest, CompanionAndWorldRowsInTheirForms)
{
    ExpectFreshRow<guard>(268 + 8 * 2, 111);
    ExpectFreshRow<skill_spell>(35 + 3 * 2, 22);
    ExpectFreshRow<pet_extra>(12, 2);
    ExpectFreshRow<bag_pet>(8, 5);
    ExpectFreshRow<robot>(2 + 2 + 4 + 4 + 2, 5);
    ExpectFreshRow<robot_team>(16, 8);
    ExpectFreshRow<ai_text>(2 + 2, 2);
    ExpectFreshRow<map>(0, 50);
    ExpectFreshRow<map_world>(0, 4);
    ExpectFreshRow<monster>(0, 62);
    EXPECT_EQ(guard().ToString().substr(0, 6), "0,(),(");
    const guard emptyBack = FromBytes<guard>(BinaryOf(guard()));
    for (const std::string* text : {&emptyBack.Name, &emptyBack.KeyName, &emptyBack.SndStand,
                                    &emptyBack.SndDie, &emptyBack.Tips, &emptyBack.LoveTips})
        EXPECT_EQ(*text, " ");

    // The widest and the lowest values go through every form under their own names.
    guard extreme;
    extreme.Head = UINT64_MAX;
    extreme.ColorArmetValue = INT16_MIN;
    const std::string xml = XmlOf(extreme);
    EXPECT_NE(xml.find(R"(Head="18446744073709551615")"), std::string::npos);
    EXPECT_NE(xml.find(R"(ColorArmetValue="-32768")"), std::string::npos);
    EXPECT_EQ(ExOf(extreme).At("ColorArmetValue"), Hex("00 80"));
    guard keyed;
    keyed.FromBinaryEx(ExOf(extreme));
    guard lined;
    lined.FromString(extreme.ToString());
    for (const guard& back : {FromXmlText<guard>(xml), FromBytes<guard>(BinaryOf(extreme)), keyed, lined})
    {
        EXPECT_EQ(back.Head, UINT64_MAX);
        EXPECT_EQ(back.ColorArmetValue, INT16_MIN);
    }
    skill_spell spell;
    spell.Icon = UINT64_MAX;
    EXPECT_EQ(FromBytes<skill_spell>(BinaryOf(spell)).Icon, UINT64_MAX);
    EXPECT_EQ(FromXmlText<skill_spell>(XmlOf(spell)).Icon, UINT64_MAX);
    EXPECT_EQ(spell.FromString("1,(a),(b),256,3"), 22);
    EXPECT_EQ(spell.Type, 0);
    EXPECT_EQ(spell.Job, 3);
    EXPECT_EQ(spell.Icon, UINT64_MAX);
    bag_pet bag;
    EXPECT_EQ(bag.FromString("1,256,2,3,300"), 5);
    EXPECT_EQ(bag.Type, 0);
    EXPECT_EQ(bag.Number, 0);
    EXPECT_EQ(bag.Item, 3);

    // A robot: Id, Name, RoleId, WeaponID, Power; commas inside the parentheses stay in the name.
    robot bot;
    bot.Id = 1;
    bot.RoleId = 2;
    bot.WeaponID = 3;
    bot.Power = 4;
    EXPECT_EQ(BinaryOf(bot), Hex("01 00 01 20 02 00 00 00 03 00 00 00 04 00"));
    EXPECT_EQ(FromBytes<robot>(BinaryOf(bot)).Name, " ");
    EXPECT_EQ(FromXmlText<robot>(XmlOf(bot)).Name, "");
    bot.Name = "a,b";
    EXPECT_EQ(bot.ToString(), "1,(a,b),2,3,4");
    robot botBack;
    EXPECT_EQ(botBack.FromString(bot.ToString()), 5);
    EXPECT_EQ(botBack.Name, "a,b");
    EXPECT_EQ(botBack.Power, 4);
    robot_team team;
    team.FromString("1,2,3,0,5,6,7,8");
    EXPECT_EQ(BinaryOf(team), Hex("01 00 02 00 03 00 00 00 05 00 06 00 07 00 08 00"));
}

// Monster rows by id and level: ids in the order of their first row, every stored row's level, the first
// row of an id as the one added first, a repeated pair refused and reported.
TEST_F(GameTablesConformanceTest, MonsterRowsByIdAndLevel)
{
    monsterDataPool& pool = monsterDataPool::Instance();
    pool.Clear();
    const LoadResult answer = pool.FromXml(
        R"(<root><content Id="7" Level="1"/><content Id="7" Level="30" Name="first"/><content Id="9" Level="1"/>)"
        R"(<content Id="7" Level="30" Name="again"/><content Id="5" Level="40"/><content Id="5" Level="1"/>)"
        R"(<content Id="6" Level="0"/></root>)",
        false);
    ASSERT_TRUE(answer.Text());
    EXPECT_NE(answer.Text()->find("Key 7 30 is already exist!"), std::string::npos);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.GetAllKey1s(), (std::vector<uint16_t>{7, 9, 5, 6}));
    EXPECT_EQ(pool.GetAllKey2s(), (std::vector<uint32_t>{1, 30, 1, 40, 1, 0}));
    ASSERT_TRUE(pool.Get(7));
    EXPECT_EQ(pool.Get(7)->Count(), 2);
    EXPECT_EQ(pool.Get(7, 30)->Name, "first");
    EXPECT_FALSE(pool.Get(9, 30));
    EXPECT_EQ(pool.GetOnce(5)->Level, 40u);
    EXPECT_TRUE(pool.Get(6, 0));
    EXPECT_FALSE(pool.GetOnce(8));
    pool.Clear();
}

// The character-rule tables at the edges of their column types, in every form.
TEST_F(GameTablesConformanceTest, CharacterRuleTablesKeepTheirEdgeValues)
{
    const auto Rows = [](const std::string& rows) { return "<root>" + rows + "</root>"; };
    // The one 64-bit column of the global rules survives every form; a text item out of its range or no
    // number reads 0, and a line of carriage returns resets the row.
    global rules;
    rules.Id = 1;
    rules.OfflineStallTimeMax = UINT64_MAX;
    EXPECT_EQ(FromBytes<global>(BinaryOf(rules)).OfflineStallTimeMax, UINT64_MAX);
    EXPECT_EQ(FromXmlText<global>(XmlOf(rules)).OfflineStallTimeMax, UINT64_MAX);
    global keyed;
    keyed.FromBinaryEx(ExOf(rules));
    EXPECT_EQ(keyed.OfflineStallTimeMax, UINT64_MAX);
    const std::string line = rules.ToString();
    const size_t at = line.find("18446744073709551615");
    ASSERT_NE(at, std::string::npos);
    for (const char* item : {"18446744073709551615", "18446744073709551616", "abc"})
    {
        SCOPED_TRACE(item);
        global back;
        back.OfflineStallTimeMax = 5;
        EXPECT_EQ(back.FromString(std::string(line).replace(at, 20, item)), 206);
        EXPECT_EQ(back.OfflineStallTimeMax,
                  std::string_view(item) == "18446744073709551615" ? UINT64_MAX : 0u);
    }
    global reset;
    reset.Id = 4;
    reset.OfflineMap = "m";
    reset.PVPMap = 3;
    EXPECT_EQ(reset.FromString("\r"), 0);
    EXPECT_EQ(reset.Id, 0);
    EXPECT_EQ(reset.OfflineMap, "");
    EXPECT_EQ(reset.PVPMap, 0u);
    globalDataPool& globals = globalDataPool::Instance();
    EXPECT_EQ(globals.FromXml(Rows(R"(<content Id="2" PVPMap="9"/>)"), false), LoadResult::Success());
    EXPECT_EQ(globals.Get(1), nullptr);
    EXPECT_EQ(globals.Get(2)->PVPMap, 9u);
    globals.Clear();

    // Byte columns of the auto-heal rows: a text value outside 0..255 or no number reads 0.
    auto_heal heal;
    EXPECT_EQ(heal.FromString("1,2,256,x,-1,255,3"), 7);
    EXPECT_EQ(std::vector<int>({heal.RoleHP, heal.RoleMP, heal.PetHP, heal.PetMP, heal.PetCP}),
              std::vector<int>({0, 0, 0, 255, 3}));

    // Signed colour entries, and a short line that keeps the columns beyond it.
    color scheme;
    scheme.Hue1 = -5;
    scheme.Saturation4 = INT32_MIN;
    EXPECT_EQ(scheme.ToString(), "0,0,0,0,0,0,0,0,0,-5,0,0,0,0,0,0,0,0,0,0,0,0,-2147483648,0,0");
    EXPECT_EQ(FromBytes<color>(BinaryOf(scheme)).Saturation4, INT32_MIN);
    EXPECT_EQ(FromXmlText<color>(XmlOf(scheme)).Hue1, -5);
    color shortLine;
    shortLine.Hue4 = 4;
    EXPECT_EQ(shortLine.FromString("1,2,3"), 25);
    EXPECT_EQ(shortLine.Group, 3u);
    EXPECT_EQ(shortLine.Hue4, 4);
    EXPECT_EQ(shortLine.FromString("\r"), 0);
    EXPECT_EQ(shortLine.Hue4, 0);

    // Wide keys: descriptions and guide entries above 65535, a negative group id.
    descriptionDataPool& texts = descriptionDataPool::Instance();
    EXPECT_EQ(texts.FromXml(Rows(R"(<content Id="4294967295" Text="t"/><content Id="65536"/>)"), false),
              LoadResult::Success());
    std::vector<std::string> lines;
    texts.ToStringData(lines);
    texts.Clear();
    size_t index = 0;
    texts.FromStringData(lines, index, false);
    EXPECT_EQ(texts.Get(4294967295u)->Text, "t");
    EXPECT_TRUE(texts.Get(65536u));
    texts.Clear();
    guideDataPool& guides = guideDataPool::Instance();
    EXPECT_EQ(guides.FromXml(Rows(R"(<content Id="70000"/><content Id="4464"/>)"), false),
              LoadResult::Success());
    EXPECT_EQ(guides.Count(), 2);
    EXPECT_EQ(guides.Get(70000u)->Id, 70000u);
    guides.Clear();
    EXPECT_EQ(guide{}.ToString(), "0,0,0,0,(),0,(),0,(),0,(),(),(),()");
    EXPECT_EQ(FromBytes<guide>(BinaryOf(guide{})).TrigParam, " ");
    group negative;
    negative.Id = -5;
    EXPECT_EQ(XmlOf(negative), R"(<content Id="-5" Name=""/>)");
    EXPECT_EQ(negative.ToString(), "-5,()");
    EXPECT_EQ(ExOf(negative).At("Id"), Hex("FB FF FF FF"));
    EXPECT_EQ(FromBytes<group>(BinaryOf(negative)).Id, -5);

    // Numbers too wide for their column read 0 from the XML form; a repeated key keeps the first row.
    bornDataPool& births = bornDataPool::Instance();
    EXPECT_EQ(births.FromXml(Rows(R"(<content Id="1" ItemNum3="300" Ingot="70000" Gold="70000"/>)"), false),
              LoadResult::Success());
    EXPECT_EQ(births.Get(1)->ItemNum3, 0u);
    EXPECT_EQ(births.Get(1)->Ingot, 0u);
    EXPECT_EQ(births.Get(1)->Gold, 70000u);
    births.Clear();
    role_schoolDataPool& schools = role_schoolDataPool::Instance();
    const auto answer =
        schools.FromXml(Rows(R"(<content School="2" Name="a"/><content School="2" Name="b"/>)"), false);
    ASSERT_TRUE(answer.Text());
    EXPECT_NE(answer.Text()->find("Key 2 is already exist! by 2,"), std::string::npos) << *answer.Text();
    EXPECT_EQ(schools.Get(2)->Name, "a");
    schools.Clear();
    EXPECT_EQ(FromBytes<role_school>(BinaryOf(role_school{})).Info, " ");
    roleDataPool& roles = roleDataPool::Instance();
    const auto twice = roles.FromXml(
        Rows(R"(<content Id="7" Level="1" RoleName="a"/><content Id="7" Level="2" RoleName="b"/>)"
             R"(<content Id="7" Level="2" RoleName="c"/>)"),
        false);
    ASSERT_TRUE(twice.Text());
    EXPECT_NE(twice.Text()->find("../../Config/DB/role.xml  :  Key 7 2 is already exist! by 7,"),
              std::string::npos);
    EXPECT_EQ(roles.GetOnce(7)->RoleName, "a");
    EXPECT_EQ(roles.Get(7, 2)->RoleName, "b");
    EXPECT_FALSE(roles.Has(8));
    roles.Clear();

    // The same id in both attribute-name tables: each pool keeps its own row.
    attDataPool::Instance().FromXml(Rows(R"(<content Id="3" Name="a"/>)"), false);
    att_extDataPool::Instance().FromXml(Rows(R"(<content Id="3" Name="b"/>)"), false);
    EXPECT_EQ(attDataPool::Instance().Get(3)->Name, "a");
    EXPECT_EQ(att_extDataPool::Instance().Get(3)->Name, "b");
    attDataPool::Instance().Clear();
    att_extDataPool::Instance().Clear();
}

// Rows whose texts are all empty: each text a blank in the binary form, which reads back as " "; the text
// line holds one item per column and reads back into the same row.
// The skill tables' texts are plain strings; the item tables' texts may be absent.
template <class Row, class Text = std::string>
void ExpectEmptyRowForms(size_t binaryBytes, std::vector<Text Row::*> texts)
{
    CorvaFramework::BinaryWriter writer;
    Row{}.ToBinary(writer);
    const Bytes bytes = writer.TakeBytes();
    EXPECT_EQ(bytes.size(), binaryBytes);
    Row back;
    CorvaFramework::BinaryReader reader(bytes);
    back.FromBinary(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    for (Text Row::*text : texts)
        EXPECT_EQ(back.*text, " ");
    const std::string line = Row{}.ToString();
    EXPECT_EQ(static_cast<int32_t>(std::count(line.begin(), line.end(), ',')) + 1, Row::ColumnCount);
    EXPECT_EQ(line.find(' '), std::string::npos);
    EXPECT_EQ(static_cast<size_t>(std::count(line.begin(), line.end(), '(')), texts.size());
    Row again;
    EXPECT_EQ(again.FromString(line), Row::ColumnCount);
    EXPECT_EQ(again.ToString(), line);
}

TEST_F(GameTablesConformanceTest, SkillBuffAndPetRowsInEveryForm)
{
    ExpectEmptyRowForms<skill>(279, {&skill::Name, &skill::KeyName, &skill::Info, &skill::Tips, &skill::Hurt,
                                     &skill::LockInfo, &skill::InfoM});
    ExpectEmptyRowForms<buff>(75, {&buff::Name, &buff::KeyName, &buff::Info, &buff::MInfo});
    ExpectEmptyRowForms<normal_buff>(142, {&normal_buff::Name, &normal_buff::KeyName, &normal_buff::Info});
    ExpectEmptyRowForms<pet>(436, {&pet::Name, &pet::KeyName, &pet::SndStand, &pet::SndAttack,
                                   &pet::SndDamage, &pet::SndDie, &pet::PicMark, &pet::Info});
    using CorvaFramework::Columns::ColumnText;
    ExpectEmptyRowForms<formula_enhance, ColumnText>(59, {&formula_enhance::Tips});
    ExpectEmptyRowForms<formula_gem, ColumnText>(59, {&formula_gem::Name, &formula_gem::KeyName});
    ExpectEmptyRowForms<formula_hole>(13, {});
    ExpectEmptyRowForms<formula_inlay, ColumnText>(14, {&formula_inlay::Name, &formula_inlay::KeyName});

    // The widest values of a skill, a buff and a world buff survive every form under their own names.
    skill wide;
    wide.Icon = UINT64_MAX;
    wide.Role12Effect2 = 4294967295u;
    wide.Att3Coef3 = INT32_MIN;
    buff fightBuff;
    fightBuff.Act = (uint64_t{1} << 32) + 1;
    normal_buff worldBuff;
    worldBuff.ColorBodyHue = -30;
    worldBuff.BodyIcon = uint64_t{1} << 32;
    const auto everyForm = [&](const auto& row, auto check)
    {
        using Row = std::decay_t<decltype(row)>;
        check(FromBytes<Row>(BinaryOf(row)));
        check(FromXmlText<Row>(XmlOf(row)));
        Row keyed;
        keyed.FromBinaryEx(ExOf(row));
        check(keyed);
        Row line;
        EXPECT_EQ(line.FromString(row.ToString()), Row::ColumnCount);
        check(line);
    };
    everyForm(wide,
              [](const skill& r)
              {
                  EXPECT_EQ(r.Icon, UINT64_MAX);
                  EXPECT_EQ(r.Role12Effect2, 4294967295u);
                  EXPECT_EQ(r.Att3Coef3, INT32_MIN);
              });
    EXPECT_EQ(ExOf(wide).At("Att3Coef3"), Hex("00 00 00 80"));
    everyForm(fightBuff, [](const buff& r) { EXPECT_EQ(r.Act, (uint64_t{1} << 32) + 1); });
    everyForm(worldBuff,
              [](const normal_buff& r)
              {
                  EXPECT_EQ(r.ColorBodyHue, -30);
                  EXPECT_EQ(r.BodyIcon, uint64_t{1} << 32);
              });
    EXPECT_NE(XmlOf(worldBuff).find("ColorBodyHue=\"-30\""), std::string::npos);
}

} // namespace
} // namespace TablesTest
