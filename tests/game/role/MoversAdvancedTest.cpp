// The patrol and the walk over jump points on the own role against the loopback game server, on the
// manual clock (frames of 125 ms) over a 1000 by 1000 grid that stands for each map in turn: the patrol's
// drawn legs, its pause and restart, its transfer to another map; three legs over two jumps, the target
// as a map or a grid tile, the jump NPC's request once it appears; the patrol tile's draws and the
// script's patrol points.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/WireReader.h"
#include "game/app/Managers.h"
#include "game/role/core/IMover.h"
#include "game/role/core/MoversAdvanced.h"
#include "framework/utility/Logic_define.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/MapJumpSearching.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneLogicData.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/pathing/SearchPath.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/engine/TableRegistry.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::Tile;
using CorvaGame::AdvancedAutoMove;
using CorvaGame::AutoMoveType;
using CorvaGame::Managers;
using CorvaGame::MoveState;
using CorvaGame::PatrolMove;
using CorvaGame::RolePathfinding;
using namespace NetworkProtocol;

// Equal to 2^32 + 1, so it does not fit in 32 bits: code that cut the GUID down to that width
// would end up with 1.
constexpr uint64_t kSelf = 4294967297ull;
// Map rows and grid rows run in opposite directions, and kRows - 1 - z converts either way: grid
// row 375 is map row 624, and 999 - 624 gives 375 again. The tests mix both kinds of tile, so
// check which one a call takes before changing a number.
constexpr int32_t kRows = 1000;
// The own role's grid tile, and the same tile in map rows.
constexpr Tile kStart{500, 375};
constexpr Tile kStartMap{500, kRows - 1 - 375};
// SetUp adds the map rows under these ids. Patrols and walks name a map by id, jump rows and
// EnterMap by key, so the id and key pairs there have to stay in step.
constexpr uint16_t kHarbour = 1;
constexpr uint16_t kField = 2;
constexpr uint16_t kHill = 3;

// PATROL_ASKED counts the calls, which is how a test tells a stored answer from one asked for
// again. A map without an entry in PATROL answers with the empty string, not nil.
constexpr const char* kPatrolScript = R"lua(
GUIDriver = GUIDriver or {}
PATROL = {}
PATROL_ASKED = 0
function GUIDriver.GetAutoPatrolPointsByMapId(id) PATROL_ASKED = PATROL_ASKED + 1; return PATROL[id] or "" end
)lua";

// The script module is registered before the fixture starts the framework.
struct ScriptModuleRegistration
{
    ScriptModuleRegistration()
    {
        CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::LuaModule>("CorvaFramework.LuaModule");
    }
};

// Bases are constructed in the order they are listed, so the registration has to stay ahead of
// RoleServerFixture. GoogleTest builds a new fixture for each test, so the module is registered
// afresh each time and TearDown takes it out again.
class MoversAdvancedTest : private ScriptModuleRegistration, public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the function it stands in. The wrapper makes SetUp
        // return as well, where it would otherwise go on with a half-started server. Calls to
        // EnterMap and StartScript are wrapped for the same reason.
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        for (const auto& [id, key] : std::map<uint16_t, std::string>{
                 {kHarbour, "map_harbour"}, {kField, "map_field"}, {kHill, "map_hill"}})
        {
            auto row = std::make_shared<map>();
            row->Id = id;
            row->KeyName = key;
            mapDataPool::Instance().Add(id, row);
        }
        // Pathfinding(), Here() and Frame() dereference this pointer without a check, so the role
        // has to exist before any of them is called.
        self = Managers::Role()->CreateSelf(CorvaGame::eRoleType::Player, kSelf);
        ASSERT_NE(self, nullptr);
        // A job: a role without one is a robot guard, which patrols with the team.
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_job, 1);
        ASSERT_NO_FATAL_FAILURE(EnterMap("map_harbour", false));
        // A tile is 0.16 units wide: 80 / 0.16 = 500 and 60 / 0.16 = 375, the grid tile kStart.
        // This sets a position in grid rows, unlike SetGrid, which the tests call with map rows.
        self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
        ASSERT_EQ(self->Model()->LogicPos(), kStart);
        // Milliseconds a pixel, so a smaller number is faster: a frame of 125 ms covers 125 / 6.25
        // = 20 pixels.
        Pathfinding().SetMoveSpeed(6.25f);
        // A fixed seed makes the patrol draw the same tiles in each run. Expectations such as a
        // restart giving a different tile rest on it, so another seed can change their outcome.
        Pathfinding().SeedPatrolRandom(60);
        for (CorvaGame::GM id : {CorvaGame::GM::OnRefreshAutoMove, CorvaGame::GM::OnAutoPatrolStart,
                                 CorvaGame::GM::OnAutoPatrolEnd})
        {
            // OnRaised collects what arrives and Raised counts it, so a test that wants to count
            // another message has to add its id to this list.
            Bus().Register(id, CorvaFramework::OnMessage(this, &MoversAdvancedTest::OnRaised));
        }
    }
    void TearDown() override
    {
        // SearchPath is a singleton and holds the scene pointer EnterMap gave it. It lets go of
        // the scene before the base fixture is torn down, so the next test does not start with a
        // pointer to this one's scene.
        CorvaGame::SearchPath::Instance().Exit();
        CorvaGame::SearchPath::Instance().SetScene(nullptr);
        // The pools are singletons too, and rows left in them would reach the next test. The unary
        // plus turns each lambda into a plain function pointer: lambdas have distinct types, and
        // the braced list needs one common type.
        for (auto clear : {+[] { mapDataPool::Instance().Clear(); }, +[] { jumpDataPool::Instance().Clear(); },
                           +[] { npc_genDataPool::Instance().Clear(); }, +[] { npc_jumpDataPool::Instance().Clear(); }})
        {
            clear();
        }
        RoleServerFixture::TearDown();
        // Comes after the base TearDown, so the module stays registered while the framework is
        // being taken down. The name has to match the one used in the registration above.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
    }

    // The scene becomes `key` with an open grid of its own; `entered` tells the role layer, as the
    // scene manager does once the map runs.
    void EnterMap(const std::string& key, bool entered = true)
    {
        // Stands in for a finished map load by setting the state, sizes and jump flag by hand. The
        // role is not moved: it keeps its position from the map before unless the caller places
        // it.
        CorvaGame::GameSceneManager& scenes = *Managers::Scene();
        scenes.SetState(CorvaGame::SceneDefine::SceneState::None);
        scenes.LoadScene(key, {});
        ASSERT_EQ(scenes.KeyName(), key);
        // Only the map's name and id are wanted: the load itself goes no further.
        scenes.Scene()->Adapter().ClearTask();
        CorvaGame::GameScene& scene = *scenes.Scene();
        // Grid and map get the same size, so one map tile is one grid tile and only the mirrored
        // rows differ. The sizes are set before InitMapData, and the sample content test keeps
        // that order when it puts in its own grid.
        scene.Data().LogicData().SetTileXZ(1000, kRows);
        scene.Data().LogicData().SetMapTileXZ(1000, kRows);
        scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
        // The load was cut short above, so the running state is set here. The jump flag is taken
        // back because a patrol to another map raises it when it asks for the transfer.
        scenes.SetState(CorvaGame::SceneDefine::SceneState::Running);
        scenes.SetIsSceneJumpDuration(false);
        CorvaGame::SearchPath::Instance().SetScene(&scene);
        if (entered)
        {
            // Wakes a mover that waits for a map. Tests that must first put the role on its
            // landing tile pass false, place it and then call this hook themselves; otherwise the
            // next leg would start from the old tile.
            CorvaGame::SceneRoleHooks::Current().ContinueSelfCrossMapMove();
        }
    }
    void Forbid(Tile grid)
    {
        // Takes a grid tile, so a caller with a map tile mirrors the row first. It marks the
        // current scene's grid only: call it after EnterMap, which brings an open one.
        Managers::Scene()->Scene()->Data().LogicData().SetTileType(
            grid.x, grid.z, static_cast<uint32_t>(CorvaGame::eTilePropType::TILE_PROP_FORBID));
    }
    void StartScript()
    {
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        // Start is a coroutine and is not done when this call returns. Frames are run until the
        // main state exists, because the script below can only be loaded into that state. Loading
        // it also empties PATROL and sets the counter back to 0.
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine([lua]() -> Platform::Routine
                                                                   { co_await lua->Start(); });
        ASSERT_TRUE(harness.RunUntil([lua] { return lua->GetMainState() != nullptr; }, 20));
        ASSERT_TRUE(lua->LoadString(kPatrolScript, "PatrolScript"));
    }
    static void SetPatrolPoints(uint16_t mapId, const std::string& text)
    {
        // Builds a line of Lua: map 1 with the text bad;points becomes PATROL[1] = "bad;points".
        // The text goes between the quotes unescaped, so it must hold no quote, backslash or line
        // break. StartScript has to come first, as it creates the table.
        ASSERT_TRUE(CorvaFramework::Modules::Script()->LoadString(
            "PATROL[" + std::to_string(mapId) + "] = \"" + text + "\"", "points"));
    }
    static int ScriptAsked()
    {
        // -1 means the chunk gave no value, which keeps a failed question apart from a count of 0.
        return CorvaFramework::Modules::Script()->LoadStringAndReturn<int32_t>("return PATROL_ASKED", "asked").value_or(-1);
    }

    RolePathfinding& Pathfinding() { return *self->Pathfinding(); }
    Tile Here() const { return self->Model()->LogicPos(); }
    // One frame with the own role ticked, as the role manager's frame does.
    void Frame()
    {
        // Helpers such as Raised and SubmitFormValue call Step alone, without the role's Update.
        // That lets a test collect messages and requests between two ticks of the mover.
        Step();
        self->Update();
    }
    // Frames until the current mover's state is `state`; false after 400 frames.
    bool FramesUntil(MoveState state)
    {
        // The state is looked at before each frame, so one that already holds costs no frame. The
        // limit is 400 x 125 ms = 50 seconds of the manual clock. A walk that has dropped its
        // mover never matches and runs into the limit, which is why tests expecting that use a
        // loop of their own.
        for (int i = 0; i < 400; ++i)
        {
            if (Pathfinding().Mover() != nullptr && Pathfinding().MoverState() == state)
            {
                return true;
            }
            Frame();
        }
        return false;
    }
    std::string SubmitFormValue()
    {
        // The request is still queued when the caller gets here; this step writes it to the
        // server.
        Step();
        const auto frame = server.WaitForFrame(3, SubmitForm::protocolid, 10s);
        if (!frame)
        {
            return "none";
        }
        CorvaFramework::WireReader reader(frame->body);
        const auto form = SubmitForm::FromStream(reader);
        if (form == nullptr || form->info.empty())
        {
            return "empty";
        }
        // Gives script, function and the first value in one string, for example "Transfersys.Main
        // map_field,0". Further values are not looked at. The words "none" and "empty" keep a
        // missing request apart from one without content.
        return form->script_name + "." + form->function_name + " " + form->info.front()->value;
    }
    // The NPC jump requests that went out so far: a marker request sent now arrives after all of them.
    std::vector<std::string> NpcJumpsSoFar()
    {
        auto marker = NpcSelect::Create();
        marker->npc_guid = 1;
        Net()->Send(marker);
        // Queued requests are written in the net module's frame step.
        Step();
        if (!server.WaitForFrame(3, NpcSelect::protocolid, 10s))
        {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // added by hand. Without it the empty list would look like proof that no jump was
            // asked for.
            ADD_FAILURE() << "no marker";
            return {};
        }
        std::vector<std::string> seen;
        // No waiting is needed here: the marker came last on the same connection, so earlier
        // requests are already in. Each wait takes its frame out, which ends the loop and makes a
        // second call report only newer requests.
        for (auto frame = server.WaitForFrame(3, NpcSelectEx::protocolid, 0ms); frame;
             frame = server.WaitForFrame(3, NpcSelectEx::protocolid, 0ms))
        {
            CorvaFramework::WireReader reader(frame->body);
            const auto request = NpcSelectEx::FromStream(reader);
            seen.push_back(std::to_string(request->npc_guid) + " " + request->func);
        }
        return seen;
    }

    // The bus delivers in the next frame.
    int Raised(CorvaGame::GM id)
    {
        // The count runs from the start of the test or from the last time raisedMessages was
        // cleared, so callers compare running totals or take a first count and expect one more.
        Step();
        return static_cast<int>(std::count_if(raisedMessages.begin(), raisedMessages.end(),
                                              [id](const auto& m) { return m.id == static_cast<int32_t>(id); }));
    }

    // Made by the role manager in SetUp; the fixture only borrows it and does not delete it.
    CorvaGame::Role* self = nullptr;
};

void AddJump(uint16_t id, const std::string& from, Tile fromMapTile, const std::string& to)
{
    // The source tile is in map rows and one tile in size, so the role has to reach exactly that
    // tile. Coordinates are cut to 16 bits and must lie in 0..65535. Tests call MapJumpSearching's
    // OnInit after adding their rows.
    auto row = std::make_shared<jump>();
    row->Id = id;
    row->KeyName = "jump" + std::to_string(id);
    row->FromMap = from;
    row->FromLeft = static_cast<uint16_t>(fromMapTile.x);
    row->FromTop = static_cast<uint16_t>(fromMapTile.z);
    row->FromWidth = 1;
    row->FromHeight = 1;
    row->ToMap = to;
    row->ToLeft = 10;
    row->ToTop = 10;
    jumpDataPool::Instance().Add(id, row);
}

// ---- the patrol ----------------------------------------------------------------------------------------

TEST_F(MoversAdvancedTest, APatrolOnItsMapDrawsATileInTheFirstFrameShowsItsFlagAndWalksLegAfterLeg)
{
    // Map tiles x 490..509, rows 610..629: the role stands inside the rectangle.
    Pathfinding().StartAutoPatrol(kHarbour, 490, 610, 20, 20, 7, 3);
    ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::PatrolMove);
    EXPECT_TRUE(Pathfinding().IsPathFindingForPatrol());
    EXPECT_EQ(Pathfinding().MoverState(), MoveState::ReadyMove) << "no tile drawn before the first frame";
    // Raised steps a frame of its own before counting, so a message sent by the start itself would
    // have been seen here.
    EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolStart), 0);

    std::vector<Tile> legs;
    for (int leg = 0; leg < 3; ++leg)
    {
        SCOPED_TRACE(leg);
        Frame();
        ASSERT_EQ(Pathfinding().MoverState(), MoveState::OnMove) << "the tile is drawn in the frame after the start";
        const Tile target = Pathfinding().Mover()->TargetPos();
        legs.push_back(target);
        EXPECT_GE(target.x, 490);
        EXPECT_LT(target.x, 510);
        EXPECT_GE(target.z, 610);
        EXPECT_LT(target.z, 630);
        // TargetPos is in map rows and Here in grid rows, so the role's row is mirrored before the
        // two are compared: the start (500, 375) becomes (500, 624).
        const Tile from{Here().x, kRows - 1 - Here().z};
        // The corner (490, 610) seen from (500, 624) gives 100 + 196 = 296 and is allowed. A tile
        // 7 away in a straight line gives 49 and is not; one 8 away gives 64 and is.
        EXPECT_GT((target.x - from.x) * (target.x - from.x) + (target.z - from.z) * (target.z - from.z), 50);
        EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolStart), leg + 1);
        // A patrol leg ends in WaitOnContinue, not in Finish, and the next pass of the loop draws
        // the following tile. This is also why the role still counts as moving between two legs.
        ASSERT_TRUE(FramesUntil(MoveState::WaitOnContinue));
        EXPECT_EQ(Here(), (Tile{target.x, kRows - 1 - target.z})) << "the map tile, mirrored on the grid";
        EXPECT_TRUE(Pathfinding().IsMoving());
    }
}

TEST_F(MoversAdvancedTest, APausedPatrolStopsPlacingAtOnceAndARestartDrawsANewTile)
{
    // A 200 by 200 rectangle offers 40,000 tiles: room for a leg that is still going on when the
    // patrol is paused, and for a second draw that differs from the first.
    Pathfinding().StartAutoPatrol(kHarbour, 400, 500, 200, 200, 0, 0);
    // The first frame draws the tile, the next two carry the role off its start, as the check on
    // the paused tile confirms.
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(Pathfinding().MoverState(), MoveState::OnMove);
    const Tile firstTarget = Pathfinding().Mover()->TargetPos();
    const Tile paused = Here();
    ASSERT_NE(paused, kStart) << "walking";

    // The walk state's start announces a patrol end too: the pause's own hiding is the one more.
    const int hidden = Raised(CorvaGame::GM::OnAutoPatrolEnd);
    Pathfinding().PauseMove();
    EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolEnd), hidden + 1);
    const float x = self->Model()->LocalPositionX();
    const float z = self->Model()->LocalPositionZ();
    // Ten frames are 1.25 seconds of the manual clock. Two walking frames were enough to leave the
    // start tile, so a patrol that still moved would show here.
    for (int i = 0; i < 10; ++i)
    {
        Frame();
    }
    EXPECT_FLOAT_EQ(self->Model()->LocalPositionX(), x);
    EXPECT_FLOAT_EQ(self->Model()->LocalPositionZ(), z);
    EXPECT_EQ(Pathfinding().MoveType(), AutoMoveType::PatrolMove) << "kept current and idle";

    Pathfinding().ReStartMove();
    Frame();
    ASSERT_EQ(Pathfinding().MoverState(), MoveState::OnMove);
    const auto points = Pathfinding().Mover()->MovePoints();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front()->LogicPos, paused) << "a new leg from where the role stood";
    EXPECT_NE(Pathfinding().Mover()->TargetPos(), firstTarget) << "a new tile, not the old leg";
    // One message for each drawn leg: the first start and the restart.
    EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolStart), 2);
}

TEST_F(MoversAdvancedTest, APatrolOnAnotherMapAsksForTheTransferAndWaitsForThatMap)
{
    // The role is on the harbour's map, so nothing is drawn. The start itself queues the transfer
    // request and leaves the mover waiting, before any tick of the role.
    Pathfinding().StartAutoPatrol(kField, 490, 610, 20, 20, 0, 0);
    EXPECT_EQ(SubmitFormValue(), "Transfersys.Main map_field,0");
    EXPECT_TRUE(Managers::Scene()->IsSceneJumpDuration());
    EXPECT_EQ(Pathfinding().MoverState(), MoveState::WaitOnContinue);
    for (int i = 0; i < 5; ++i)
    {
        Frame();
    }
    EXPECT_EQ(Here(), kStart);
    EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolStart), 0);

    // The role layer is told of this map as well, but the patrol compares it with its own: hill is
    // 3 and the patrol wants 2, so it goes on waiting.
    ASSERT_NO_FATAL_FAILURE(EnterMap("map_hill"));
    Frame();
    EXPECT_EQ(Pathfinding().MoverState(), MoveState::WaitOnContinue) << "not the patrol's map";

    ASSERT_NO_FATAL_FAILURE(EnterMap("map_field"));
    // Entering the right map puts the mover back to ready without a frame; the tile is drawn in
    // the frame after, as with a fresh start on the current map.
    EXPECT_EQ(Pathfinding().MoverState(), MoveState::ReadyMove);
    Frame();
    EXPECT_EQ(Pathfinding().MoverState(), MoveState::OnMove);
    EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolStart), 1);
}

TEST_F(MoversAdvancedTest, AReachedTrackCountEndsThePatrolAndAClearedTargetIsTheZeroTile)
{
    // The last two arguments, 7 and 3, are the tracked quest and number. Both have to match in
    // OnMeetTrackCount for the patrol to end: (7, 2) leaves it running, (7, 3) ends it and sets
    // both back to 0.
    Pathfinding().StartAutoPatrol(kHarbour, 400, 500, 200, 200, 7, 3);
    Frame();
    Pathfinding().ClearTargetPos();
    EXPECT_EQ(Pathfinding().Mover()->TargetPos(), Tile::zero());

    Pathfinding().OnMeetTrackCount(7, 2);
    EXPECT_NE(Pathfinding().Mover(), nullptr) << "another counter";
    const int hidden = Raised(CorvaGame::GM::OnAutoPatrolEnd);
    Pathfinding().OnMeetTrackCount(7, 3);
    EXPECT_EQ(Pathfinding().Mover(), nullptr);
    EXPECT_EQ(Pathfinding().TrackQuestID(), 0);
    EXPECT_EQ(Pathfinding().TrackNumID(), 0);
    EXPECT_EQ(Raised(CorvaGame::GM::OnAutoPatrolEnd), hidden + 1) << "the patrol flag is hidden";

    Pathfinding().StartAutoPatrol(kHarbour, 400, 500, 200, 200, 7, 3);
    // Forgetting the tracked pair does not stop the patrol; it only keeps the matching count that
    // follows from ending it.
    Pathfinding().OnClearTrackParam();
    Pathfinding().OnMeetTrackCount(7, 3);
    EXPECT_NE(Pathfinding().Mover(), nullptr) << "nothing tracked any more";
}

// ---- the patrol tile -----------------------------------------------------------------------------------

TEST_F(MoversAdvancedTest, ADrawnPatrolTileIsNeitherForbiddenNorNearTheRoleAndTheCornerIsTheLastResort)
{
    ASSERT_NO_FATAL_FAILURE(StartScript());
    struct Case
    {
        const char* name;
        std::string points; // the script's answer for the map
        Tile corner;        // the rectangle, map tiles
        int width;
        int height;
        std::vector<Tile> forbidden; // map tiles
        Tile expected;
    };
    // The role stands at map tile (500, 624). A width of 9 covers x 500 to 508, and 508 gives 8 x
    // 8 = 64, which is taken; a width of 8 stops at 507 with 49, so the corner is returned
    // although it is the role's own tile. The points have a lower limit: (504, 624) gives 16 and
    // passes, while (503, 626) gives 9 + 4 = 13 and does not.
    const Case cases[] = {
        // Squared distances 49 or less: the one tile 8 off is the only taken one.
        {"rectangle, too near", "", {500, kStartMap.z}, 9, 1, {}, {508, kStartMap.z}},
        {"rectangle, all too near", "", {500, kStartMap.z}, 8, 1, {}, {500, kStartMap.z}},
        {"rectangle, forbidden", "", {560, 600}, 2, 1, {{560, 600}}, {561, 600}},
        {"rectangle, all forbidden", "", {560, 600}, 2, 1, {{560, 600}, {561, 600}}, {560, 600}},
        {"one point is no list", "700,700", {520, 600}, 1, 1, {}, {520, 600}},
        // Off the grid is forbidden; the area's end lies beyond the largest number.
        {"rectangle, off the grid", "", {INT32_MAX - 5, 600}, INT32_MAX, 1, {}, {INT32_MAX - 5, 600}},
        // Squared distances 9 and 16: only more than 15 is taken.
        {"points, too near", "500,627;504,624", {1, 1}, 1, 1, {}, {504, 624}},
        {"points, all too near", "500,627;503,626", {1, 1}, 1, 1, {}, {1, 1}},
        {"points, forbidden", "540,600;580,600", {1, 1}, 1, 1, {{540, 600}}, {580, 600}},
    };
    // Raised before use, so the nine cases take the ids 11 to 19 and stay clear of the maps 1 to 3
    // added in SetUp.
    uint16_t mapId = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Entered anew for each case so that the tiles forbidden by the one before are open again.
        ASSERT_NO_FATAL_FAILURE(EnterMap("map_harbour", false));
        for (const Tile& tile : c.forbidden)
        {
            Forbid({tile.x, kRows - 1 - tile.z});
        }
        // A map id of its own, so each case's points are asked for afresh.
        auto row = std::make_shared<map>();
        row->Id = ++mapId;
        row->KeyName = "map_harbour";
        mapDataPool::Instance().Add(mapId, row);
        ASSERT_NO_FATAL_FAILURE(SetPatrolPoints(mapId, c.points));
        Pathfinding().StartAutoPatrol(mapId, c.corner.x, c.corner.z, c.width, c.height, 0, 0);
        // Ends the mover at once, so the role stays on its start tile for the next case. The
        // patrol's rectangle outlives the stop, and the draw below still uses it.
        Pathfinding().StopMove(false);
        EXPECT_EQ(Pathfinding().GetNextReachablePatrolTile(), c.expected);
    }
}

TEST_F(MoversAdvancedTest, TheScriptsPatrolPointsAreReadOnceAndAnEmptyAnswerIsAskedAgain)
{
    using Points = RolePathfinding::PatrolPoints;
    struct Case
    {
        const char* text;
        std::optional<Points> points;
    };
    // A piece counts only if it is exactly two whole numbers; negative ones are accepted. Of the
    // seven pieces in the second text, three remain: x,4 has a letter, 5 has one number, 6,7,8 has
    // three and one piece is empty. A lone semicolon gives an empty list, the empty text no list
    // at all, and the storing below depends on that difference.
    const Case cases[] = {
        {"1,2;3,4", Points{{1, 2}, {3, 4}}},
        {"1,2;x,4;5;6,7,8;;9,10;-3,4", Points{{1, 2}, {9, 10}, {-3, 4}}},
        {"1,2;", Points{{1, 2}}},
        {";", Points{}},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RolePathfinding::ParsePatrolPoints(c.text), c.points);
    }

    // Without a script state nothing is stored and the rectangle is used.
    Pathfinding().StartAutoPatrol(kHarbour, 600, 600, 1, 1, 0, 0);
    // The rectangle is a single tile, so the draw has one possible result whatever the seed.
    EXPECT_EQ(Pathfinding().GetNextReachablePatrolTile(), (Tile{600, 600}));
    EXPECT_TRUE(Pathfinding().StoredPatrolPoints().empty());

    ASSERT_NO_FATAL_FAILURE(StartScript());
    Pathfinding().GetNextReachablePatrolTile();
    Pathfinding().GetNextReachablePatrolTile();
    EXPECT_EQ(ScriptAsked(), 2) << "an empty answer stores nothing";
    EXPECT_TRUE(Pathfinding().StoredPatrolPoints().empty());

    // Neither piece is a pair of numbers, so this parses to an empty list. That is stored, unlike
    // an empty answer: the first call below raises the count from 2 to 3 and the second does not
    // ask.
    ASSERT_NO_FATAL_FAILURE(SetPatrolPoints(kHarbour, "bad;points"));
    EXPECT_EQ(Pathfinding().GetNextReachablePatrolTile(), (Tile{600, 600}));
    Pathfinding().GetNextReachablePatrolTile();
    EXPECT_EQ(ScriptAsked(), 3) << "a list, even an empty one, is kept";
    // Fatal on purpose: at() on the next line throws if the map has no entry.
    ASSERT_EQ(Pathfinding().StoredPatrolPoints().count(kHarbour), 1u);
    EXPECT_TRUE(Pathfinding().StoredPatrolPoints().at(kHarbour).empty());
}

// ---- the walk over jump points -------------------------------------------------------------------------

TEST_F(MoversAdvancedTest, AWalkOverTwoJumpsWalksThreeLegsAndReachesTheTargetAsAMapOrAGridTile)
{
    // Harbour -> field at map tile (520, 624), grid (520, 375); field -> hill at grid (500, 395).
    AddJump(1, "map_harbour", {520, 624}, "map_field");
    AddJump(2, "map_field", {500, kRows - 1 - 395}, "map_hill");
    CorvaGame::MapJumpSearching::Instance().OnInit();
    struct Case
    {
        const char* name;
        bool isMapTile;
        Tile reached;
    };
    // The same numbers name two places: as a map tile (510, 614) is mirrored to grid row 999 - 614
    // = 385, as a grid tile it stays at 614.
    const Case cases[] = {{"a map tile", true, {510, kRows - 1 - 614}}, {"a grid tile", false, {510, 614}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(EnterMap("map_harbour", false));
        // The case before ended on the last map's target tile, so the role goes back to the start
        // and the messages are cleared to count from 1 again.
        self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
        raisedMessages.clear();
        Pathfinding().StartAutoMove(kHill, {510, 614}, false, c.isMapTile);
        ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::AdvanvedMove);
        // The cast is valid only because the move type was asserted just before. The same mover
        // lives on through both jumps, so the pointer is kept across the map changes.
        auto* mover = static_cast<AdvancedAutoMove*>(Pathfinding().Mover());
        EXPECT_EQ(mover->JumpsLeft(), 2u);
        EXPECT_EQ(Raised(CorvaGame::GM::OnRefreshAutoMove), 1);

        // No jump point has been shown by the server in this test, so reaching the tile leaves the
        // mover waiting. With the point shown, as in the next test, stepping on it asks for the
        // jump and drops the mover instead.
        ASSERT_TRUE(FramesUntil(MoveState::WaitOnContinue));
        EXPECT_EQ(Here(), (Tile{520, 375}));
        EXPECT_EQ(mover->MapJumpNpcID(), 65535) << "a map jump point";
        EXPECT_TRUE(NpcJumpsSoFar().empty());

        // The role is not placed on a landing tile here: the second leg starts where the first
        // ended, at grid (520, 375), and leads to (500, 395).
        ASSERT_NO_FATAL_FAILURE(EnterMap("map_field"));
        EXPECT_EQ(mover->JumpsLeft(), 1u);
        EXPECT_EQ(Raised(CorvaGame::GM::OnRefreshAutoMove), 2);
        ASSERT_TRUE(FramesUntil(MoveState::WaitOnContinue));
        EXPECT_EQ(Here(), (Tile{500, 395}));

        ASSERT_NO_FATAL_FAILURE(EnterMap("map_hill"));
        EXPECT_EQ(mover->JumpsLeft(), 0u);
        EXPECT_EQ(Raised(CorvaGame::GM::OnRefreshAutoMove), 3);
        // No jumps are left, so this leg ends in Finish, not in waiting for another map.
        ASSERT_TRUE(FramesUntil(MoveState::Finish));
        EXPECT_EQ(Here(), c.reached);
    }
}

TEST_F(MoversAdvancedTest, AWalkToTheFieldAndBackAsksForEachJumpOnItsPointAndGoesOnOnTheNewMap)
{
    // The harbour's jump point lies at map tile (520, 624), the field's way back at (480, 624); each
    // lands the role at map tile (10, 10) of the other map.
    AddJump(1, "map_harbour", {520, 624}, "map_field");
    AddJump(2, "map_field", {480, 624}, "map_harbour");
    CorvaGame::MapJumpSearching::Instance().OnInit();
    struct Walk
    {
        uint16_t map;
        uint16_t jumpPoint;
        Tile jumpMapTile;
        const char* arrival;
        Tile target; // map tile on the other map
    };
    const Walk walks[] = {{kField, 1, {520, 624}, "map_field", {30, 12}},
                          {kHarbour, 2, {480, 624}, "map_harbour", {12, 30}}};
    for (const Walk& w : walks)
    {
        SCOPED_TRACE(w.arrival);
        // The server shows the map's jump point.
        Managers::Scene()->OnClearJumpPointState();
        // The states are cleared just before, so the point shown for the walk out is not still
        // there on the way back.
        Managers::Scene()->OnJumpPointNtf(w.jumpPoint, true);
        Pathfinding().StartAutoMove(w.map, w.target, false, true);
        ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::AdvanvedMove);
        // Stepping on the point asks for the jump and stops the walk until the map is entered.
        for (int i = 0; i < 400 && Pathfinding().Mover() != nullptr; ++i)
        {
            Frame();
        }
        // The loop ends either on the missing mover or after its 400 frames; this tells the two
        // apart.
        ASSERT_EQ(Pathfinding().Mover(), nullptr);
        Step();
        const auto frame = server.WaitForFrame(3, MapJumpReq::protocolid, 10s);
        ASSERT_TRUE(frame);
        CorvaFramework::WireReader reader(frame->body);
        const auto request = MapJumpReq::FromStream(reader);
        EXPECT_EQ((Tile{request->x, request->y}), w.jumpMapTile);

        ASSERT_NO_FATAL_FAILURE(EnterMap(w.arrival, false));
        // SetGrid takes map rows. The role has to stand on its landing tile before the hook runs,
        // because the hook plans the last leg from where the role is.
        self->Model()->SetGrid(10, 10);
        CorvaGame::SceneRoleHooks::Current().ContinueSelfCrossMapMove();
        ASSERT_NE(Pathfinding().Mover(), nullptr) << "current again";
        ASSERT_TRUE(FramesUntil(MoveState::Finish));
        EXPECT_EQ(Here(), (Tile{w.target.x, kRows - 1 - w.target.z}));
        // Near the other map's jump point again for the way back.
        self->Model()->SetGrid(500, 624);
    }
}

// The sample content's maps, grids and jumps: from the harbour's start over its jump point in the far
// corner to the field, round the field's wall to its jump point and back to the start.
TEST_F(MoversAdvancedTest, TheSampleHarbourAndFieldAreWalkedThereAndBackOverTheirJumpPoints)
{
    const std::filesystem::path content = std::filesystem::path(CORVA_SOURCE_DIR) / "content";
    const auto read = [](const std::filesystem::path& file)
    {
        // Binary mode keeps the bytes as they are; text mode would change line endings on Windows
        // and damage a grid file.
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    CorvaTables::RegisterTables();
    // SetUp's three map rows are dropped so that only the sample's own rows are in use. The jump
    // search is set up again once both tables are loaded.
    mapDataPool::Instance().Clear();
    ASSERT_EQ(mapDataPool::Instance().FromXml(read(content / "Config/DB/map.xml"), false),
              CorvaFramework::LoadResult::Success());
    ASSERT_EQ(jumpDataPool::Instance().FromXml(read(content / "Config/DB/jump.xml"), false),
              CorvaFramework::LoadResult::Success());
    CorvaGame::MapJumpSearching::Instance().OnInit();
    // The map and its shipped grid; the role on a server tile of it.
    const auto enter = [&](const std::string& key, const std::string& logic, Tile at)
    {
        ASSERT_NO_FATAL_FAILURE(EnterMap(key, false));
        CorvaGame::GameScene& scene = *Managers::Scene()->Scene();
        // Grid files are stored under a hash of the logic name, so "harbour" cannot be found in
        // the folder by its plain name.
        const std::string bytes =
            read(content / "Scene/SceneData" / (CorvaGame::SceneData::FileNameHash(logic) + ".logic"));
        ASSERT_TRUE(scene.Data().LogicData().Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        // EnterMap has just set 1000 by 1000 tiles. The loaded grid needs the map's own size and
        // another InitMapData, or rows would be mirrored by the wrong height. With 32 rows the
        // mirror is 31 - z.
        scene.Data().LogicData().SetMapTileXZ(48, 32);
        scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
        self->Model()->SetGrid(at.x, at.z);
        ASSERT_NE(Here(), Tile::zero());
    };
    struct Walk
    {
        const char* from;
        const char* fromLogic;
        Tile start;
        uint16_t jumpPoint;
        Tile jumpTile;
        const char* to;
        const char* toLogic;
        Tile arrival;
        uint16_t toMap;
        Tile target;
    };
    // Each entry is placed on its own start tile, so the second walk does not begin where the
    // first one finished.
    const Walk walks[] = {
        {"map_harbour", "harbour", {20, 16}, 1, {44, 28}, "map_field", "field", {12, 10}, kField, {30, 12}},
        {"map_field", "field", {12, 10}, 2, {40, 25}, "map_harbour", "harbour", {42, 26}, kHarbour, {20, 16}},
    };
    for (const Walk& w : walks)
    {
        SCOPED_TRACE(w.to);
        ASSERT_NO_FATAL_FAILURE(enter(w.from, w.fromLogic, w.start));
        Managers::Scene()->OnJumpPointNtf(w.jumpPoint, true);
        Pathfinding().StartAutoMove(w.toMap, w.target, false, true);
        ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::AdvanvedMove);
        for (int i = 0; i < 400 && Pathfinding().Mover() != nullptr; ++i)
        {
            Frame();
        }
        ASSERT_EQ(Pathfinding().Mover(), nullptr) << "stopped on the jump point";
        Step();
        const auto frame = server.WaitForFrame(3, MapJumpReq::protocolid, 10s);
        ASSERT_TRUE(frame);
        CorvaFramework::WireReader reader(frame->body);
        const auto request = MapJumpReq::FromStream(reader);
        EXPECT_EQ((Tile{request->x, request->y}), w.jumpTile);

        ASSERT_NO_FATAL_FAILURE(enter(w.to, w.toLogic, w.arrival));
        CorvaGame::SceneRoleHooks::Current().ContinueSelfCrossMapMove();
        ASSERT_TRUE(FramesUntil(MoveState::Finish));
        // Target (30, 12) ends at grid tile (30, 19), and (20, 16) at (20, 15).
        EXPECT_EQ(Here(), (Tile{w.target.x, 31 - w.target.z}));
    }
}

TEST_F(MoversAdvancedTest, AJumpPointWithoutAPathIsLoggedAndTheWalkEndsWithoutWaiting)
{
    AddJump(1, "map_harbour", {520, 624}, "map_field");
    CorvaGame::MapJumpSearching::Instance().OnInit();
    // The jump point, map tile (520, 624), is grid tile (520, 375). Its eight neighbours are
    // closed, the diagonal ones too, while the tile itself stays open: it exists but cannot be
    // reached.
    for (const Tile& wall : {Tile{519, 375}, Tile{521, 375}, Tile{520, 374}, Tile{520, 376}, Tile{519, 374},
                             Tile{521, 374}, Tile{519, 376}, Tile{521, 376}})
    {
        Forbid(wall);
    }
    // Has to be in place before the walk starts, because the line is written during StartAutoMove
    // and is checked before any frame. It names the tile in grid rows.
    CorvaTest::CDebugCapture log;
    Pathfinding().StartAutoMove(kField, {510, 614}, false, true);
    EXPECT_TRUE(log.Contains("！！！目标地图[map_field]路径产生异常:(520,375)"));
    Frame();
    // Ended: finished, or gone once the last report is confirmed.
    EXPECT_TRUE(Pathfinding().Mover() == nullptr || Pathfinding().MoverState() == MoveState::Finish);
    EXPECT_FALSE(Pathfinding().IsMoving()) << "no wait for a jump";
    EXPECT_EQ(Here(), kStart);
}

TEST_F(MoversAdvancedTest, AnNpcJumpIsAskedForOnceItsNpcAppears)
{
    // The NPC stands at map tile (530, 624), which is grid (530, 375). The jump row shares its id
    // 40, and that ties the destinations to this NPC.
    auto npc = std::make_shared<npc_gen>();
    npc->Id = 40;
    npc->MapKeyName = "map_harbour";
    npc->X = 530;
    npc->Y = 624;
    npc_genDataPool::Instance().Add(npc->Id, npc);
    auto jumps = std::make_shared<npc_jump>();
    jumps->Id = 40;
    jumps->ToMapID1 = kHill;
    jumps->ToMapParam1 = "GoHill";
    jumps->ToMapID2 = kField;
    jumps->ToMapParam2 = "GoField";
    npc_jumpDataPool::Instance().Add(jumps->Id, jumps);
    CorvaGame::MapJumpSearching::Instance().OnInit();

    Pathfinding().StartAutoMove(kField, {510, 614}, false, true);
    ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::AdvanvedMove);
    ASSERT_TRUE(FramesUntil(MoveState::WaitOnContinue));
    EXPECT_EQ(Here(), (Tile{530, 375})) << "at the NPC's tile";
    auto* mover = static_cast<AdvancedAutoMove*>(Pathfinding().Mover());
    EXPECT_EQ(mover->MapJumpNpcID(), 40);
    // Counted from 0: the field is the row's second destination, so the parameter is 1 and the
    // function asked for is GoField.
    EXPECT_EQ(mover->MapJumpNpcParam(), 1);
    Frame();
    Frame();
    EXPECT_TRUE(NpcJumpsSoFar().empty()) << "the NPC is not there yet";

    CorvaGame::Role* guide = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, 3458764513820540929ull);
    ASSERT_NE(guide, nullptr);
    // The waiting mover knows the NPC by template id 40, while the request carries the GUID of the
    // role that appeared, so both are needed.
    guide->SetTemplateID(40);
    Frame();
    Frame();
    Frame();
    // One request in spite of three frames: the NPC id is set to 0 once it has been sent, and
    // later frames have nothing left to ask for.
    EXPECT_EQ(NpcJumpsSoFar(), (std::vector<std::string>{"3458764513820540929 GoField"}));
    EXPECT_EQ(mover->MapJumpNpcID(), 0);
    EXPECT_EQ(Pathfinding().MoverState(), MoveState::WaitOnContinue) << "waits for the map";

    // A destination the row does not have sends nothing, now or later.
    mover->SetNpcJumpParam(40, 6);
    // The guide with template 40 is still there, so the refusal comes from the parameter alone.
    // The id is cleared even so, which keeps later frames from trying again; -1 below tests the
    // other end of the range.
    EXPECT_FALSE(mover->DoMapNpcJump());
    EXPECT_EQ(mover->MapJumpNpcID(), 0);
    mover->SetNpcJumpParam(40, -1);
    EXPECT_FALSE(mover->DoMapNpcJump());
    Frame();
    EXPECT_TRUE(NpcJumpsSoFar().empty());
}

// ---- notices ------------------------------------------------------------------------------------------

TEST_F(MoversAdvancedTest, AnAppearingNpcTakesTheMoveSpeedOfItsRow)
{
    auto row = std::make_shared<npc>();
    row->Id = 41;
    row->MoveSpeed = 200;
    npcDataPool::Instance().Add(row->Id, row);
    CorvaGame::Role* guide = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, 3458764513820540930ull);
    ASSERT_NE(guide, nullptr);
    auto notice = NPCAppearNtf::Create();
    notice->template_id = 42; // no row: the speed stays
    guide->OnAppear(*notice);
    // This is the guide's own speed and not the one SetUp gave to the own role, so 6.25 is also
    // what a new role starts with.
    EXPECT_FLOAT_EQ(guide->Pathfinding()->MoveSpeed(), 6.25f);
    notice->template_id = 41;
    guide->OnAppear(*notice);
    EXPECT_FLOAT_EQ(guide->Pathfinding()->MoveSpeed(), 12.5f) << "the row's 200 gives 12.5 ms a pixel";
    // TearDown does not clear this pool, so the test removes its row itself.
    npcDataPool::Instance().Clear();
}

} // namespace
