// The table faces "DB" and "CFG" against real LuaJIT: the generated families over filled pools, the
// overload choice by argument count, list and extension pools, 64-bit keys, and rows and key lists a
// script keeps across a reload.

#include "game/script/DataScriptAPI.h"
#include "game/script/GameConfigScriptAPI.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/engine/TableRegistry.h"
#include "tests/game/script/DataScriptHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

// Fills table pools from C++, runs small Lua chunks against them through the script faces and
// compares the text they return. The pools are singletons shared by the whole process, so the
// fixture empties them before and after a case, then binds the faces into its own Lua state and
// loads the helper chunk. Make hands a new row to `fill` and returns it shared; the cases then add
// it to a pool, and what a script reads depends on the pool's kind: by one key, by two keys or by
// position. Many cases pair a chunk with its expected text in a map and run them in a loop.
template <class Row> std::shared_ptr<Row> Make(auto fill)
{
    auto row = std::make_shared<Row>();
    fill(*row);
    return row;
}

// Covers the pools that the fixture's cases fill, apart from the enhancement pool, which its case
// clears itself. A new case that fills another pool must add it here or do the same, or its rows
// stay for the cases that follow.
void ClearPools()
{
    itemDataPool::Instance().Clear();
    guardDataPool::Instance().Clear();
    npcDataPool::Instance().Clear();
    effectDataPool::Instance().Clear();
    WebsiteDataPool::Instance().Clear();
    BootConfigDataPool::Instance().Clear();
    GUIAtlasDataPool::Instance().Clear();
    // Extension rows are kept apart from the table's rows and need this call of their own.
    GUIAtlasDataPool::Instance().ClearExtData();
    WeaponDataPool::Instance().Clear();
    RoleAnimConfigDataPool::Instance().Clear();
    GameColorDataPool::Instance().Clear();
    SceneDynamicItemConfigDataPool::Instance().Clear();
    LineupDataPool::Instance().Clear();
    SensitiveConfigDataPool::Instance().Clear();
    BundleDependenciesDataPool::Instance().Clear();
    SceneLogicDataPool::Instance().Clear();
}

class DataScriptAPITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearPools();
        CorvaGame::BindTableDescription(state);
        ASSERT_TRUE(state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override { ClearPools(); }

    // A chunk that yields no string, for example because it raised an error, reads as "<error>",
    // so it shows up as a failed comparison with the chunk's text beside it.
    std::string Run(const std::string& chunk)
    {
        const auto result = state.DoStringAndReturn<std::string>(chunk, "case");
        return result.value_or("<error>");
    }

    // A member, so each case gets a fresh state and globals such as `held` or `big` do not carry
    // over to the next one.
    Platform::Lua::LuaState state;
};

TEST_F(DataScriptAPITest, OneKeyFamilyAnswersPoolLookups)
{
    auto& items = itemDataPool::Instance();
    // Key 7 is added before key 3 on purpose: the key list is expected as 7, 3, which is the order
    // of loading and not the sorted one.
    items.Add(7, Make<item>([](item& r) { r.Id = 7; r.Name = "sword"; }));
    items.Add(3, Make<item>([](item& r) { r.Id = 3; r.Name = "shield"; }));

    // The map runs its chunks in the order of their text, not as written here, so no chunk may
    // lean on an earlier one. The chunk that renames row 7 sorts before the one that expects
    // "sword", which is why it puts the name back.
    const std::map<std::string, std::string> cases = {
        {"return Show(DB.Get_item(7).Name, DB.Has_item(7), DB.GetTotalCount_item())", "sword,true,2"},
        {"return Show(DB.Get_item(9), DB.Has_item(9))", "nil,false"},
        {"return Show(DB.TryGetValue_item(9))", "false,nil"},
        {"local ok, row = DB.TryGetValue_item(3) return Show(ok, row.Name)", "true,shield"},
        {"local k = DB.GetitemAllKeys() return Show(#k, k[1], k[2])", "2,7,3"},
        // The row is the pool's own: a write is what the next lookup sees (put back for the other cases).
        {"local r = DB.Get_item(7) r.Name = 'x' local seen = DB.Get_item(7).Name r.Name = 'sword' return seen", "x"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

// A key that does not fit the key's width would wrap onto another row (65543 onto 7): it is an error.
TEST_F(DataScriptAPITest, KeysOutsideTheirWidthOrNotFiniteAreScriptErrors)
{
    // Row 7 is loaded so that a wrapped key would find something: -65529 + 65536 is 7 just as
    // 65543 - 65536 is. 0/0 is not a number and math.huge is infinite, while 2^31 is one more than
    // a signed 32-bit position can hold.
    itemDataPool::Instance().Add(7, Make<item>([](item& r) { r.Id = 7; }));
    for (const std::string call : {"DB.Has_item, 65543", "DB.Get_item, -65529", "DB.Has_item, 0/0",
                                   "DB.Has_item, math.huge", "CFG.Get_Website, 2^31"})
    {
        EXPECT_NE(Run("return Try(" + call + ")").find("number out of range"), std::string::npos) << call;
    }
    // A fraction is no error: 7.9 is cut to 7 and finds the row.
    EXPECT_EQ(Run("return Show(DB.Has_item(7.9))"), "true");
}

TEST_F(DataScriptAPITest, RoleActionResourceFallsBackToModelZeroThenZero)
{
    auto anim = [](eRoleMovement movement, int32_t key) {
        return Make<RoleAnimData>([&](RoleAnimData& d) { d.MovementType = movement; d.ResKey = key; });
    };
    auto& configs = RoleAnimConfigDataPool::Instance();
    // Model 0 is the row that other models fall back to; it knows WAVE and nothing else.
    configs.Add(0, Make<RoleAnimConfig>([&](RoleAnimConfig& r) { r.AnimData = {anim(eRoleMovement::WAVE, 90)}; }));
    // Two entries share one movement here, to show that the first one in the list is the answer.
    configs.Add(5, Make<RoleAnimConfig>([&](RoleAnimConfig& r) {
        r.ModelID = 5;
        r.AnimData = {anim(eRoleMovement::WALK_W1, 51), anim(eRoleMovement::WALK_W1, 52)};
    }));

    // Model 5 answers WALK_W1 itself with 51, the first of its two. It has no WAVE, so model 0
    // gives 90; model 7 has no row and takes the same way. DANCE is in neither row, which leaves
    // 0.
    EXPECT_EQ(Run("return Show(CFG.Get_RoleActionResByAnimConfig(5, eRoleMovement.WALK_W1), "
                  "CFG.Get_RoleActionResByAnimConfig(5, eRoleMovement.WAVE), "
                  "CFG.Get_RoleActionResByAnimConfig(7, eRoleMovement.WAVE), "
                  "CFG.Get_RoleActionResByAnimConfig(5, eRoleMovement.DANCE))"),
              "51,90,90,0");
}

// An enumeration column reads as a value of its enumeration, a colour column as the engine's colour table.
TEST_F(DataScriptAPITest, EnumerationAndColourColumnsReadAsTheirValues)
{
    WeaponDataPool::Instance().Add(1, 2, Make<Weapon>([](Weapon& r) {
        r.ID = 1;
        r.ID2 = 2;
        r.BoneType = eModelBoneType::R_Hand;
    }));
    GameColorDataPool::Instance().Add(4, Make<GameColor>([](GameColor& r) {
        r.ID = 4;
        // The fractions are exact in binary, so they come back as the same short decimals when the
        // script prints them.
        r.ColorValue = Platform::Engine::Color(1.0f, 0.5f, 0.25f, 0.75f);
    }));

    // The last chunk reads the colour into `c`, writes a table without an alpha and sees green as
    // 0 on a new lookup. `c` still holds the old 0.5, so what was read is a copy, and assigning it
    // back restores the row for the chunks that follow.
    const std::map<std::string, std::string> cases = {
        {"return Show(CFG.Get_Weapon(1, 2).BoneType == eModelBoneType.R_Hand)", "true"},
        {"return Show(CFG.Get_Weapon(1, 2).BoneType == eModelBoneType.L_Hand)", "false"},
        {"return Show(CFG.Get_Weapon(1, 2).BoneType:ToInt())", "3"},
        {"local c = CFG.Get_GameColor(4).ColorValue return Show(c.r, c.g, c.b, c.a)", "1,0.5,0.25,0.75"},
        {"local r = CFG.Get_GameColor(4) local c = r.ColorValue r.ColorValue = {r = 0, g = 0, b = 0} "
         "local seen = CFG.Get_GameColor(4).ColorValue.g r.ColorValue = c return Show(seen, r.ColorValue.g)",
         "0,0.5"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

// Columns of records read as 1-based lists of the row's records, nested ones too; neither the column nor a
// record's field is written through them. A row's tostring is its text form.
TEST_F(DataScriptAPITest, RecordAndVectorColumnsReadAsListsAndRowsAnswerTheirText)
{
    auto anim = [](eRoleMovement movement, int32_t key)
    {
        return Make<RoleAnimData>(
            [&](RoleAnimData& d)
            {
                d.MovementType = movement;
                d.ResKey = key;
            });
    };
    // Kept in a variable because the expected text of the tostring chunk is taken from this very
    // row.
    const auto config = Make<RoleAnimConfig>(
        [&](RoleAnimConfig& r)
        {
            r.ModelID = 5;
            r.AnimData = {anim(eRoleMovement::WALK_W1, 51), anim(eRoleMovement::WAVE, 52)};
        });
    RoleAnimConfigDataPool::Instance().Add(5, config);
    auto item = std::make_shared<SceneDynamicItemData>();
    item->m_Position = Platform::Engine::Vector3(1.0f, 2.0f, 3.5f);
    item->ItemRefPoint = Platform::Engine::Vector2(4.0f, 5.0f);
    item->m_ZoneIndex = {7, 8, 9};
    auto scene = std::make_shared<SceneDynamicItemConfig>();
    scene->SceneName = "hall";
    scene->TerrainDynData = {item};
    SceneDynamicItemConfigDataPool::Instance().Add("hall", scene);
    auto site = std::make_shared<Site>();
    site->SiteId = 6;
    site->X = 30;
    auto sites = std::make_shared<SiteData>();
    // An empty site stands first, so the script must reach the filled one at index 2, which checks
    // both the nesting and the counting from 1.
    sites->Sites = {std::make_shared<Site>(), site};
    auto lineup = std::make_shared<Lineup>();
    lineup->ID = 2;
    lineup->Sites = {sites};
    LineupDataPool::Instance().Add(2, lineup);

    // ToString is evaluated while this map is built, before any chunk runs. The chunk that sets
    // ResKey to 0 runs ahead of the tostring one, so it must restore 52 or the row would no longer
    // be the one whose text was taken.
    const std::map<std::string, std::string> cases = {
        {"local a = CFG.Get_RoleAnimConfig(5).AnimData return Show(#a, a[1].ResKey, a[2].ResKey, a[3])",
         "2,51,52,nil"},
        {"return Show(CFG.Get_RoleAnimConfig(5).AnimData[2].MovementType == eRoleMovement.WAVE)", "true"},
        {"local d = CFG.Get_SceneDynamicItemConfig('hall').TerrainDynData[1] "
         "return Show(d.m_Position.x, d.m_Position.z, d.ItemRefPoint.y, #d.m_ZoneIndex, d.m_ZoneIndex[3])",
         "1,3.5,5,3,9"},
        {"local s = CFG.Get_Lineup(2).Sites[1].Sites return Show(#s, s[2].SiteId, s[2].X)", "2,6,30"},
        // The list is a copy of the row's list of its shared records: dropping an entry of the copy leaves the
        // row's list, a record written through it is the row's own.
        {"local r = CFG.Get_RoleAnimConfig(5) local a = r.AnimData a[1] = nil a[2].ResKey = 0 "
         "local seen = CFG.Get_RoleAnimConfig(5).AnimData[2].ResKey a[2].ResKey = 52 "
         "return Show(#r.AnimData, seen, r.AnimData[2].ResKey)",
         "2,0,52"},
        {"return tostring(CFG.Get_RoleAnimConfig(5))", config->ToString()},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

// An array column that a row holds none of (a fresh row's, or one its text line gave as "()") reads as
// nil; one a file gave, empty or not, as a list. C++ reads the absent one as empty.
TEST_F(DataScriptAPITest, AnAbsentArrayColumnReadsAsNilAndAFileOneAsAList)
{
    using CorvaFramework::LoadResult;
    // The XML reads make rows by their registered type, as the client's start-up registers them.
    CorvaTables::RegisterTables();
    // This pool is read by position, so the order of adding fixes the numbers used below: 0 and 1
    // come from the file, 2 from the text line and 3 is a fresh row.
    auto& words = SensitiveConfigDataPool::Instance();
    ASSERT_EQ(
        words.FromXml("<root><content><Words>a</Words><Words>b</Words></content><content/></root>", false),
        LoadResult::Success());
    auto fromText = std::make_shared<SensitiveConfig>();
    EXPECT_EQ(fromText->FromString("()"), 1);
    // In C++ the absent array is just an empty vector; the difference to an empty one from the
    // file shows in the script alone.
    EXPECT_TRUE(fromText->Words.empty());
    words.Add(fromText);
    words.Add(std::make_shared<SensitiveConfig>());
    auto& bundles = BundleDependenciesDataPool::Instance();
    ASSERT_EQ(bundles.FromXml("<root><content Key=\"1\"><Dependencies>4</Dependencies></content>"
                              "<content Key=\"2\"/></root>",
                              false),
              LoadResult::Success());
    // Compare with key 2 of the file, which has no Dependencies element either: the row read from
    // the file gives a list of length 0, this one made in code gives nil.
    bundles.Add(3, Make<BundleDependencies>([](BundleDependencies& r) { r.Key = 3; }));
    auto& lineups = LineupDataPool::Instance();
    // Lineup 1 has one Sites element without content, so its list holds one record whose own list
    // is empty. Lineup 2 has no such element and gives an empty list.
    ASSERT_EQ(lineups.FromXml("<Root><Lineup ID=\"1\"><Sites/></Lineup><Lineup ID=\"2\"/></Root>", false),
              LoadResult::Success());
    lineups.Add(3, Make<Lineup>([](Lineup& r) { r.ID = 3; }));

    // A script has to tell nil from an empty list before it takes a length, since `#` on nil
    // raises an error. That is why the absent columns are shown as they are and the others through
    // `#`.
    const std::map<std::string, std::string> cases = {
        {"local w = CFG.Get_SensitiveConfig(0).Words return Show(#w, w[2])", "2,b"},
        {"local w = CFG.Get_SensitiveConfig(1).Words return Show(type(w), #w)", "table,0"},
        {"return Show(CFG.Get_SensitiveConfig(2).Words, CFG.Get_SensitiveConfig(3).Words)", "nil,nil"},
        {"return Show(#CFG.Get_BundleDependencies(1).Dependencies, "
         "#CFG.Get_BundleDependencies(2).Dependencies, "
         "CFG.Get_BundleDependencies(3).Dependencies)",
         "1,0,nil"},
        // A record's own array column: the element the file gave has an empty list, the fresh row none.
        {"local s = CFG.Get_Lineup(1).Sites return Show(#s, type(s[1].Sites), #s[1].Sites, "
         "#CFG.Get_Lineup(2).Sites, "
         "CFG.Get_Lineup(3).Sites)",
         "1,table,0,0,nil"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

TEST_F(DataScriptAPITest, TwoKeyFamilyCountsFirstKeysAndPicksTheFormByArgumentCount)
{
    auto& guards = guardDataPool::Instance();
    // Three ids with ten levels each make 30 rows, but only 3 first keys.
    for (uint16_t id : {10, 20, 30})
    {
        // Levels load 5, 1, 2, ... so the group's first row is level 5.
        for (uint32_t level : {5u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 10u})
        {
            guards.Add(id, level, Make<guard>([&](guard& r) { r.Id = id; r.Level = level; }));
        }
    }

    // The total counts first keys, so it is 3, while the list of second keys has one entry per row
    // and repeats them: level 5 occurs three times in it. One argument asks for a group, two for a
    // row; with none or three no form fits and the call is an error. A group is a table keyed by
    // level, so g[7] is level 7 and not the seventh row loaded.
    const std::map<std::string, std::string> cases = {
        {"return Show(DB.GetTotalCount_guard(), #DB.GetguardAllKey1s(), #DB.GetguardAllKey2s())", "3,3,30"},
        {"local l, n = DB.GetguardAllKey2s(), 0 for i = 1, #l do if l[i] == 5 then n = n + 1 end end return Show(n)",
         "3"},
        {"return Show(DB.Has_guard(10), DB.Has_guard(10, 11), DB.Has_guard(11, 1), DB.Has_guard(10, 3))",
         "true,false,false,true"},
        {"return Show(DB.TryGetValue_guard(10, 11))", "false,nil"},
        {"local g = DB.Get_guard(20) local n = 0 for _ in pairs(g) do n = n + 1 end return Show(n, g[7].Level)",
         "10,7"},
        {"return Show(DB.Get_guard(40), DB.TryGetValues_guard(40))", "nil,false,nil"},
        {"local ok, g = DB.TryGetValues_guard(30) return Show(ok, g[2].Id)", "true,30"},
        {"return Show(DB.GetOnce_guard(20).Level, DB.GetOnce_guard(40))", "5,nil"},
        {"return Show(DB.Get_guard(30, 9).Level)", "9"},
        {"return Try(DB.Has_guard, 10, 1, 2)", "invalid arguments to method: CorvaGame.DataScriptAPI.Has_guard"},
        {"return Try(DB.Has_guard)", "invalid arguments to method: CorvaGame.DataScriptAPI.Has_guard"},
        {"return Try(CFG.Get_Weapon, 1, 2, 3)", "invalid arguments to method: CorvaGame.GameConfigScriptAPI.Get_Weapon"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        // Searched for instead of compared, because the error chunks list only a part of the
        // message they expect. The second Run is evaluated on a failure alone, to print the actual
        // text.
        EXPECT_NE(Run(chunk).find(expected), std::string::npos) << chunk << " -> " << Run(chunk);
    }
}

// Setting tables: a string key matches exactly; the two-key weapon table counts its first keys and
// lists one second key per row.
TEST_F(DataScriptAPITest, SettingKeysMatchExactlyAndWeaponsCountFirstKeys)
{
    SceneLogicDataPool::Instance().Add("Town01", Make<SceneLogic>([](SceneLogic& r) { r.Name = "Town01"; }));
    // Four rows under the first keys 1 and 4: the total and the list of first keys give 2, the
    // list of second keys gives 4. Key 4 has just the second key 1, so Has_Weapon(4) is true and
    // Has_Weapon(4, 2) false.
    for (const auto& [id, id2] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}, {4, 1}})
    {
        WeaponDataPool::Instance().Add(id, id2,
                                       Make<Weapon>(
                                           [&](Weapon& r)
                                           {
                                               r.ID = id;
                                               r.ID2 = id2;
                                           }));
    }
    const std::map<std::string, std::string> cases = {
        {"return Show(CFG.Has_SceneLogic('Town01'), CFG.Has_SceneLogic('town01'), "
         "CFG.Get_SceneLogic('TOWN01'))",
         "true,false,nil"},
        {"return Show(CFG.GetTotalCount_Weapon(), #CFG.GetWeaponAllKey1s(), #CFG.GetWeaponAllKey2s())",
         "2,2,4"},
        {"return Show(CFG.Has_Weapon(4), CFG.Has_Weapon(4, 2), CFG.GetOnce_Weapon(1).ID2)", "true,false,1"},
        {"return Try(CFG.Has_Weapon)",
         "invalid arguments to method: CorvaGame.GameConfigScriptAPI.Has_Weapon"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_NE(Run(chunk).find(expected), std::string::npos) << chunk << " -> " << Run(chunk);
    }
}

// Positions count from 0 here, unlike the lists handed to scripts, which count from 1. With two
// rows, -1 and the total 2 both lie outside and answer nil without an error.
TEST_F(DataScriptAPITest, ListFamilyIndexesByPositionAndMatchesRowsByIdentity)
{
    auto& sites = WebsiteDataPool::Instance();
    sites.Add(Make<Website>([](Website& r) { r.AreaID = 1; }));
    sites.Add(Make<Website>([](Website& r) { r.AreaID = 2; }));
    auto& boots = BootConfigDataPool::Instance();
    boots.Add(std::make_shared<BootConfig>());
    // This row has the same default contents as the one in the pool but is another object, so
    // Has_BootConfig must answer false for it. A row of another table is no valid argument at all
    // and raises an error.
    state.SetGlobal("equal", std::make_shared<BootConfig>());

    const std::map<std::string, std::string> cases = {
        {"return Show(CFG.Get_Website(-1), CFG.Get_Website(CFG.GetTotalCount_Website()), CFG.Get_Website(0).AreaID)",
         "nil,nil,1"},
        {"return Show(CFG.Has_BootConfig(CFG.Get_BootConfig(0)), CFG.Has_BootConfig(equal))", "true,false"},
        {"return Try(CFG.Has_BootConfig, CFG.Get_Website(0))",
         "invalid arguments to method: CorvaGame.GameConfigScriptAPI.Has_BootConfig"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_NE(Run(chunk).find(expected), std::string::npos) << chunk << " -> " << Run(chunk);
    }
}

// Key 1 exists in both places and the extension's path is the one read; key 2 exists as an
// extension only and is still found. The total and the key list see the table alone, hence 1 entry
// with key 1.
TEST_F(DataScriptAPITest, ExtensionRowsHideTableRowsButAreNotCounted)
{
    auto& atlases = GUIAtlasDataPool::Instance();
    atlases.Add(1, Make<GUIAtlas>([](GUIAtlas& r) { r.Key = 1; r.AssetPath = "table"; }));
    atlases.AddExtData(1, Make<GUIAtlas>([](GUIAtlas& r) { r.Key = 1; r.AssetPath = "extension"; }));
    atlases.AddExtData(2, Make<GUIAtlas>([](GUIAtlas& r) { r.Key = 2; r.AssetPath = "only"; }));

    EXPECT_EQ(Run("return Show(CFG.Get_GUIAtlas(1).AssetPath, CFG.Has_GUIAtlas(2), CFG.GetTotalCount_GUIAtlas(), "
                  "#CFG.GetGUIAtlasAllKeys(), CFG.GetGUIAtlasAllKeys()[1])"),
              "extension,true,1,1,1");
}

TEST_F(DataScriptAPITest, SixtyFourBitKeysRoundTripAboveTwoToTheFiftyThird)
{
    // 2^53 + 1 is the first whole number a double cannot hold; as a plain Lua number it would
    // become 9007199254740992. The key therefore has to reach the script and come back as a 64-bit
    // integer, and `big - 1` must miss the row, which it would not if both were rounded to the
    // same value.
    constexpr uint64_t kBig = (uint64_t{1} << 53) + 1;
    effectDataPool::Instance().Add(kBig, Make<effect>([](effect& r) { r.Id = kBig; r.X = 4; }));
    state.SetGlobal("big", kBig);

    EXPECT_EQ(Run("local k = DB.GeteffectAllKeys()[1] return Show(k, DB.Get_effect(k).Id, DB.Has_effect(big), "
                  "DB.Get_effect(big).X, DB.Has_effect(big - 1))"),
              "9007199254740993,9007199254740993,true,4,false");
}

// A held row stays the row it was; a held key list is the pool's own and follows the reload.
TEST_F(DataScriptAPITest, HeldRowsKeepTheirValuesAndHeldKeyListsFollowAReload)
{
    auto& items = itemDataPool::Instance();
    items.Add(1, Make<item>([](item& r) { r.Id = 1; r.Name = "old"; }));
    // Both are globals, so they are still there when the later chunk runs after the reload.
    ASSERT_TRUE(state.DoString("held = DB.Get_item(1) keys = DB.GetitemAllKeys()", "hold"));

    // Emptying and refilling the same pool is what a reload amounts to here. The script's
    // reference keeps row 1 alive with its old name though the pool no longer finds it, while
    // `keys` still has one entry, which is now 2.
    items.Clear();
    items.Add(2, Make<item>([](item& r) { r.Id = 2; r.Name = "new"; }));

    EXPECT_EQ(Run("return Show(held.Name, held.Id, #keys, keys[1], DB.Get_item(1), DB.Get_item(2).Name)"),
              "old,1,1,2,nil,new");
}

// Two rows carry the same name and the one added first, Id 1, is answered. The search respects
// case, so 'Smith' finds nothing.
TEST_F(DataScriptAPITest, NpcByKeyNameIsExactAndFirstLoadedWins)
{
    auto& npcs = npcDataPool::Instance();
    npcs.Add(1, Make<npc>([](npc& r) { r.Id = 1; r.KeyName = "smith"; }));
    npcs.Add(2, Make<npc>([](npc& r) { r.Id = 2; r.KeyName = "smith"; }));

    EXPECT_EQ(Run("return Show(DB.Get_npc_keyname('smith').Id, DB.Get_npc_keyname('Smith'), DB.Get_npc_keyname(''))"),
              "1,nil,nil");
}

TEST_F(DataScriptAPITest, EnhancementRowsAnswerTheirRaisesByLevel)
{
    auto& enhances = item_enhanceDataPool::Instance();
    // Cleared at both ends because the fixture's ClearPools leaves this pool out. The check
    // between them does not abort the case, so the second call is reached even when it fails.
    enhances.Clear();
    enhances.Add(4, Make<item_enhance>(
                        [](item_enhance& r)
                        {
                            r.Id = 4;
                            r.Att1Up1 = 5;
                            r.Att1Up10 = 50;
                            r.Att2Up3 = -7;
                        }));

    // The level picks the column: 1 reads Att1Up1 and 10 reads Att1Up10. Levels 0 and 11 lie just
    // outside and give 0 instead of an error, and the negative raise comes through with its sign.
    EXPECT_EQ(Run("local r = DB.Get_item_enhance(4) "
                  "return Show(r:GetAttr1(1), r:GetAttr1(10), r:GetAttr1(0), r:GetAttr1(11), r:GetAttr2(3))"),
              "5,50,0,0,-7");
    enhances.Clear();
}

// Each pool kind has its family: five names for a keyed pool, eight (ten functions, two of them with
// two forms) for a two-key pool, three for a list pool; plus the one hand-written lookup per face.
TEST(DataScriptAPINamesTest, EachPoolKindHasItsFamily)
{
    std::map<std::string, int> perFace;
    for (const auto& [owner, name] : CorvaGame::BindTableDescriptionNames())
    {
        // Entries with an empty name are left out of the count.
        if (*name != '\0')
        {
            ++perFace[owner];
        }
    }
    // The first factor of a product is the number of pools of that kind, the second the names each
    // one brings, so this is 395 + 48 + 1 = 444. A table added to a face or taken from it changes
    // the matching factor.
    EXPECT_EQ(perFace["DB"], 79 * 5 + 6 * 8 + 1);
    // 180 + 8 + 24 + 1 = 213, with the third product for the list pools.
    EXPECT_EQ(perFace["CFG"], 36 * 5 + 1 * 8 + 8 * 3 + 1);

    // No rows are needed, as the chunk asks only whether the functions exist.
    Platform::Lua::LuaState state;
    CorvaGame::BindTableDescription(state);
    // The chunk returns the names that break the expectation, so an empty text is success. A name
    // that should exist but does not appears as it is; one that exists on a pool kind that should
    // not have it, such as a key list for a list pool, appears with a "+" in front.
    const auto present = state.DoStringAndReturn<std::string>(R"lua(
        local names = {"Has_activity", "GetactivityAllKeys", "GetOnce_guard", "TryGetValues_guard",
                       "GetguardAllKey1s", "GetguardAllKey2s", "Get_Website", "Has_Weapon", "GetWeaponAllKey2s"}
        local missing = {}
        for _, n in ipairs(names) do if (DB[n] or CFG[n]) == nil then missing[#missing + 1] = n end end
        local absent = {"GetguardAllKeys", "TryGetValue_Website", "GetWebsiteAllKeys"}
        for _, n in ipairs(absent) do if (DB[n] or CFG[n]) ~= nil then missing[#missing + 1] = "+" .. n end end
        return table.concat(missing, ",")
    )lua", "names");
    EXPECT_EQ(present.value_or("<error>"), "");
}

} // namespace
} // namespace CorvaTest
