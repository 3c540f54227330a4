// Digging a treasure on stepped frames against the loopback game server: the dig holds item use until
// its loading bar finishes or breaks, a dig needs a held map, and a fight keeps the server's dig order out.

#include "tests/game/item/ItemServerTestSupport.h"

#include "game/item/ItemFSM.h"
#include "game/role/core/FightState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ItemServerTest;
using CorvaGame::enumItemStateAction;
using NetManagerSupport::Id;
using Boxed = Platform::Runtime::Boxed;

// The broken-text cases below spell this guid out as "31", so changing it here means changing
// those texts too.
constexpr uint64_t Map = 31;
constexpr uint64_t Drink = 32;

class ItemDigTest : public ItemServerTest::ItemServerFixture
{
protected:
    void SetUp() override
    {
        ItemServerFixture::SetUp();
        Record({Id(GM::ShowLoadingBar), Id(GM::FindTreasure)});
        HoldItems();
        ASSERT_EQ(Sent(), Strings{});
    }
    void TearDown() override
    {
        // The fight flag is shared by the whole process, and a fatal assertion in the fight test
        // can end it while the flag is still set; resetting it here keeps later tests out of a
        // fight.
        CorvaGame::FightState::SetFighting(false);
        ItemServerFixture::TearDown();
    }
    static void HoldItems()
    {
        Arrive(Map, MapScroll, container_type::container_type_bag, 0);
        Arrive(Drink, Potion, container_type::container_type_bag, 1);
    }
    static enumItemStateAction State() { return Items().m_FSM.CurrentStateID(); }
    static void Dig(uint64_t guid) { Bus().SendImmediate(NOTIFY::OnDragTreasure, guid); }
    static void UseDrink() { Bus().SendImmediate(NOTIFY::OnReqUse, Drink); }
    // The two endings carry different parameters: a break brings the map's guid and a second
    // number, both as texts, while a finish brings none.
    static void End(NOTIFY how)
    {
        if (how == NOTIFY::OnBreakLoadingBar)
        {
            Bus().SendImmediate(how, std::to_string(Map), std::string("7"));
        }
        else
        {
            Bus().SendImmediate(how);
        }
    }
};

TEST_F(ItemDigTest, ADigShowsItsBarAndHoldsItemUseUntilTheBarFinishesOrBreaks)
{
    const std::string map = std::to_string(Map);
    // Both endings release the hold, but only the broken bar is reported to the server, here as
    // "break 31 7".
    for (const auto& [how, sentAtEnd] :
         {std::pair{NOTIFY::OnLoadingBarFinsh, Strings{}},
          std::pair{NOTIFY::OnBreakLoadingBar, Strings{"break " + map + " 7"}}})
    {
        SCOPED_TRACE(static_cast<int32_t>(how));
        Dig(Map);
        EXPECT_EQ(State(), enumItemStateAction::Use);
        EXPECT_EQ(Sent(0), (Strings{"dig " + map}));
        EXPECT_EQ(TakeRaised(),
                  (std::vector<NetManagerSupport::Raised>{{Id(GM::ShowLoadingBar), {map, "30"}}}));
        // Uses tried during the dig are dropped, not queued: after three held tries, the list
        // checked at the end contains a single "apply 32", from the use made once the bar is gone.
        for (int frame = 0; frame < 3; ++frame)
        {
            UseDrink();
            EXPECT_EQ(Sent(), Strings{}) << frame;
        }
        End(how);
        EXPECT_EQ(State(), enumItemStateAction::None);
        EXPECT_EQ(Sent(0), sentAtEnd);
        UseDrink();
        EXPECT_EQ(Sent(), (Strings{"apply " + std::to_string(Drink)}));
    }
}

TEST_F(ItemDigTest, ADigForAnItemNotHeldChangesNothing)
{
    // SetUp put the map in the bag, so it must be destroyed first; 31 then stands for a guid once
    // held, while 0 and 777 were never held.
    auto destroyed = ItemDestroyNtf::Create();
    destroyed->item_guid = Map;
    ASSERT_TRUE(Items().ItemDestroyNtfRecv(*destroyed));
    for (const uint64_t guid : {Map, uint64_t{0}, uint64_t{777}})
    {
        SCOPED_TRACE(guid);
        Dig(guid);
        EXPECT_EQ(State(), enumItemStateAction::None);
        EXPECT_EQ(Sent(0), Strings{});
        EXPECT_TRUE(TakeRaised().empty());
        // A use that goes out at once proves the refused dig left no hold behind.
        UseDrink();
        EXPECT_EQ(Sent(), (Strings{"apply " + std::to_string(Drink)}));
    }
}

TEST_F(ItemDigTest, AfterClearAndASecondEntryADigWorksAgain)
{
    Dig(Map);
    ASSERT_EQ(State(), enumItemStateAction::Use);
    ASSERT_EQ(Sent(0), (Strings{"dig " + std::to_string(Map)}));
    // Clear comes in mid-dig, with no bar ending, and must itself return the state to None.
    Items().Clear();
    EXPECT_EQ(State(), enumItemStateAction::None);
    Dig(Map); // nothing is held after Clear
    EXPECT_EQ(Sent(0), Strings{});

    Bus().SendImmediate(GM::EnterGame);
    // Clear dropped the bag with both items, so they have to arrive again before a dig can find
    // the map.
    HoldItems();
    Dig(Map);
    EXPECT_EQ(State(), enumItemStateAction::Use);
    EXPECT_EQ(Sent(0), (Strings{"dig " + std::to_string(Map)}));
    UseDrink();
    EXPECT_EQ(Sent(), Strings{});
    End(NOTIFY::OnLoadingBarFinsh);
    UseDrink();
    EXPECT_EQ(Sent(), (Strings{"apply " + std::to_string(Drink)}));
}

TEST_F(ItemDigTest, BreakingABarWithBadTextsLeavesTheDigAndSendsNothing)
{
    struct Case
    {
        std::vector<std::string> params;
        Strings sent;
        // How many "LoadingBarIntReq not sent" lines the case logs.
        size_t lines;
    };
    // 4294967295 is the largest unsigned 32-bit value and is sent; one more is refused. A bad or
    // missing second text sends nothing and logs no such line, whereas a bad first text or no
    // texts at all logs one.
    const Case cases[] = {
        {{"31", "4294967295"}, {"break 31 4294967295"}, 0},
        {{"31", "x"}, {}, 0},
        {{"31", "4294967296"}, {}, 0},
        {{"31"}, {}, 0},
        {{"3a1", "7"}, {}, 1},
        {{}, {}, 1},
    };
    for (const Case& c : cases)
    {
        // Calling front on an empty vector is undefined, so the case without texts gets its own
        // name.
        SCOPED_TRACE(c.params.empty() ? std::string("none") : c.params.front());
        log.Clear();
        Dig(Map);
        ASSERT_EQ(State(), enumItemStateAction::Use);
        ASSERT_EQ(Sent(0), (Strings{"dig 31"}));
        // The parameters go as a vector because their number varies from none to two, which End
        // cannot express.
        Bus().SendImmediate(static_cast<int32_t>(NOTIFY::OnBreakLoadingBar),
                            std::vector<Boxed>(c.params.begin(), c.params.end()));
        // The dig ends even when the texts are unusable; otherwise item use would stay held.
        EXPECT_EQ(State(), enumItemStateAction::None);
        EXPECT_EQ(Sent(0), c.sent);
        EXPECT_EQ(log.Count("LoadingBarIntReq not sent"), c.lines);
    }
}

TEST_F(ItemDigTest, TheServersDigOrderIsDroppedDuringAFight)
{
    const std::string map = std::to_string(Map);
    // The fight round runs first, so an order merely postponed by the fight would show up as a
    // second FindTreasure in the peaceful round, which expects exactly one.
    for (const bool fighting : {true, false})
    {
        SCOPED_TRACE(fighting);
        CorvaGame::FightState::SetFighting(fighting);
        auto order = DigTreasureNtf::Create();
        order->item_guid = Map;
        Deliver(*order);
        // The marker's round trip: the order came in before it.
        auto marker = ItemApply::Create();
        Deliver(*marker);
        ASSERT_TRUE(PumpNetwork([&] { return log.Count("CorvaGame.ItemDataManager：ItemApplyRecv") > 0; }));
        // Without this, the next round's wait would find this round's marker line and stop before
        // its own order had come in.
        log.Clear();
        const auto raised = TakeRaised();
        if (fighting)
        {
            EXPECT_TRUE(raised.empty());
        }
        else
        {
            EXPECT_EQ(raised, (std::vector<NetManagerSupport::Raised>{{Id(GM::FindTreasure), {map}}}));
        }
    }
}

} // namespace
