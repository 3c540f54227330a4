// The route search across maps on a small world: routes by select type, the fewest jumps, ties decided
// by the maps' numbering, the jump tile as a grid tile of the current map once a scene is entered, and
// rows the other tables do not back.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/MapJumpSearching.h"
#include "game/role/core/RoleAttribute.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Screen.h"
#include "platform/runtime/Format.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::Tile;
using CorvaGame::MapJumpSearching;
using Route = std::vector<std::string>;

void ClearTables()
{
    mapDataPool::Instance().Clear();
    jumpDataPool::Instance().Clear();
    npc_genDataPool::Instance().Clear();
    npc_jumpDataPool::Instance().Clear();
}

void AddMap(uint16_t id, const std::string& name)
{
    auto row = std::make_shared<map>();
    row->Id = id;
    row->KeyName = name;
    mapDataPool::Instance().Add(id, row);
}

void AddJump(uint16_t id, const std::string& from, const std::string& to, uint16_t left = 0, uint16_t top = 0)
{
    auto row = std::make_shared<jump>();
    row->Id = id;
    row->FromMap = from;
    row->ToMap = to;
    row->FromLeft = left;
    row->FromTop = top;
    jumpDataPool::Instance().Add(id, row);
}

void AddNpc(uint16_t id, const std::string& mapName, uint16_t x, uint16_t y)
{
    auto row = std::make_shared<npc_gen>();
    row->Id = id;
    row->MapKeyName = mapName;
    row->X = x;
    row->Y = y;
    npc_genDataPool::Instance().Add(id, row);
}

// The NPC's destination map ids, 0 for an unused one.
std::shared_ptr<npc_jump> AddNpcJump(uint16_t npcId, std::vector<uint16_t> to)
{
    to.resize(6, 0);
    auto row = std::make_shared<npc_jump>();
    row->Id = npcId;
    row->ToMapID1 = to[0];
    row->ToMapID2 = to[1];
    row->ToMapID3 = to[2];
    row->ToMapID4 = to[3];
    row->ToMapID5 = to[4];
    row->ToMapID6 = to[5];
    npc_jumpDataPool::Instance().Add(npcId, row);
    return row;
}

// "from>to (x,y)", with " npc <id>:<destination>" for an NPC jump; in travel order.
std::string Describe(const MapJumpSearching::JumpInfo& info)
{
    std::string text = info.GetFromMap() + ">" + info.GetToMap();
    if (!info.IsMapJump)
    {
        text += Platform::Runtime::Format(" npc {0}:{1}", info.GetJumpNPCID(), info.GetJumpNPCParam());
    }
    return text + " " + info.GetPos().ToString();
}

Route Travel(MapJumpSearching::JumpList list)
{
    Route route;
    for (; !list.empty(); list.pop())
    {
        route.push_back(Describe(list.top()));
    }
    return route;
}

// The own role is made by the role manager and asked through the production scene hooks; its select
// type is its attribute.
class MapJumpSearchingTest : public CorvaTest::EngineTest
{
protected:
    // Without the scene manager no scene is current, so the jump tiles keep the tables' rows.
    explicit MapJumpSearchingTest(bool withScene = false) : withScene(withScene) {}
    void SetUp() override
    {
        ClearTables();
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        if (withScene)
        {
            CorvaGame::RegisterWorldServices();
        }
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_EQ(CorvaGame::Managers::Scene() != nullptr, withScene);
        self = CorvaTest::OwnRole::Into(CorvaTest::OwnRole::State::Placed);
        ASSERT_NE(self, nullptr);
        log.Clear();
    }
    void TearDown() override
    {
        CorvaTest::OwnRole::DeleteRoles();
        CorvaGame::Client::Instance().Release();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaTest::OwnRole::Forget();
        modules.reset();
        ClearTables();
        EngineTest::TearDown();
    }
    void SetTransfer(int64_t value) const
    {
        self->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_pathfinding_transfer,
                               static_cast<int32_t>(value));
    }

    static MapJumpSearching& Search()
    {
        MapJumpSearching::Instance().OnInit();
        return MapJumpSearching::Instance();
    }
    static Route Find(const std::string& from, const std::string& to)
    {
        return Travel(Search().FindPath(from, to));
    }
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : log.Texts())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    const bool withScene;
    CorvaTest::OwnRole ownRole;
    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    CorvaTest::CDebugCapture log;
    CorvaGame::Role* self = nullptr;
};

// harbour -> field -> cave by map jumps, field -> town -> isle by NPCs, cave -> isle by an NPC whose
// first and third destinations both lead there; lonely has no jumps.
void SmallWorld()
{
    AddMap(1, "harbour");
    AddMap(2, "field");
    AddMap(3, "cave");
    AddMap(4, "town");
    AddMap(5, "isle");
    AddMap(6, "lonely");
    AddJump(1, "harbour", "field", 10, 20);
    AddJump(2, "field", "cave", 3, 4);
    AddJump(3, "field", "harbour", 5, 6);
    AddNpc(50, "field", 7, 8);
    AddNpcJump(50, {4});
    AddNpc(60, "town", 1, 2);
    AddNpcJump(60, {0, 5});
    AddNpc(70, "cave", 9, 9);
    AddNpcJump(70, {5, 0, 5});
}

TEST_F(MapJumpSearchingTest, RoutesOnASmallWorldByTheOwnRolesTransferType)
{
    SmallWorld();
    struct Case
    {
        const char* name;
        int64_t transfer;
        const char* from;
        const char* to;
        Route expected;
    };
    const Case cases[] = {
        {"direct jump", 0, "harbour", "field", {"harbour>field (10,20)"}},
        {"two jumps", 0, "harbour", "cave", {"harbour>field (10,20)", "field>cave (3,4)"}},
        {"NPC jump with its destination", 0, "field", "town", {"field>town npc 50:0 (7,8)"}},
        {"map and NPC jumps",
         0,
         "harbour",
         "isle",
         {"harbour>field (10,20)", "field>town npc 50:0 (7,8)", "town>isle npc 60:1 (1,2)"}},
        {"two destinations to one map: the later", 0, "cave", "isle", {"cave>isle npc 70:2 (9,9)"}},
        {"map jumps only", 1, "harbour", "cave", {"harbour>field (10,20)", "field>cave (3,4)"}},
        {"map jumps only: NPCs unseen", 1, "harbour", "town", {}},
        {"NPC jumps only", 2, "field", "isle", {"field>town npc 50:0 (7,8)", "town>isle npc 60:1 (1,2)"}},
        {"NPC jumps only: map jumps unseen", 2, "harbour", "town", {}},
        {"no routes across maps", 3, "harbour", "field", {}},
        {"an unknown type", 4, "harbour", "field", {}},
        {"no way back", 0, "isle", "harbour", {}},
        {"a map without jumps", 0, "harbour", "lonely", {}},
        {"an unknown map", 0, "harbour", "nowhere", {}},
        {"from a map to itself", 0, "harbour", "harbour", {}},
    };
    for (const Case& c : cases)
    {
        SetTransfer(c.transfer);
        EXPECT_EQ(Find(c.from, c.to), c.expected) << c.name;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MapJumpSearchingTest, MapIdsGoThroughTheMapTableAndNoOwnRoleFindsNothing)
{
    SmallWorld();
    const MapJumpSearching::JumpList* found = Search().FindPath(uint16_t{1}, uint16_t{3});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Travel(*found), (Route{"harbour>field (10,20)", "field>cave (3,4)"}));
    EXPECT_EQ(Search().FindPath(uint16_t{1}, uint16_t{99}), nullptr);
    EXPECT_EQ(Search().FindPath(uint16_t{99}, uint16_t{1}), nullptr);
    using State = CorvaTest::OwnRole::State;
    // A route needs the own role, not its place: one made but not yet placed finds it too.
    for (const auto& [state, routes] : std::vector<std::pair<State, bool>>{
             {State::None, false}, {State::NotPlaced, true}, {State::Placed, true}, {State::Deleted, false}})
    {
        CorvaTest::OwnRole::Into(state);
        found = Search().FindPath(uint16_t{1}, uint16_t{3});
        ASSERT_NE(found, nullptr) << CorvaTest::Name(state);
        EXPECT_EQ(found->size(), routes ? 2u : 0u) << CorvaTest::Name(state);
    }
}

TEST_F(MapJumpSearchingTest, TheFewestJumpsWinAndTiesGoThroughTheLowestNumberedMaps)
{
    for (uint16_t id = 1; const char* name : {"a", "b", "c", "d", "far"})
    {
        AddMap(id++, name);
    }
    // b is numbered first, though a -> d is listed before a -> b; a -> d -> c -> far is listed before
    // a -> far.
    AddJump(1, "b", "c");
    AddJump(2, "c", "far");
    AddJump(3, "a", "d", 2, 2);
    AddJump(4, "d", "c", 3, 3);
    AddJump(5, "a", "far", 1, 1);
    AddJump(6, "a", "b");
    EXPECT_EQ(Find("a", "far"), (Route{"a>far (1,1)"}));
    EXPECT_EQ(Find("a", "c"), (Route{"a>b (0,0)", "b>c (0,0)"}));
}

TEST_F(MapJumpSearchingTest, TiesBetweenMapAndNpcWaysFollowTheNumbering)
{
    for (uint16_t id = 1; const char* name : {"a", "c", "x", "y"})
    {
        AddMap(id++, name);
    }
    // Over map jumps alone y would be numbered before x.
    AddJump(1, "a", "y", 1, 1);
    AddJump(2, "y", "c", 2, 2);
    AddJump(3, "x", "c", 3, 3);
    AddNpc(80, "a", 7, 7);
    AddNpcJump(80, {3});
    EXPECT_EQ(Find("a", "c"), (Route{"a>x npc 80:0 (7,7)", "x>c (3,3)"}));
    SetTransfer(1);
    EXPECT_EQ(Find("a", "c"), (Route{"a>y (1,1)", "y>c (2,2)"}));
}

TEST_F(MapJumpSearchingTest, EveryRowMakesItsEdgesAsListedAndTheLastOfAPairWins)
{
    SmallWorld();
    AddJump(20, "harbour", "atlantis");
    AddJump(21, "", "field");
    AddJump(22, "lonely", "lonely");
    AddJump(23, "harbour", "field", 10, 20);
    // A different jump point for the same pair replaces the earlier one, and so does a repeat of it.
    AddJump(24, "harbour", "field", 11, 21);
    AddJump(25, "harbour", "field", 11, 21);
    AddNpcJump(90, {5});          // no such NPC: no names, no edges
    AddNpc(91, "atlantis", 1, 1); // an NPC on a map the map table lacks
    AddNpcJump(91, {5});
    AddNpc(92, "lonely", 2, 2); // its own map, a missing map, and the lonely's way to the isle
    AddNpcJump(92, {6, 77, 5});

    EXPECT_EQ(Find("harbour", "atlantis"), (Route{"harbour>atlantis (0,0)"}));
    EXPECT_EQ(Find("", "cave"), (Route{">field (0,0)", "field>cave (3,4)"}));
    EXPECT_EQ(Find("harbour", "isle"), (Route{"harbour>atlantis (0,0)", "atlantis>isle npc 91:0 (1,1)"}));
    EXPECT_EQ(Find("lonely", "isle"), (Route{"lonely>isle npc 92:2 (2,2)"}));
    const MapJumpSearching::JumpList& direct = Search().FindPath("harbour", "field");
    ASSERT_EQ(direct.size(), 1u);
    ASSERT_NE(direct.top().MapJumpInfo, nullptr);
    EXPECT_EQ(direct.top().MapJumpInfo->Id, 25);
    EXPECT_EQ(Describe(direct.top()), "harbour>field (11,21)");
    EXPECT_TRUE(log.Lines().empty());
    // Built once: the next scene builds nothing again.
    jumpDataPool::Instance().Clear();
    MapJumpSearching::Instance().OnInit();
    EXPECT_EQ(Find("harbour", "atlantis"), (Route{"harbour>atlantis (0,0)"}));
}

TEST_F(MapJumpSearchingTest, AJumpOfAMapToItselfTakesItsPlaceInTheNumbering)
{
    for (uint16_t id = 1; const char* name : {"a", "p", "q", "c"})
    {
        AddMap(id++, name);
    }
    // Listed first, the self-jump numbers q before p, so the tie a -> c goes through q.
    AddJump(1, "q", "q", 9, 9);
    AddJump(2, "a", "p", 1, 1);
    AddJump(3, "p", "c", 2, 2);
    AddJump(4, "a", "q", 3, 3);
    AddJump(5, "q", "c", 4, 4);
    EXPECT_EQ(Find("a", "c"), (Route{"a>q (3,3)", "q>c (4,4)"}));
    EXPECT_EQ(Find("q", "c"), (Route{"q>c (4,4)"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MapJumpSearchingTest, TheAccessorsOfAJumpWhoseNpcOrDestinationIsGone)
{
    AddMap(1, "harbour");
    AddMap(2, "field");
    AddNpc(50, "harbour", 4, 5);
    const auto row = AddNpcJump(50, {2});
    struct Case
    {
        const char* name;
        int32_t index;
        const char* toMap;
    };
    const Case cases[] = {{"first destination", 0, "field"},
                          {"an unused destination", 1, ""},
                          {"past the sixth", 6, ""},
                          {"below the first", -1, ""}};
    for (const Case& c : cases)
    {
        log.Clear();
        const MapJumpSearching::JumpInfo info(row, c.index);
        EXPECT_EQ(info.GetToMap(), c.toMap) << c.name;
        const size_t errors = std::string(c.toMap).empty() ? 1u : 0u;
        EXPECT_EQ(log.Errors().size(), errors) << c.name;
        EXPECT_EQ(Logged("跳转地图节点查询错误GetToMap！"), errors) << c.name;
        EXPECT_EQ(info.GetJumpNPCParam(), c.index) << c.name;
    }

    npc_genDataPool::Instance().Clear();
    log.Clear();
    const MapJumpSearching::JumpInfo gone(row, 0);
    EXPECT_EQ(gone.GetFromMap(), "");
    EXPECT_EQ(gone.GetPos(), (Tile{0, 0}));
    EXPECT_EQ(gone.GetJumpNPCID(), 50);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(Logged("跳转地图节点查询错误GetFromMap！"), 1u);
    EXPECT_EQ(Logged("跳转地图节点查询错误GetPosX！"), 1u);
    EXPECT_EQ(Logged("跳转地图节点查询错误GetPosY！"), 1u);
}

// A chain m0 -> m1 -> ... over `count` maps.
void Chain(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        AddMap(static_cast<uint16_t>(i), "m" + std::to_string(i));
    }
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        AddJump(static_cast<uint16_t>(i), "m" + std::to_string(i), "m" + std::to_string(i + 1));
    }
}

TEST_F(MapJumpSearchingTest, TablesOfAsManyMapsAsAJumpKeyHoldsAreSearched)
{
    Chain(65535);
    const MapJumpSearching::JumpList& route = Search().FindPath("m65530", "m65534");
    EXPECT_EQ(route.size(), 4u);
    EXPECT_EQ(route.top().GetFromMap(), "m65530");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MapJumpSearchingTest, TablesNamingMoreMapsGiveNoGraphWithOneLine)
{
    Chain(65536);
    EXPECT_TRUE(Search().FindPath("m0", "m1").empty());
    EXPECT_TRUE(Search().FindPath("m65534", "m65535").empty());
    MapJumpSearching::Instance().OnInit();
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"MapJumpSearching: the jump tables name 65536 maps, more "
                                        "than 65535; no route across maps"}));
}

// The scene manager builds the graphs when a scene is entered, and a jump's row becomes a grid row of
// the current map.
class MapJumpSearchingSceneTest : public MapJumpSearchingTest
{
protected:
    MapJumpSearchingSceneTest() : MapJumpSearchingTest(true) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MapJumpSearchingTest::SetUp());
        Platform::Engine::Screen::SetResolution(1280, 720);
        CorvaGame::GameScene& scene = *CorvaGame::Managers::Scene()->Scene();
        scene.Data().LogicData().SetTileXZ(10, 100);
        scene.Data().LogicData().SetMapTileXZ(10, 100);
        scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
    }
};

TEST_F(MapJumpSearchingSceneTest, EnteringASceneBuildsTheGraphsOnce)
{
    SmallWorld();
    EXPECT_TRUE(MapJumpSearching::Instance().FindPath("harbour", "field").empty());
    CorvaGame::Managers::Scene()->OnEnterSceneInvoke();
    EXPECT_EQ(Travel(MapJumpSearching::Instance().FindPath("harbour", "town")),
              (Route{"harbour>field (10,79)", "field>town npc 50:0 (7,91)"}));
    // Tables changed later are not seen.
    AddJump(30, "harbour", "town");
    CorvaGame::Managers::Scene()->OnEnterSceneInvoke();
    EXPECT_EQ(MapJumpSearching::Instance().FindPath("harbour", "town").size(), 2u);
}

} // namespace
