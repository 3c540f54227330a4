// The welfare, lineup, model, scene picture, atlas, tween and font tables as scripts reach them: the
// families of "DB" and "CFG" over pools loaded from table files, through real LuaJIT and the game's
// generated registrations in the order the script services add them, and the welfare row classes.

#include <memory>
#include <string>
#include <vector>

#include "game/script/DataScriptAPITables.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/engine/TableRegistry.h"
#include "tests/game/script/DataScriptHelpers.h"
#include "tests/tables/TableFilesOnDisk.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

// The pools are process-wide singletons, so rows loaded by one test would still be there for the
// next. SetUp and TearDown both call this, which gives a test empty tables whatever ran before it.
// A pool that a new test loads has to be added here as well.
void ClearPools()
{
    welfare_signDataPool::Instance().Clear();
    welfare_onlineDataPool::Instance().Clear();
    welfare_levelupDataPool::Instance().Clear();
    LineupDataPool::Instance().Clear();
    LineupPosDataPool::Instance().Clear();
    ModelConfigDataPool::Instance().Clear();
    ModelBoneConfigDataPool::Instance().Clear();
    ModelRangeDataPool::Instance().Clear();
    SceneLogicDataPool::Instance().Clear();
    SceneTerrainPicConfigDataPool::Instance().Clear();
    SceneShelterPicConfigDataPool::Instance().Clear();
    GUIAtlasDataPool::Instance().Clear();
    // Extension atlases come from AddExtData rather than from a table file, and they outlast a
    // reload of the rows, so they are dropped by a call of their own.
    GUIAtlasDataPool::Instance().ClearExtData();
    GUITweenInfoDataPool::Instance().Clear();
    FontFileDataPool::Instance().Clear();
}

// A Lua function body and the text it must return. Show joins its arguments with commas: nil reads
// "nil", while an empty string leaves nothing between its commas, so a trailing comma in an
// expected text stands for an empty last value.
struct Case
{
    std::string chunk;
    std::string expected;
};

// GoogleTest builds a new fixture for each test, so the Lua state is fresh and a global set by one
// test is gone in the next. Within a test the chunks share that state, which the atlas test uses
// to keep a key list between calls.
class PresentationAndWelfareScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are registered before a pool is cleared or loaded, and the bindings are in
        // place before a chunk runs. If the helper chunk fails, the fatal assertion in SetUp keeps
        // the test body from running.
        CorvaTables::RegisterTables();
        ClearPools();
        CorvaGame::BindGameScriptEnums(state);
        CorvaGame::BindGameDescription(state);
        CorvaGame::BindTableDescription(state);
        ASSERT_TRUE(state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override { ClearPools(); }

    // Loads the pool from a table file written in the pool's encoding; every row must read.
    template <class Pool> void Load(Pool& pool, const std::string& document, bool gb2312 = false)
    {
        // The file name is the same for all loads, so a later Load in a test overwrites the
        // earlier file; by then the rows are in their pool. The gb2312 flag has to match the
        // encoding the pool reads. A failed assertion ends this helper but not the calling test,
        // whose cases then also fail on the missing rows.
        ASSERT_EQ(pool.FromFile(m_files.WriteXml("table.xml", document, gb2312), false),
                  CorvaFramework::LoadResult::Success());
    }

    std::string Run(const std::string& chunk)
    {
        // The chunk becomes the body of a function under pcall, so a runtime error comes back as
        // "error: ..." and appears in the comparison. The line break before "end" keeps a Lua
        // comment at the end of a chunk from swallowing it. Just the first return value is kept,
        // so several values have to go through Show.
        const auto result = state.DoStringAndReturn<std::string>(
            "local ok, r = pcall(function()\n" + chunk +
                "\nend) return ok and tostring(r) or ('error: ' .. tostring(r))",
            "case");
        // Reached when the wrapped text yields no string at all, for example on a syntax error in
        // the chunk: that arises while compiling, before pcall can run.
        return result.value_or("<no result>");
    }
    void RunAll(const std::vector<Case>& cases)
    {
        // EXPECT lets the remaining cases run after a mismatch, and the chunk is printed because
        // the cases have no names.
        for (const Case& c : cases)
            EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
    }

    Platform::Lua::LuaState state;
    TablesTest::TableFilesOnDisk m_files{"corva-presentation-scripts"};
};

TEST_F(PresentationAndWelfareScriptTest, WelfareFamiliesAnswerByUnsignedShortKeys)
{
    // 65535 is the largest unsigned 16-bit key and must be found like a small one. The last case
    // below passes 65536, which has to raise an error rather than wrap round to key 0.
    Load(welfare_signDataPool::Instance(),
         "<root><content Id=\"5\" Name=\"签到\" Refresh=\"1\" ItemNumber31=\"9\"/>"
         "<content Id=\"65535\" Name=\"末\"/></root>",
         true);
    // 4000000000 is above the signed 32-bit limit of 2147483647, so the value shows that Online is
    // not narrowed to a signed int on its way from the file to the script.
    Load(welfare_onlineDataPool::Instance(), "<root><content Id=\"3\" Refresh=\"300\" Online=\"4000000000\"/></root>",
         true);
    Load(welfare_levelupDataPool::Instance(), "<root><content Id=\"2\" Level=\"20\" Role=\"4\"/></root>", true);
    // For a missing key Get gives nil, while TryGetValue gives two results, false and nil. A
    // column the file leaves out, such as KeyName, reads as an empty string here, whereas the Name
    // of a row made by New is nil.
    RunAll({
        {"return Show(DB.Has_welfare_sign(5), DB.Has_welfare_sign(6), DB.GetTotalCount_welfare_sign())",
         "true,false,2"},
        {"local k = DB.Getwelfare_signAllKeys() return Show(#k, k[1], k[2])", "2,5,65535"},
        {"local r = DB.Get_welfare_sign(5) return Show(r.Name, r.Refresh, r.ItemNumber31, r.KeyName)",
         "签到,1,9,"},
        {"return Show(DB.Get_welfare_sign(6), DB.TryGetValue_welfare_sign(6))", "nil,false,nil"},
        {"local ok, r = DB.TryGetValue_welfare_sign(65535) return Show(ok, r.Name)", "true,末"},
        {"local ok, r = DB.TryGetValue_welfare_online(3) return Show(ok, r.Refresh, r.Online)",
         "true,300,4000000000"},
        {"return Show(DB.Get_welfare_levelup(2).Role, DB.GetTotalCount_welfare_levelup(), "
         "DB.Getwelfare_levelupAllKeys()[1], DB.Getwelfare_onlineAllKeys()[1])",
         "4,1,2,3"},
        {"return Try(DB.Has_welfare_sign, 65536):find('number out of range') ~= nil", "true"},
    });
}

TEST_F(PresentationAndWelfareScriptTest, WelfareRowsOfScriptsCarryEveryColumnAndOperation)
{
    // FromString answers 83, 18 or 30 by class even when the text holds one field, and 0 for an
    // empty text. The levelup case cuts the last nine characters of the row text, ",24,65535", so
    // the expected text has two commas in a row. Refresh is one byte wide in welfare_sign, so 255
    // survives and 256 raises an error, but two bytes in welfare_online. A nil Name returns from
    // the binary form as a single space and from XML as an empty string.
    RunAll({
        {"local r = welfare_sign.New() return Show(r.Id, r.Name, r.Refresh, r.ItemNumber31, #r:ToBinary())",
         "0,nil,0,0,163"},
        {"return Show(#welfare_online.New():ToBinary(), #welfare_levelup.New():ToBinary())", "40,62"},
        {"local r = welfare_sign.New() return Show(r:FromString('1'), r.Id, r:FromString(''), "
         "welfare_online.New():FromString('1'), welfare_levelup.New():FromString('1'))",
         "83,1,0,18,30"},
        {"local r = welfare_levelup.New() r.Id = 7 r.ItemNumber12 = 24 r.Role = 65535 r.Name = '升级' "
         "local back = welfare_levelup.New() back:FromString(tostring(r)) "
         "return Show(tostring(r) == r:ToString(), back.Name, back.ItemNumber12, back.Role, "
         "tostring(r):sub(-9))",
         "true,升级,24,65535,,24,65535"},
        {"local r = welfare_sign.New() r.Refresh = 255 r.RefreshDay = 7 local b = welfare_sign.New() "
         "b:FromBinary(r:ToBinary()) local e = welfare_sign.New() e:FromBinaryEx(r:ToBinaryEx()) "
         "return Show(b.Refresh, b.RefreshDay, b.Name, e.Refresh, #r:ToBinaryEx().Refresh, "
         "#welfare_online.New():ToBinaryEx().Refresh)",
         "255,7, ,255,1,2"},
        {"local r = welfare_online.New() r.Icon = 9 local x = welfare_online.New() x:FromXml(r:ToXml()) "
         "return Show(x.Icon, x.Name)",
         "9,"},
        {"local r = welfare_sign.New() return Try(function() r.Refresh = 256 end) ~= 'ok'", "true"},
    });
}

TEST_F(PresentationAndWelfareScriptTest, LineupFamiliesAnswerInLoadingOrder)
{
    // Key 9 stands before key 4 in the file, so a key list sorted by number would fail the first
    // case.
    Load(LineupDataPool::Instance(),
         "<Root><Lineup ID=\"9\" Name=\"锋矢\"><Sites><Site ID=\"1\" X=\"100\" ROW=\"2\" COL=\"3\"/></Sites>"
         "</Lineup><Lineup ID=\"4\" Name=\"普通\"/></Root>",
         true);
    Load(LineupPosDataPool::Instance(),
         "<Root><Lineup ID=\"9\"><Sites><Site ID=\"1\" X=\"-1.5\" Y=\"2\"/></Sites></Lineup></Root>", true);
    // Sites is nested twice: the outer list has an entry for the Sites element and the inner one
    // for its Site children, hence Sites[1].Sites[1]. A lineup without sites has an empty list,
    // not nil. Key 4 is in the first table but not in the second, so the two families must not
    // share rows.
    RunAll({
        {"local k = CFG.GetLineupAllKeys() return Show(#k, k[1], k[2], CFG.GetTotalCount_Lineup())", "2,9,4,2"},
        {"local s = CFG.Get_Lineup(9).Sites[1].Sites[1] return Show(CFG.Get_Lineup(9).Name, s.SiteId, s.X, "
         "s.Row, s.Col, s.MinX)",
         "锋矢,1,100,2,3,0"},
        {"return Show(CFG.Has_Lineup(4), CFG.Has_Lineup(5), #CFG.Get_Lineup(4).Sites)", "true,false,0"},
        {"local ok, r = CFG.TryGetValue_LineupPos(9) local p = r.Sites[1].Sites[1] "
         "return Show(ok, p.SiteId, p.X, p.Y, CFG.Has_LineupPos(4), CFG.GetLineupPosAllKeys()[1], "
         "CFG.GetTotalCount_LineupPos())",
         "true,1,-1.5,2,false,9,1"},
        {"return Show(CFG.TryGetValue_Lineup(5))", "false,nil"},
    });
}

TEST_F(PresentationAndWelfareScriptTest, ModelAndScenePictureFamilies)
{
    // These tables are tied by nothing but equal keys: model 3 appears in three of them and scene
    // Town in the other three, so a family bound to the wrong pool would show another table's
    // fields.
    Load(ModelConfigDataPool::Instance(), "<root><model ID=\"3\" ResKey=\"30\" AssetPath=\"m/a\"/></root>");
    Load(ModelBoneConfigDataPool::Instance(),
         "<root><bone MathModelID=\"3\"><BoneData BoneType=\"Spine1\" NodePath=\"Bip001\"/></bone></root>");
    Load(ModelRangeDataPool::Instance(), "<root><model id=\"3\" CenterY=\"0.5\"/></root>", true);
    Load(SceneLogicDataPool::Instance(), "<root><content Name=\"Town\" LogicResKey=\"8\" MapMD5=\"ab\"/></root>");
    Load(SceneTerrainPicConfigDataPool::Instance(),
         "<root><content SceneName=\"Town\" MapTileX=\"2\" MapTileZ=\"3\"><TerrainPicData Index=\"0\" "
         "ResKey=\"t0\"/></content></root>");
    Load(SceneShelterPicConfigDataPool::Instance(),
         "<root><content SceneName=\"Town\"><EmptyPicIndex ResKey=\"17\"/></content></root>");
    // Columns missing from the files show the row defaults: SizeX and RightPosHeight read 1,
    // MapPath an empty string, and the terrain list of the shelter row is empty. Scene names are
    // matched by case, so 'town' is not found.
    RunAll({
        {"local r = CFG.Get_ModelConfig(3) return Show(r.ResKey, r.AssetPath, CFG.GetModelConfigAllKeys()[1], "
         "CFG.GetTotalCount_ModelConfig(), CFG.Has_ModelConfig(4))",
         "30,m/a,3,1,false"},
        {"local ok, r = CFG.TryGetValue_ModelBoneConfig(3) local b = r.BoneData[1] "
         "return Show(ok, #r.BoneData, b.BoneType:ToInt(), b.NodePath, CFG.GetModelBoneConfigAllKeys()[1])",
         "true,1,7,Bip001,3"},
        {"local r = CFG.Get_ModelRange(3) return Show(r.CenterY, r.SizeX, r.RightPosHeight, "
         "CFG.GetTotalCount_ModelRange(), CFG.GetModelRangeAllKeys()[1])",
         "0.5,1,1,1,3"},
        {"local r = CFG.Get_SceneLogic('Town') return Show(r.LogicResKey, r.MapMD5, r.MapPath, "
         "CFG.Has_SceneLogic('Town'), CFG.GetSceneLogicAllKeys()[1], CFG.GetTotalCount_SceneLogic())",
         "8,ab,,true,Town,1"},
        {"local ok, r = CFG.TryGetValue_SceneTerrainPicConfig('Town') return Show(ok, r.MapTileX, r.MapTileZ, "
         "r.TerrainPicData[1].ResKey, CFG.GetSceneTerrainPicConfigAllKeys()[1])",
         "true,2,3,t0,Town"},
        {"local r = CFG.Get_SceneShelterPicConfig('Town') return Show(#r.TerrainPicData, r.EmptyPicIndex[1].ResKey, "
         "CFG.GetTotalCount_SceneShelterPicConfig(), CFG.Has_SceneShelterPicConfig('town'))",
         "0,17,1,false"},
    });
}

// The lookups see extension atlases first; the count and the key list see the loaded rows, and a key
// list a script holds is the pool's own through reloads.
TEST_F(PresentationAndWelfareScriptTest, AtlasFamilySeesExtensionRowsFirstTweensAndFonts)
{
    GUIAtlasDataPool& atlases = GUIAtlasDataPool::Instance();
    Load(atlases, "<root><content Key=\"1\" Type=\"Picture\" AssetPath=\"table\"><Sprites name=\"a\" "
                  "border=\"(0, 0, 0, 0)\" pivot=\"(0.5, 0.5)\" rect=\"(0,0,16,8)\"/></content></root>");
    // held is a global, so later chunks can look at the same list after the pool has changed.
    ASSERT_TRUE(state.DoString("held = CFG.GetGUIAtlasAllKeys()", "hold"));
    // One atlas is added under keys 1 and 2, though its own Key says 2; the key given to
    // AddExtData decides the lookup. Under 1 it hides the loaded row, so "channel" is read instead
    // of "table". Under 2 no row is loaded, so Has is true while the count and the held list stay
    // at 1.
    auto extension = std::make_shared<GUIAtlas>();
    extension->Key = 2;
    extension->AssetPath = "channel";
    atlases.AddExtData(1, extension);
    atlases.AddExtData(2, extension);
    RunAll({
        {"local ok, r = CFG.TryGetValue_GUIAtlas(2) return Show(ok, r.AssetPath, CFG.Get_GUIAtlas(1).AssetPath, "
         "CFG.Has_GUIAtlas(2), CFG.Has_GUIAtlas(3), CFG.GetTotalCount_GUIAtlas(), #held, held[1])",
         "true,channel,channel,true,false,1,1,1"},
    });
    // With the extension gone, key 1 would show the loaded row again, but the reload replaces that
    // row by key 5, so 1 reads nil. Extension 2 is untouched by the reload, and the list held
    // since before it now has 5 as its one key.
    atlases.RemoveExtData(1);
    Load(atlases, "<root><content Key=\"5\" Type=\"Picture\" AssetPath=\"again\"/></root>");
    RunAll({
        {"return Show(CFG.Get_GUIAtlas(1), CFG.Get_GUIAtlas(2).AssetPath, CFG.Get_GUIAtlas(5).AssetPath, "
         "#held, held[1])",
         "nil,channel,again,1,5"},
    });
    atlases.ClearExtData();
    RunAll({{"return Show(CFG.TryGetValue_GUIAtlas(2))", "false,nil"}});

    // To is "1,2,3", so its y is 2. From and Keyframe are not given and stay nil instead of
    // becoming zero values, and a content element without tweens still makes a row, with an empty
    // list.
    Load(GUITweenInfoDataPool::Instance(),
         "<root><content Key=\"pop\"><Tween Type=\"DOScale\" Duration=\"0.5\" To=\"1,2,3\"/></content>"
         "<content Key=\"none\"/></root>");
    Load(FontFileDataPool::Instance(), "<root><content font=\"system\" ResKey=\"12\"/></root>");
    RunAll({
        {"local t = CFG.Get_GUITweenInfo('pop').Tween[1] return Show(t.Type:ToInt(), t.Duration, t.From, t.To.y, "
         "t.Keyframe, t.LoopType:ToInt())",
         "1,0.5,nil,2,nil,0"},
        {"local ok, r = CFG.TryGetValue_GUITweenInfo('none') return Show(ok, #r.Tween, "
         "CFG.GetTotalCount_GUITweenInfo(), #CFG.GetGUITweenInfoAllKeys())",
         "true,0,2,2"},
        {"local r = CFG.Get_FontFile('system') return Show(r.font, r.ResKey, r.Text, CFG.Has_FontFile('System'), "
         "CFG.GetFontFileAllKeys()[1], CFG.GetTotalCount_FontFile())",
         "system,12,,false,system,1"},
    });
}

} // namespace
} // namespace CorvaTest
