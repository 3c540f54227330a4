// The team walk on the open 1000 by 1000 map with real roles on the manual clock (10 ms frames) and the
// team data stand-in: the line-up check, the leader's start and its requests, the line-up walk, the snap
// on a repeated order, the three forms a member receives, the element's team hooks; and against the
// loopback game server, the team move notice for the own role and the request on the wire.

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/net/WireReader.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/role/RoleUpdates.h"
#include "game/team/TeamDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/role/movement/TeamAutoMove.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneDefine.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleMapTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::Tile;
using CorvaGame::AutoMoveType;
using CorvaGame::Managers;
using CorvaGame::Role;
using CorvaGame::SceneDefine;
using CorvaGame::SearchPath;
using CorvaGame::TeamAutoMove;
using CorvaGame::TeamWalkStore;
using CorvaGame::Logic_define::role_attr;
using CorvaTest::RoleMap;
using State = TeamAutoMove::TeamMoveState;

constexpr float kTile = SceneDefine::GRID_SIZE_DISTANCE;
constexpr Tile kLeader{500, 375};
constexpr int32_t kRows = 1000;
constexpr uint64_t kSecond = 2;
constexpr uint64_t kThird = 3;

// A client tile in the server's rows, as the requests carry it.
Tile Server(Tile t)
{
    return {t.x, kRows - 1 - t.z};
}

uint8_t StateOf(State s)
{
    return static_cast<uint8_t>(s);
}

// Puts the roles of `ids` on `tiles`, in the map team in that order and in the own team (the first
// leads), each a player (no robot guard).
void MakeTeam(const std::vector<uint64_t>& ids, const std::vector<Tile>& tiles)
{
    TeamWalkStore& team = TeamWalkStore::Current();
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        Role* role = Managers::Role()->GetRole(ids[i], false);
        if (role == nullptr)
        {
            role = Managers::Role()->CreateRole(CorvaGame::eRoleType::Player, ids[i]);
        }
        ASSERT_NE(role, nullptr);
        role->Attribute()->Set(role_attr::role_job, 1);
        role->Model()->SetLocalPositionXZ(static_cast<float>(tiles[i].x) * kTile,
                                          static_cast<float>(tiles[i].z) * kTile);
        ASSERT_EQ(role->Model()->LogicPos(), tiles[i]);
        team.MapTeamGUIDs.Set(ids[i], static_cast<int32_t>(i + 1));
        team.Members.push_back({ids[i], true});
    }
    team.LeaderGuid = ids.front();
    team.ApplyToRoles();
}

class TeamAutoMoveTest : public CorvaTest::EngineTest
{
protected:
    TeamAutoMoveTest() : EngineTest(CorvaTest::EngineHarnessOptions{.frameDelta = 0.01}) {}

    void SetUp() override
    {
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        self = RoleMap::Open();
        ASSERT_NE(self, nullptr);
        ASSERT_EQ(self->Model()->LogicPos(), kLeader);
        SearchPath::Instance().SetScene(Managers::Scene()->Scene());
    }
    void TearDown() override
    {
        SearchPath::Instance().Exit();
        SearchPath::Instance().SetScene(nullptr);
        RoleMap::Close();
        TeamWalkStore::Current() = {};
        CorvaGame::RoleNeighbours::Current() = {};
        modules.reset();
        EngineTest::TearDown();
    }

    static Role* R(uint64_t id) { return Managers::Role()->GetRole(id, false); }
    static Tile At(uint64_t id) { return R(id)->Model()->LogicPos(); }
    static TeamAutoMove* Mover(uint64_t id) { return R(id)->Pathfinding()->FindTeamMover(); }
    void Forbid(Tile t)
    {
        Managers::Scene()->Scene()->Data().LogicData().SetTileType(
            t.x, t.z, static_cast<uint32_t>(CorvaGame::eTilePropType::TILE_PROP_FORBID));
    }
    // The three of the team, the own role leading.
    void TeamOfThree(Tile second, Tile third)
    {
        MakeTeam({RoleMap::SelfID, kSecond, kThird}, {kLeader, second, third});
    }
    // One frame with every role ticked, as the role manager's frame does.
    void Frame()
    {
        Step();
        for (uint64_t id : {RoleMap::SelfID, kSecond, kThird})
        {
            if (Role* role = R(id))
            {
                role->Update();
            }
        }
    }
    static const std::vector<std::vector<Tile>>& Requests()
    {
        return TeamWalkStore::Current().TeamMoveRequests();
    }
    static std::vector<Tile> ServerRows(const std::vector<Tile>& tiles)
    {
        std::vector<Tile> rows;
        for (const Tile& t : tiles)
        {
            rows.push_back(Server(t));
        }
        return rows;
    }

    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    CorvaTest::CDebugCapture capture;
    Role* self = nullptr;
};

TEST_F(TeamAutoMoveTest, TheLineUpCheckBunchesLinesAndStragglers)
{
    struct Case
    {
        const char* name;
        Tile second;
        Tile third;
        std::vector<Tile> forbidden;
        std::vector<Tile> expected;
    };
    const Tile L = kLeader;
    const Case cases[] = {
        {"bunched with free ground to the right", L, L, {}, {L, {504, 375}, {508, 375}}},
        // The fifth direction (+x, +z) is chosen by its tile 8 away, then placed by (3, 3).
        {"bunched, the fifth direction",
         L,
         L,
         {{508, 375}, {492, 375}, {500, 367}, {500, 383}},
         {L, {503, 378}, {506, 381}}},
        {"bunched on an island",
         L,
         L,
         {{508, 375}, {492, 375}, {500, 367}, {500, 383}, {508, 383}, {508, 367}, {492, 367}, {492, 383}},
         {}},
        {"a line 4 apart needs none", {496, 375}, {492, 376}, {}, {}},
        // 4 from the leader toward the second, 4 from there toward the third.
        {"a straggler is pulled in", {496, 375}, {486, 375}, {}, {L, {496, 375}, {492, 375}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const Tile& t : c.forbidden)
        {
            Forbid(t);
        }
        TeamOfThree(c.second, c.third);
        TeamAutoMove mover(self);
        EXPECT_EQ(mover.OnTeamAutoMoveStartModify(false), std::vector<Tile>{}) << "only when asked for";
        mover.SwitchOnTeamNeedModifyFlag();
        EXPECT_EQ(mover.OnTeamAutoMoveStartModify(false), c.expected);
        EXPECT_FALSE(mover.TeamNeedModify());
        for (const Tile& t : c.forbidden)
        {
            Managers::Scene()->Scene()->Data().LogicData().SetTileType(t.x, t.z, 0);
        }
        TeamWalkStore::Current() = {};
    }
    const std::vector<std::string> texts = capture.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "队伍站位数据异常：发现疑似孤岛数据，没有寻找到合适的站位点！"),
              1);
}

TEST_F(TeamAutoMoveTest, ALineFourApartSetsOffAtOnceAndAttribute156SendsNothing)
{
    for (const int32_t offActive : {0, 1})
    {
        SCOPED_TRACE(offActive);
        TeamOfThree({496, 375}, {492, 375});
        self->Attribute()->Set(role_attr::role_off_active_move, offActive);
        const std::size_t before = Requests().size();
        self->Pathfinding()->StartAutoMove(Tile{520, 375}, false);
        ASSERT_EQ(self->Pathfinding()->MoveType(), AutoMoveType::TeamMove);
        if (offActive == 0)
        {
            ASSERT_EQ(Requests().size(), before + 1);
            EXPECT_EQ(Requests().back(), ServerRows({kLeader, {520, 375}})) << "the path form";
        }
        else
        {
            EXPECT_EQ(Requests().size(), before) << "attribute 156 sends nothing";
        }
        for (uint64_t id : {RoleMap::SelfID, kSecond, kThird})
        {
            EXPECT_EQ(R(id)->Pathfinding()->GetTeamMoveState(), StateOf(State::TMMoving)) << id;
            EXPECT_TRUE(R(id)->Pathfinding()->IsMoving()) << id;
        }
        EXPECT_EQ(Mover(kSecond)->Data().SelfAutoMovePoints, (std::vector<Tile>{kLeader, {516, 375}}));
        EXPECT_EQ(Mover(kThird)->Data().SelfAutoMovePoints,
                  (std::vector<Tile>{{496, 375}, kLeader, {512, 375}}));
        for (uint64_t id : {RoleMap::SelfID, kSecond, kThird})
        {
            R(id)->Pathfinding()->StopMove(false);
        }
        self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
        TeamWalkStore::Current().MapTeamGUIDs.Clear();
        TeamWalkStore::Current().Members.clear();
    }
}

TEST_F(TeamAutoMoveTest, ATeamOfThreeLinesUpThenWalksTheLeadersPathFourTilesApart)
{
    TeamOfThree(kLeader, kLeader);
    // A team showing up on the map asks for the line-up check.
    self->Pathfinding()->OnSelfTeamAutoMoveChange(0);
    const Tile target{470, 375};
    self->Pathfinding()->StartAutoMove(target, false);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0],
              (std::vector<Tile>{Server(kLeader), Server({504, 375}), Server({508, 375}), Tile::zero()}))
        << "the stand-point form";
    EXPECT_EQ(R(kSecond)->Pathfinding()->GetTeamMoveState(), StateOf(State::TMGoToStandPoint));
    EXPECT_EQ(R(kThird)->Pathfinding()->GetTeamMoveState(), StateOf(State::TMGoToStandPoint));

    for (int i = 0; i < 200 && Requests().size() < 2; ++i)
    {
        Frame();
    }
    ASSERT_EQ(Requests().size(), 2u) << "the team sets off once both stand on their points";
    EXPECT_EQ(At(kSecond), (Tile{504, 375}));
    EXPECT_EQ(At(kThird), (Tile{508, 375}));
    EXPECT_EQ(Requests()[1], ServerRows({kLeader, target})) << "the path form";

    int checked = 0;
    for (int i = 0; i < 1000 && (At(RoleMap::SelfID) != target || At(kThird) != Tile{478, 375}); ++i)
    {
        Frame();
        if (i % 25 == 0)
        {
            // Everyone walks at the same speed, so the line keeps its spacing.
            EXPECT_NEAR(R(kSecond)->Model()->LocalPositionX() - self->Model()->LocalPositionX(), 4 * kTile,
                        0.5f * kTile)
                << i;
            EXPECT_NEAR(R(kThird)->Model()->LocalPositionX() - R(kSecond)->Model()->LocalPositionX(),
                        4 * kTile, 0.5f * kTile)
                << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(At(RoleMap::SelfID), target);
    EXPECT_EQ(At(kSecond), (Tile{474, 375}));
    EXPECT_EQ(At(kThird), (Tile{478, 375}));
}

TEST_F(TeamAutoMoveTest, TheSecondRepeatedOrderSnapsStragglersAtMostSixTiles)
{
    // The third lags 14 tiles behind the second.
    TeamOfThree({496, 375}, {482, 375});
    const Tile target{560, 375};
    self->Pathfinding()->StartAutoMove(target, false);
    ASSERT_EQ(Requests().size(), 1u);
    self->Pathfinding()->StartAutoMove(target, false);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1], ServerRows({kLeader, target})) << "the first repeated order changes nothing";
    EXPECT_EQ(At(kThird), (Tile{482, 375}));
    EXPECT_EQ(Mover(RoleMap::SelfID)->TeamAutoMoveMulClick(), 1u);

    self->Pathfinding()->StartAutoMove(target, false);
    ASSERT_EQ(Requests().size(), 3u);
    // Its stand point (492, 375) lies 10 tiles on: it is put 6 tiles toward it.
    EXPECT_EQ(At(kSecond), (Tile{496, 375}));
    EXPECT_EQ(At(kThird), (Tile{488, 375}));
    EXPECT_EQ(Requests()[2], (std::vector<Tile>{Tile::zero(), Server(kLeader), Server({496, 375}),
                                                Server({488, 375}), Server(kLeader), Server(target)}))
        << "the merged form";
    EXPECT_EQ(Mover(RoleMap::SelfID)->TeamAutoMoveMulClick(), 0u);
    EXPECT_EQ(R(kThird)->Pathfinding()->GetTeamMoveState(), StateOf(State::TMMoving)) << "and walks on";
}

TEST_F(TeamAutoMoveTest, AMemberCloseOnTheOneAheadKeepsTheTileOfItsLastRouteFirst)
{
    TeamOfThree({496, 375}, {492, 375});
    const Tile target{520, 375};
    self->Pathfinding()->StartAutoMove(target, false);
    ASSERT_EQ(Mover(kThird)->Data().SelfAutoMovePoints, (std::vector<Tile>{{496, 375}, kLeader, {512, 375}}));
    // A tile behind the second: its last route's first tile goes in front of the new one.
    R(kThird)->Model()->SetLocalPositionXZ(495 * kTile, 375 * kTile);
    self->Pathfinding()->StartAutoMove(target, false);
    EXPECT_EQ(Mover(kThird)->Data().SelfAutoMovePoints,
              (std::vector<Tile>{{496, 375}, {496, 375}, kLeader, {512, 375}}));
    EXPECT_EQ(Mover(kSecond)->Data().SelfAutoMovePoints, (std::vector<Tile>{kLeader, {516, 375}}))
        << "not close";
}

TEST_F(TeamAutoMoveTest, AMemberTellsTheThreeFormsApart)
{
    // The second role leads; the own role is the second of the line.
    MakeTeam({kSecond, RoleMap::SelfID, kThird}, {kLeader, {496, 375}, {492, 375}});
    const auto send = [&](std::vector<Tile> entries, int num = -1)
    {
        std::vector<uint16_t> xs;
        std::vector<uint16_t> ys;
        for (const Tile& t : entries)
        {
            xs.push_back(static_cast<uint16_t>(t.x));
            ys.push_back(static_cast<uint16_t>(t.z));
        }
        self->Pathfinding()->OnSelfTeamMove(num < 0 ? static_cast<int>(entries.size()) : num, xs, ys);
    };
    const std::vector<Tile> stand{Server({500, 380}), Server({504, 380}), Server({508, 380})};

    send({stand[0], stand[1], stand[2], Tile::zero()});
    TeamAutoMove* mover = Mover(RoleMap::SelfID);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->LeaderPathPoints(), (std::vector<Tile>{{500, 380}, {504, 380}, {508, 380}}))
        << "stand points";
    EXPECT_EQ(self->Pathfinding()->GetTeamMoveState(), StateOf(State::TMGoToStandPoint));
    EXPECT_EQ(R(kSecond)->Pathfinding()->GetTeamMoveState(), 99) << "the leader stands on its point already";
    for (uint64_t id : {kSecond, RoleMap::SelfID, kThird})
    {
        R(id)->Pathfinding()->StopMove(false);
    }

    // A count beyond the arrays is cut to them.
    send({Server(kLeader), Server({470, 375})}, 9);
    EXPECT_EQ(mover->LeaderPathPoints(), (std::vector<Tile>{kLeader, {470, 375}})) << "the path";
    EXPECT_EQ(self->Pathfinding()->GetTeamMoveState(), StateOf(State::TMMoving));
    EXPECT_EQ(At(kSecond), kLeader);

    send({Tile::zero(), stand[0], stand[1], stand[2], Server({500, 380}), Server({470, 380})});
    EXPECT_EQ(mover->LeaderPathPoints(), (std::vector<Tile>{{500, 380}, {470, 380}})) << "merged";
    // A member's client puts every role, the leader too, on its point.
    EXPECT_EQ(At(kSecond), (Tile{500, 380}));
    EXPECT_EQ(At(RoleMap::SelfID), (Tile{504, 380}));
    EXPECT_EQ(At(kThird), (Tile{508, 380}));
}

TEST_F(TeamAutoMoveTest, AClickByAMemberStartsNothingAndByTheLeaderTheTeamWalk)
{
    EXPECT_EQ(self->Pathfinding()->GetTeamMoveState(), 99) << "no team walk";
    MakeTeam({kSecond, RoleMap::SelfID}, {{496, 375}, kLeader});
    EXPECT_EQ(self->Pathfinding()->GetTeamMoveState(), 99) << "in a team, no team walk";
    self->Pathfinding()->StartAutoMove(Tile{520, 375}, false);
    EXPECT_EQ(self->Pathfinding()->MoveType(), AutoMoveType::None);
    EXPECT_EQ(self->Pathfinding()->Mover(), nullptr);
    EXPECT_TRUE(Requests().empty());

    self->Data()->SetIsTeamLeader(true);
    R(kSecond)->Data()->SetIsTeamLeader(false);
    TeamWalkStore::Current().MapTeamGUIDs.Set(RoleMap::SelfID, 1);
    TeamWalkStore::Current().MapTeamGUIDs.Set(kSecond, 2);
    self->Pathfinding()->StartAutoMove(Tile{520, 375}, false);
    EXPECT_EQ(self->Pathfinding()->MoveType(), AutoMoveType::TeamMove);
    EXPECT_EQ(self->Pathfinding()->GetTeamMoveState(), StateOf(State::TMMoving));
    EXPECT_EQ(Requests().size(), 1u);
}

// A patrol by the leader is the team's: on the patrol map the team walks to a drawn patrol tile; on
// another map the team is carried there first and walks on to a drawn tile once it is entered.
TEST_F(TeamAutoMoveTest, TheLeadersPatrolIsATeamWalkToADrawnTileAndGoesOnAfterTheTransfer)
{
    const std::string here = Managers::Scene()->KeyName();
    const uint16_t hereId = Managers::Scene()->MapID();
    auto row = std::make_shared<map>();
    row->Id = hereId;
    row->KeyName = here;
    mapDataPool::Instance().Add(hereId, row);
    auto other = std::make_shared<map>();
    other->Id = 77;
    other->KeyName = "map_elsewhere";
    mapDataPool::Instance().Add(77, other);
    TeamOfThree({496, 375}, {492, 375});
    CorvaGame::RolePathfinding& pathfinding = *self->Pathfinding();
    pathfinding.SeedPatrolRandom(5);

    // The rectangle in map rows: 20 by 20 tiles around (520, 620).
    pathfinding.StartAutoPatrol(hereId, 510, 610, 20, 20, 0, 0);
    EXPECT_TRUE(pathfinding.IsPathFindingForPatrol());
    ASSERT_EQ(pathfinding.MoveType(), AutoMoveType::TeamMove);
    const Tile target = Mover(RoleMap::SelfID)->TargetPos();
    EXPECT_GE(target.x, 510);
    EXPECT_LT(target.x, 530);
    const int mapRow = kRows - 1 - target.z;
    EXPECT_GE(mapRow, 610);
    EXPECT_LT(mapRow, 630);
    EXPECT_EQ(Requests().size(), 1u) << "a line 4 apart sets off at once";

    // Another map: the transfer first, then the team's walk on once it is entered.
    pathfinding.StopMove(false);
    pathfinding.StartAutoPatrol(77, 510, 610, 20, 20, 0, 0);
    ASSERT_EQ(pathfinding.MoveType(), AutoMoveType::DirectJumpMove);
    pathfinding.OnJumpMapContinueMove();
    EXPECT_EQ(pathfinding.MoveType(), AutoMoveType::TeamMove);
    EXPECT_NE(Mover(RoleMap::SelfID)->TargetPos(), Tile::zero());
    mapDataPool::Instance().Clear();
}

// The team state from the server and the line-up's end make the kind a team walk, whatever walk the
// element had.
TEST_F(TeamAutoMoveTest, TheTeamStateAndTheLineUpsEndMakeTheKindATeamWalk)
{
    TeamOfThree({496, 375}, {492, 375});
    CorvaGame::RolePathfinding& member = *R(kSecond)->Pathfinding();
    ASSERT_EQ(member.MoveType(), AutoMoveType::None);
    member.UpdateTeamMoveState(StateOf(State::TMGoToStandPointEnd));
    EXPECT_EQ(member.MoveType(), AutoMoveType::TeamMove);
    EXPECT_EQ(member.GetTeamMoveState(), StateOf(State::TMGoToStandPointEnd)) << "read as a team walk now";
    CorvaGame::RolePathfinding& own = *self->Pathfinding();
    ASSERT_EQ(own.MoveType(), AutoMoveType::None);
    own.OnNotifySelfClientTeamMove();
    EXPECT_EQ(own.MoveType(), AutoMoveType::TeamMove);
}

TEST_F(TeamAutoMoveTest, AMembersRouteFollowsTheLeadersPathOrItsShortStep)
{
    const std::vector<Tile> line{kLeader, {496, 375}, {492, 375}};
    struct Case
    {
        const char* name;
        Tile target;
        std::vector<Tile> second;
        std::vector<Tile> third;
    };
    const Case cases[] = {
        // Members ahead first, then the path up to the stand point's segment, then the stand point.
        {"general", {520, 375}, {kLeader, {516, 375}}, {{496, 375}, kLeader, {512, 375}}},
        // A step within the team's reach extends the path back over the members' tiles.
        {"short and far", {506, 375}, {kLeader, {502, 375}}, {{496, 375}, {498, 375}}},
        {"short and near", {502, 375}, {{498, 375}}, {{494, 375}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Tile> stands;
        EXPECT_EQ(TeamAutoMove::GetTeamStandPoint({kLeader, c.target}, line, 1, 3, stands), c.second);
        EXPECT_EQ(stands.front(), c.target);
        EXPECT_EQ(TeamAutoMove::GetTeamStandPoint({kLeader, c.target}, line, 2, 3, stands), c.third);
    }
    std::vector<Tile> stands{kLeader};
    EXPECT_TRUE(TeamAutoMove::GetTeamStandPoint({kLeader}, line, 1, 3, stands).empty()) << "no path";
    EXPECT_TRUE(stands.empty());
}

// Fewer known tiles than members: the short step still goes back over the tiles that are known, never
// through the map's corner tile.
TEST_F(TeamAutoMoveTest, AShortStepWithFewerKnownTilesThanMembersUsesTheKnownOnes)
{
    const std::vector<Tile> known{kLeader, {496, 375}};
    std::vector<Tile> stands;
    const std::vector<Tile> third =
        TeamAutoMove::GetTeamStandPoint({kLeader, {506, 375}}, known, 2, 3, stands);
    EXPECT_EQ(third, (std::vector<Tile>{{496, 375}, {498, 375}}));
    EXPECT_EQ(stands, (std::vector<Tile>{{506, 375}, {502, 375}, {498, 375}}));
    EXPECT_EQ(TeamAutoMove::GetTeamStandPoint({kLeader, {506, 375}}, known, 1, 3, stands),
              (std::vector<Tile>{kLeader, {502, 375}}));
}

TEST_F(TeamAutoMoveTest, TeamChangesStopTheWalkAndAPausedTeamWalkRestarts)
{
    TeamOfThree({496, 375}, {492, 375});
    const Tile target{560, 375};
    self->Pathfinding()->StartAutoMove(target, false);
    ASSERT_EQ(Requests().size(), 1u);

    // A member left the map team: the others stop, the leader walks on and starts the team walk again.
    self->Pathfinding()->OnSelfTeamAutoMoveChange(3);
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(R(kSecond)->Pathfinding()->GetTeamMoveState(), StateOf(State::TMMoving)) << "on the new walk";

    self->Pathfinding()->PauseMove();
    EXPECT_TRUE(Mover(RoleMap::SelfID)->IsPauseCurrentMove());
    EXPECT_EQ(R(kSecond)->Pathfinding()->PauseMoveType(), AutoMoveType::TeamMove)
        << "the team pauses with it";
    EXPECT_TRUE(Mover(RoleMap::SelfID)->LeaderPathPoints().empty());
    self->Pathfinding()->ReStartMove();
    EXPECT_FALSE(Mover(RoleMap::SelfID)->IsPauseCurrentMove());
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests().back(), ServerRows({kLeader, target}));

    // A relation change stops every walk; the end of the own, once confirmed, clears the target.
    self->Pathfinding()->OnSelfTeamAutoMoveChange(1);
    EXPECT_EQ(R(kThird)->Pathfinding()->Mover(), nullptr);
    EXPECT_TRUE(Mover(RoleMap::SelfID)->IsFinishAutoMove());
    EXPECT_EQ(Mover(RoleMap::SelfID)->TeamAutoMoveState(), StateOf(State::TMStopMove));
    EXPECT_EQ(Mover(RoleMap::SelfID)->TargetPos(), target);
    Frame();
    self->Pathfinding()->OnSynSuccess(At(RoleMap::SelfID), self->Pathfinding()->EndSynIdxReq());
    EXPECT_EQ(self->Pathfinding()->Mover(), nullptr);
    EXPECT_EQ(Mover(RoleMap::SelfID)->TargetPos(), Tile::zero());
}

// ---- against the loopback game server -------------------------------------------------------------------

class TeamMoveServerTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        self = OpenMapWithSelf(RoleMap::SelfID);
        ASSERT_NE(self, nullptr);
    }
    void TearDown() override
    {
        SearchPath::Instance().Exit();
        SearchPath::Instance().SetScene(nullptr);
        RoleServerFixture::TearDown();
        TeamWalkStore::Current() = {};
        CorvaGame::RoleNeighbours::Current() = {};
    }
    NetworkProtocol::TeamMoveNtf::Ptr Notice(const std::vector<Tile>& entries)
    {
        auto ntf = NetworkProtocol::TeamMoveNtf::Create();
        ntf->num = static_cast<uint8_t>(entries.size());
        for (const Tile& t : entries)
        {
            ntf->dst_x.push_back(static_cast<uint16_t>(t.x));
            ntf->dst_y.push_back(static_cast<uint16_t>(t.z));
        }
        return ntf;
    }
    CorvaGame::TeamAutoMove* OwnMover() const { return self->Pathfinding()->FindTeamMover(); }

    CorvaTest::CDebugCapture capture;
    Role* self = nullptr;
};

TEST_F(TeamMoveServerTest, TheNoticeWalksTheOwnMemberAndIsCutToItsArrays)
{
    MakeTeam({kSecond, RoleMap::SelfID}, {{504, 375}, kLeader});
    auto ntf = Notice({Server({504, 375}), Server({470, 375})});
    ASSERT_TRUE(server.SendFrame(3, NetworkProtocol::TeamMoveNtf::protocolid, NetManagerSupport::Body(*ntf)));
    ASSERT_TRUE(
        PumpNetwork([&] { return OwnMover() != nullptr && !OwnMover()->LeaderPathPoints().empty(); }));
    EXPECT_EQ(OwnMover()->LeaderPathPoints(), (std::vector<Tile>{{504, 375}, {470, 375}}));
    EXPECT_EQ(self->Pathfinding()->MoveType(), AutoMoveType::TeamMove);

    // Built in code with a count beyond its arrays.
    ntf = Notice({Server({504, 375}), Server({480, 375})});
    ntf->num = 200;
    CorvaGame::RoleUpdates::OnRecv_TeamMoveNtf(*ntf);
    EXPECT_EQ(OwnMover()->LeaderPathPoints(), (std::vector<Tile>{{504, 375}, {480, 375}}));

    // A tile off the map is taken as sent (its row flipped past the grid's edge), and so is the rest.
    ntf = Notice({Server({504, 375}), {470, kRows + 3}});
    CorvaGame::RoleUpdates::OnRecv_TeamMoveNtf(*ntf);
    EXPECT_EQ(OwnMover()->LeaderPathPoints(), (std::vector<Tile>{{504, 375}, {470, -4}}));
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(TeamMoveServerTest, WithoutATeamWhileMovingWithoutTeamStateTheNoticeDoesNothing)
{
    // The team's registration answers: the own role has no team, yet walks with another on this map.
    CorvaGame::RegisterTeamServices();
    TeamWalkStore::Current().MapTeamGUIDs.Set(RoleMap::SelfID, 1);
    TeamWalkStore::Current().MapTeamGUIDs.Set(kSecond, 2);
    ASSERT_TRUE(CorvaGame::RoleNeighbours::Current().SelfTeamMovesWithoutTeamState());
    auto ntf = Notice({Server({504, 375}), Server({470, 375})});
    CorvaGame::RoleUpdates::OnRecv_TeamMoveNtf(*ntf);
    EXPECT_EQ(OwnMover(), nullptr);
    EXPECT_EQ(self->Pathfinding()->MoveType(), AutoMoveType::None);
}

TEST_F(TeamMoveServerTest, TheLeadersStartSendsTheTeamMoveRequest)
{
    MakeTeam({RoleMap::SelfID, kSecond}, {kLeader, {496, 375}});
    self->Pathfinding()->StartAutoMove(Tile{520, 375}, false);
    std::optional<CorvaTest::ClientFrame> frame;
    ASSERT_TRUE(PumpNetwork(
        [&]
        {
            frame = server.WaitForFrame(3, NetworkProtocol::TeamMoveReq::protocolid, 0ms);
            return frame.has_value();
        }));
    CorvaFramework::WireReader reader(frame->body);
    const auto request = NetworkProtocol::TeamMoveReq::FromStream(reader);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->num, 2);
    EXPECT_EQ(request->dst_x, (std::vector<uint16_t>{500, 520}));
    EXPECT_EQ(request->dst_y, (std::vector<uint16_t>{kRows - 1 - 375, kRows - 1 - 375}));
}

} // namespace
