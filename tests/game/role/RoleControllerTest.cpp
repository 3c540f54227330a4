// The role controller on the own role, with the GUI module and the scene manager running: tap and hold
// walking through the testkit's touches on the manual clock, the places a touch walks nowhere, the
// refusals shown as bubbles, automatic moves through the path-finding element, the routing of a stop and
// the state machine's refusals.

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/movie/MovieManager.h"
#include "game/movie/MovieServices.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/RoleUpdates.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/testkit/InputDriver.h"
#include "platform/testkit/UiDriver.h"
#include "platform/testkit/WorldDriver.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/gui/GuiTestSupport.h"
#include "tests/game/role/RoleMapTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::BaseMessage;
using CorvaFramework::Tile;
using CorvaGame::eRoleState;
using CorvaGame::eRoleType;
using CorvaGame::GM;
using CorvaGame::Managers;
using CorvaGame::NOTIFY;
using CorvaGame::Role;
using CorvaGame::RoleController;
using CorvaGame::RolePathfinding;
using CorvaGame::SceneDefine;
using CorvaGame::SceneTool;
using Platform::Engine::SceneObject;
using Platform::Engine::TouchPhase;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Testkit::InputDriver;
using role_attr = CorvaGame::Logic_define::role_attr;

// No cell of the map shows a marker here: cells give y 0 and coordinates from zero up. A marker
// found elsewhere has therefore been played since it was last moved away.
const Vector3 kUnplayed{-1000.0f, -1000.0f, -1000.0f};

// Ticks one role a frame, as the role manager does.
class RoleTicker : public Platform::Engine::Behaviour
{
public:
    // Borrowed from the role manager; while it is null the ticker does nothing.
    Role* role = nullptr;

protected:
    void Update() override
    {
        if (role != nullptr)
        {
            role->Update();
        }
    }
};

// A path finder that moves, or holds a paused move, when the case says so.
class StubPathfinding : public RolePathfinding
{
public:
    bool IsMoving() const override { return moving; }
    CorvaGame::MoveState MoverState() const override { return state; }
    // The question is asked the other way round: true means that no paused move is held, which is
    // what makes ReStartMove do nothing.
    bool IsPauseMoveTypeNone() const override { return !paused; }

    bool moving = false;
    bool paused = false;
    // No case changes this; the cases steer through moving and paused alone.
    CorvaGame::MoveState state = CorvaGame::MoveState::OnMove;
};

// Looks at root objects only and returns the first with that name, or null as long as no such
// marker exists, so callers have to check the result.
SceneObject* Marker(const std::string& name)
{
    for (SceneObject* object : Platform::Engine::SceneManager::RootObjects())
    {
        if (object->Name() == name)
        {
            return object;
        }
    }
    return nullptr;
}

// Where the scene shows a marker played at a cell.
Vector3 MarkerAt(float x, float z)
{
    // The depth is divided by SCALE_Z because the role world is stretched along z for its slanted
    // camera. The camera cases multiply by it again to get back to a row.
    return {x * SceneDefine::GRID_SIZE_DISTANCE, 0.0f,
            z * SceneDefine::GRID_SIZE_DISTANCE / SceneDefine::SCALE_Z};
}

// Runs the controller with real touches, real scene code and a stubbed path finder. A touch goes
// in through InputDriver, the controller decides during the frame, and its decision is read from
// the recorded requests, the effect markers and the bubbles.
class RoleControllerTest : public CorvaTest::GuiTest
{
protected:
    // The GUI modules start first, the effect rows are in the table before the map opens, and the
    // path finder is replaced before a case can give the role a move.
    void SetUp() override
    {
        CorvaTest::GuiTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        // The tap effect and the held-touch effect each get a row of their own, with resource keys
        // that differ because the effect's id is added.
        for (uint64_t id : {CorvaGame::GameSceneManager::CLICK_FLOOR_EFFECT,
                            CorvaGame::GameSceneManager::PRESS_SCREEN_EFFECT})
        {
            auto row = std::make_shared<ParticleCfg>();
            row->Id = static_cast<uint32_t>(id);
            row->ResKey = 900 + static_cast<int32_t>(id);
            ParticleCfgDataPool::Instance().Add(row->Id, row);
        }
        self = CorvaTest::RoleMap::Open();
        ASSERT_NE(self, nullptr);
        controller = self->Controller();
        ASSERT_NE(controller, nullptr);
        // The role's own element has to go before the stub is added. The assertion below checks
        // that the role now hands out the stub, since the requests would otherwise be recorded
        // elsewhere.
        self->RemoveElement<RolePathfinding>();
        pathfinding = self->AddElement<StubPathfinding>();
        ASSERT_EQ(self->Pathfinding(), pathfinding);
        CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
        // Keeps the text of each bubble in the order shown; the text is the message's first
        // argument.
        bus->Register(NOTIFY::ShowMessageBubble,
                      CorvaFramework::OnMessage(this, [this](const BaseMessage& m)
                                                { bubbles.push_back(m.Get(0).ToString()); }));
        // The two end messages are only counted. The cases run a frame before they read the
        // counts.
        bus->Register(GM::OnAutoPathfindingEnd,
                      CorvaFramework::OnMessage(this, [this](const BaseMessage&) { ++pathEnds; }));
        bus->Register(GM::OnAutoPatrolEnd,
                      CorvaFramework::OnMessage(this, [this](const BaseMessage&) { ++patrolEnds; }));
    }
    // The map closes first, while the message bus and the GUI modules it runs on are still up, and
    // the shared particle table is emptied for the next case.
    void TearDown() override
    {
        CorvaTest::RoleMap::Close();
        ParticleCfgDataPool::Instance().Clear();
        CorvaTest::GuiTest::TearDown();
    }

    // The role is ticked every frame from now on.
    void Tick()
    {
        SceneObject::Create("RoleTicker")->AddComponent<RoleTicker>()->role = self;
        // A frame without fingers hides the held-touch effect.
        Step();
    }

    // Frames until the millisecond clock stands on a whole millisecond, so hold times are exact.
    void AlignClock()
    {
        // A tick is 100 ns, so 10,000 make a millisecond. A frame of 1/32 s adds 312,500 ticks,
        // which is 31 whole milliseconds and 2,500 ticks; from a quarter of a millisecond the
        // clock therefore comes round within three frames.
        while (Platform::Engine::Time::UtcNowTicks() % 10'000 != 0)
        {
            Step();
        }
    }

    // What a frame showed: the walk it asked for, whether the tap effect played, and the held-touch
    // effect (none while hidden). The markers are moved away afterwards, so the next frame's show.
    struct Shown
    {
        std::optional<std::string> walk;
        bool tap = false;
        std::optional<Vector3> press;
    };
    Shown TakeShown()
    {
        Shown shown;
        // Reading the requests also clears them, so each call reports what happened since the one
        // before. More than one walk in that time is a failure in itself, because a touch must not
        // ask twice.
        if (!pathfinding->Requests().empty())
        {
            shown.walk = pathfinding->Requests().back();
            EXPECT_EQ(pathfinding->Requests().size(), 1u);
            pathfinding->ClearRequests();
        }
        // The marker does not exist before the first tap, which counts as not played. Afterwards
        // its position tells: moved from kUnplayed means played.
        if (SceneObject* tap = Marker("ClickFloorEffect"))
        {
            shown.tap = tap->GetTransform().LocalPosition() != kUnplayed;
            tap->GetTransform().SetLocalPosition(kUnplayed);
        }
        // The held-touch marker is judged by being active and not by its place, so it is left
        // where it stands and can be followed from frame to frame.
        if (SceneObject* press = Marker("PressScreenEffect"); press != nullptr && press->ActiveSelf())
        {
            shown.press = press->GetTransform().LocalPosition();
        }
        return shown;
    }

    static std::string WalkTo(Tile cell)
    {
        // Spells a request exactly as the path finder records it, with False as the last argument
        // of a walk started by touch.
        return "StartAutoMove(" + std::to_string(cell.x) + ", " + std::to_string(cell.z) + ", False)";
    }
    static Tile CellOf(Vector2 p)
    {
        // The point is cut to whole pixels before the conversion, so 0.5 counts as pixel 0.
        return SceneTool::ScreenPos2LogicPos(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    }
    static Vector3 FingerAt(Vector2 p)
    {
        // Uses the exact position under the finger, with fractions of a cell. CellAt below uses
        // the whole cell instead: a frame that starts a walk shows the effect on the cell, the
        // frames after it under the finger.
        return MarkerAt(SceneTool::ScreenPos2LogicPos_X(p.x), SceneTool::ScreenPos2LogicPos_Y(p.y));
    }
    static Vector3 CellAt(Vector2 p)
    {
        const Tile cell = CellOf(p);
        return MarkerAt(static_cast<float>(cell.x), static_cast<float>(cell.z));
    }

    CorvaTest::CDebugCapture log;
    Role* self = nullptr;
    RoleController* controller = nullptr;
    // Owned by the role as one of its elements and gone once the map closes.
    StubPathfinding* pathfinding = nullptr;
    std::vector<std::string> bubbles;
    int pathEnds = 0;
    int patrolEnds = 0;
};

// 1/32 s frames from a whole millisecond: 48 frames are exactly 1,500 ms, which is not yet more.
TEST_F(RoleControllerTest, ATapWalksOnceAndAHeldFingerWalksAgainEverySecondAfterMoreThanOneAndAHalf)
{
    Tick();
    AlignClock();
    const Vector2 p1{400.0f, 300.0f};
    const Vector2 p2{700.0f, 500.0f};
    // With both points on one cell the last walk could not show that the finger's new place is
    // used.
    ASSERT_NE(CellOf(p1), CellOf(p2));
    // One row for each frame worth a close look. Frames without a row are still covered by the
    // list of walks, which must match exactly.
    struct Row
    {
        int frame;
        const char* what;
        std::optional<std::string> walk;
        bool tap;
        std::optional<Vector3> press;
    };
    // The frames follow from 31.25 ms each: 49 frames are 1,531.25 ms, the first time above 1,500.
    // From the walk at 49, frame 81 is exactly 1,000 ms later and frame 82 is the first beyond it;
    // in the same way the walk at 82 leads to 115.
    const std::vector<Row> rows = {
        {0, "the finger comes down: a walk with the tap effect", WalkTo(CellOf(p1)), true, std::nullopt},
        {1, "held: nothing", std::nullopt, false, std::nullopt},
        {48, "held 1,500 ms: not yet", std::nullopt, false, std::nullopt},
        {49, "held more than 1,500 ms: a walk with the held-touch effect", WalkTo(CellOf(p1)), false,
         CellAt(p1)},
        {50, "the held-touch effect stays under the finger", std::nullopt, false, FingerAt(p1)},
        {81, "1,000 ms after the last walk: not yet", std::nullopt, false, FingerAt(p1)},
        {82, "more than 1,000 ms: the next walk", WalkTo(CellOf(p1)), false, CellAt(p1)},
        {90, "the finger moves: the effect follows it", std::nullopt, false, FingerAt(p2)},
        {114, "1,000 ms after the last walk: not yet", std::nullopt, false, FingerAt(p2)},
        {115, "the next walk goes where the finger is", WalkTo(CellOf(p2)), false, CellAt(p2)},
        {120, "lifted: the held-touch effect is hidden", std::nullopt, false, std::nullopt},
        {121, "no finger", std::nullopt, false, std::nullopt},
    };
    size_t next = 0;
    std::vector<int> walks;
    for (int frame = 0; frame <= rows.back().frame; ++frame)
    {
        if (frame == 0)
        {
            // The touch is queued before the step, so the controller sees it in this very frame.
            // Between the queued events the finger simply stays down.
            InputDriver::QueueTouch(0, p1, TouchPhase::Began);
        }
        else if (frame == 90)
        {
            InputDriver::QueueTouch(0, p2, TouchPhase::Moved);
        }
        else if (frame == 120)
        {
            InputDriver::QueueTouch(0, p2, TouchPhase::Ended);
        }
        Step();
        const Shown shown = TakeShown();
        if (shown.walk)
        {
            walks.push_back(frame);
        }
        // The rows are sorted by frame, so one index running along with the loop is enough.
        if (next < rows.size() && rows[next].frame == frame)
        {
            const Row& row = rows[next++];
            SCOPED_TRACE(std::to_string(frame) + ": " + row.what);
            EXPECT_EQ(shown.walk, row.walk);
            EXPECT_EQ(shown.tap, row.tap);
            // Has to stop the case on a mismatch, because the values are dereferenced just below.
            ASSERT_EQ(shown.press.has_value(), row.press.has_value());
            if (row.press)
            {
                EXPECT_NEAR(shown.press->x, row.press->x, 1e-4f);
                EXPECT_NEAR(shown.press->z, row.press->z, 1e-4f);
            }
        }
    }
    // Catches a walk on any frame, including those without a row.
    EXPECT_EQ(walks, (std::vector<int>{0, 49, 82, 115}));
    EXPECT_FALSE(controller->IsPress());
    EXPECT_FALSE(controller->CanPlayPressEffect());
}

TEST_F(RoleControllerTest, ATouchOnAWindowOrOffTheValidAreaWalksNowhere)
{
    Tick();
    auto bag = Wnd("BagUI");
    CorvaFramework::UIElement::Create<CorvaTest::BoxElement>("Tab", bag, 10, 20, 200, 100, true);
    Step();
    const Vector2 onWindow = Platform::Testkit::UiDriver::ScreenPoint("UI Camera/_Group_Normal/BagUI/Tab");
    // These two checks make the case meaningful: the point is over the window and would be valid
    // on the map, so the window alone can be what stops the walk.
    ASSERT_TRUE(gui->IsPointerOverUI(onWindow));
    ASSERT_TRUE(
        SceneTool::IsValidScreenArea(static_cast<int32_t>(onWindow.x), static_cast<int32_t>(onWindow.y)));
    struct Case
    {
        const char* name;
        Vector2 point;
    };
    // The screen is 1280 by 720, and the edge pixels themselves are outside the valid area: x 0
    // and 1280, y 720, and 0.5, which is cut to 0. The corner taps of the camera cases, one pixel
    // further in, do walk.
    for (const Case& c : {Case{"on a window", onWindow}, Case{"left edge", {0.0f, 300.0f}},
                          Case{"right edge", {1280.0f, 300.0f}}, Case{"bottom edge", {400.0f, 0.5f}},
                          Case{"top edge", {400.0f, 720.0f}}, Case{"off the screen", {-30.0f, 300.0f}}})
    {
        SCOPED_TRACE(c.name);
        // Unlike QueueTouch this also runs the frame, so the result can be read at once.
        InputDriver::Touch(0, c.point, TouchPhase::Began);
        Shown shown = TakeShown();
        EXPECT_FALSE(shown.walk);
        EXPECT_FALSE(shown.tap);
        EXPECT_FALSE(shown.press);
        // Lifting the finger is checked as well, since a walk could also be started on the way up.
        InputDriver::Touch(0, c.point, TouchPhase::Ended);
        shown = TakeShown();
        EXPECT_FALSE(shown.walk);
        EXPECT_FALSE(shown.press);
    }
    EXPECT_EQ(controller->CurrentState(), eRoleState::Idle);
}

// The world's cameras as the camera element makes and places them: the scene camera straight down on the
// map in pixels, the role camera at its slant over the role world. A tap far from the centre (at the
// screen's corners too) walks to the tile the scene camera shows under the finger, the tap effect shows
// there through the role camera, and a tile's screen point walks to that very tile.
class RoleControllerCameraTest : public RoleControllerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleControllerTest::SetUp());
        scene = Platform::Testkit::WorldDriver::TaggedCamera("MainCamera");
        ASSERT_NE(scene, nullptr);
        // Makes sure that the tagged camera is the one the camera element made; the points below
        // would mean nothing through another one.
        ASSERT_EQ(&scene->GetSceneObject(), CorvaGame::RoleCamera::SceneCameraObject()->Go());
        role = self->Camera()->RoleCam();
        ASSERT_NE(role, nullptr);
        Tick();
    }
    // The tile a walk asked for.
    std::optional<Tile> Walked()
    {
        // Takes the frame's result away, so it can be called once for each tap.
        Shown shown = TakeShown();
        Tile tile{-1, -1};
        // Reads the cell back from the request's text. No walk, or a request of another form,
        // gives no tile and leaves lastTap at its old value.
        if (!shown.walk || std::sscanf(shown.walk->c_str(), "StartAutoMove(%d, %d,", &tile.x, &tile.z) != 2)
        {
            return std::nullopt;
        }
        lastTap = shown.tap;
        return tile;
    }
    Vector2 RoleCameraPoint(Vector3 worldPoint) const
    {
        return Platform::Testkit::WorldDriver::ScreenPoint(*role, worldPoint);
    }

    // The side of a tile in scene pixels: 0.16 units at 100 pixels a unit make 16. The scene
    // camera's world is measured in these.
    static constexpr float kTilePixels = SceneDefine::GRID_SIZE_DISTANCE * SceneDefine::PIX_MP;
    Platform::Engine::Camera* scene = nullptr;
    // This is the role camera; the role itself is self.
    Platform::Engine::Camera* role = nullptr;
    bool lastTap = false;
};

TEST_F(RoleControllerCameraTest, ATapWalksToTheTileTheSceneCameraShowsUnderTheFingerAtTheCornersToo)
{
    // Looking straight down without perspective, the scene camera has the same scale everywhere,
    // so one tolerance holds from the centre to the corners.
    ASSERT_TRUE(scene->orthographic);
    EXPECT_NEAR(scene->GetSceneObject().GetTransform().forward().y, -1.0f, 1e-5f) << "straight down";
    // Two points well away from the centre, then the four corners one pixel inside the edge, the
    // outermost places where a touch counts.
    const Vector2 points[] = {{1000.0f, 150.0f}, {250.0f, 610.0f}, {1.0f, 1.0f},
                              {1279.0f, 719.0f}, {1.0f, 719.0f},   {1279.0f, 1.0f}};
    std::set<std::pair<int32_t, int32_t>> reached;
    for (const Vector2 point : points)
    {
        SCOPED_TRACE(testing::Message() << "(" << point.x << ", " << point.y << ")");
        // Worked out from the camera's own ray and not with SceneTool, so the controller's
        // conversion is compared with an independent result.
        const std::optional<Vector3> ground =
            Platform::Testkit::WorldDriver::GroundPoint(*scene, point, 0.0f);
        ASSERT_TRUE(ground.has_value());
        Platform::Testkit::WorldDriver::Tap(point);
        const std::optional<Tile> tile = Walked();
        ASSERT_TRUE(tile.has_value());
        EXPECT_TRUE(lastTap);
        // The finger's ground point lies on the tile (the scene pixels are cut to whole ones first).
        const float slack = 0.5f + 1.0f / kTilePixels;
        // A tile's centre lies at its number times the tile size, so a point on it is at most half
        // a tile away; one more pixel allows for the cut. With 16 pixels that is 0.5 + 0.0625.
        EXPECT_LE(std::fabs(ground->x / kTilePixels - static_cast<float>(tile->x)), slack);
        EXPECT_LE(std::fabs(ground->z / kTilePixels - static_cast<float>(tile->z)), slack);
        // The role camera shows the tap effect on that tile, under the finger.
        SceneObject* mark = Marker("ClickFloorEffect");
        ASSERT_NE(mark, nullptr);
        const Vector2 shown =
            RoleCameraPoint(MarkerAt(static_cast<float>(tile->x), static_cast<float>(tile->z)));
        // The same tolerance in pixels, 16 x 0.5625 = 9, with one more for the way through the
        // second camera.
        EXPECT_LE(std::fabs(shown.x - point.x), kTilePixels * slack + 1.0f);
        EXPECT_LE(std::fabs(shown.y - point.y), kTilePixels * slack + 1.0f);
        reached.insert({tile->x, tile->z});
    }
    // Guards against a conversion that sends far taps to one and the same tile.
    EXPECT_EQ(reached.size(), std::size(points)) << "taps apart reach tiles apart";
}

TEST_F(RoleControllerCameraTest, ATilesScreenPointThroughEitherCameraWalksToThatTile)
{
    const Vector3 at = self->Camera()->LocalPosition();
    // The scene camera's position is in pixels, so dividing by the tile size gives the tile
    // nearest the middle of the screen.
    const Tile middle{static_cast<int32_t>(std::lround(at.x / kTilePixels)),
                      static_cast<int32_t>(std::lround(at.z / kTilePixels))};
    // The offsets reach nearly to the edges and still fit: 39 x 16 = 624 of the 640 pixels to the
    // side, and 21 x 16 = 336 of the 360 up or down.
    const Tile offsets[] = {{25, -12}, {-37, 20}, {38, 21}, {-39, -21}, {3, 17}};
    for (const Tile offset : offsets)
    {
        const Tile tile{middle.x + offset.x, middle.z + offset.z};
        SCOPED_TRACE(testing::Message() << "tile (" << tile.x << ", " << tile.z << ")");
        const Vector2 point = Platform::Testkit::WorldDriver::ScreenPoint(
            *scene, SceneTool::ChangeLogicToScenePos(tile.x, tile.z, 0.0f));
        // A point outside the valid area would be ignored, and the missing walk would look like a
        // wrong conversion.
        ASSERT_TRUE(
            SceneTool::IsValidScreenArea(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)));
        // Both cameras show the tile's ground at one screen point.
        const Vector2 seen =
            RoleCameraPoint(MarkerAt(static_cast<float>(tile.x), static_cast<float>(tile.z)));
        EXPECT_NEAR(seen.x, point.x, 1.0f);
        EXPECT_NEAR(seen.y, point.y, 1.0f);
        // And the role camera's ray through it meets the role world's ground on the tile.
        const std::optional<Vector3> ground = Platform::Testkit::WorldDriver::GroundPoint(*role, point, 0.0f);
        ASSERT_TRUE(ground.has_value());
        // Undoes MarkerAt: x is divided by the tile size, z is first multiplied by SCALE_Z.
        EXPECT_NEAR(ground->x / SceneDefine::GRID_SIZE_DISTANCE, static_cast<float>(tile.x), 0.1f);
        EXPECT_NEAR(ground->z * SceneDefine::SCALE_Z / SceneDefine::GRID_SIZE_DISTANCE,
                    static_cast<float>(tile.z), 0.1f);
        Platform::Testkit::WorldDriver::Tap(point);
        // The point is the tile's centre, so here the tile must match exactly and no tolerance is
        // needed.
        EXPECT_EQ(Walked(), std::optional<Tile>(tile));
    }
}

TEST_F(RoleControllerTest, TwoFingersComingDownInOneFrameWalkToTheLaterOne)
{
    Tick();
    const Vector2 first{300.0f, 200.0f};
    const Vector2 second{900.0f, 600.0f};
    // Both touches are queued before a single step, which puts them into one frame. Touch would
    // run a frame for each.
    InputDriver::QueueTouch(0, first, TouchPhase::Began);
    InputDriver::QueueTouch(1, second, TouchPhase::Began);
    Step();
    // Exactly one request is expected: the later finger replaces the earlier one and does not add
    // a second walk.
    EXPECT_EQ(pathfinding->Requests(), (std::vector<std::string>{WalkTo(CellOf(second))}));
    EXPECT_EQ(controller->ClickPos(), CellOf(second));
}

TEST_F(RoleControllerTest, RefusedTapsBubbleForAutomaticPlayAndTeamMembersAndAFrozenRoleIsSilent)
{
    Tick();
    struct Case
    {
        const char* name;
        int32_t offActiveMove;
        bool dancing;
        bool team;
        bool leader;
        bool away;
        const char* bubble;
        bool walks;
    };
    // The rows also fix the order of the checks: automatic play in a team shows the text for
    // automatic play and not the one for the team. The value 1 refuses without a word, while 2
    // refuses with a bubble. Leading the team or being on leave lifts the team's refusal.
    const Case cases[] = {
        {"dancing in automatic play", 2, true, false, false, false, "正在跳舞辅助中，无法自由移动", false},
        {"automatic play", 2, false, false, false, false, "正在辅助中，无法自由移动", false},
        {"automatic play in a team", 2, false, true, false, false, "正在辅助中，无法自由移动", false},
        {"team member", 0, false, true, false, false, "队伍中无法移动", false},
        {"team leader", 0, false, true, true, false, nullptr, true},
        {"member on leave", 0, false, true, false, true, nullptr, true},
        {"may not move", 1, false, false, false, false, nullptr, false},
        {"alone", 0, false, false, false, false, nullptr, true},
    };
    const Vector2 point{500.0f, 400.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All five settings are written for each case, so nothing carries over from the row
        // before.
        self->Attribute()->Set(role_attr::role_off_active_move, c.offActiveMove);
        self->Attribute()->Set(role_attr::role_has_team, c.team ? 1 : 0);
        self->Data()->SetIsDancing(c.dancing);
        self->Data()->SetIsTeamLeader(c.leader);
        self->Data()->SetIsTempLeaveTeam(c.away);
        bubbles.clear();
        InputDriver::Touch(0, point, TouchPhase::Began);
        InputDriver::Touch(0, point, TouchPhase::Ended);
        // Read after both the press and the lift, so the single walk allowed here covers the whole
        // tap.
        const Shown shown = TakeShown();
        EXPECT_EQ(bubbles,
                  c.bubble != nullptr ? std::vector<std::string>{c.bubble} : std::vector<std::string>{});
        EXPECT_EQ(shown.walk.has_value(), c.walks);
        // The tap effect goes with the walk: a refused tap must not mark a place on the floor.
        EXPECT_EQ(shown.tap, c.walks);
    }
}

TEST_F(RoleControllerTest, NoTouchWalkInAFightOrDuringASceneJump)
{
    Tick();
    const Vector2 point{500.0f, 400.0f};
    // Each pass sets one flag and clears the other, so either one has to stop the walk by itself.
    for (int blocker = 0; blocker < 2; ++blocker)
    {
        SCOPED_TRACE(blocker == 0 ? "fight" : "scene jump");
        self->Data()->SetIsFight(blocker == 0);
        Managers::Scene()->SetIsSceneJumpDuration(blocker == 1);
        InputDriver::Touch(0, point, TouchPhase::Began);
        InputDriver::Touch(0, point, TouchPhase::Ended);
        EXPECT_FALSE(TakeShown().walk);
    }
}

TEST_F(RoleControllerTest, NoTouchWalkWhileAStoryScenePlays)
{
    Tick();
    const Vector2 point{500.0f, 400.0f};
    // The movie layer's registration answers from the movie manager's story mode.
    CorvaGame::RegisterMovieServices();
    // The pass without a story shows that the same touch does walk otherwise. Coming last, it also
    // leaves the shared movie manager out of story mode.
    for (const bool story : {true, false})
    {
        SCOPED_TRACE(story ? "story scene" : "no story scene");
        CorvaGame::MovieManager::Instance().SetMovieMode(story);
        InputDriver::Touch(0, point, TouchPhase::Began);
        InputDriver::Touch(0, point, TouchPhase::Ended);
        EXPECT_EQ(TakeShown().walk.has_value(), !story);
    }
}

TEST_F(RoleControllerTest, AnAutomaticMoveOnAStandingRoleEntersWalkingOnceAndHandsTheMoveOn)
{
    // Has to be set before the role is ticked: the walking state stands the role again as soon as
    // the path finder reports that it is not moving.
    pathfinding->moving = true;
    Tick();
    controller->StartAutoMove(uint16_t{7});
    // The controller's state and the machine's state are kept separately, so both are checked.
    EXPECT_EQ(controller->CurrentState(), eRoleState::Walk);
    EXPECT_EQ(controller->FSM().CurrentStateID(), CorvaGame::eRoleAction::Move);
    Step();
    EXPECT_EQ(pathEnds, 1);
    EXPECT_EQ(patrolEnds, 1);
    EXPECT_EQ(pathfinding->Requests(), (std::vector<std::string>{"StartAutoMove(7)"}))
        << "the zero target of the entry is no move";

    // Walking already: the next start refreshes in place, which ends the shown path once more.
    pathfinding->ClearRequests();
    // Two starts of different form while walking: each ends the path shown before, which takes the
    // count from 1 to 3, and each is passed on with its own arguments.
    controller->StartAutoMove(uint16_t{3}, Tile{10, 12}, true, false);
    controller->StartAutoMove(Tile{4, 5}, true);
    Step();
    EXPECT_EQ(pathEnds, 3);
    EXPECT_EQ(pathfinding->Requests(), (std::vector<std::string>{"StartAutoMove(3, 10, 12, True, False)",
                                                                 "StartAutoMove(4, 5, True)"}));

    // The walking state stands the role again once the path finder has stopped.
    pathfinding->moving = false;
    Step(2);
    EXPECT_EQ(controller->CurrentState(), eRoleState::Idle);
    EXPECT_EQ(pathEnds, 4);
    // Last read as 1: the two starts in between and the final stop each add one.
    EXPECT_EQ(patrolEnds, 4);
}

TEST_F(RoleControllerTest, APatrolInAFightAndARestartWithoutAPausedMoveDoNothing)
{
    // The fighting flag does not belong to the role; it is switched off again below, where the
    // same patrol call has to pass.
    CorvaGame::FightState::SetFighting(true);
    controller->StartAutoPatrol(3, 10, 20, 5, 6, 101, 2);
    // The stub holds no paused move at this point, so there is nothing to take up again.
    controller->ReStartMove();
    Step();
    EXPECT_EQ(controller->CurrentState(), eRoleState::Idle);
    EXPECT_TRUE(pathfinding->Requests().empty());
    // No walk was entered, so no shown path was ended either.
    EXPECT_EQ(pathEnds, 0);

    CorvaGame::FightState::SetFighting(false);
    controller->StartAutoPatrol(3, 10, 20, 5, 6, 101, 2);
    EXPECT_EQ(pathfinding->Requests(),
              (std::vector<std::string>{"StartAutoPatrol(3, 10, 20, 5, 6, 101, 2)"}));
    // Standing again with an empty list, the restart below has to enter walking by itself, and its
    // request is the only one recorded.
    controller->Idle();
    pathfinding->ClearRequests();
    pathfinding->paused = true;
    controller->ReStartMove();
    EXPECT_EQ(controller->CurrentState(), eRoleState::Walk);
    EXPECT_EQ(pathfinding->Requests(), (std::vector<std::string>{"ReStartMove()"}));
}

TEST_F(RoleControllerTest, AStopStandsTheRoleAndGoesToTheTeamMoveOnlyForAPresentTeamMember)
{
    struct Case
    {
        bool team;
        bool away;
        std::vector<std::string> requests;
    };
    // A stopped walk reports where it stopped.
    const std::vector<std::string> stop{"StopMove(True)", "SynSelfPosition(True)"};
    for (const Case& c :
         {Case{false, false, stop}, Case{true, false, {"OnStopTeamAutoMove(True)"}}, Case{true, true, stop}})
    {
        SCOPED_TRACE(c.requests.front());
        self->Attribute()->Set(role_attr::role_has_team, c.team ? 1 : 0);
        self->Data()->SetIsTempLeaveTeam(c.away);
        // The role has to be walking for the stop to be a change. The walk's own request is
        // cleared so that only those of the stop are compared.
        controller->Walk(5, 6);
        pathfinding->ClearRequests();
        // A role without a team, or a member on leave, stops its own move and reports its
        // position. A present member hands the stop to the team move instead, and no position
        // report is recorded.
        controller->StopMove(true);
        EXPECT_EQ(controller->CurrentState(), eRoleState::Idle);
        EXPECT_EQ(pathfinding->Requests(), c.requests);
    }
}

TEST_F(RoleControllerTest, TheMachineRefusesFightAndStallButTheAskedStateIsKept)
{
    // Setting up may already have written to the log, so the lines are counted from here.
    const size_t before = log.Lines().size();
    controller->Idle();
    EXPECT_EQ(log.Lines().size(), before) << "standing already: nothing";
    // The controller stores the asked state although the machine turns the change down and stays
    // in its idle state; the refusal shows up as one log line.
    controller->ChangeState(eRoleState::Fight);
    EXPECT_EQ(controller->CurrentState(), eRoleState::Fight);
    EXPECT_EQ(controller->FSM().CurrentStateID(), CorvaGame::eRoleAction::Idle);
    ASSERT_EQ(log.Lines().size(), before + 1);
    EXPECT_EQ(log.Lines().back().text, "Impossible conversion Transition:  RoleIdleState    Fight ");
    // Walking from Fight is a real change again.
    controller->Walk(2, 3);
    // The new state is compared with the stored Fight, so walking is not taken as already under
    // way, and the machine goes from idle to moving.
    EXPECT_EQ(controller->FSM().CurrentStateID(), CorvaGame::eRoleAction::Move);
    EXPECT_EQ(pathfinding->Requests(), (std::vector<std::string>{"StartAutoMove(2, 3, False)"}));
}

TEST_F(RoleControllerTest, ServerMovesWalkARoleWhileTheMapIsShownUnlessItWalksWithThePlayersTeam)
{
    CorvaGame::Role* other =
        CorvaGame::Managers::Role()->CreateRole(CorvaGame::eRoleType::Player, 4294967298ull);
    ASSERT_NE(other, nullptr);
    other->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_job,
                            int32_t{1}); // job 0 is a robot guard
    // Hands the notice straight to the receiving function, so the result can be read right after
    // the call without a frame.
    const auto move = [](uint64_t guid, uint16_t x, uint16_t y)
    {
        auto notice = NetworkProtocol::MoveNtf::Create();
        notice->guid = guid;
        notice->dst_x = x;
        notice->dst_y = y;
        CorvaGame::RoleUpdates::OnRecv_MoveNtf(*notice);
    };
    using State = SceneDefine::SceneState;
    struct Case
    {
        const char* name;
        State state;
        uint16_t x, y;
        std::optional<std::string> walk; // on the 1000-row map, server row y is client row 999 - y
    };
    // The flip gives 999 - 20 = 979, and the two ends change places: 0 becomes 999 and 999 becomes
    // 0. Columns and rows run from 0 to 999, so 1000 is the first value outside.
    const Case cases[] = {
        {"running", State::Running, 10, 20, "StartAutoMove(10, 979, True)"},
        {"loading the base", State::LoadBaseScene, 3, 0, "StartAutoMove(3, 999, True)"},
        {"the first view", State::LoadFirstView, 3, 999, "StartAutoMove(3, 0, True)"},
        {"loading the configuration", State::LoadConfig, 10, 20, std::nullopt},
        {"unloading", State::Unload, 10, 20, std::nullopt},
        {"a column beyond the map", State::Running, 1000, 20, std::nullopt},
        {"a row beyond the map", State::Running, 10, 1000, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorvaGame::Managers::Scene()->SetState(c.state);
        pathfinding->ClearRequests();
        move(CorvaTest::RoleMap::SelfID, c.x, c.y);
        // No request at all is compared as an empty optional, so refused and accepted notices go
        // through one check.
        EXPECT_EQ(pathfinding->Requests().empty() ? std::nullopt
                                                  : std::optional(pathfinding->Requests().back()),
                  c.walk);
    }
    EXPECT_TRUE(log.Contains("MoveNtf: (1000,20) of 4294967297 is outside the map's 1000 x 1000 tiles"));

    // A team member walking with the player follows its team mover; one on leave walks.
    CorvaGame::Managers::Scene()->SetState(State::Running);
    CorvaGame::RoleNeighbours& team = CorvaGame::RoleNeighbours::Current();
    // The two hooks replace the team's answers: the other role is a member, and the player is
    // moving with the team.
    team.IsMyTeamMember = [](uint64_t guid) { return guid == 4294967298ull; };
    team.IsSelfTeamMoveWithoutTeamState = [] { return true; };
    move(4294967298ull, 5, 5);
    EXPECT_TRUE(other->Pathfinding()->Requests().empty());
    other->Data()->SetIsTempLeaveTeam(true);
    move(4294967298ull, 5, 5);
    // Job 0 makes the other role a robot guard, for which being on leave does not count.
    other->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_job, int32_t{0});
    move(4294967298ull, 6, 6); // a robot guard on leave still walks with the team
    // Of the three notices only the second leaves a request: row 5 becomes 999 - 5 = 994.
    EXPECT_EQ(other->Pathfinding()->Requests(), (std::vector<std::string>{"StartAutoMove(5, 994, True)"}));
    // The hooks are shared and would go on answering in later cases, so they are put back to their
    // defaults.
    team = {};
}

} // namespace
