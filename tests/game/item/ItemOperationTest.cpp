// The item manager's requests as the loopback game server receives them (one of a kind a frame, moves,
// the equip flag, recycling and consuming, expansions and the warehouse coin), its answers' rows, the
// capacities of the own appearance, the warehouse rows and the windows' small state.

#include "tests/game/item/ItemServerTestSupport.h"

#include "framework/log/CDebug.h"
#include "framework/net/WireWriter.h"
#include "game/role/core/RoleAttribute.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace ItemServerTest;
using CorvaGame::Logic_define::role_attr_ext;
using Boxed = Platform::Runtime::Boxed;

// Requests enter through the bus or by a direct call on the manager, and the loopback server turns
// each one it receives into a line of text that the tests compare. Sent() lets frames pass, so
// queued requests appear in it, while Sent(0) shows what left at once. Reading the lines also
// takes them, so the next read starts empty. In the other direction Deliver sends a server message
// and PumpNetwork runs until its effect is visible. Tables of cases share one manager, and several
// build on the state the case before left.
const std::string Self = std::to_string(SelfId);

// These GUIDs come back as digits in the expected lines, such as "apply 22" or "21x1", so changing
// one here means changing those texts too.
constexpr uint64_t BagHelmet = 21;
constexpr uint64_t BagPotion = 22;
constexpr uint64_t StoredPotion = 23;

// Each test starts with a helmet and a potion in the bag and a second potion in the warehouse. The
// potions share an item id and differ in GUID and container.
class ItemOperationTest : public ItemServerTest::ItemServerFixture
{
protected:
    void SetUp() override
    {
        ItemServerFixture::SetUp();
        Arrive(BagHelmet, Helmet, container_type::container_type_bag, 0);
        Arrive(BagPotion, Potion, container_type::container_type_bag, 1);
        Arrive(StoredPotion, Potion, container_type::container_type_warehouse, 0);
        // Arrivals must not cause a request, or it would turn up in the first comparison of a
        // test.
        ASSERT_EQ(Sent(), Strings{});
    }

    // The line the server writes for a move. Move(22, 6, -1) gives "move 22 to 6 site -1",
    // followed by the own id twice, as the sender and as the role it is for.
    static std::string Move(uint64_t guid, int container, int site)
    {
        return "move " + std::to_string(guid) + " to " + std::to_string(container) + " site " +
               std::to_string(site) + " from " + Self + " for " + Self;
    }
};

// A kind waiting in the queue takes no second entry: a later request of it in the same frame is lost, not
// delayed to the next pass, and the one that goes carries the first request's parameter.
TEST_F(ItemOperationTest, OneRequestOfAKindGoesOutAFrameWithTheFirstRequestsParameter)
{
    using Msg = ItemDataManager::ItemDataMgrMsg;
    // A refresh does not reach the server but raises an event, whose arguments are compared as
    // text: Boxed(true) becomes "True".
    const auto refresh = [](std::vector<std::string> args) {
        return NetManagerSupport::Raised{NetManagerSupport::Id(GM::RefreshBag), std::move(args)};
    };
    struct Case
    {
        const char* name;
        std::function<void()> requests; // all in one frame
        Strings sent;
        std::vector<NetManagerSupport::Raised> raised;
    };
    // The cases run on one queue, so the second one also shows that a kind can be requested again
    // once its entry has gone out.
    const Case cases[] = {
        {"two arranges",
         []
         {
             Bus().SendImmediate(NOTIFY::OnReqArrange, 3);
             Bus().SendImmediate(NOTIFY::OnReqArrange, 6);
         },
         {"arrange 3"},
         {}},
        {"the next frame's arrange", [] { Bus().SendImmediate(NOTIFY::OnReqArrange, 6); }, {"arrange 6"}, {}},
        {"two uses",
         []
         {
             // The kind of request counts, not the item: using the helmet is lost although it
             // differs from the use already waiting.
             Bus().SendImmediate(NOTIFY::OnReqUse, BagPotion);
             Bus().SendImmediate(NOTIFY::OnReqUse, BagHelmet);
         },
         {"apply 22"},
         {}},
        {"three refreshes",
         []
         {
             Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(true)});
             Items().SendItemDataMsg(Msg::RefreshBag);
             Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(false)});
         },
         {},
         {refresh({"True"})}},
        {"a refresh without parameter first",
         []
         {
             // A missing parameter counts as the first request's choice as well, and the later
             // `true` does not fill it in.
             Items().SendItemDataMsg(Msg::RefreshBag);
             Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(true)});
         },
         {},
         {refresh({})}},
    };
    // Recording must start before the requests, as events raised earlier are not kept for
    // TakeRaised.
    Record({NetManagerSupport::Id(GM::RefreshBag)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.requests();
        // Sent() comes before TakeRaised() because it runs the frames in which the queue is worked
        // off and the refresh raised.
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(TakeRaised(), c.raised);
        EXPECT_TRUE(Items().waitForSendList.empty());
    }
}

// Bag to warehouse and back sends site -1 whatever site was asked for: 7 and 5 are both replaced.
// Moves to the equipment or quest bag, or within the bag, keep their site.
TEST_F(ItemOperationTest, MovesBetweenBagAndWarehouseAlwaysLetTheServerChooseTheSite)
{
    struct Case
    {
        uint64_t guid;
        container_type target;
        int16_t site;
        Strings sent;
    };
    const Case cases[] = {
        {BagPotion, container_type::container_type_warehouse, 7, {Move(BagPotion, 6, -1)}},
        {StoredPotion, container_type::container_type_bag, 5, {Move(StoredPotion, 3, -1)}},
        {BagHelmet, container_type::container_type_equip, 4, {Move(BagHelmet, 1, 4)}},
        {BagPotion, container_type::container_type_quest_bag, 2, {Move(BagPotion, 4, 2)}},
        {BagPotion, container_type::container_type_bag, 9, {Move(BagPotion, 3, 9)}},
        {777, container_type::container_type_bag, 1, {}}, // held nowhere
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guid);
        Items().SendItemMove(c.guid, c.target, c.site);
        // Read without letting a frame pass, since a direct move does not go through the queue.
        EXPECT_EQ(Sent(0), c.sent);
    }
    // The text overload ends in the same request, with the site again left to the server.
    Items().SendItemMove(BagPotion, container_type::container_type_warehouse, std::string("unused"));
    // The fourth argument replaces the role the move is for. The sender stays the own role.
    Items().SendItemMove(BagPotion, container_type::container_type_equip, int16_t{2}, 42);
    EXPECT_EQ(Sent(0), (Strings{Move(BagPotion, 6, -1), "move 22 to 1 site 2 from " + Self + " for 42"}));
}

// The request carries only a GUID. The manager derives the target from where the item lies:
// warehouse to bag, bag to warehouse, and nothing for an item in another container or in none.
TEST_F(ItemOperationTest, TheQueueMovesItemsBetweenBagAndWarehouseOnly)
{
    constexpr uint64_t QuestPotion = 24;
    // Held, but in neither of the two containers, which is a different case from the unknown GUID
    // 777.
    Arrive(QuestPotion, Potion, container_type::container_type_quest_bag, 0);
    const struct
    {
        uint64_t guid;
        Strings sent;
    } cases[] = {
        {StoredPotion, {Move(StoredPotion, 3, -1)}},
        {BagPotion, {Move(BagPotion, 6, -1)}},
        {QuestPotion, {}},
        {777, {}}, // held nowhere
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.guid);
        Bus().SendImmediate(NOTIFY::ItemMove, c.guid);
        EXPECT_EQ(Sent(), c.sent);
    }
}

// With the equip flag a bag piece is worn in the same frame and anything else is not queued at all; a
// false or missing flag queues the use as usual.
TEST_F(ItemOperationTest, TheEquipFlagWearsABagPieceInTheSameFrame)
{
    // The flag has three states, because leaving the parameter out must be tested apart from
    // passing false.
    const struct
    {
        uint64_t guid;
        std::optional<bool> equip;
        Strings atOnce;
        Strings queued; // by the next frames' pass
    } cases[] = {
        {BagHelmet, true, {Move(BagHelmet, 1, 3)}, {}},
        {BagPotion, true, {}, {}},
        {BagPotion, false, {}, {"apply 22"}},
        {BagPotion, std::nullopt, {}, {"apply 22"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.guid) + " " + (c.equip ? std::to_string(*c.equip) : "no flag"));
        std::vector<Boxed> params{Boxed(c.guid)};
        if (c.equip)
        {
            // Added only when the case has a flag, so the last case sends a list with the GUID
            // alone.
            params.emplace_back(*c.equip);
        }
        Bus().SendImmediate(static_cast<int32_t>(NOTIFY::OnReqUse), std::move(params));
        // The order of the two reads matters: Sent(0) must come first, while no frame has passed,
        // so that a queued use cannot be mistaken for one sent at once.
        EXPECT_EQ(Sent(0), c.atOnce);
        EXPECT_EQ(Sent(), c.queued);
    }
}

// Sent at once with the window's amount or its default; a GUID or amount text that is not a decimal
// number of its width sends nothing and is one error line.
TEST_F(ItemOperationTest, RecyclingAndConsumingGoOutAtOnceOrNotAtAllForBadTexts)
{
    // Without an amount, recycling sends 1 and consuming sends 0. The widths are 64 bits for the
    // GUID and 16 for the amount, so 65535 passes and 65536 does not. A trailing space and a
    // leading plus are accepted, while a minus sign, letters inside the number, an empty text or
    // no parameter at all are refused.
    struct Case
    {
        NOTIFY request;
        std::vector<std::string> params;
        Strings sent;
    };
    const Case cases[] = {
        {NOTIFY::RecycleBindCoin, {"21"}, {"recycle cost 5 count 1 21x1"}},
        {NOTIFY::RecycleBindCoin, {"21", "4"}, {"recycle cost 5 count 1 21x4"}},
        {NOTIFY::ConsumeAll, {"21"}, {"consume 21x0"}},
        {NOTIFY::ConsumeAll, {"21", "4"}, {"consume 21x4"}},
        {NOTIFY::ConsumeAll, {"18446744073709551615", "65535"}, {"consume 18446744073709551615x65535"}},
        {NOTIFY::RecycleBindCoin, {}, {}},
        {NOTIFY::RecycleBindCoin, {"-11"}, {}},
        {NOTIFY::RecycleBindCoin, {"2x1"}, {}},
        {NOTIFY::RecycleBindCoin, {"21", "-1"}, {}},
        {NOTIFY::RecycleBindCoin, {"21", "65536"}, {}},
        {NOTIFY::ConsumeAll, {"21", "70000"}, {}},
        {NOTIFY::ConsumeAll, {"21 ", "+1"}, {"consume 21x1"}},
        {NOTIFY::ConsumeAll, {"21", "all"}, {}},
        {NOTIFY::ConsumeAll, {""}, {}},
    };
    for (const Case& c : cases)
    {
        std::string texts;
        for (const std::string& param : c.params)
        {
            texts += "'" + param + "' ";
        }
        SCOPED_TRACE(texts + std::to_string(static_cast<int32_t>(c.request)));
        log.Clear();
        std::vector<Boxed> params(c.params.begin(), c.params.end());
        Bus().SendImmediate(static_cast<int32_t>(c.request), std::move(params));
        EXPECT_EQ(Sent(0), c.sent);
        // Each refused case must explain itself once, and an accepted one must stay quiet.
        const size_t errors = c.sent.empty() ? 1 : 0;
        EXPECT_EQ(log.Count("not sent: item"), errors) << log.Text();
        // Counts all complaints, not just the expected wording, so a second message from elsewhere
        // fails the case too.
        EXPECT_EQ(log.Complaints().size(), errors) << log.Text();
    }
    // Shows that none of these requests went through the frame queue, not even the refused ones.
    EXPECT_TRUE(Items().waitForSendList.empty());
}

// Expansion kinds follow their table (3 sends nothing); a kind or coin operation outside its enumeration
// is a warning naming the value, and sends nothing.
TEST_F(ItemOperationTest, ExpansionsFollowTheirTableAndCoinOperationsOutsideTheirEnumerationAreWarned)
{
    // An empty `sent` with an empty `warning` is a valid outcome of its own: kind 3 is known but
    // has nothing to send.
    struct Case
    {
        NOTIFY request;
        std::vector<Boxed> params;
        Strings sent;
        std::string warning;
    };
    // Kind 0 goes out as a site request, 1 and 2 as container requests. The amount 5000000000 does
    // not fit 32 bits and must arrive whole.
    const Case cases[] = {
        {NOTIFY::ExpandSite, {Boxed(0)}, {"expand site 0"}, ""},
        {NOTIFY::ExpandSite, {Boxed(1)}, {"expand container 1"}, ""},
        {NOTIFY::ExpandSite, {Boxed(2)}, {"expand container 2"}, ""},
        {NOTIFY::ExpandSite, {Boxed(3)}, {}, ""},
        {NOTIFY::ExpandSite, {Boxed(7)}, {}, "7 is not  expand_site_type"},
        {NOTIFY::ExpandSite, {Boxed(-1)}, {}, "-1 is not  expand_site_type"},
        {NOTIFY::OperateWareHouseCoin, {Boxed(1), Boxed(uint64_t{500})}, {"money 1 500"}, ""},
        {NOTIFY::OperateWareHouseCoin, {Boxed(1), Boxed(uint64_t{5000000000})}, {"money 1 5000000000"}, ""},
        {NOTIFY::OperateWareHouseCoin,
         {Boxed(5), Boxed(uint64_t{500})},
         {},
         "5 is not  warehousecoin_operation_type"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.sent) + c.warning);
        log.Clear();
        Bus().SendImmediate(static_cast<int32_t>(c.request), c.params);
        EXPECT_EQ(Sent(), c.sent);
        // The two spaces at the end belong to the logged text, so the search must keep them.
        EXPECT_EQ(log.Count(" is not  "), c.warning.empty() ? 0u : 1u) << log.Text();
        if (!c.warning.empty())
        {
            EXPECT_TRUE(log.Contains(c.warning)) << log.Text();
        }
        // The coin operation logs its name only when it is sent, so a refused one must leave no
        // such line.
        const bool coinSent = c.request == NOTIFY::OperateWareHouseCoin && !c.sent.empty();
        EXPECT_EQ(log.Contains("SendWareHouseCoinOperate"), coinSent) << log.Text();
    }
}

// ---- the own appearance's capacities ---------------------------------------------------------------------

std::vector<uint8_t> CustomInts(const std::vector<std::pair<std::string, int32_t>>& entries)
{
    // Writes the custom record as a uint16 entry count, then per entry an int32 key length, the
    // key bytes and an int32 value, and at the end a uint16 zero for the texts. One entry with the
    // key "__mb" takes 2 + 4 + 4 + 4 + 2 = 16 bytes.
    CorvaFramework::WireWriter writer;
    writer.Write<uint16_t>(static_cast<uint16_t>(entries.size()));
    for (const auto& [key, value] : entries)
    {
        writer.Write<int32_t>(static_cast<int32_t>(key.size()));
        writer.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
        writer.Write<int32_t>(value);
    }
    // The reader expects a text count after the integers, so it is written even though no texts
    // follow.
    writer.Write<uint16_t>(0);
    return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
}

// Values are held between 0 and 65536: 70000 becomes 65536 and -5 becomes 0. A capacity the record
// does not name keeps its value, and an unknown key such as "other" changes nothing.
TEST_F(ItemOperationTest, TheOwnAppearanceSetsTheCapacitiesItNamesClampedToSixteenBitSlots)
{
    struct Case
    {
        std::vector<std::pair<std::string, int32_t>> entries;
        int32_t bag, warehouse, pets;
        size_t warnings;
    };
    // The cases accumulate: the second still expects the first one's bag of 120, and the third the
    // second one's warehouse of 65536.
    const Case cases[] = {
        {{{"__mb", 120}, {"other", 5}}, 120, 288, 40, 0},
        // Two clamped: the second line comes within the first's second and is held back.
        {{{"__mw", 70000}, {"__mwp", -5}}, 120, 65536, 0, 1},
        {{{"__mwp", 12}, {"__mb", 200}}, 200, 65536, 12, 0},
    };
    int appearance = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(appearance);
        log.Clear();
        auto notice = PlayerAppearNtf::Create();
        notice->player_guid = SelfId;
        notice->name = "self";
        notice->dye = DYE_INFO::Create();
        notice->title_info = TITLE_INFO::Create();
        notice->custom = CUSTOM_INFO::Create();
        notice->custom->buf = CustomInts(c.entries);
        // The number is the length of the buffer in bytes, not the count of entries.
        notice->custom->num = c.entries.empty() ? 0 : static_cast<uint16_t>(notice->custom->buf.size());
        Deliver(*notice);
        const int target = ++appearance;
        // Waits for all three values together, because the notice is handled some time after
        // Deliver and the checks below need it finished.
        ASSERT_TRUE(PumpNetwork(
            [&]
            {
                return Items().MAX_BAG_SLOT == c.bag && Items().MAX_WAREHOUSE_SIZE == c.warehouse &&
                       Items().MAX_WAREHOUSE_PET_SIZE == c.pets;
            }))
            << target;
        EXPECT_EQ(log.Count("PlayerAppearNtf: capacity"), c.warnings);
        // The bag container has a limit of its own, which must follow the manager's number.
        EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->limitMax, c.bag);
    }
}

// A record torn by the server: the capacities read before the damage apply, the containers are resized by
// them, and the parser's line is the only one.
TEST_F(ItemOperationTest, ATornCustomRecordSetsTheCapacitiesReadBeforeTheDamageAndResizes)
{
    // Taken before the notice, so the checks below compare with whatever these capacities were
    // instead of with fixed numbers.
    const int32_t warehouse = Items().MAX_WAREHOUSE_SIZE;
    const int32_t pets = Items().MAX_WAREHOUSE_PET_SIZE;
    log.Clear();
    auto notice = PlayerAppearNtf::Create();
    notice->player_guid = SelfId;
    notice->name = "self";
    notice->dye = DYE_INFO::Create();
    notice->title_info = TITLE_INFO::Create();
    notice->custom = CUSTOM_INFO::Create();
    notice->custom->buf = CustomInts({{"__mb", 130}, {"__mw", 100}});
    // Without the text count and the last two bytes of "__mw"'s value.
    notice->custom->buf.resize(notice->custom->buf.size() - 4);
    // Set after the cut, so the announced length agrees with the bytes and only the contents are
    // torn.
    notice->custom->num = static_cast<uint16_t>(notice->custom->buf.size());
    Deliver(*notice);
    ASSERT_TRUE(PumpNetwork([&] { return Items().MAX_BAG_SLOT == 130; }));
    EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->limitMax, 130);
    // Two of the four bytes of the value 100 did arrive, but an incomplete value must not be
    // applied.
    EXPECT_EQ(Items().MAX_WAREHOUSE_SIZE, warehouse);
    EXPECT_EQ(Items().MAX_WAREHOUSE_PET_SIZE, pets);
    EXPECT_EQ(log.Count("CustomInfo Exception : "), 1u) << log.Text();
}

// ---- the answers' rows -----------------------------------------------------------------------------------

TEST_F(ItemOperationTest, TheWarehouseOpensOnlyOnASuccessfulAnswer)
{
    // 0 is the successful answer. The refusal goes first, so that the window seen afterwards
    // cannot hide an earlier wrong one from the count.
    for (const uint8_t ret : {uint8_t{1}, uint8_t{0}})
    {
        auto answer = OpenWareHouseAck::Create();
        answer->ret = ret;
        Deliver(*answer);
    }
    ASSERT_TRUE(PumpNetwork([&] { return RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd)) > 0; }));
    // Runs on after the first opening, giving a surplus one time to appear before the count is
    // checked.
    StepThroughSecond();
    EXPECT_EQ(RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd)), 1u);
    // The same count with the arguments included shows that the one window raised is the expected
    // one.
    EXPECT_EQ(RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd), {"BagUI", "UIindex:1"}), 1u);
}

TEST_F(ItemOperationTest, TheWarehouseCoinKeepsAllSixtyFourBits)
{
    // 18446744073709551609 is too large for a signed 64-bit integer, and a double could not hold
    // its last digits, so a detour through either type would change it.
    const uint64_t gold = std::numeric_limits<uint64_t>::max() - 6;
    auto notice = WareHouseInfo::Create();
    notice->gold_num = gold;
    Deliver(*notice);
    EXPECT_TRUE(PumpNetwork([&] { return self->Attribute()->GetDepositGold() == gold; }));
}

// The arrange answer's dump of the bags is written in the test state only.
TEST_F(ItemOperationTest, TheAnswerRowsReachTheManager)
{
    for (const bool testState : {true, false})
    {
        CorvaFramework::CDebug::IsTestState = testState;
        // Without this the second pass would find the first one's lines and stop waiting at once.
        log.Clear();
        Deliver(*ItemArrange::Create());
        Deliver(*ItemApply::Create());
        // The apply answer is sent second, so once its line is there the arrange answer has been
        // handled too. Only then does a missing dump prove anything.
        EXPECT_TRUE(PumpNetwork([&] { return log.Contains("CorvaGame.ItemDataManager：ItemApplyRecv"); }));
        EXPECT_EQ(log.Contains("CorvaGame.ItemDataManager：container_type_bag:"), testState);
    }
}

// ---- the windows' small state ----------------------------------------------------------------------------

TEST_F(ItemOperationTest, QuickUseGivesTheNewestHeldEntryAndForgetsTheGoneOnes)
{
    // `left` is the list after the call. The returned entry stays in it, despite the method's
    // name.
    struct Case
    {
        std::vector<uint64_t> list;
        uint64_t popped;
        std::vector<uint64_t> left;
    };
    // The search runs from the end and stops at the first held item. In {22, 555} the unknown 555
    // is removed and 22 returned, while in {555, 22, 21} the last entry is held, so 555 at the
    // front is not reached and stays.
    const Case cases[] = {
        {{BagPotion, 555}, BagPotion, {BagPotion}},
        {{555, BagPotion, BagHelmet}, BagHelmet, {555, BagPotion, BagHelmet}},
        {{555, 556}, 0, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
    {
        Items().m_quickUseItemGuids = c.list;
        EXPECT_EQ(Items().PopQuickUseItem(), c.popped);
        EXPECT_EQ(Items().m_quickUseItemGuids, c.left);
    }
    Items().m_quickUseItemGuids = {BagPotion, BagHelmet};
    Items().DeleteQuickUseItem(BagPotion);
    // Deleting a GUID that is not in the list is allowed and leaves the rest alone.
    Items().DeleteQuickUseItem(555);
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{BagHelmet}));
}

// An item arriving in the bag starts out unselected. IsUnSelectItem returns false both for a
// selected item and for one it has no mark for, so false alone does not mean selected.
TEST_F(ItemOperationTest, MarksAreOnlyForItemsThatArrivedInTheBag)
{
    EXPECT_TRUE(Items().IsUnSelectItem(BagPotion));
    EXPECT_FALSE(Items().IsUnSelectItem(StoredPotion));
    EXPECT_FALSE(Items().IsUnSelectItem(555));
    Items().SelectItemInBag(BagPotion);
    Items().SelectItemInBag(555);
    EXPECT_FALSE(Items().IsUnSelectItem(BagPotion));
    // Selecting an unknown GUID must not create an entry for it.
    EXPECT_EQ(Items().m_selectedState.count(555), 0u);
}

// Derives from the server fixture directly, so the three items of the other tests do not arrive
// here and the test brings its own potion.
class ItemOperationWithoutSelfTest : public ItemServerTest::ItemServerFixture
{
protected:
    bool WithSelf() const override { return false; }
};

TEST_F(ItemOperationWithoutSelfTest, MovesAndTheWarehouseCoinNeedTheOwnRole)
{
    // The potion is really held, so the missing role is the only reason left for the move not to
    // go out.
    Arrive(BagPotion, Potion, container_type::container_type_bag, 1);
    Items().SendItemMove(BagPotion, container_type::container_type_warehouse, int16_t{3});
    EXPECT_EQ(Sent(0), Strings{});
    auto notice = WareHouseInfo::Create();
    notice->gold_num = 5;
    Deliver(*notice);
    // Handled in order: once the warehouse opens, the coin notice has done nothing, quietly.
    auto opened = OpenWareHouseAck::Create();
    // The successful answer serves as a marker behind the coin notice: its window is a visible
    // effect to wait for, which the notice itself does not have.
    opened->ret = 0;
    Deliver(*opened);
    ASSERT_TRUE(PumpNetwork([&] { return RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd)) > 0; }));
    EXPECT_FALSE(log.Contains("WareHouseInfo")) << log.Text();
}

} // namespace
