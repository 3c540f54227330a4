// The own role's walks against the loopback game server on the manual clock (frames of 125 ms): the
// position requests a walk sends by distance and by time, the end of a walk waiting for the server's
// confirmation of its last position, the resumes of a refused walk and the server's forced stop.

#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "framework/utility/Logic_define.h"
#include "game/app/ManagerFactory.h"
#include "game/economy/StallDataManager.h"
#include "game/role/RoleServices.h"
#include "game/role/core/IMover.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/shop/ShopDataManager.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/WorldServices.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/role/RoleMapTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::Tile;
using CorvaGame::AutoMoveType;
using CorvaGame::Managers;
using CorvaGame::RolePathfinding;
using CorvaGame::SearchPath;
using namespace NetworkProtocol;

constexpr uint64_t kSelf = 4294967297ull;
constexpr Tile kStart{500, 375};
constexpr int32_t kRows = 1000;

using NetManagerSupport::Body;

class RolePathfindingTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        SearchPath::Instance().SetWorkerHookForTests([this](SearchPath::WorkerStep step)
                                                     { results.Reach(step); });
        self = OpenMapWithSelf(kSelf);
        ASSERT_NE(self, nullptr);
        ASSERT_EQ(self->Model()->LogicPos(), kStart);
        SetSyncRule(10, 100);
        CorvaFramework::Modules::Message()->Register(
            CorvaGame::GM::OnRoleMoveEnd,
            CorvaFramework::OnMessage(this, [this](const auto&) { ++moveEnds; }));
    }
    void TearDown() override
    {
        SearchPath::Instance().SetWorkerHookForTests(nullptr);
        SearchPath::Instance().Exit();
        SearchPath::Instance().SetScene(nullptr);
        globalDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
        CorvaGame::RoleNeighbours::Current() = {};
    }

    // The report distance follows the global row's longest move and the role's speed attribute.
    void SetSyncRule(uint16_t maxMoveDistance, int32_t speed)
    {
        auto row = std::make_shared<global>();
        row->MaxMoveDistance = maxMoveDistance;
        globalDataPool::Instance().Clear();
        globalDataPool::Instance().Add(1, row);
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_move_speed, speed);
        Pathfinding().SetMoveSpeed(6.25f);
    }

    RolePathfinding& Pathfinding() { return *self->Pathfinding(); }

    // Starts a click walk and delivers its path.
    void Walk(Tile target)
    {
        Pathfinding().StartAutoMove(target, false);
        ASSERT_TRUE(results.WaitFor(++searches));
        SearchPath::Instance().OnUpdate();
        ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::SimpleMove);
    }

    // Frames until the walk's mover has ended its move (the element may still wait for a confirmation).
    void StepUntilArrived()
    {
        for (int i = 0; i < 400 && Pathfinding().Mover() != nullptr &&
                        Pathfinding().Mover()->State() != CorvaGame::MoveState::Finish;
             ++i)
        {
            Frame();
        }
    }

    struct Sent
    {
        int64_t at;
        int x;
        int row;
        uint32_t idx;
    };
    // The move requests that arrived so far, in order, with their times from `from` taken from idx.
    std::vector<Sent> MoveRequests(std::size_t count, int64_t from)
    {
        std::vector<Sent> sent;
        while (sent.size() < count)
        {
            const auto frame = server.WaitForFrame(3, MoveReq::protocolid, 10s);
            if (!frame)
            {
                ADD_FAILURE() << "only " << sent.size() << " move requests";
                break;
            }
            CorvaFramework::WireReader reader(frame->body);
            const auto request = MoveReq::FromStream(reader);
            // idx holds the low 32 bits of the time the position was applied.
            const int64_t at = static_cast<int32_t>(request->idx - static_cast<uint32_t>(from));
            sent.push_back({at, request->dst_x, request->dst_y, request->idx});
        }
        return sent;
    }

    bool Answer(uint16_t ret, const Sent& request)
    {
        auto ack = MoveAck::Create();
        ack->ret = ret;
        ack->dst_x = static_cast<uint16_t>(request.x);
        ack->dst_y = static_cast<uint16_t>(request.row);
        ack->idx = request.idx;
        const std::size_t before = capture.Lines().size();
        // Handled once it is confirmed, or once the refusal's own line ("自己...") or the refused tile's
        // line is logged.
        const auto refusalLogged = [&]
        {
            const auto lines = capture.Lines();
            return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())),
                               lines.end(),
                               [](const auto& line) {
                                   return line.text.rfind("自己", 0) == 0 ||
                                          line.text.find("outside the map") != std::string::npos;
                               });
        };
        return server.SendFrame(3, MoveAck::protocolid, Body(*ack)) &&
               PumpNetwork([&] { return refusalLogged() || Pathfinding().EndSynIdxSuc() == request.idx; });
    }

    static int64_t Now() { return CorvaGame::SceneTool::GetTickCountM(); }
    // One frame with the own role ticked, as the role manager's frame does.
    void Frame()
    {
        Step();
        self->Update();
    }

    CorvaTest::CDebugCapture capture;
    CorvaTest::StoredSearchResults results;
    int searches = 0;
    int moveEnds = 0;
    CorvaGame::Role* self = nullptr;
};

class RolePathfindingRules : public CorvaTest::EngineTest
{
};

TEST_F(RolePathfindingRules, TheReportDistanceFollowsTheLongestMoveAndTheSpeedWithAFloorOfTwo)
{
    struct Case
    {
        uint16_t maxMoveDistance;
        int32_t speed;
        int32_t expected;
    };
    // The last case is where single precision shows: in double it would be 1677942450.
    const Case cases[] = {{10, 100, 25},    {2, 400, 2},           {10, 0, 2}, {10, -5, 2}, {0, 100, 2},
                          {100, 100, 2500}, {11586, 2, 1677942400}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.maxMoveDistance << " " << c.speed);
        auto row = std::make_shared<global>();
        row->MaxMoveDistance = c.maxMoveDistance;
        globalDataPool::Instance().Clear();
        globalDataPool::Instance().Add(1, row);
        auto role = CorvaGame::Role::Create(CorvaGame::eRoleType::Player, kSelf, true);
        role->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_move_speed, c.speed);
        EXPECT_EQ(role->Pathfinding()->SyncMinDistance(), c.expected);
    }
    globalDataPool::Instance().Clear();
    EXPECT_EQ(RolePathfinding().MoveSpeed(), 6.25f) << "100 ms a tile by default";
}

TEST_F(RolePathfindingTest, AWalkReportsSixTilesOnOrEveryTwoSecondsAndOnceAtItsEnd)
{
    struct Case
    {
        const char* name;
        uint16_t maxMoveDistance;
        Tile target;
        std::vector<std::pair<int64_t, int>> reports; // ms after the walk's start, tile x
    };
    const Case cases[] = {
        // A threshold of 2,500 is never passed in 30 tiles: after the first frame (far from the zero
        // tile nothing was reported from) only time and the end send.
        {"by time", 100, {530, 375}, {{125, 501}, {2250, 522}, {3125, 530}}},
        // 36 > 25: six tiles or more from the last report; 125 ms frames put the role 1.25 tiles on.
        {"by distance", 10, {518, 375}, {{125, 501}, {750, 507}, {1375, 514}, {1875, 518}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSyncRule(c.maxMoveDistance, 100);
        Walk(c.target);
        const int64_t start = Now();
        StepUntilArrived();
        Frame();
        EXPECT_EQ(self->Model()->LogicPos(), c.target);
        const std::vector<Sent> sent = MoveRequests(c.reports.size(), start);
        ASSERT_EQ(sent.size(), c.reports.size());
        for (std::size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_EQ(sent[i].at, c.reports[i].first) << i;
            EXPECT_EQ(sent[i].x, c.reports[i].second) << i;
            EXPECT_EQ(sent[i].row, kRows - 1 - 375) << "the server's row numbering";
        }
        ASSERT_TRUE(Answer(0, sent.back()));
        EXPECT_EQ(Pathfinding().Mover(), nullptr);
        // Back to the start for the next case; a standing role sends nothing.
        self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
    }
}

TEST_F(RolePathfindingTest, TheEndOfAWalkWaitsForTheConfirmationOfItsLastPosition)
{
    int callbacks = 0;
    Pathfinding().AddOnMoveEndCallback(AutoMoveType::SimpleMove, [&] { ++callbacks; });
    Walk({503, 375});
    Pathfinding().AddOnMoveEndCallback(AutoMoveType::SimpleMove, [&] { ++callbacks; });
    StepUntilArrived();
    for (int i = 0; i < 4; ++i)
    {
        Frame();
    }
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{503, 375}));
    EXPECT_EQ(moveEnds, 0) << "the last report is not confirmed";
    EXPECT_EQ(callbacks, 0);
    ASSERT_NE(Pathfinding().Mover(), nullptr);
    // The first frame's position and the end's.
    const std::vector<Sent> sent = MoveRequests(2, 0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].x, 501);
    EXPECT_EQ(sent[1].x, 503);
    EXPECT_EQ(Pathfinding().EndSynIdxReq(), sent[1].idx);

    // The confirmation of an earlier request does not end it.
    ASSERT_TRUE(Answer(0, sent[0]));
    EXPECT_EQ(moveEnds, 0);
    ASSERT_NE(Pathfinding().Mover(), nullptr);
    ASSERT_TRUE(Answer(0, sent[1]));
    // The bus hands its messages on in a later frame.
    ASSERT_TRUE(PumpNetwork([&] { return moveEnds == 1; }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Pathfinding().Mover(), nullptr);
    EXPECT_EQ(Pathfinding().LastSynPosition(), (Tile{503, 375}));
    const std::vector<std::string> texts = capture.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "RolePathfinding: 4294967297 walks to (503,375) over 2 turn points"),
              texts.end());
}

// A walk to an NPC goes to the tile in front of it, turns to face it and talks to it once the last report
// is confirmed.
TEST_F(RolePathfindingTest, AWalkToAnNpcEndsInFrontOfItFacingItWithATalkRequest)
{
    // The fixture's scene has no key name and map id 0: the map row of id 0 without a key name is it.
    auto here = std::make_shared<map>();
    here->Id = 0;
    mapDataPool::Instance().Add(0, here);
    // Facing left (6), so its front is 5 tiles to its left: (501, 375) on the grid.
    auto npcRow = std::make_shared<npc_gen>();
    npcRow->Id = 9;
    npcRow->X = 506;
    npcRow->Y = static_cast<uint16_t>(kRows - 1 - 375);
    npcRow->Direction = 6;
    npc_genDataPool::Instance().Add(9, npcRow);
    constexpr uint64_t kNpc = 3458764513820540929ull;
    CorvaGame::Role* npc = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, kNpc);
    ASSERT_NE(npc, nullptr);
    npc->SetTemplateID(9);

    Pathfinding().StartAutoMove(uint16_t{9});
    ASSERT_TRUE(results.WaitFor(++searches));
    SearchPath::Instance().OnUpdate();
    ASSERT_EQ(Pathfinding().MoveType(), AutoMoveType::SimpleMove);
    EXPECT_EQ(Pathfinding().PendingMoveEndAction(), CorvaGame::MoveEndAction::SelectNpc);
    StepUntilArrived();
    Frame();
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{501, 375}));
    const std::vector<Sent> sent = MoveRequests(1, 0);
    ASSERT_EQ(sent.size(), 1u);
    const auto frames = server.Frames();
    EXPECT_TRUE(std::none_of(frames.begin(), frames.end(),
                             [](const auto& f) { return f.protocolId == NpcSelect::protocolid; }))
        << "no talk before the confirmation";
    ASSERT_TRUE(Answer(0, sent[0]));

    const auto talk = server.WaitForFrame(3, NpcSelect::protocolid, 10s);
    ASSERT_TRUE(talk.has_value());
    CorvaFramework::WireReader reader(talk->body);
    EXPECT_EQ(NpcSelect::FromStream(reader)->npc_guid, kNpc);
    EXPECT_EQ(self->Model()->CurrentDirection(), CorvaGame::eDirection8::Right) << "turned to face the NPC";
    EXPECT_EQ(Pathfinding().PendingMoveEndAction(), CorvaGame::MoveEndAction::None);
    npc_genDataPool::Instance().Clear();
    mapDataPool::Instance().Clear();
}

// A walk to a stall place hands its item to the stall and asks the stall window to open; a walk without an
// arrival action forgets the item.
TEST_F(RolePathfindingTest, AWalkToAStallPlaceHandsOverItsItemAndAPlainWalkClearsIt)
{
    // The stall's registration takes the item the walk hands over.
    CorvaGame::RegisterStallServices();
    CorvaGame::StallDataManager& stall = CorvaGame::StallDataManager::Instance();
    int readyRequests = 0;
    CorvaFramework::Modules::Message()->Register(
        CorvaGame::NOTIFY::StallReadyReq,
        CorvaFramework::OnMessage(this, [&](const auto&) { ++readyRequests; }));
    ASSERT_EQ(static_cast<int32_t>(CorvaGame::NOTIFY::StallReadyReq), 10000367);

    // Confirms the walk's last report, whatever came before it.
    const auto confirmEnd = [&]
    {
        for (int i = 0; i < 4; ++i)
        {
            Frame();
        }
        for (int i = 0; i < 8; ++i)
        {
            const std::vector<Sent> sent = MoveRequests(1, 0);
            if (sent.empty())
            {
                return false;
            }
            if (sent[0].idx == Pathfinding().EndSynIdxReq())
            {
                return Answer(0, sent[0]);
            }
        }
        return false;
    };
    Walk({503, 375});
    Pathfinding().SetMoveEndActon(CorvaGame::MoveEndAction::OpenStall, {uint64_t{77}},
                                  CorvaGame::eDirection8::Max);
    StepUntilArrived();
    ASSERT_TRUE(confirmEnd());
    ASSERT_TRUE(PumpNetwork([&] { return moveEnds == 1 && readyRequests == 1; }));
    EXPECT_EQ(stall.GetDefaultPutAwayItemGuid(), 77u);
    EXPECT_EQ(Pathfinding().PendingMoveEndAction(), CorvaGame::MoveEndAction::None);
    stall.SetDefaultPutAwayItemGuid(55);

    Walk({506, 375});
    StepUntilArrived();
    ASSERT_TRUE(confirmEnd());
    ASSERT_TRUE(PumpNetwork([&] { return moveEnds == 2; }));
    EXPECT_EQ(stall.GetDefaultPutAwayItemGuid(), 0u) << "the plain walk forgot the item";
    EXPECT_EQ(readyRequests, 1);
}

// A walk to buy an item asks the shop of the item's row (else of the pet of that id) at its NPC, which
// the role then faces, and the shop selects the item first.
TEST_F(RolePathfindingTest, AWalkToBuyAnItemOpensItsShopFacingTheSeller)
{
    // The shop's registration takes the item to select first.
    CorvaGame::RegisterShopServices();
    CorvaGame::ShopDataManager& shop = CorvaGame::ShopDataManager::Instance();
    auto herb = std::make_shared<item>();
    herb->Id = 501;
    herb->NPC = 9;
    herb->Shop = 4;
    itemDataPool::Instance().Add(501, herb);
    auto mount = std::make_shared<pet>();
    mount->Id = 801;
    mount->NPC = 12; // no such NPC in the scene
    mount->Shop = 6;
    petDataPool::Instance().Add(801, 1, mount);
    constexpr uint64_t kNpc = 3458764513820540929ull;
    CorvaGame::Role* npc = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, kNpc);
    ASSERT_NE(npc, nullptr);
    npc->SetTemplateID(9);
    npc->Model()->SetDir(CorvaGame::eDirection8::Right);

    const auto walkAndOpen = [&](Tile to, uint16_t id) -> std::optional<NpcOpenShopReq::Ptr>
    {
        Walk(to);
        Pathfinding().SetMoveEndActon(CorvaGame::MoveEndAction::OpenShop, {id}, CorvaGame::eDirection8::None);
        StepUntilArrived();
        for (int i = 0; i < 4; ++i)
        {
            Frame();
        }
        for (int i = 0; i < 8; ++i)
        {
            const std::vector<Sent> sent = MoveRequests(1, 0);
            if (sent.empty() || (sent[0].idx == Pathfinding().EndSynIdxReq() && Answer(0, sent[0])))
            {
                break;
            }
        }
        const auto open = server.WaitForFrame(3, NpcOpenShopReq::protocolid, 10s);
        if (!open.has_value())
        {
            return std::nullopt;
        }
        CorvaFramework::WireReader reader(open->body);
        return NpcOpenShopReq::FromStream(reader);
    };
    const auto bought = walkAndOpen({503, 375}, 501);
    ASSERT_TRUE(bought.has_value());
    EXPECT_EQ((*bought)->npc_guid, kNpc);
    EXPECT_EQ((*bought)->shop_id, 4);
    EXPECT_EQ((*bought)->item_id, 501);
    EXPECT_EQ(self->Model()->CurrentDirection(), CorvaGame::eDirection8::Left) << "facing the seller";
    EXPECT_EQ(shop.GetDefaultSelectItem(), 501);

    const auto pet = walkAndOpen({506, 375}, 801);
    ASSERT_TRUE(pet.has_value());
    EXPECT_EQ((*pet)->npc_guid, 0u);
    EXPECT_EQ((*pet)->shop_id, 6);
    EXPECT_EQ((*pet)->item_id, 801);
    EXPECT_EQ(shop.GetDefaultSelectItem(), 801);
    EXPECT_EQ(Pathfinding().PendingMoveEndAction(), CorvaGame::MoveEndAction::None);
    shop.SetDefaultSelectItem(0);
    itemDataPool::Instance().Clear();
    petDataPool::Instance().Clear();
}

// A walk to an item on the ground (the scene item's click) picks it up on arrival, unless the own role
// follows a team it does not lead.
TEST_F(RolePathfindingTest, AWalkToASceneItemPicksItUpUnlessTheRoleFollowsItsTeam)
{
    const auto confirmEnd = [&]
    {
        for (int i = 0; i < 4; ++i)
        {
            Frame();
        }
        for (int i = 0; i < 8; ++i)
        {
            const std::vector<Sent> sent = MoveRequests(1, 0);
            if (sent.empty())
            {
                return false;
            }
            if (sent[0].idx == Pathfinding().EndSynIdxReq())
            {
                return Answer(0, sent[0]);
            }
        }
        return false;
    };
    const auto pickUps = [&]
    {
        std::vector<uint64_t> guids;
        for (const auto& frame : server.Frames())
        {
            if (frame.protocolId == ItemPickUp::protocolid)
            {
                CorvaFramework::WireReader reader(frame.body);
                guids.push_back(ItemPickUp::FromStream(reader)->guid);
            }
        }
        return guids;
    };
    const auto& walkTo = CorvaGame::SceneRoleHooks::Current().WalkSelfToPickUp;
    ASSERT_TRUE(walkTo);
    walkTo(Tile{503, 375}, 77);
    ASSERT_TRUE(results.WaitFor(++searches));
    SearchPath::Instance().OnUpdate();
    EXPECT_EQ(Pathfinding().PendingMoveEndAction(), CorvaGame::MoveEndAction::PickUpItem);
    StepUntilArrived();
    ASSERT_TRUE(confirmEnd());
    ASSERT_TRUE(server.WaitForFrame(3, ItemPickUp::protocolid, 10s).has_value());
    EXPECT_EQ(pickUps(), std::vector<uint64_t>{77});
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{503, 375}));

    // A team member that does not lead walks there (the walk is asked for directly) but picks nothing up.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_has_team, 1);
    Pathfinding().StartAutoMove(Tile{506, 375}, true);
    ASSERT_TRUE(results.WaitFor(++searches));
    SearchPath::Instance().OnUpdate();
    Pathfinding().SetMoveEndActon(CorvaGame::MoveEndAction::PickUpItem, {uint64_t{78}},
                                  CorvaGame::eDirection8::None);
    StepUntilArrived();
    ASSERT_TRUE(confirmEnd());
    ASSERT_TRUE(PumpNetwork([&] { return moveEnds == 2; }));
    // A marker request: every pick-up sent before it has arrived with it.
    Managers::Scene()->OnClickSceneItem(99);
    ASSERT_TRUE(PumpNetwork([&] { return pickUps().size() == 2; }));
    EXPECT_EQ(pickUps(), (std::vector<uint64_t>{77, 99}));
}

// Entering a fight pauses the own role's walk; the pause keeps its kind for the restart after it.
TEST_F(RolePathfindingTest, EnteringAFightPausesTheWalk)
{
    Walk({530, 375});
    Frame();
    Managers::Scene()->OnEnterFightScene();
    EXPECT_EQ(Pathfinding().PauseMoveType(), AutoMoveType::SimpleMove);
    EXPECT_FALSE(Pathfinding().IsPauseMoveTypeNone());
}

TEST_F(RolePathfindingTest, PositionsAppliedDuringTheJumpPeriodAreNotSentAndAWalkEndingThenEndsAtOnce)
{
    Managers::Scene()->SetIsSceneJumpDuration(true);
    Walk({503, 375});
    StepUntilArrived();
    Frame();
    EXPECT_EQ(Pathfinding().LastApplySynPosition(), (Tile{503, 375})) << "applied all the same";
    // Nothing went out, so the end waits for no confirmation.
    EXPECT_EQ(Pathfinding().EndSynIdxSuc(), 0u);
    EXPECT_EQ(Pathfinding().EndSynIdxReq(), 0u);
    EXPECT_EQ(Pathfinding().Mover(), nullptr) << "the walk ended";

    // After the period the next report sends the tile of then: it is the first request on the wire.
    Managers::Scene()->SetIsSceneJumpDuration(false);
    self->Model()->SetLocalPositionXZ(80.0f + 4 * CorvaGame::SceneDefine::GRID_SIZE_DISTANCE, 60.0f);
    Pathfinding().SynSelfPosition(true);
    Frame();
    const std::vector<Sent> sent = MoveRequests(1, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].x, 504);
}

TEST_F(RolePathfindingTest, SevenRefusalsForOneTargetResumeSixTimesThenStop)
{
    Walk({530, 375});
    Frame();
    const Sent refused{0, 501, kRows - 1 - 375, 7};
    for (int i = 1; i <= 7; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Answer(27, refused));
        // The seventh refusal is handled once the walk has stopped.
        ASSERT_TRUE(PumpNetwork(
            [&]
            { return i == 7 ? Pathfinding().Mover() == nullptr : Pathfinding().MoveExceptionTimes() == i; }));
        if (i < 7)
        {
            ASSERT_NE(Pathfinding().Mover(), nullptr) << "resumed";
            // The resumed walk searches again from where the server put the role.
            ASSERT_TRUE(results.WaitFor(++searches));
            SearchPath::Instance().OnUpdate();
        }
    }
    EXPECT_EQ(Pathfinding().Mover(), nullptr) << "the seventh refusal stops the walk";
    EXPECT_EQ(Pathfinding().MoveExceptionTimes(), 0);
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{501, 375})) << "put on the server's tile";
    const std::vector<std::string> texts = capture.Texts();
    const auto count = [&](const std::string& needle)
    {
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& t) { return t.find(needle) != std::string::npos; });
    };
    EXPECT_EQ(count("寻路异常中断，尝试继续寻路"), 1);
    EXPECT_EQ(count("（相同目标）"), 5);
    EXPECT_EQ(count("异常寻路中断后重启次数已达上限！"), 1);
    EXPECT_EQ(count("自己移动失败Ret:27,idx=7, rstProtocol.dst_xy:501,375(1000)"), 7);
    EXPECT_EQ(moveEnds, 0);
}

TEST_F(RolePathfindingTest, AForcedStopLogsOnlyItsOwnLineAndEndsTheWalkWithoutItsEnd)
{
    self->Data()->SetNickName("Wanderer");
    Walk({530, 375});
    Frame();
    ASSERT_TRUE(Answer(20005, Sent{0, 502, kRows - 1 - 375, 1}));
    EXPECT_EQ(Pathfinding().Mover(), nullptr);
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{502, 375}));
    const std::vector<std::string> texts = capture.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "自己被强制停止移动！"), texts.end());
    // The stop names the role by its nick name and id.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "StopMoveWanderer id:4294967297"), texts.end());
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                             [](const std::string& t)
                             { return t.find("自己移动失败") != std::string::npos; }));
    EXPECT_EQ(moveEnds, 0);

    // A position outside the map is refused: the role stays.
    ASSERT_TRUE(Answer(20005, Sent{0, 502, kRows + 5, 1}));
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{502, 375}));
}

} // namespace
