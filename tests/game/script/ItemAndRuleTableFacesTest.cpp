// What the window scripts see of the item detail, enhancement and rule tables through the "DB" face:
// the pools filled from table files on disk, read from real LuaJIT through the production bindings.
#include <map>
#include <string>
#include <vector>

#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/engine/TableRegistry.h"
#include "tables/items.h"
#include "tables/world.h"
#include "tests/game/script/DataScriptHelpers.h"
#include "tests/tables/TableFilesOnDisk.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::IDataPool;
using CorvaFramework::LoadResult;

// Loads small table files into the process-wide pools and reads them back through "DB" in a Lua
// state made for each test. The list returned here is what setup and teardown clear, so a pool
// that a test fills must be in it or its rows stay for the next test. Load goes from row text to a
// file to a pool, and Run goes from a chunk to text. The single test loads eleven tables first and
// then runs a set of read-only chunks over them.
std::vector<IDataPool*> Pools()
{
    return {&item_taskDataPool::Instance(),  &item_surpriseDataPool::Instance(),
            &item_enhance_extraDataPool::Instance(), &item_add_attDataPool::Instance(),
            &item_add_rateDataPool::Instance(), &globalDataPool::Instance(),
            &attDataPool::Instance(),        &att_extDataPool::Instance(),
            &pointDataPool::Instance(),      &powerDataPool::Instance(),
            &auto_healDataPool::Instance()};
}

class ItemAndRuleTableFacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CorvaTables::RegisterTables();
        // Clearing comes first as well as last, so rows left by other tests in the same process
        // cannot change the counts and key lists.
        for (IDataPool* pool : Pools())
            pool->Clear();
        CorvaGame::BindTableDescription(state);
        // The helper chunk runs in the same state as the later cases, so globals it defines are
        // there for them.
        ASSERT_TRUE(state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override
    {
        for (IDataPool* pool : Pools())
            pool->Clear();
    }

    // Writes the designers' GB2312 file and loads it into the pool.
    void Load(IDataPool& pool, const std::string& name, const std::string& rows)
    {
        const std::string path = files.WriteXml(name + ".xml", "<root>" + rows + "</root>", true);
        // An ASSERT in a helper returns from the helper alone. After a failed load the test goes
        // on, and the cases that read that table fail too.
        ASSERT_EQ(pool.FromFile(path, false), LoadResult::Success()) << name;
    }
    std::string Run(const std::string& chunk)
    {
        // A chunk that fails or yields no string becomes "<error>", which no case expects, so it
        // shows up as an ordinary mismatch.
        return state.DoStringAndReturn<std::string>(chunk, "case").value_or("<error>");
    }

    TablesTest::TableFilesOnDisk files{"corva-table-faces"};
    // GoogleTest builds a new fixture object for each test, so globals set by a chunk end with it,
    // unlike the rows in the pools.
    Platform::Lua::LuaState state;
};

TEST_F(ItemAndRuleTableFacesTest, ScriptsReadTheRowsTheFilesHeld)
{
    // Id 5 is placed before 2 so that the key list shows load order and not sorted order. Columns
    // a row leaves out read as 0 or empty text, as the missing Name of surprise item 3 does.
    Load(item_taskDataPool::Instance(), "item_task",
         R"(<content Id="5" Name="信件" KeyName="letter" Att1Min="-50" TalentSchoo="7"/><content Id="2"/>)");
    Load(item_surpriseDataPool::Instance(), "item_surprise",
         R"(<content Id="12" KeyName="box" Type="2"/><content Id="3" Type="1" SubType="4"/>)");
    // Three rows under two Ids tell the counts apart: the total and the first keys give 2, while
    // the second keys give 3 because level 2 is listed once for each Id. Rows of an Id are reached
    // by level and not by position, so Get_item_enhance_extra(1)[3] is the Level 3 row although Id
    // 1 has just two.
    Load(item_enhance_extraDataPool::Instance(), "item_enhance_extra",
         R"(<content Id="1" Level="2" Att1ValveAdd="5"/><content Id="1" Level="3" Att2ValveAdd="-6"/>)"
         R"(<content Id="4" Level="2"/>)");
    Load(item_add_attDataPool::Instance(), "item_add_att",
         R"(<content Id="7" Name="Axe" Grade="2" Att="3" ValueMin="-5" ValueMax="10"/>)");
    Load(item_add_rateDataPool::Instance(), "item_add_rate", R"(<content Id="1" Att1="2" Rate1="300"/>)");
    // The large value is 2^64 - 1, the top of an unsigned 64-bit number, and the load must accept
    // it. Id -3 shows that keys may be negative.
    Load(globalDataPool::Instance(), "global",
         R"(<content Id="2" PVPMap="9" OfflineStallTimeMax="18446744073709551615"/><content Id="-3"/>)");
    // Id 3 is used in both name tables with different text, so a call bound to the wrong pool
    // would give the other name.
    Load(attDataPool::Instance(), "att", R"(<content Id="3" ChinaName="力量"/>)");
    Load(att_extDataPool::Instance(), "att_ext", R"(<content Id="3" ChinaName="金币"/>)");
    Load(pointDataPool::Instance(), "point", R"(<content Id="1" Str="5" Agi="9"/>)");
    Load(powerDataPool::Instance(), "power", R"(<content Id="8" Coef="15"/>)");
    Load(auto_healDataPool::Instance(), "auto_heal", R"(<content Id="1" Item="40" RoleHP="80" PetCP="255"/>)");

    // The map is keyed by the chunk, so cases run in the order of their text and not as listed.
    // That works because each one only reads; a case that changed state could affect whichever
    // sorts after it.
    const std::map<std::string, std::string> cases = {
        // Task and surprise items: by id, in load order, every column under its name.
        {"local t = DB.Get_item_task(5) return Show(t.Name, t.KeyName, t.Att1Min, t.TalentSchoo)", "信件,letter,-50,7"},
        {"return Show(DB.Has_item_task(2), DB.Has_item_task(3), DB.GetTotalCount_item_task())", "true,false,2"},
        {"local k = DB.Getitem_taskAllKeys() return Show(#k, k[1], k[2])", "2,5,2"},
        {"local ok, s = DB.TryGetValue_item_surprise(3) return Show(ok, s.Type, s.SubType, s.Name)", "true,1,4,"},
        {"return Show(DB.TryGetValue_item_surprise(4))", "false,nil"},
        {"local k = DB.Getitem_surpriseAllKeys() return Show(DB.GetTotalCount_item_surprise(), k[1], k[2])",
         "2,12,3"},
        // The two-key table: counted by Id, levels listed once per row.
        {"return Show(DB.GetTotalCount_item_enhance_extra(), #DB.Getitem_enhance_extraAllKey1s(), "
         "#DB.Getitem_enhance_extraAllKey2s())",
         "2,2,3"},
        {"return Show(DB.Has_item_enhance_extra(1), DB.Has_item_enhance_extra(1, 3), DB.Has_item_enhance_extra(4, 3))",
         "true,true,false"},
        {"return Show(DB.Get_item_enhance_extra(1)[3].Att2ValveAdd, DB.Get_item_enhance_extra(1, 2).Att1ValveAdd)",
         "-6,5"},
        {"return Show(DB.GetOnce_item_enhance_extra(1).Level, DB.GetOnce_item_enhance_extra(9))", "2,nil"},
        {"local ok, g = DB.TryGetValues_item_enhance_extra(4) return Show(ok, g[2].Id)", "true,4"},
        {"return Show(DB.TryGetValue_item_enhance_extra(1, 9))", "false,nil"},
        {"local a = DB.Get_item_add_att(7) return Show(a.Name, a.Shift, a.Grade, a.Att, a.ValueMin, a.ValueMax)",
         "Axe,0,2,3,-5,10"},
        {"local r = DB.Get_item_add_rate(1) return Show(r.Att1, r.Rate1, DB.GetTotalCount_item_add_rate())", "2,300,1"},
        // The global rules: no row 1 here; the other rows stay reachable.
        {"return Show(DB.Get_global(1), DB.Has_global(-3), DB.Get_global(2).PVPMap)", "nil,true,9"},
        {"local k = DB.GetglobalAllKeys() return Show(#k, k[1], k[2])", "2,2,-3"},
        // One id in both attribute-name tables, each with its own row.
        {"return Show(DB.Get_att(3).ChinaName, DB.Get_att_ext(3).ChinaName)", "力量,金币"},
        {"local p = DB.Get_point(1) return Show(p.Str, p.Int, p.Agi, DB.Get_power(8).Coef)", "5,0,9,15"},
        {"local h = DB.Get_auto_heal(1) return Show(h.Item, h.RoleHP, h.RoleMP, h.PetCP, DB.GetTotalCount_auto_heal())",
         "40,80,0,255,1"},
    };
    for (const auto& [chunk, expected] : cases)
        EXPECT_EQ(Run(chunk), expected) << chunk;
}

} // namespace
