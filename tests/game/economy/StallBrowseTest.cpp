// Other players' stalls and the walks to a stall place: the signboard's click, the answers that fill the
// looked-at stall or restore the own one, the marks, the pet details, and the choice of the stall place.

#include "game/pet/PetRecords.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RolePathfinding.h"
#include "platform/engine/Random.h"
#include "tests/game/economy/StallTestSupport.h"

namespace
{

using namespace StallTest;
using CorvaFramework::Tile;
using role_attr = CorvaGame::Logic_define::role_attr;

// Plays sign clicks, window notices and server answers against the stall manager, then checks what
// it keeps, what it sends and which window messages it raises. A click or a window's notice sends
// a query; the answer fills the own stall or the looked-at one by its owner's guid, and an earlier
// click decides whether the looked-at stall's window is opened or only told. Raised messages are
// taken as steps end, so the order of the lines in a test matters. The later tests write map rows
// and check which stall place is chosen and what the walk leaves pending.
constexpr uint64_t Seller = 4294967400ull;

// Builds a notice whose prices follow from the guids, so a value read from the wrong row or list
// shows up: item 12 costs 120 and comes 12 times, pet 21 costs 2100 and comes once. The counts are
// narrowed to 8 bits, so keep each list at 255 entries or fewer.
TradeStallQueryNtf::Ptr StallOf(uint64_t owner, const std::vector<uint64_t>& items,
                                const std::vector<uint64_t>& pets)
{
    auto notice = TradeStallQueryNtf::Create();
    notice->player_guid = owner;
    notice->stall_name = "Fine goods";
    notice->item_num = static_cast<uint8_t>(items.size());
    for (const uint64_t guid : items)
    {
        auto item = ITEM_INFO::Create();
        item->guid = guid;
        item->id = 1001;
        notice->item_infos.push_back(std::move(item));
        notice->item_prices.push_back(static_cast<int64_t>(guid * 10));
        notice->item_amounts.push_back(static_cast<uint16_t>(guid));
    }
    notice->pet_num = static_cast<uint8_t>(pets.size());
    for (const uint64_t guid : pets)
    {
        auto pet = PET_BRIEF_INFO::Create();
        pet->guid = guid;
        pet->dye = DYE_INFO::Create();
        notice->pet_infos.push_back(std::move(pet));
        notice->pet_prices.push_back(static_cast<int64_t>(guid * 100));
        notice->pet_amounts.push_back(1);
    }
    notice->offline_stall = 1;
    notice->offline_stall_time = 30;
    return notice;
}

class StallBrowseTest : public StallFixture
{
protected:
    // Waits for either window message, since a click made earlier decides which of the two comes.
    // Take the messages raised before calling this, as one left over could end the wait before the
    // answer has arrived.
    void Answer(const TradeStallQueryNtf& notice)
    {
        Receive(notice, [&] { return RaisedCount(Id(GM::ShowWnd)) + RaisedCount(Id(NOTIFY::OpenWnd)) > 0; });
    }
};

TEST_F(StallBrowseTest, ClickingTheOwnSignboardOpensTheStallAndTheServersCopyReplacesTheGoods)
{
    ASSERT_NE(OpenMapWithSelf(SelfGuid), nullptr);
    // Guid 99 is missing from the answer below, so its disappearance proves that the server's list
    // replaces the local one and is not merged into it.
    Stall().ModifyPutAwayItemInfo(99, 1, 1);
    CorvaGame::RoleNameStallHooks::Current().OnStallClick(SelfGuid);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"query " + std::to_string(SelfGuid)}));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"OpenWnd StallUI"}));

    Answer(*StallOf(SelfGuid, {11, 12}, {21}));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowWnd StallUI"}));
    EXPECT_FALSE(Stall().CheckItemIsPutAway(99));
    ASSERT_NE(Stall().GetPutAwayItemInfoByIndex(1), nullptr);
    EXPECT_EQ(Stall().GetPutAwayItemInfoByIndex(1)->guid, 12u);
    EXPECT_EQ(Stall().GetPutAwayItemInfoByIndex(1)->price, 120);
    EXPECT_TRUE(Stall().CheckPetIsPutAway(21));
    EXPECT_EQ(Stall().GetStallName(), "Fine goods");
    EXPECT_EQ(Stall().GetOfflineStallState(), 1);
    EXPECT_EQ(Stall().GetOfflineStallTime(), "00:30:00");
    EXPECT_EQ(Stall().GetQueryPlayerGuid(), 0u) << "the own stall is never the looked-at one";
}

TEST_F(StallBrowseTest, AnOpenStallsClickOpensItsWindowAndTheMarksFollowTheAnswersAndFollows)
{
    ASSERT_NE(OpenMapWithSelf(SelfGuid), nullptr);
    CorvaGame::Role* seller = Roles().CreateRole(CorvaGame::eRoleType::Player, Seller);
    ASSERT_NE(seller, nullptr);
    // A close notice for a stall nobody looks at tells no window.
    auto preparing = TradeStallCloseNtf::Create();
    preparing->player_guid = Seller;
    preparing->stall_state = 1;
    // This notice raises no message to wait for, so the wait watches the state it writes on the
    // seller's role.
    Receive(*preparing, [&] { return seller->Attribute()->Get(role_attr::role_stall) == 1; });
    EXPECT_TRUE(TakeRaised().empty());

    seller->Attribute()->Set(role_attr::role_stall, 2);
    CorvaGame::RoleNameStallHooks::Current().OnStallClick(Seller);
    // Seller is 2 to the 32nd plus 104, so a guid cut to 32 bits on this road would read 104.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"query " + std::to_string(Seller)}));
    // The click alone leaves no mark; it turns to 1, looked at, once the answer is in.
    EXPECT_EQ(CorvaGame::RoleNameStallHooks::Current().GetStallSubState(Seller), 0);

    Answer(*StallOf(Seller, {11, 12}, {21}));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"OpenWnd StallQueryUI"}));
    EXPECT_EQ(Stall().GetQueryPlayerGuid(), Seller);
    EXPECT_EQ(Stall().GetQueryStallName(), "Fine goods");
    EXPECT_EQ(Stall().GetQueryItemInfosCount(), 2);
    EXPECT_EQ(Stall().GetQueryItemInfoByIndex(1)->guid, 12u);
    EXPECT_EQ(Stall().GetQueryItemPriceByIndex(1), 120);
    EXPECT_EQ(Stall().GetQueryItemAmountByIndex(1), 12);
    EXPECT_EQ(Stall().GetQueryItemInfoByIndex(2), nullptr);
    EXPECT_EQ(Stall().GetQueryItemPriceByIndex(-1), 0);
    EXPECT_EQ(Stall().GetQueryPetInfoByIndex(0)->guid, 21u);
    EXPECT_EQ(Stall().GetQueryPetPriceByIndex(0), 2100);
    EXPECT_EQ(Stall().GetQueryPetAmountByIndex(1), 0);
    EXPECT_EQ(Stall().GetStallSubState(Seller), 1);
    EXPECT_EQ(Stall().GetOfflineStallState(), 0) << "another stall's offline fields are not taken";

    // A window's query refreshes the window only.
    Notify(NOTIFY::StallQueryReq, {Boxed(std::to_string(Seller))});
    // No click came before this answer, so the window is told with ShowWnd and not opened again,
    // and the empty item list replaces the two earlier items.
    Answer(*StallOf(Seller, {}, {}));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowWnd StallQueryUI"}));
    EXPECT_EQ(Stall().GetQueryItemInfosCount(), 0);

    // The buy notice carries three values, here 1, guid 11 and 2, and no owner; the manager puts
    // the guid of the looked-at stall in front. These requests therefore need an answered query
    // first.
    Notify(NOTIFY::StallBuyReq, {Boxed(1), Boxed(std::string("11")), Boxed(2)});
    Notify(NOTIFY::StallQueryPetInfoReq, {Boxed(std::string("21"))});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"query " + std::to_string(Seller),
                                                "buy " + std::to_string(Seller) + " 1 11 2",
                                                "pet " + std::to_string(Seller) + " 21"}));

    // The steps build on each other, so their order matters. Following twice and then unfollowing
    // once already gives 1, which shows that the second follow adds nothing; unfollowing a seller
    // who is not followed changes nothing. Mark 2 is followed, 1 looked at.
    const struct
    {
        std::string what;
        std::function<void()> change;
        int32_t mark;
    } marks[] = {{"followed", [] { Stall().AddSpecialFocusPlayerGuid(Seller); }, 2},
                 {"followed twice", [] { Stall().AddSpecialFocusPlayerGuid(Seller); }, 2},
                 {"no longer followed", [] { Stall().RemoveSpecialFocusPlayerGuid(Seller); }, 1},
                 {"not followed", [] { Stall().RemoveSpecialFocusPlayerGuid(Seller); }, 1}};
    for (const auto& c : marks)
    {
        c.change();
        EXPECT_EQ(Stall().GetStallSubState(Seller), c.mark) << c.what;
    }

    // The owner closes: the looked-at stall and the mark go.
    auto closed = TradeStallCloseNtf::Create();
    closed->player_guid = Seller;
    closed->stall_state = 0;
    Receive(*closed, [&] { return RaisedCount(Id(GM::StallCloseNtf)) > 0; });
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"StallCloseNtf"}));
    EXPECT_EQ(Stall().GetQueryPlayerGuid(), 0u);
    EXPECT_EQ(Stall().GetStallSubState(Seller), 0);
    EXPECT_EQ(seller->Attribute()->Get(role_attr::role_stall), 0);
}

// The handlers are called directly, with no map opened. Each kind of state gets a value first, as
// the checks after Clear would prove nothing otherwise; one seller is looked at and another
// followed, so both sources of marks are covered.
TEST_F(StallBrowseTest, LeavingTheGameForgetsBothStallsTheMarksAndTheChosenItem)
{
    Stall().OnRev_StallQueryNtf(*StallOf(Seller, {11}, {}));
    Stall().AddSpecialFocusPlayerGuid(Seller + 1);
    Stall().ModifyPutAwayItemInfo(5, 1, 1);
    Stall().SetStallName("Fine goods");
    Stall().SetDefaultPutAwayItemGuid(77);
    Stall().Clear();
    EXPECT_EQ(Stall().GetQueryPlayerGuid(), 0u);
    EXPECT_EQ(Stall().GetQueryItemInfosCount(), 0);
    EXPECT_EQ(Stall().GetStallSubState(Seller), 0);
    EXPECT_EQ(Stall().GetStallSubState(Seller + 1), 0);
    EXPECT_FALSE(Stall().CheckItemIsPutAway(5));
    EXPECT_EQ(Stall().GetStallName(), "杂货铺");
    EXPECT_EQ(Stall().GetDefaultPutAwayItemGuid(), 0u);
}

TEST_F(StallBrowseTest, ACountPastItsArraysKeepsWhatArrived)
{
    // A notice built by hand: the wire reader never yields arrays shorter than their counts.
    auto notice = StallOf(Seller, {11, 12}, {21});
    // The shortest of the count and the arrays wins: for items a count of 5, two infos, two prices
    // and one amount leave 1; for pets a count of 2 and arrays of one leave 1.
    notice->item_num = 5;
    notice->item_amounts.pop_back();
    notice->pet_num = 2;
    Stall().OnRev_StallQueryNtf(*notice);
    EXPECT_EQ(Stall().GetQueryItemInfosCount(), 1);
    EXPECT_EQ(Stall().GetQueryPetInfosCount(), 1);
    // The items' line; the pets' comes within its second and is held back.
    EXPECT_EQ(log.Count("TradeStallQueryNtf: counts"), 1u) << log.Text();
}

TEST_F(StallBrowseTest, ASecondPetDetailReplacesTheFirst)
{
    for (const uint64_t guid : {31ull, 32ull})
    {
        auto answer = TradeStallQueryPetInfoAck::Create();
        answer->pet_info = PET_DETAIL_INFO::Create();
        answer->pet_info->guid = guid;
        answer->pet_info->dye = DYE_INFO::Create();
        Receive(*answer, [&] { return RaisedCount(Id(GM::StallQueryPetInfoAck)) > 0; });
        EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"StallQueryPetInfoAck"}));
        ASSERT_NE(Stall().GetQueryPetDetailInfo(), nullptr);
        EXPECT_EQ(Stall().GetQueryPetDetailInfo()->guid, guid);
    }
}

TEST_F(StallBrowseTest, TheNearestStallPlaceKeepsTheEarlierOfATieAndSkipsBadEntries)
{
    // From 38,48 the second place is 2 tiles off on each axis and the first 28. From 25,35 both
    // are 15 off on each axis, so the one listed first is taken. The entry 0-0 is well formed and
    // gives no warning, yet it is skipped even at distance zero. In the fourth row 1x-2 and 7 give
    // one warning each and 5-5 is still found.
    const struct
    {
        std::string what;
        std::string region;
        Tile here;
        std::optional<Tile> chosen;
        size_t warnings;
    } cases[] = {
        {"nearer the second", "10-20,40-50", {38, 48}, Tile{40, 50}, 0},
        {"as near to both", "10-20,40-50", {25, 35}, Tile{10, 20}, 0},
        {"the zero tile counts as none", "0-0,90-90", {0, 0}, Tile{90, 90}, 0},
        {"a malformed entry", "1x-2,5-5,7", {0, 0}, Tile{5, 5}, 2},
        {"nothing usable", "a-b", {0, 0}, std::nullopt, 1},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        EXPECT_EQ(StallDataManager::NearestStallPlace(c.region, c.here, 0), c.chosen) << c.what;
        EXPECT_EQ(log.Count("is not \"x-row\""), c.warnings) << c.what << log.Text();
    }
}

TEST_F(StallBrowseTest, TheWalkCarriesTheChosenItemAndStopsWhereThereIsNoStallPlace)
{
    CorvaGame::Role* self = OpenMapWithSelf(SelfGuid);
    ASSERT_NE(self, nullptr);
    AddMapRow(0, "0");
    // Checking this guid between the walks would disturb it, since the getter returns it once and
    // then gives 0; it is read only after the last walk.
    Stall().SetDefaultPutAwayItemGuid(77);
    Stall().MoveToStallRegion();
    EXPECT_TRUE(TakeRaised().empty()) << "no stall place: no walk, no bubble";
    EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::None);

    mapDataPool::Instance().Clear();
    AddMapRow(0, "a-b,7");
    Stall().MoveToStallRegion();
    EXPECT_TRUE(TakeRaised().empty()) << "no usable stall place: no walk to the map's corner, no bubble";
    EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::None);

    mapDataPool::Instance().Clear();
    AddMapRow(0, "510-380,490-370");
    self->Attribute()->Set(role_attr::role_off_active_move, 2);
    Stall().MoveToStallRegion();
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowMessageBubble 正在辅助中，无法自由移动"}));
    EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::None);

    self->Attribute()->Set(role_attr::role_off_active_move, 0);
    Stall().MoveToStallRegion();
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowMessageBubble 正在前往摆摊区域"}));
    EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::OpenStall);
    EXPECT_EQ(Stall().GetDefaultPutAwayItemGuid(), 0u) << "the guid travels with the walk";
}

TEST_F(StallBrowseTest, TheWalkToChangAnPicksItsOnlyPlaceAndSetsNoArrival)
{
    CorvaGame::Role* self = OpenMapWithSelf(SelfGuid);
    ASSERT_NE(self, nullptr);
    // The place is drawn at random here, so the seed is fixed; with one place in the row every
    // draw gives 30-40.
    Platform::Engine::Random::InitState(5);
    Stall().SetDefaultPutAwayItemGuid(77);
    for (const auto& [region, raised] : {std::pair<std::string, std::vector<std::string>>{"0", {}},
                                         {"30-40", {"ShowMessageBubble 正在前往摆摊区域"}}})
    {
        mapDataPool::Instance().Clear();
        AddMapRow(StallDataManager::ChangAnMapId, region);
        Stall().MoveToChangAnStallRegion();
        EXPECT_EQ(TakeRaised(), raised) << region;
    }
    EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::None);
    // No arrival action is set, so this walk does not take the chosen guid; 77 is still there for
    // a later read.
    EXPECT_EQ(Stall().GetDefaultPutAwayItemGuid(), 77u);
}

} // namespace
