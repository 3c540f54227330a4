// Learning, upgrading and activating formations through NOTIFY.BattleSeatUpgrade against the loopback
// game server: the requests the server takes, the missing-book box, the upgrade text's pairs, and the
// refusals that send nothing.

#include <optional>
#include <string>
#include <vector>

#include "framework/net/NetModule.h"
#include "framework/net/WireReader.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBoxManger.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamHooks.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/team/TeamSeatTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::NOTIFY;
using CorvaGame::TeamSeatData;
using CorvaGame::TeamSeatHooks;

// This must differ from the operation types the seat data sends, such as 3 for activation, or Sent
// would stop at a real request.
constexpr uint8_t MarkerOperation = 99;
const std::string MissingBook =
    "DonotNeedSure|提示|缺少阵法道具，无法学习！||||Basic|确定|取消|提示|130|46|178,92,30,255|0||0";

// Operations go in over the bus and requests are read back from the loopback server, so a test
// covers the whole way from a window's message to the bytes on the wire.
class TeamSeatLearningTest : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override
    {
        // Without this manager Boxes would answer "no box manager", and the checks for an empty
        // list would fail.
        CorvaGame::ManagerFactory::Register<CorvaGame::MessageBoxManger>("CorvaGame.MessageBoxManger");
    }
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        SeatTest::ClearTables();
        TeamSeatHooks::Current() = {};
        SeatTest::LoadRows<seatDataPool>(folder, "seat.xml",
                                         {R"(Id="2001" Name="Crane" Type="0" LineupId="20" Level="1")",
                                          R"(Id="2002" Name="Crane" Type="0" LineupId="20" Level="2")",
                                          R"(Id="2101" Name="Snake" Type="0" LineupId="21" Level="1")"});
        // Type 16 marks the books, and Seat names the formation they teach. Item 3003 also names
        // seat 2001 but is of Type 1, so it must not be taken for a book.
        SeatTest::LoadRows<item_materialDataPool>(
            folder, "item_material.xml",
            {R"(Id="3001" Type="16" Seat="2001" Att1Min="50" Att2Min="5")",
             R"(Id="3002" Type="16" Seat="2101" Att1Min="40" Att2Min="4")",
             R"(Id="3003" Type="1" Seat="2001")"});
        // Item 4001 of Type 9 is offered for upgrades. Item 4002 is not, though it still has an
        // experience value.
        SeatTest::LoadRows<item_consumableDataPool>(
            folder, "item_consumable.xml",
            {R"(Id="4001" Type="9" Att1Min="30")", R"(Id="4002" Type="1" Att1Min="20")"});
        // Every seat hook as the team registration installs it: the item manager's own bag (no item's id
        // is its site, so a look-up of the wrong key finds nothing), the own role and its team.
        CorvaGame::RegisterTeamServices();
        // Guids count up from 91 in this order: site 12 holds 91 (item 3003), 15 holds 92 (4001),
        // 20 holds 93 (3001), 21 holds 94 (4002) and 22 holds 95 (3002). The expected requests
        // below name items by these guids.
        const std::vector<std::pair<uint16_t, uint16_t>> sitesAndIds = {
            {12, 3003}, {15, 4001}, {20, 3001}, {21, 4002}, {22, 3002}};
        auto& items = CorvaGame::ItemDataManager::Instance();
        items.AddBag(bagType)->limitIndex = 30;
        for (size_t i = 0; i < sitesAndIds.size(); ++i)
        {
            const auto [site, id] = sitesAndIds[i];
            // The record is kept in `bag` as well, so that a test can compare pointers with what
            // the seat data hands out.
            bag.push_back(ItemTest::Info(91 + i, id, site));
            items.AddItemInfoInBag(site, CorvaGame::ItemData::Create(bagType, bag.back()), bagType);
        }
        seats = std::make_unique<TeamSeatData>();
        // Operate reaches the seat data only through these handlers.
        seats->RegisterBusHandlers();
        Step();
        // Frames sent while the fixture started are skipped, so the first Sent reports only the
        // test's own requests.
        seen = server.Frames().size();
    }
    void TearDown() override
    {
        // The seat data goes first, before the hooks and the item manager it reads through are
        // reset.
        seats.reset();
        SeatTest::ClearTables();
        TeamSeatHooks::Current() = {};
        CorvaGame::TeamHooks::Current() = {};
        CorvaGame::TeamWalkStore::Current() = {};
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBoxManger");
    }
    // The code picks the operation: 0 learns, 3 and 7 select, 5 activates; 1, 2, 6 and 8 do
    // nothing.
    void Operate(int32_t code, int32_t operand)
    {
        Bus().Send(NOTIFY::BattleSeatUpgrade, code, operand);
        Step();
    }
    // Code 4, the upgrade, takes its operand as text: pairs of bag site and amount for the seat
    // selected before.
    void Operate(int32_t code, const std::string& operand)
    {
        Bus().Send(NOTIFY::BattleSeatUpgrade, code, operand);
        Step();
    }
    // The seat requests the server took since the last call, as text; a marker request sent last tells
    // that nothing else came before it.
    std::vector<std::string> Sent()
    {
        auto marker = LineupSetReq::Create();
        marker->operation_type = MarkerOperation;
        Net()->Send(marker);
        std::vector<std::string> sent;
        for (;;)
        {
            const size_t before = seen;
            // A marker that never arrives adds an entry of its own, so a dead connection cannot
            // pass for "nothing was sent".
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                sent.push_back("no marker");
                return sent;
            }
            // The frame is consumed here, marker included, so the next call starts right behind
            // it.
            const CorvaTest::ClientFrame frame = server.Frames()[seen++];
            CorvaFramework::WireReader reader(frame.body);
            // Frames of other protocols are passed over without a word; only learn and lineup
            // requests are turned into text.
            if (frame.moduleId == 3 && frame.protocolId == LearnSeatReq::protocolid)
            {
                const auto request = LearnSeatReq::FromStream(reader);
                // The text gives the seat, the number of items and then each guid with its amount.
                // "learn 2002 2 91x3 92x1" is two items for seat 2002.
                std::string text =
                    "learn " + std::to_string(request->seat_id) + " " + std::to_string(request->num);
                for (size_t i = 0; i < request->guid_array.size(); ++i)
                {
                    // This relies on the amounts being at least as many as the guids, which the
                    // seat data ensures before it sends.
                    text += " " + std::to_string(request->guid_array[i]) + "x" +
                            std::to_string(request->num_array[i]);
                }
                sent.push_back(text);
            }
            else if (frame.moduleId == 3 && frame.protocolId == LineupSetReq::protocolid)
            {
                const auto request = LineupSetReq::FromStream(reader);
                if (request->operation_type == MarkerOperation)
                {
                    return sent;
                }
                // The order is operation, lineup index, seat: "lineup 3 2 2101" activates seat
                // 2101 in lineup 2.
                sent.push_back("lineup " + std::to_string(request->operation_type) + " " +
                               std::to_string(request->lineup_index) + " " +
                               std::to_string(request->seat_id));
            }
        }
    }
    static std::vector<std::string> Boxes()
    {
        CorvaGame::MessageBoxManger* boxes = CorvaGame::Managers::MessageBox();
        return boxes != nullptr ? boxes->Messages() : std::vector<std::string>{"no box manager"};
    }

    CorvaTest::TempFolder folder{"corva-seat-learn"};
    static constexpr auto bagType = CorvaGame::ItemDataManager::container_type::container_type_bag;
    std::vector<TeamSeatHooks::ItemPtr> bag;
    std::unique_ptr<TeamSeatData> seats;
    size_t seen = 0;
};

TEST_F(TeamSeatLearningTest, ABookInTheBagTeachesAnUnlearnedFormationOnly)
{
    // Nothing is learnable before the catalogue exists.
    EXPECT_FALSE(seats->IsCanLearnSeat(2001));
    // This call also builds the catalogue, so it has to come before the checks that expect a
    // learnable seat.
    ASSERT_EQ(seats->GetSeatLst().size(), 2u);
    uint64_t book = 0;
    // No book names seat 2002. The left side of && runs first, so `book` is read after the call
    // and shows that a refusal leaves it untouched.
    EXPECT_TRUE(seats->IsCanLearnSeat(2002, book) == false && book == 0);
    EXPECT_TRUE(seats->IsCanLearnSeat(2001, book));
    // Guid 93 is item 3001. Item 3003 at the earlier site 12 names the same seat, but its Type
    // rules it out.
    EXPECT_EQ(book, 93u);

    Operate(0, 2001);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn 2001 1 93x1"}));
    // Learning also selects the seat, which later upgrades then use.
    EXPECT_EQ(seats->CurUpgradeSeatID(), 2001);
    EXPECT_TRUE(Boxes().empty());

    // Learned at level 1: the box, though the book is still in the bag.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2001, 1}}));
    Operate(0, 2001);
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    EXPECT_EQ(Boxes(), std::vector<std::string>{MissingBook});

    // The id is cut to 16 bits: 67637 is 2101.
    Operate(0, 67637);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn 2101 1 95x1"}));
    // The cut id is the one selected: 67637 - 65536 = 2101, the second formation.
    EXPECT_EQ(seats->GetSelectSeatInfo(), seats->SeatInfos()[1]);
}

TEST_F(TeamSeatLearningTest, TheTeamManagerHandsTheNotificationToTheRegistrationsSeatData)
{
    // The production road alone: the team registration's hooks, the manager's own bus registration and
    // the seat data the registration joins to it.
    seats.reset();
    // The fixture's own seat data is gone by now; if it were still on the bus, it would answer the
    // same operations as well.
    CorvaGame::RegisterTeamServices();
    TeamSeatData* production = TeamSeatHooks::Current().Seats();
    ASSERT_NE(production, nullptr);
    // The registration's seat data is shared beyond this test, so its selection is noted here and
    // put back at the end.
    const uint16_t selectedBefore = production->CurUpgradeSeatID();
    // Records built from an earlier table would otherwise stay, and the count of two below would
    // not speak for this one.
    production->Clear();
    // This puts the handlers on the bus; the operations below depend on it.
    CorvaGame::TeamDataManager::Instance().Initialization();
    ASSERT_EQ(production->GetSeatLst().size(), 2u);

    Operate(0, 2001);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn 2001 1 93x1"}));
    EXPECT_EQ(production->CurUpgradeSeatID(), 2001);
    Operate(7, 2101);
    EXPECT_EQ(production->GetSelectSeatInfo(), production->SeatInfos()[1]);

    // The selection goes back over the bus, so this must come before the manager that handles it
    // is reset.
    Operate(3, selectedBefore);
    production->Clear();
    CorvaGame::TeamDataManager::ResetInstanceForTests();
}

TEST_F(TeamSeatLearningTest, UpgradeTextsSendTheirValidPairsInOrder)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> sent;
    };
    // The selected seat id still 0 goes out as 0.
    Operate(4, std::string("12,3"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn 0 1 91x3"}));
    // The upgrade text carries no seat id, so the seat is selected first and stays selected for
    // all the cases.
    Operate(3, 2002);
    // Sites 12 and 15 hold guids 91 and 92. A pair is dropped alone when its site is no number,
    // its amount is over 65535 (70000 is not cut to 16 bits), its site is empty like 13 and 14, or
    // its second half is absent. With no pair left, no request goes out.
    const Case cases[] = {
        {"12,3,15,1", {"learn 2002 2 91x3 92x1"}},
        {"12,3,15", {"learn 2002 1 91x3"}},
        {"x,3,15,1", {"learn 2002 1 92x1"}},
        {"12,70000,15,1", {"learn 2002 1 92x1"}},
        {"13,3,14,1", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Operate(4, c.text);
        EXPECT_EQ(Sent(), c.sent) << c.text;
    }
    EXPECT_TRUE(log.Contains("请求升级阵法：2002"));
    // Operation 7 selects too; 1, 2, 6 and 8 do nothing.
    Operate(7, 2101);
    for (int32_t code : {1, 2, 6, 8})
    {
        Operate(code, 2001);
    }
    // The idle codes carried 2001, so 2101 shows that they did not touch the selection.
    EXPECT_EQ(seats->CurUpgradeSeatID(), 2101);
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TeamSeatLearningTest, CountsBeyondTheAmountsAreRefusedAndSendNothing)
{
    // Two items with one amount would read past the end of the amounts, so the whole request is
    // refused and not just its second item.
    seats->OnReqUpgradeSeat(2001, {91, 92}, {3});
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    EXPECT_EQ(log.Count("seat upgrade refused: 2 items with 1 amounts"), 1u);
    // The refusal comes before the request is logged, so the log never claims a request that was
    // not sent.
    EXPECT_FALSE(log.Contains("请求升级阵法：2001"));
    // More amounts than items: the items set the count.
    seats->OnReqUpgradeSeat(2001, {91}, {3, 4});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn 2001 1 91x3"}));
}

TEST_F(TeamSeatLearningTest, ActivationGoesToTheChosenLineup)
{
    // Lineup 2 becomes the current one, and with the lock off activation goes there.
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(2, {{2, 2001}}));
    Operate(5, 2101);
    seats->SetOtherLineupLock(true);
    // With the lock on, the chosen index counts. Lineup 4 is not in the notification, yet the
    // request still goes out for it.
    seats->SetOtherLineupIndex(4);
    Operate(5, 2001);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lineup 3 2 2101", "lineup 3 4 2001"}));
    EXPECT_TRUE(log.Contains("请求激活阵法：2101"));
}

TEST_F(TeamSeatLearningTest, SeatItemsAndTheExperienceTheyGive)
{
    std::vector<uint64_t> guids;
    for (const auto& item : seats->GetSeatUpgradeItems())
    {
        guids.push_back(item->guid);
    }
    // Guid 92 is the Type 9 consumable, and 93 and 95 are the Type 16 books. The two Type 1 items,
    // 91 and 94, are left out.
    EXPECT_EQ(guids, (std::vector<uint64_t>{92, 93, 95}));
    EXPECT_EQ(seats->GetSeatUpgradeItems()[0], bag[1]);
    struct Case
    {
        int32_t target;
        int32_t item;
        int32_t exp;
    };
    // A book of the target's own formation gives Att1Min: 3001 names 2001, which differs from 2003
    // only in the last digit, so 50. A book of another formation gives Att2Min: 3002 gives 4.
    // Consumables give Att1Min. Unknown items give 0, and an item id is not cut to 16 bits as seat
    // ids are, so 3001 + 65536 is unknown too.
    for (const Case& c : {Case{2003, 3001, 50}, Case{2003, 3002, 4}, Case{2003, 4001, 30},
                          Case{2003, 4002, 20}, Case{2003, 9999, 0}, Case{2003, 3001 + 65536, 0}})
    {
        EXPECT_EQ(TeamSeatData::GetSeatUpdateExp(c.target, c.item), c.exp) << c.item;
    }
    // Without the item manager's bag there is nothing to offer.
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    // The reset manager has no bag, and the answer is an empty list.
    EXPECT_TRUE(seats->GetSeatUpgradeItems().empty());
}

} // namespace
