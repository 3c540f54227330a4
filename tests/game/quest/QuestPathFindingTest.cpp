// Quest link payloads turned into walks, patrols and windows of the own role, their distance codes and
// the quick-transfer range, the transfer requests on the loopback game server and the transfer answer,
// acted on once after the map entry ends.

#include <string>
#include <vector>

#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/role/core/RolePathfinding.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/quest/QuestMarkupTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace QuestMarkupSupport;
using CorvaGame::MoveEndAction;
using CorvaGame::Logic_define::role_attr;
using NetManagerSupport::Id;
using NetManagerSupport::Raised;

// Hands link payloads and transfer answers to the quest manager and checks what comes out:
// path-finder requests, the pending arrival action, raised messages and frames on the loopback
// server. Requests() and TakeRaised() both run a step, return what has gathered and clear it, so
// an assertion sees just what happened since the previous call. Rows given in links and tables
// count from the other end of the map than the client's, so many expected rows are 999 minus the
// given one.
class QuestPathTest : public QuestFixture
{
protected:
    void SetUp() override
    {
        // Comes first because it creates the own role, which Path() dereferences.
        QuestFixture::SetUp();
        for (int32_t id : {Id(CorvaGame::NOTIFY::ShowMessageBubble), Id(CorvaGame::GM::GoBackSchoolSuccess)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &QuestPathTest::Heard));
        }
        // Drops whatever was recorded during set-up, so the first Requests() of a test starts
        // empty.
        Path().ClearRequests();
    }
    void Heard(const CorvaFramework::BaseMessage& message) { OnRaised(message); }
    CorvaGame::RolePathfinding& Path() { return *self->Pathfinding(); }
    // The requests since the last call, with the pending arrival action.
    std::string Requests()
    {
        // Lets pending work run before the log is read.
        Step();
        std::string text;
        for (const std::string& request : Path().Requests())
        {
            // The position report of a stopped walk is the path-finder's own.
            if (request.rfind("SynSelfPosition", 0) != 0)
            {
                text += request + ";";
            }
        }
        // The action as its number: 0 is None, and in these tests 1 follows a walk to an NPC and 2
        // a walk to a seller.
        text += "end=" + std::to_string(static_cast<int>(Path().PendingMoveEndAction()));
        Path().ClearRequests();
        // The action outlasts the walk request, so without this reset an end=1 would show up again
        // in the next result, where end=0 is expected.
        Path().SetMoveEndActon(MoveEndAction::None, {}, CorvaGame::eDirection8::None);
        return text;
    }
    std::vector<Raised> TakeRaised()
    {
        Step();
        std::vector<Raised> raised;
        // The swap hands over the messages and leaves the member empty for the next call.
        raised.swap(raisedMessages);
        return raised;
    }
    // Returns void because the ASSERT macros need it.
    void AddQuestWithCounter()
    {
        const auto quest = AddQuest(QuestId, R"([{"special_item_id":502,"special_item_count_required":3}])");
        ASSERT_NE(quest, nullptr);
        // Called for its side effect: expanding the goal records item 502 as the quest's tracked
        // id, which a patrol later passes on. The text itself is not needed.
        Quests().ParseDailogueSpecialSymbol("$item$", quest->track_target, 0, QuestId);
        ASSERT_EQ(Quests().GetQuestTrackID(QuestId), HerbId);
    }
};

const Raised OpenWnd(const std::string& name, const std::string& parameter)
{
    return Raised{Id(CorvaGame::NOTIFY::OpenWnd), {name, parameter}};
}

// The own role stands at tile (500, 375) of the current map 0, 1000 tiles high: flip(v) = 999 - v.
TEST_F(QuestPathTest, PathStringsWalkToTheirTargets)
{
    struct Case
    {
        const char* path;
        const char* requests;
    };
    // The NPC 701 is placed at (520, 600): 999 - 600 = 399, and the walk ends five tiles in front
    // of it, at 404. A payload with its own X and Y goes to that point when the NPC is not in the
    // scene: 999 - 20 = 979. A payload that parses but has no usable target still stops the
    // current walk; one without any pair does nothing.
    const Case cases[] = {
        {"NPCID:701", "StopMove(False);StartAutoMove(701);StartAutoMove(0, 520, 404, True, True);end=1"},
        {"ITEMID:501", "StopMove(False);StartAutoMove(10, 30, 40, True, True);end=2"}, // another map: no flip
        {"ITEMID:801",
         "StopMove(False);StartAutoMove(701);StartAutoMove(0, 520, 404, True, True);end=2"}, // the pet's
                                                                                             // seller
        {"ITEMID:502", "StopMove(False);end=0"},                                             // no sale place
        {"MAPID:0,X:10,Y:20,NPCID:701", "StopMove(False);StartAutoMove(0, 10, 979, True, True);end=1"},
        {"MAPID:0,X:10", "StopMove(False);end=0"},
        {"MAPID:9,X:10,Y:20", "StopMove(False);end=0"}, // no such map
        {"MAPID:0,LEFT:5,TOP:6,WIDTH:1,HEIGHT:1",
         "StopMove(False);StartAutoMove(0, 5, 993, True, True);end=0"},
        {"MAPID:0,LEFT:5,TOP:6", "StopMove(False);end=0"},
        {"MAPID:0,X:10,Y:20,R:3,AUTOMOVE_TYPE:M=2", "StopMove(False);end=0"},
        {"MAPID:0,X:70000,Y:20", "StopMove(False);end=0"}, // off every map
        {"X:1:2,Y", "end=0"},                              // no pair at all
        {"", "end=0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        Quests().OnParsePathFinding(c.path);
        EXPECT_EQ(Requests(), c.requests);
    }
}

TEST_F(QuestPathTest, AnNpcInTheSceneIsApproachedFromItsFront)
{
    CorvaGame::Role* elder = Roles().GetOrCreateRole(CorvaGame::eRoleType::Npc, 3458764513820540929ull);
    ASSERT_NE(elder, nullptr);
    // The link names the NPC by its table id, so the role in the scene must carry 701 as its
    // template.
    elder->SetTemplateID(ElderId);
    elder->Model()->SetDir(CorvaGame::eDirection8::Right);
    // The same payload ends at column 10 in the table above, where no such NPC is in the scene;
    // here its direction moves the end to 15.
    Quests().OnParsePathFinding("MAPID:0,X:10,Y:20,NPCID:701");
    // Five tiles to the right of (10, 20), flipped, talking to the NPC on arrival.
    EXPECT_EQ(Requests(), "StopMove(False);StartAutoMove(0, 15, 979, True, True);end=1");
}

TEST_F(QuestPathTest, PatrolsCarryTheQuestCounterOnlyWithTheInterrupt)
{
    AddQuestWithCounter();
    // The patrol is the square around the point: column 10 - 3 = 7, row 979 - 3 = 976, with sides
    // of 2 * 3 = 6. T=1 adds the quest 77 and its tracked item 502.
    Quests().OnParsePathFinding("MAPID:0,X:10,Y:20,R:3,AUTOMOVE_TYPE:M=1,AUTOMOVE_INTERRUPT:T=1,TASKID:77");
    EXPECT_EQ(Requests(), "StopMove(False);StartAutoPatrol(0, 7, 976, 6, 6, 77, 502);end=0");
    // With T=0 both ids are 0, although TASKID is still in the payload.
    Quests().OnParsePathFinding("MAPID:0,X:10,Y:20,R:3,AUTOMOVE_TYPE:M=1,AUTOMOVE_INTERRUPT:T=0,TASKID:77");
    EXPECT_EQ(Requests(), "StopMove(False);StartAutoPatrol(0, 7, 976, 6, 6, 0, 0);end=0");
}

TEST_F(QuestPathTest, WindowsOpenOnlyWhenTheWindowTablesListThem)
{
    CorvaTest::CDebugCapture capture;
    Quests().OnParsePathFinding("UIWndName:BagUI");
    Quests().OnParsePathFinding("UIWndName:BagUI,UIIndex:2");
    Quests().OnParsePathFinding("ITEMID:501,ACTTYPE:2,QUESTID:77");
    Quests().OnParsePathFinding("ITEMID:501,ACTTYPE:2");
    Quests().OnParsePathFinding("ITEMID:502,ACTTYPE:1");
    // Five payloads give four windows, as the two with ACTTYPE:2 yield one purchase window between
    // them. A missing UIIndex becomes 0. The purchase and enhance windows open without a row in
    // the window table, which here lists BagUI.lua alone.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{OpenWnd("BagUI", "UIindex:0"), OpenWnd("BagUI", "UIindex:2"),
                                                 OpenWnd("OneKeyPurchaseUI", "501-1|1"),
                                                 OpenWnd("EnhanceUI", "UIindex:3")}));
    // The ACTTYPE:1 payload also leaves its item as the first choice of the enhance window.
    EXPECT_EQ(CorvaGame::EnhanceDataManager::Instance().GetEnhanceDefaultFirstId(), HerbId);
    // Nothing may be logged so far, or the count of three below would not belong to the refused
    // names.
    ASSERT_TRUE(capture.Errors().empty());

    for (const char* name : {"../EvilUI", "ShopUI", ""})
    {
        SCOPED_TRACE(name);
        // The refusal's line is bounded per second; each name comes as if in a second of its own.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        Quests().OnParsePathFinding(std::string("UIWndName:") + name);
        EXPECT_TRUE(TakeRaised().empty());
    }
    EXPECT_EQ(capture.Errors().size(), 3u) << "one line per refused name";
    // The listed file name is accepted with its extension too, and is raised as it was written.
    Quests().OnParsePathFinding("UIWndName:BagUI.lua");
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{OpenWnd("BagUI.lua", "UIindex:0")}));
}

TEST_F(QuestPathTest, DistanceCodes)
{
    struct Case
    {
        const char* path;
        // -1 means no target, 0 a window or patrol that needs no approach, and 2147483647 another
        // map. Other values are the larger of the column and row differences.
        int32_t distance;
    };
    // Measured from (500, 375) to the placed tile itself, without the five tiles in front that a
    // walk adds: the NPC 701 is 399 - 375 = 24 rows away. For TOP:624 the flipped row is 375, so
    // just the 10 columns count. Column -2147483648 lies 2147484148 away, past 32 bits, and is
    // held at 2147483646.
    const Case cases[] = {
        {"", -1},
        {"nothing", -1},
        {"UIWndName:BagUI", 0},
        {"ITEMID:501,ACTTYPE:1", 0},
        {"ITEMID:501", 2147483647}, // sold on another map
        {"ITEMID:801", 24},         // the seller placed at (520, 600): max(20, |375 - 399|)
        {"ITEMID:502", -1},         // no sale place
        {"NPCID:701", 24},
        {"NPCID:999", -1},
        {"MAPID:10,X:1,Y:2", 2147483647},
        {"MAPID:0,X:500,Y:600", 24},
        {"MAPID:0,X:1", -1},
        {"MAPID:0,X:1,Y:2,R:3,AUTOMOVE_TYPE:M=1", 0},
        {"MAPID:0,X:1,Y:2,R:3,AUTOMOVE_TYPE:M=2", -1},
        {"MAPID:0,LEFT:510,TOP:624", 10},
        {"MAPID:0,LEFT:510", -1},
        {"MAPID:0,X:-2147483648,Y:624", 2147483646}, // counted in 64 bits, kept below the other-map code
        {"MAPID:0,X:500,Y:-2147483648", 2147483646}, // the row flipped in 64 bits too
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Quests().OnCalculatePathFindingTargetDistanceStr(c.path), c.distance);
    }
}

TEST_F(QuestPathTest, TheQuickTransferRangeComesFromTheConfiguration)
{
    EXPECT_FALSE(Quests().OnPathFindingTargetDistanceInScope("NPCID:701"))
        << "without the entry nothing is in range";
    auto row = std::make_shared<GameGlobalConfig>();
    row->ID = "JinDouYunTransferDistance";
    // The NPC at distance 24 is inside 30. Row 300 flips to 699, which is 324 rows away and
    // outside.
    row->Value = "30";
    // The fixture's ClearRows empties this table, so the entry does not reach other tests.
    GameGlobalConfigDataPool::Instance().Add(row->ID, row);
    EXPECT_TRUE(Quests().OnPathFindingTargetDistanceInScope("NPCID:701"));
    EXPECT_FALSE(Quests().OnPathFindingTargetDistanceInScope("MAPID:0,X:500,Y:300"));
    EXPECT_FALSE(Quests().OnPathFindingTargetDistanceInScope("MAPID:10,X:1,Y:2")) << "another map";
    // The distance code here is -1, which is below 30 but must not count as near.
    EXPECT_FALSE(Quests().OnPathFindingTargetDistanceInScope("nothing"));
}

TEST_F(QuestPathTest, GuardsStopTheWalkBeforeItStarts)
{
    // In a team but not its leader, so the walk is refused with a bubble before the StopMove that
    // normally comes first.
    self->Attribute()->Set(role_attr::role_has_team, 1);
    Quests().OnParsePathFinding("NPCID:701");
    EXPECT_EQ(Requests(), "end=0") << "a plain member's walk is not stopped";
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{
                                {Id(CorvaGame::NOTIFY::ShowMessageBubble), {"您不是队长，无法进行该操作"}}}));
    self->Data()->SetIsTeamLeader(true);
    Quests().OnParsePathFinding("NPCID:701");
    EXPECT_EQ(Requests(), "StopMove(False);StartAutoMove(701);StartAutoMove(0, 520, 404, True, True);end=1")
        << "the leader walks";

    // With this value set, both the link and the direct walk to an NPC are refused, each with a
    // message of its own.
    self->Attribute()->Set(role_attr::role_off_active_move, 2);
    Quests().OnParsePathFinding("NPCID:701");
    Quests().StartAutoMove(ElderId);
    EXPECT_EQ(Requests(), "end=0");
    EXPECT_EQ(TakeRaised().size(), 2u) << "auto-play is told each time";
    // Put back so that fighting is the one reason left for the refusals below.
    self->Attribute()->Set(role_attr::role_off_active_move, 0);

    // While fighting, the link, the direct walk and the transfer are all refused, and not even a
    // StopMove is recorded.
    CorvaGame::FightState::SetFighting(true);
    Quests().OnParsePathFinding("NPCID:701");
    Quests().StartAutoMove(FarMap, 1, 2);
    Quests().TransferReq(3, 9);
    EXPECT_EQ(Requests(), "end=0");
    CorvaGame::FightState::SetFighting(false);
    Quests().StartAutoMove(FarMap, 1, 2);
    EXPECT_EQ(Requests(), "StartAutoMove(10, 1, 2, True, True);end=0") << "client coordinates, no flip";
}

TEST_F(QuestPathTest, TransferRequestsReachTheServer)
{
    // Frames sent during set-up are already counted here, so the search starts behind them.
    size_t seen = server.Frames().size();
    // The quest transfer goes out as type 5 with the quest id as its parameter; TransferReq sends
    // its two arguments as they are.
    Quests().ParseJinDouYunTransfer(77);
    Quests().TransferReq(3, 501);
    for (const auto& [type, param] : {std::pair<uint8_t, uint32_t>{5, 77}, {3, 501}})
    {
        const std::optional<CorvaTest::Bytes> body =
            NextBodyOf(3, NetworkProtocol::TeloportationReq::protocolid, seen);
        ASSERT_TRUE(body.has_value());
        NetworkProtocol::TeloportationReq expected;
        expected.tranfer_type = type;
        expected.param = param;
        EXPECT_EQ(*body, NetManagerSupport::Body(expected));
    }
    // Two transfers record four stops, two for each.
    EXPECT_EQ(Requests(), "StopMove(False);StopMove(False);StopMove(False);StopMove(False);end=0");
    // The largest 64-bit value must come through whole, while a text with a trailing letter gives
    // 0 and not its leading 12.
    EXPECT_EQ(CorvaGame::QuestDataManager::StringToUlong("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(CorvaGame::QuestDataManager::StringToUlong("12x"), 0u);
}

// Builds an answer at the fixed point (10, 20). The item and pet ids are left for the caller to
// set, as only the shop cases need them.
NetworkProtocol::TeloportationAck Ack(uint8_t result, uint8_t type, uint16_t npc, uint16_t map,
                                      uint16_t monster)
{
    NetworkProtocol::TeloportationAck ack;
    ack.result = result;
    ack.tranfer_type = type;
    ack.npc_id = npc;
    ack.map_id = map;
    ack.monster_id = monster;
    ack.x = 10;
    ack.y = 20;
    return ack;
}

TEST_F(QuestPathTest, ATransferAnswerIsActedOnOnceAfterTheMapEntryEnds)
{
    const CorvaFramework::BaseMessage enterScene;
    CorvaGame::Managers::Scene()->LoadScene("no such map", {}); // a map entry under way
    // The test depends on an entry being under way; otherwise the answer would be acted on at
    // once.
    ASSERT_FALSE(CorvaGame::Managers::Scene()->IsFinishEnterNewMap());
    Quests().OnRecv_TeloportationAck(Ack(0, 5, ElderId, 0, 0));
    EXPECT_EQ(Requests(), "end=0") << "nothing before the entry ends";
    // Called by hand in place of the message that ends an entry. The answer's map is 0, so the
    // walk goes to the NPC's placed tile and not to (10, 20).
    Quests().OnSelfFinishEnterScene(enterScene);
    EXPECT_EQ(Requests(), "StartAutoMove(701);StartAutoMove(0, 520, 404, True, True);end=1");
    // The first call used up the stored answer, so this one must find nothing to do.
    Quests().OnSelfFinishEnterScene(enterScene);
    EXPECT_EQ(Requests(), "end=0") << "a second entry does nothing";
}

TEST_F(QuestPathTest, TransferAnswersByTheirFields)
{
    struct Case
    {
        const char* name;
        NetworkProtocol::TeloportationAck ack;
        const char* requests;
        size_t schoolMessages;
    };
    // The kind decides first: type 1 raises the school message even though an NPC is named. For a
    // monster the row is flipped, 999 - 20 = 979; for an NPC on a map it is taken as it stands, 20
    // + 5 = 25.
    const Case cases[] = {
        {"a failure", Ack(2, 5, ElderId, 0, 0), "end=0", 0},
        {"the school even with an NPC", Ack(0, 1, ElderId, 0, 0), "end=0", 1},
        {"a flag", Ack(0, 4, ElderId, 0, 0), "end=0", 0},
        {"a monster on a map", Ack(0, 5, 0, FarMap, WolfId), "StartAutoMove(10, 10, 979, True, True);end=0",
         0},
        // No NPC in the scene: the front of direction 8 is 5 tiles down, faced from the left-up.
        {"a map position", Ack(0, 5, ElderId, FarMap, 0), "StartAutoMove(10, 10, 25, True, True);end=1", 0},
        {"an unknown map", Ack(0, 5, ElderId, 9, 0), "end=0", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No map entry is under way, so the answer is acted on within this call.
        Quests().OnRecv_TeloportationAck(c.ack);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(TakeRaised().size(), c.schoolMessages);
    }
    NetworkProtocol::TeloportationAck shop = Ack(0, 3, 0, 0, 0);
    // The sword is sold at (30, 40) of map 10, another map, so the row is not flipped. As in the
    // other answers, no StopMove comes before the walk.
    shop.item_id = SwordId;
    Quests().OnRecv_TeloportationAck(shop);
    EXPECT_EQ(Requests(), "StartAutoMove(10, 30, 40, True, True);end=2");
    shop.item_id = 0;
    // The pet's row names its seller 701 and no map, so the walk goes to that NPC.
    shop.pet_id = PuppyId;
    Quests().OnRecv_TeloportationAck(shop);
    EXPECT_EQ(Requests(), "StartAutoMove(701);StartAutoMove(0, 520, 404, True, True);end=2");
}

// A link's item goal falls back to the pet row of its id; the answer names its kind, so an item goal
// reads the item row alone and a pet goal the pet row alone.
TEST_F(QuestPathTest, ATransferAnswerReadsOnlyTheRowOfTheKindItNames)
{
    struct Case
    {
        const char* name;
        uint16_t item;
        uint16_t pet;
        const char* requests;
    };
    // Id 801 has a pet row but no item row, and 501 the reverse, so a fallback to the other table
    // would show up as a walk. When both ids are set the pet goal wins: the walk goes to the pet's
    // seller and not to (30, 40) on map 10.
    const Case cases[] = {
        {"an item goal with only a pet row", PuppyId, 0, "end=0"},
        {"a pet goal with only an item row", 0, SwordId, "end=0"},
        {"an item goal without a sale place", HerbId, 0, "end=0"},
        {"a pet goal beside an item goal", SwordId, PuppyId,
         "StartAutoMove(701);StartAutoMove(0, 520, 404, True, True);end=2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NetworkProtocol::TeloportationAck shop = Ack(0, 3, 0, 0, 0);
        shop.item_id = c.item;
        shop.pet_id = c.pet;
        Quests().OnRecv_TeloportationAck(shop);
        EXPECT_EQ(Requests(), c.requests);
    }
}

} // namespace
