// The NPC placement and NPC jump, jump point, transfer and trigger, colour and description, role, school
// and birth tables: read from the designers' GB2312 file, then from the text (".mcs") and binary (".png")
// files that the config file manager picks, and asked through their pools and through real LuaJIT with the
// production game and table bindings.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/config/ConfigFileManager.h"
#include "framework/kernel/LoomUtility.h"
#include "game/script/DataScriptAPITables.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/world.h"
#include "tests/game/script/DataScriptHelpers.h"
#include "tests/tables/TableFilesOnDisk.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

namespace fs = std::filesystem;
using CorvaFramework::ConfigFileManager;
using CorvaFramework::LoadResult;

class PlacementJumpAndCharacterFilesTest : public TablesTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        CorvaGame::BindGameScriptEnums(m_state);
        CorvaGame::BindGameDescription(m_state);
        CorvaGame::BindTableDescription(m_state);
        ASSERT_TRUE(m_state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override
    {
        // A file load leaves its data version on the pool. A body without a version header is refused but
        // puts back the 0 of a pool no file has filled, which the other tests' hand-made bodies rely on.
        const Bytes noHeader = Hex("00 00 00 00");
        for (CorvaFramework::IDataPool* pool : m_used)
        {
            pool->FromBytesDecrypt(noHeader, "", false);
            EXPECT_EQ(pool->DataVersion(), 0);
            pool->Clear();
        }
    }

    // Reads the rows as the designers write the table's file: GB2312, rows at root/content.
    LoadResult FromDesignersFile(CorvaFramework::IDataPool& pool, const std::string& rows)
    {
        m_used.push_back(&pool);
        const std::string file =
            m_files.WriteXml(fs::path(pool.Path()).filename().string(), "<root>" + rows + "</root>", true);
        return pool.FromFile(file, false);
    }

    // The pool's rows written to its text file, then to its binary file, where the manager looks; after
    // each the pool is emptied, the manager loads it from that file and `check` sees it.
    void ThroughLoaderFiles(CorvaFramework::IDataPool& pool, const std::function<void(bool binary)>& check)
    {
        const fs::path folder = m_harness.PersistentDataPath() / "Config/DB";
        fs::create_directories(folder);
        for (const bool binary : {false, true})
        {
            SCOPED_TRACE(binary ? "binary file" : "text file");
            const fs::path file =
                folder / (binary ? pool.HashName() + ".png" : fs::path(pool.Path()).stem().string() + ".mcs");
            if (binary)
                pool.ToBinaryFile(file.string());
            else
                pool.ToStringFile(file.string());
            pool.Clear();
            ASSERT_TRUE(ConfigFileManager::Instance()->Load(pool));
            fs::remove(file);
            check(binary);
        }
    }

    struct Case
    {
        const char* chunk;
        const char* expected;
    };
    // Each chunk's answer; a chunk that raises answers "<error>".
    void ExpectScripts(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(m_state.DoStringAndReturn<std::string>(c.chunk, "case").value_or("<error>"), c.expected)
                << c.chunk;
    }

    TableFilesOnDisk m_files{"corva-placement-tables"};
    std::vector<CorvaFramework::IDataPool*> m_used;
    Platform::Lua::LuaState m_state;
};

// A jump row needs no placement row to load; each form keeps every column, and an empty text comes back
// from the binary file as one blank.
TEST_F(PlacementJumpAndCharacterFilesTest, NpcPlacementsAndJumps)
{
    npc_genDataPool& placements = npc_genDataPool::Instance();
    npc_jumpDataPool& jumps = npc_jumpDataPool::Instance();
    ASSERT_EQ(FromDesignersFile(placements,
                                R"(<content Id="5" KeyName="" MapKeyName="map_a" X="10" Y="20" Z="1")"
                                R"( Range="2" GPS="3" Direction="7" Show="1" TaskShow="1")"
                                R"( ShowMapAndRadarUI="255"/><content Id="2" MapKeyName="港口"/>)"),
              LoadResult::Success());
    ASSERT_EQ(FromDesignersFile(jumps, R"(<content Id="9" ToMapID1="1" ToMapParam1="去港口" ToMapID6="65535")"
                                       R"( ToMapX6="7" ToMapY6="8" ToMapParam6="f6"/><content Id="5"/>)"),
              LoadResult::Success());
    ThroughLoaderFiles(placements,
                       [&](bool binary)
                       {
                           EXPECT_EQ(placements.GetAllKeys(), (std::vector<uint16_t>{5, 2}));
                           EXPECT_EQ(placements.Get(5)->ToString(),
                                     binary ? "5,( ),(map_a),10,20,1,2,3,7,1,1,255"
                                            : "5,(),(map_a),10,20,1,2,3,7,1,1,255");
                           EXPECT_EQ(placements.Get(2)->MapKeyName, "港口");
                       });
    ThroughLoaderFiles(jumps,
                       [&](bool binary)
                       {
                           ASSERT_TRUE(jumps.Get(9));
                           EXPECT_FALSE(placements.Has(9));
                           EXPECT_EQ(jumps.Get(9)->ToMapParam1, "去港口");
                           EXPECT_EQ(jumps.Get(9)->ToMapID6, 65535u);
                           EXPECT_EQ(jumps.Get(9)->ToMapParam6, "f6");
                           EXPECT_EQ(jumps.Get(5)->ToMapParam3, binary ? " " : "");
                       });
    ExpectScripts({
        {"return Show(DB.Has_npc_jump(9), DB.Has_npc_gen(9), DB.GetTotalCount_npc_jump(), "
         "DB.Getnpc_jumpAllKeys()[1], DB.Get_npc_jump(9).ToMapParam1)",
         "true,false,2,9,去港口"},
        {"local ok, r = DB.TryGetValue_npc_gen(2) return Show(ok, r.MapKeyName, DB.TryGetValue_npc_gen(3))",
         "true,港口,false,nil"},
        {"local k = DB.Getnpc_genAllKeys() return Show(#k, k[1], k[2], DB.Get_npc_gen(4))", "2,5,2,nil"},
        // A fresh row: no texts, ten numbers in 13 bytes and a blank for each text; a short line reports
        // every column and keeps the ones past its end.
        {"local r = npc_gen.New() return Show(r.KeyName, r:ToString(), #r:ToBinary(), r:FromString('1,(k)'))",
         "nil,0,(),(),0,0,0,0,0,0,0,0,0,17,12"},
        {"local r = npc_jump.New() r.ToMapParam6 = 'kept' "
         "local n = r:FromString('1,2,3,4,(a),5,6,7,(b),8,9,10,(c),11,12,13,(d),14,15,16,(e),17,18,19') "
         "return Show(n, r.ToMapY6, r.ToMapParam5, r.ToMapParam6, #npc_jump.New():ToBinary())",
         "25,19,e,kept,50"},
        // The rows scripts get are the pool's own.
        {"DB.Get_npc_gen(5).Direction = 3 return Show(DB.Get_npc_gen(5).Direction)", "3"},
    });
    EXPECT_EQ(placements.Get(5)->Direction, 3u);
}

// The one 64-bit column keeps all its bits in every form; an XML row without its texts has empty texts,
// which scripts read as "" rather than nil.
TEST_F(PlacementJumpAndCharacterFilesTest, JumpPointsAndFlags)
{
    jumpDataPool& points = jumpDataPool::Instance();
    jump_flagDataPool& flags = jump_flagDataPool::Instance();
    ASSERT_EQ(FromDesignersFile(points,
                                R"(<content Id="4" KeyName="jp" FromMap="map_a" FromLeft="1" FromTop="2")"
                                R"( FromWidth="3" FromHeight="4" ToMap="" ToLeft="5" ToTop="6" ToWidth="7")"
                                R"( ToHeight="8" JumpPic="4000000000" ShowEffect="255" ShowGPS="1"/>)"
                                R"(<content Id="1"/>)"),
              LoadResult::Success());
    EXPECT_FALSE(points.Get(1)->FromMap.Absent());
    ASSERT_EQ(FromDesignersFile(flags,
                                R"(<content Id="3" Icon="18446744073709551615" Map="2" X="65535" Y="0"/>)"
                                R"(<content Id="6" Icon="x"/>)"),
              LoadResult::Success());
    ThroughLoaderFiles(points,
                       [&](bool binary)
                       {
                           EXPECT_EQ(points.GetAllKeys(), (std::vector<uint16_t>{4, 1}));
                           EXPECT_EQ(points.Get(4)->JumpPic, 4000000000u);
                           EXPECT_EQ(points.Get(4)->ShowEffect, 255u);
                           EXPECT_EQ(points.Get(4)->ToMap, binary ? " " : "");
                           EXPECT_EQ(points.Get(4)->ToString(),
                                     binary ? "4,(jp),(map_a),1,2,3,4,( ),5,6,7,8,4000000000,255,1"
                                            : "4,(jp),(map_a),1,2,3,4,(),5,6,7,8,4000000000,255,1");
                       });
    ThroughLoaderFiles(flags,
                       [&](bool)
                       {
                           EXPECT_EQ(flags.Get(3)->Icon, UINT64_MAX);
                           EXPECT_EQ(flags.Get(3)->X, 65535u);
                           EXPECT_EQ(flags.Get(6)->Icon, 0u);
                       });
    EXPECT_EQ(ExOf(*flags.Get(3)).At("Icon"), Hex("FF FF FF FF FF FF FF FF"));
    EXPECT_EQ(XmlOf(*flags.Get(3)),
              R"(<content Id="3" Icon="18446744073709551615" Map="2" X="65535" Y="0"/>)");
    ExpectScripts({
        {"return Show(DB.Has_jump(4), DB.Has_jump(5), DB.GetTotalCount_jump(), DB.GetjumpAllKeys()[2])",
         "true,false,2,1"},
        {"local ok, p = DB.TryGetValue_jump(4) return Show(ok, p.FromMap, p.FromHeight, "
         "DB.TryGetValue_jump(2))",
         "true,map_a,4,false,nil"},
        {"local f = DB.Get_jump_flag(3) return Show(#f:ToBinary(), #f:ToBinaryEx().Icon, f.Map, f.Y)",
         "16,8,2,0"},
        {"return Show(DB.Has_jump_flag(6), DB.GetTotalCount_jump_flag(), DB.Getjump_flagAllKeys()[1], "
         "DB.TryGetValue_jump_flag(7))",
         "true,2,3,false,nil"},
        {"local f = jump_flag.New() f:FromXml(DB.Get_jump_flag(3):ToXml()) return Show(f:ToString())",
         "3,18446744073709551615,2,65535,0"},
        {"local p = jump.New() p.ShowGPS = 1 return Show(p:FromString('5,(k),(),1,2,3,4'), p.FromHeight, "
         "p.ToMap, p.ShowGPS, p.FromMap == '')",
         "15,4,nil,1,true"},
    });
    // The key list scripts get is the pool's own, the same object on every call and for the pool's life: a
    // list a script keeps shows the keys of the next load.
    ASSERT_EQ(m_state.DoStringAndReturn<bool>("Kept = DB.GetjumpAllKeys() return Kept == DB.GetjumpAllKeys()",
                                              "keep"),
              true);
    ASSERT_EQ(points.FromXml(R"(<root><content Id="8"/><content Id="9"/><content Id="10"/></root>)", false),
              LoadResult::Success());
    ExpectScripts({{"return Show(#Kept, Kept[1], Kept[3], Kept == DB.GetjumpAllKeys())", "3,8,10,true"}});
}

// A transfer row's five points and a trigger's five slots are columns of their own in every form; a message
// holding a comma and parentheses passes through the text file unchanged.
TEST_F(PlacementJumpAndCharacterFilesTest, TransfersAndTriggers)
{
    transferDataPool& transfers = transferDataPool::Instance();
    triggerDataPool& triggers = triggerDataPool::Instance();
    ASSERT_EQ(FromDesignersFile(transfers,
                                R"(<content Id="1" MapKeyName="map_a" MidX="50" MidY="60" TranX1="1")"
                                R"( TranY1="2" TranX4="65535" TranY4="9"/><content Id="2"/>)"),
              LoadResult::Success());
    ASSERT_EQ(FromDesignersFile(triggers,
                                R"(<content Id="7" Type="2" Map="3" Npc1="10" Number1="11" Npc5="50")"
                                R"x( Number5="51" Message="触发, (a)"/>)x"),
              LoadResult::Success());
    ThroughLoaderFiles(transfers,
                       [&](bool binary)
                       {
                           EXPECT_EQ(transfers.Get(1)->ToString(), "1,(map_a),50,60,1,2,0,0,0,0,65535,9");
                           EXPECT_EQ(transfers.Get(2)->MapKeyName, binary ? " " : "");
                       });
    ThroughLoaderFiles(
        triggers,
        [&](bool) { EXPECT_EQ(triggers.Get(7)->ToString(), "7,2,3,10,11,0,0,0,0,0,0,50,51,(触发, (a))"); });
    ExpectScripts({
        {"return Show(DB.Has_transfer(1), DB.GetTotalCount_transfer(), DB.GettransferAllKeys()[2], "
         "DB.Get_transfer(1).TranX4, DB.TryGetValue_transfer(3))",
         "true,2,2,65535,false,nil"},
        {"local ok, t = DB.TryGetValue_trigger(7) return Show(ok, t.Message, t.Number5, DB.Has_trigger(1), "
         "DB.GetTotalCount_trigger(), DB.GettriggerAllKeys()[1])",
         "true,触发, (a),51,false,1,7"},
        {"return Show(#transfer.New():ToBinary(), #trigger.New():ToBinary(), trigger.New().Message)",
         "24,27,nil"},
    });
}

// Signed colour entries and 32-bit description keys survive every file form and reach scripts whole.
TEST_F(PlacementJumpAndCharacterFilesTest, ColoursAndDescriptions)
{
    colorDataPool& colours = colorDataPool::Instance();
    descriptionDataPool& texts = descriptionDataPool::Instance();
    ASSERT_EQ(FromDesignersFile(colours,
                                R"(<content Id="1" TempletId="2" Group="3" Index="4" Item1="5" Num1="6")"
                                R"( Item2="7" Num2="8" Part1="1" Hue1="-180" Saturation1="-2147483648")"
                                R"( Value1="2147483647" Part4="4" Hue4="-1" Table="9"/>)"),
              LoadResult::Success());
    ASSERT_EQ(FromDesignersFile(texts, R"(<content Id="4294967295" Language="2" System="sys" Text="说明"/>)"
                                       R"(<content Id="65536"/>)"),
              LoadResult::Success());
    ThroughLoaderFiles(colours,
                       [&](bool)
                       {
                           EXPECT_EQ(colours.Get(1)->ToString(),
                                     "1,2,3,4,5,6,7,8,1,-180,-2147483648,2147483647,"
                                     "0,0,0,0,0,0,0,0,4,-1,0,0,9");
                       });
    ThroughLoaderFiles(texts,
                       [&](bool binary)
                       {
                           EXPECT_EQ(texts.GetAllKeys(), (std::vector<uint32_t>{4294967295u, 65536u}));
                           EXPECT_EQ(texts.Get(4294967295u)->Text, "说明");
                           EXPECT_EQ(texts.Get(65536u)->System, binary ? " " : "");
                       });
    // A signed entry read from an XML attribute and from a text item: white space and a sign are taken, text
    // that is no decimal number of 32 bits gives 0.
    const struct
    {
        const char* text;
        int32_t hue;
    } hues[] = {{" -5 ", -5}, {"+7", 7},   {"\t12\t", 12}, {"2147483648", 0}, {"-2147483649", 0},
                {"1e3", 0},   {"0x10", 0}, {"", 0},        {"- 3", 0}};
    for (const auto& c : hues)
    {
        SCOPED_TRACE(c.text);
        color line;
        line.Hue1 = 99;
        EXPECT_EQ(line.FromString(std::string("1,2,3,4,5,6,7,8,9,") + c.text + ",11"), 25);
        EXPECT_EQ(line.Hue1, c.hue); // an empty item: the comma after it opens the item ",11"
        EXPECT_EQ(FromXmlText<color>(std::string(R"(<content Hue2=")") + c.text + R"("/>)").Hue2, c.hue);
    }
    ExpectScripts({
        {"local c = DB.Get_color(1) return Show(c.Hue1, c.Saturation1, c.Value1, c.Hue4, c.Table, "
         "DB.GetTotalCount_color(), DB.GetcolorAllKeys()[1], DB.Has_color(2))",
         "-180,-2147483648,2147483647,-1,9,1,1,false"},
        {"return Show(DB.Has_description(4294967295), DB.Get_description(4294967295).Text, "
         "DB.GetdescriptionAllKeys()[1], DB.GetTotalCount_description(), DB.Has_description(65535))",
         "true,说明,4294967295,2,false"},
        {"local ok, d = DB.TryGetValue_description(65536) return Show(ok, d.Id, "
         "DB.TryGetValue_description(1))",
         "true,65536,false,nil"},
    });
}

// Role rows by template id and level, and level experience rows: the stored rows by level for the table
// face, the interpolated one through the pool's own lookup, after each file form.
TEST_F(PlacementJumpAndCharacterFilesTest, RolesAndLevelExperience)
{
    roleDataPool& roles = roleDataPool::Instance();
    role_extraDataPool& levels = role_extraDataPool::Instance();
    ASSERT_EQ(FromDesignersFile(roles,
                                R"(<content Id="7" Level="2" RoleName="剑客" Sex="1" Model="100"/>)"
                                R"(<content Id="7" Level="1" RoleName="b"/><content Id="8" Level="1"/>)"),
              LoadResult::Success());
    ASSERT_EQ(FromDesignersFile(levels, R"(<content Level="10" Exp="100"/><content Level="20" Exp="301"/>)"),
              LoadResult::Success());
    ThroughLoaderFiles(roles,
                       [&](bool binary)
                       {
                           EXPECT_EQ(roles.GetOnce(7)->RoleName, "剑客");
                           std::shared_ptr<role> first;
                           ASSERT_TRUE(roles.TryGetValue(7, 1, first));
                           EXPECT_EQ(first->RoleName, "b");
                           EXPECT_EQ(roles.GetOnce(8)->RoleName, binary ? " " : "");
                           EXPECT_EQ(roles.GetAllKey2s(), (std::vector<uint32_t>{2, 1, 1}));
                       });
    ThroughLoaderFiles(levels,
                       [&](bool)
                       {
                           ASSERT_TRUE(role_extraDataPool::Get_role_extra(15));
                           EXPECT_EQ(role_extraDataPool::Get_role_extra(15)->Exp, 200u);
                           EXPECT_EQ(role_extraDataPool::Get_role_extra(20), levels.Get(20));
                       });
    ExpectScripts({
        {"return Show(DB.GetOnce_role(7).Level, DB.Get_role(7, 1).RoleName, DB.Has_role(7), DB.Has_role(7, "
         "3), "
         "DB.GetTotalCount_role(), #DB.GetroleAllKey2s(), DB.GetroleAllKey1s()[2])",
         "2,b,true,false,2,3,8"},
        {"local ok, r = DB.TryGetValue_role(7, 2) return Show(ok, r.Sex, r.Model, DB.TryGetValue_role(8, 2))",
         "true,1,100,false,nil"},
        {"local ok, g = DB.TryGetValues_role(7) return Show(ok, g[1].RoleName, DB.Get_role(9))",
         "true,b,nil"},
        // The table face gives stored rows only.
        {"return Show(DB.Get_role_extra(15), DB.Get_role_extra(20).Exp, DB.Getrole_extraAllKeys()[1])",
         "nil,301,10"},
    });
}

// School rows by their 8-bit key, the first of a repeated key kept; birth rows at the edges of their
// 8-, 16- and 32-bit columns.
TEST_F(PlacementJumpAndCharacterFilesTest, SchoolsAndBirths)
{
    role_schoolDataPool& schools = role_schoolDataPool::Instance();
    bornDataPool& births = bornDataPool::Instance();
    const LoadResult answer = FromDesignersFile(
        schools,
        R"(<content School="2" Role1="1" Role4="4" Info="" Name="剑宗" Icon="4294967295" Map="1" X="2")"
        R"( Y="3" HalfBody1="11" HalfBody4="44"/><content School="2" Name="dup"/>)"
        R"(<content School="255" Name="last"/>)");
    ASSERT_TRUE(answer.Text());
    EXPECT_EQ(
        *answer.Text(),
        "Key 2 is already exist! by 2,0,0,0,0,(),(dup),0,0,0,0,0,0,0,0\n../../Config/DB/role_school.xml");
    ASSERT_EQ(FromDesignersFile(births,
                                R"(<content Id="1" Name="新手" Equip11="11" Pet="12" PetEquip4="4")"
                                R"( Gold="70000" GoldBind="4294967295" Ingot="65535" IngotBind="70000")"
                                R"( Item10="10" ItemNum10="255" ItemNum9="256" Skill5="5" SkillDel="6"/>)"),
              LoadResult::Success());
    ThroughLoaderFiles(schools,
                       [&](bool binary)
                       {
                           EXPECT_EQ(schools.GetAllKeys(), (std::vector<uint8_t>{2, 255}));
                           EXPECT_EQ(schools.Get(2)->Name, "剑宗");
                           EXPECT_EQ(schools.Get(2)->Info, binary ? " " : "");
                           EXPECT_EQ(schools.Get(2)->ToString(), std::string("2,1,0,0,4,") +
                                                                     (binary ? "( )" : "()") +
                                                                     ",(剑宗),4294967295,1,2,3,11,0,0,44");
                       });
    ThroughLoaderFiles(births,
                       [&](bool)
                       {
                           const auto birth = births.Get(1);
                           ASSERT_TRUE(birth);
                           EXPECT_EQ(birth->Name, "新手");
                           EXPECT_EQ(birth->GoldBind, 4294967295u);
                           EXPECT_EQ(birth->Ingot, 65535u);
                           EXPECT_EQ(birth->IngotBind, 0u);
                           EXPECT_EQ(birth->ItemNum10, 255u);
                           EXPECT_EQ(birth->ItemNum9, 0u);
                           EXPECT_EQ(birth->SkillDel, 6u);
                       });
    ExpectScripts({
        {"return Show(DB.Has_role_school(255), DB.Get_role_school(255).Name, DB.GetTotalCount_role_school(), "
         "DB.Getrole_schoolAllKeys()[2], DB.TryGetValue_role_school(3))",
         "true,last,2,255,false,nil"},
        {"local ok, b = DB.TryGetValue_born(1) return Show(ok, b.Equip11, b.PetEquip4, b.Gold, b.ItemNum10, "
         "DB.Has_born(2), DB.GetTotalCount_born(), DB.GetbornAllKeys()[1])",
         "true,11,4,70000,255,false,1,1"},
        {"local b = born.New() return Show(b.Name, b:FromString('1,(a),2'), b.Equip1, #b:ToBinary())",
         "nil,48,2,89"},
    });
}

} // namespace
} // namespace TablesTest
