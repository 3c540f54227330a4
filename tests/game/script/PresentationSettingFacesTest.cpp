// What scripts see through "CFG" of the global values, texts, palette, word list, script manifest,
// base resource, fight presentation, map music and dialogue camera tables: the pools filled from table
// files on disk, read from real LuaJIT through the production bindings.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/text/TextEncoding.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/engine/TableRegistry.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/config/TableFixtures.h"
#include "tests/game/script/DataScriptHelpers.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::IDataPool;
using CorvaFramework::LoadResult;

// SetUp and TearDown walk this one list, so a pool loaded by a test but left out here would carry
// its rows into later tests. The common base class is enough, since clearing and loading both go
// through it.
std::vector<IDataPool*> Pools()
{
    return {&FrameworkGlobalConfigDataPool::Instance(), &GameGlobalConfigDataPool::Instance(),
            &FrameworkLangDataPool::Instance(),         &GameLangDataPool::Instance(),
            &GameColorDataPool::Instance(),             &SensitiveConfigDataPool::Instance(),
            &BaseResConfigDataPool::Instance(),         &LuaFileDataPool::Instance(),
            &LuaFileCorrespondenceDataPool::Instance(), &ActionUnitDataPool::Instance(),
            &CmdActionDataPool::Instance(),             &SkillConfigDataPool::Instance(),
            &MapBGMDataPool::Instance(),                &NpcDialogCameraDataPool::Instance()};
}

class PresentationSettingFacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are registered before the pools are touched. Clearing here as well as in
        // TearDown keeps out rows left by tests of other fixtures in the same process.
        CorvaTables::RegisterTables();
        for (IDataPool* pool : Pools())
            pool->Clear();
        CorvaGame::BindGameScriptEnums(state);
        CorvaGame::BindTableDescription(state);
        ASSERT_TRUE(state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override
    {
        for (IDataPool* pool : Pools())
            pool->Clear();
    }

    // Writes the table file in the pool's own encoding and loads it.
    void Load(IDataPool& pool, const std::string& rows)
    {
        // The file takes its name from the pool's own path, so pools with different file names do
        // not overwrite each other's table in the shared folder.
        const std::string name = std::filesystem::path(pool.Path()).filename().string();
        const std::filesystem::path path = folder.Path() / name;
        // Callers pass rows alone and the root element is added here. The text is converted to the
        // pool's encoding because FromFile decodes it that way; the Chinese texts below would not
        // come back intact if the two differed.
        CorvaTest::WriteFile(path, pool.Encoding().GetBytes("<root>" + rows + "</root>"));
        // A failure ends this helper and not the test, so the cases that read the pool fail after
        // it.
        ASSERT_EQ(pool.FromFile(path.string(), false), LoadResult::Success()) << name;
    }
    std::string Run(const std::string& chunk)
    {
        // There is no pcall here: a chunk that raises an error yields no string and reads
        // "<error>", without the message. To see the message, run the chunk by hand with pcall.
        return state.DoStringAndReturn<std::string>(chunk, "case").value_or("<error>");
    }

    CorvaTest::TempFolder folder{"corva-setting-faces"};
    Platform::Lua::LuaState state;
};

TEST_F(PresentationSettingFacesTest, ScriptsReadTheRowsTheFilesHeld)
{
    Load(FrameworkGlobalConfigDataPool::Instance(), R"(<content ID="GrayMat" Value="m/gray" Text="灰"/>)");
    // The ID 24 is looked up as the text '24', since this table is keyed by strings. Its empty
    // Value has to reach the script as '' and not as nil.
    Load(GameGlobalConfigDataPool::Instance(), R"(<content ID="IPDelay" Value="30"/><content ID="24" Value=""/>)");
    Load(FrameworkLangDataPool::Instance(), R"(<content ID="5" Text="等待{0}"/>)");
    Load(GameLangDataPool::Instance(), R"(<content ID="9" Text="a"/><content ID="3" Text="b"/>)");
    // Row 1 has no ColorValue and must read as 1,1,1,1, the default colour, rather than as zeros.
    Load(GameColorDataPool::Instance(), R"(<content ID="4" ColorValue="1,0.5,0,1"/><content ID="1"/>)");
    // These rows have no ID and are reached by position, counted from 0, whereas the Words list
    // inside a row is a Lua list counted from 1. The second, empty element still counts as a row,
    // so position 1 exists and 2 is nil.
    Load(SensitiveConfigDataPool::Instance(), R"(<content><Words>坏</Words><Words>x</Words></content><content/>)");
    // The repeated ID is deliberate input: a pool keyed by ID could hold one of these rows, while
    // this one keeps both, at positions 0 and 1.
    Load(BaseResConfigDataPool::Instance(), R"(<content ID="7" Path="a/b"/><content ID="7" Path="c"/>)");
    Load(LuaFileDataPool::Instance(), R"(<content luafile="ui/a.lua" HashName="123" scriptType="3" MD5="m"/>)");
    Load(LuaFileCorrespondenceDataPool::Instance(), R"(<content fileName="A" luafile="ui/a.lua"/>)");
    // The behaviour carries two parameters of different kinds, so GetActionParam has to pick by
    // kind: MagicId gives 300, not the 100 of StartTime, and LifeTime, which is absent, gives nil.
    Load(ActionUnitDataPool::Instance(),
         R"(<ID id="2" name="挨打"><ActionBehaviorGroup name="g"><ActionBehavior type="eSAT_MAGIC">)"
         R"(<ActionParam prop="StartTime" type="INT" value="100"/><ActionParam prop="MagicId" type="INT" value="300"/>)"
         R"(</ActionBehavior></ActionBehaviorGroup></ID>)");
    Load(CmdActionDataPool::Instance(), R"(<ID id="3" type="1" name="hp"><ActionUnit>2</ActionUnit><ActionUnit>-1</ActionUnit></ID>)");
    // BackSpeed is the one setting given besides id and name. The other values expected below,
    // HitActionID 1, IsBack true and DelayBackTime 500, are therefore defaults of the row class.
    Load(SkillConfigDataPool::Instance(), R"(<ID id="11" name="火" BackSpeed="2.5"/>)");
    Load(MapBGMDataPool::Instance(), R"(<content ID="MapBgm1001" BGM="曲 (一), 二"/>)");
    // The data ends in a bracket followed by a quote, which would close a plain raw string early,
    // so this literal uses the delimiter x.
    Load(NpcDialogCameraDataPool::Instance(), R"x(<content ID="npc" Data="1,2,(3)"/>)x");

    // The map is ordered by chunk text, so the cases do not run in the order written, and two
    // equal chunks would collapse into one; no case may rely on another. In Lua a call in the last
    // argument place passes on all its results, so TryGetValue_GameLang(4) adds "false,nil", while
    // TryGetValue_LuaFileCorrespondence('a') in the middle adds just "false". In the dialogue
    // camera case the commas of "1,2,(3)" belong to a single value.
    const std::map<std::string, std::string> cases = {
        // Global values and texts: keyed by their ID, keys in file order.
        {"local g = CFG.Get_FrameworkGlobalConfig('GrayMat') return Show(g.Value, g.Text)", "m/gray,灰"},
        {"local ok, g = CFG.TryGetValue_GameGlobalConfig('IPDelay') return Show(ok, g.Value, g.Text)", "true,30,"},
        {"return Show(CFG.Has_GameGlobalConfig('24'), CFG.Get_GameGlobalConfig('24').Value == '', "
         "CFG.Get_GameGlobalConfig('ipdelay'))",
         "true,true,nil"},
        {"local k = CFG.GetGameGlobalConfigAllKeys() return Show(CFG.GetTotalCount_GameGlobalConfig(), k[1], k[2])",
         "2,IPDelay,24"},
        {"return Show(CFG.Get_FrameworkLang(5).Text, CFG.Has_FrameworkLang(6), #CFG.GetFrameworkLangAllKeys())",
         "等待{0},false,1"},
        {"local k = CFG.GetGameLangAllKeys() return Show(CFG.GetTotalCount_GameLang(), k[1], k[2], "
         "CFG.TryGetValue_GameLang(4))",
         "2,9,3,false,nil"},
        // The palette by number, the word list by position.
        {"local c = CFG.Get_GameColor(4).ColorValue return Show(c.r, c.g, c.b, c.a)", "1,0.5,0,1"},
        {"local c = CFG.Get_GameColor(1).ColorValue return Show(c.r, c.g, c.b, c.a, #CFG.GetGameColorAllKeys())",
         "1,1,1,1,2"},
        {"local w = CFG.Get_SensitiveConfig(0).Words return Show(CFG.GetTotalCount_SensitiveConfig(), #w, w[1], w[2])",
         "2,2,坏,x"},
        {"local w = CFG.Get_SensitiveConfig(1).Words return Show(#w, CFG.Get_SensitiveConfig(2), "
         "CFG.Get_SensitiveConfig(-1))",
         "0,nil,nil"},
        {"return Show(CFG.Has_SensitiveConfig(CFG.Get_SensitiveConfig(1)), CFG.Has_SensitiveConfig(SensitiveConfig.New()))",
         "true,false"},
        // Base resources in file order, both rows of one ID kept; the script manifest by path and name.
        {"return Show(CFG.GetTotalCount_BaseResConfig(), CFG.Get_BaseResConfig(0).Path, CFG.Get_BaseResConfig(1).Path)",
         "2,a/b,c"},
        {"local f = CFG.Get_LuaFile(CFG.Get_LuaFileCorrespondence('A').luafile) "
         "return Show(f.HashName, f.scriptType, f.MD5, CFG.Get_LuaFileCorrespondence('A').MD5 == '')",
         "123,3,m,true"},
        {"return Show(CFG.Has_LuaFile('ui/a.lua'), CFG.TryGetValue_LuaFileCorrespondence('a'), "
         "CFG.GetLuaFileAllKeys()[1], CFG.GetLuaFileCorrespondenceAllKeys()[1])",
         "true,false,ui/a.lua,A"},
        // Fight presentation: records nested in their rows, the first parameter of a kind.
        {"local b = CFG.Get_ActionUnit(2).BehaviorGroups[1].ActionBehaviors[1] "
         "return Show(CFG.Get_ActionUnit(2).Name, b.Type == ShowActionType.eSAT_MAGIC, "
         "b:GetActionParam(eParameter.MagicId).Value, b:GetActionParam(eParameter.LifeTime))",
         "挨打,true,300,nil"},
        {"local c = CFG.Get_CmdAction(3) return Show(c.Type, c.Name, #c.ActionUnit, c.ActionUnit[1], c.ActionUnit[2])",
         "1,hp,2,2,-1"},
        {"local s = CFG.Get_SkillConfig(11) return Show(s.Name, s.HitActionID, s.IsBack, s.DelayBackTime, "
         "s.BackSpeed, s.MultiTargetReuse, #s.BehaviorGroups)",
         "火,1,true,500,2.5,false,0"},
        {"local ok, s = CFG.TryGetValue_SkillConfig(12) return Show(ok, s, CFG.GetSkillConfigAllKeys()[1])",
         "false,nil,11"},
        // Map music under "MapBgm" and the map id, the dialogue camera's opaque text.
        {"return Show(CFG.Get_MapBGM('MapBgm' .. 1001).BGM, CFG.Has_MapBGM('MapBgm01001'))", "曲 (一), 二,false"},
        {"local ok, c = CFG.TryGetValue_NpcDialogCamera('npc') return Show(ok, c.Data, CFG.GetTotalCount_NpcDialogCamera())",
         "true,1,2,(3),1"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

// A script writes a pool's row and every reader sees it; a key list it holds follows a reload.
TEST_F(PresentationSettingFacesTest, RowsAreThePoolsOwnAndHeldKeysFollowAReload)
{
    Load(GameGlobalConfigDataPool::Instance(), R"(<content ID="a" Value="1"/><content ID="b" Value="2"/>)");
    // Get hands the script the pool's row and not a copy, so the assignment is visible to the C++
    // lookup that follows. The key list is stored in a global to outlive this chunk.
    ASSERT_TRUE(state.DoString("held = CFG.GetGameGlobalConfigAllKeys() CFG.Get_GameGlobalConfig('a').Value = '9'",
                               "hold"));
    EXPECT_EQ(GameGlobalConfigDataPool::Instance().Get("a")->Value, "9");
    // The load replaces rows a and b without a Clear before it, leaving c alone.
    Load(GameGlobalConfigDataPool::Instance(), R"(<content ID="c" Value="3"/>)");
    // The held list shrinks from two keys to one, so held[2] must be nil and not a leftover.
    // rawequal compares identity, which shows that the pool refills the same list object instead
    // of handing out a new one.
    EXPECT_EQ(Run("return Show(#held, held[1], held[2], rawequal(held, CFG.GetGameGlobalConfigAllKeys()))"),
              "1,c,nil,true");
    // Clear empties that list in place too, so a script still holding it sees length 0, in step
    // with the count.
    GameGlobalConfigDataPool::Instance().Clear();
    EXPECT_EQ(Run("return Show(#held, CFG.GetTotalCount_GameGlobalConfig())"), "0,0");
}

} // namespace
