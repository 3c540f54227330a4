// The shop windows' requests as the loopback game server takes them, the parameters that stop them, the
// purchase that closes a shop opened for one good, and the one-key purchase's answer.

#include <functional>

#include "tests/game/shop/ShopTestSupport.h"

namespace
{

using namespace ShopTest;

// Raises the shop windows' requests on the bus, or calls the shop directly, and compares what the
// loopback server received, written as short text lines, with what each case expects. A shop is
// opened first where its id matters, because the requests do not carry it and the shop adds it.
// Sent and TakeRaised hand over what has gathered since their last call, so each case sees only
// its own traffic. The one-key answer goes the other way, from the server through the network pump
// to a raised event.
Boxed T(const std::string& text)
{
    return Boxed(text);
}

class ShopRequestTest : public ShopFixture
{
protected:
    // An empty sent list means that nothing may reach the server. When logged is left empty the
    // log is not checked at all.
    struct Case
    {
        std::string what;
        std::function<void()> request;
        std::vector<std::string> sent;
        std::string logged = ""; // a fragment of the one line a refused request writes
    };
    void Run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Cleared for each case, so the single expected line can't come from an earlier
            // refusal.
            log.Clear();
            c.request();
            EXPECT_EQ(Sent(), c.sent);
            if (!c.logged.empty())
            {
                EXPECT_EQ(log.Count(c.logged), 1u) << log.Text();
            }
        }
    }
    // The id and parameters are captured by value, because the request runs later, when the
    // arguments it was built from are gone.
    static std::function<void()> N(NOTIFY id, std::vector<Boxed> parameters)
    {
        return [id, parameters] { Notify(id, parameters); };
    }
};

TEST_F(ShopRequestTest, TheSixRequestHandlersAreOnTheBus)
{
    for (NOTIFY id : {NOTIFY::SellItem, NOTIFY::BuyItem, NOTIFY::BuyBackItem, NOTIFY::BuyFactionShopItem,
                      NOTIFY::RefreshFactionShopItem, NOTIFY::ExchangeMoneyReq})
    {
        EXPECT_TRUE(Bus().IsRegister(id)) << Id(id);
    }
    // Pins the numbers behind the names, so a change to the enumeration that shifts them fails
    // here.
    EXPECT_EQ(Id(NOTIFY::SellItem), 10000312);
    EXPECT_EQ(Id(NOTIFY::BuyFactionShopItem), 10000314);
    EXPECT_EQ(Id(NOTIFY::ExchangeMoneyReq), 10000317);
}

TEST_F(ShopRequestTest, PurchasesBuyBacksAndExchangesSendTheirFieldsAndBadNumbersSendNothing)
{
    // Shop 31 supplies the first number of the purchase and faction lines below; the requests
    // never name it.
    Shop().SetShopInfo(*ShopNotice(31, 0, {1001, 2001}));
    // Purchases and buy-backs are refused at the first bad parameter, counted from 0: 65536 is one
    // past a 16-bit amount and 256 one past a byte. The GUID 18446744073709551614 lies above the
    // signed 64-bit range, so it must be read as unsigned. An exchange is never refused: a missing
    // or unreadable value is sent as 0, and kind 300 becomes 0 rather than wrapping to 44. Its
    // amount is signed and wider than 32 bits, so -5 and 9000000000 both pass.
    const std::vector<Case> cases = {
        {"a purchase", N(NOTIFY::BuyItem, {T("2001"), T("3"), T("1")}), {"buy 31 2001 3 1"}},
        {"a purchase with numbers",
         N(NOTIFY::BuyItem, {Boxed(1001), Boxed(2), Boxed(0)}),
         {"buy 31 1001 2 0"}},
        {"a purchase of a bad id", N(NOTIFY::BuyItem, {T("12a"), T("3"), T("1")}), {}, "parameter 0"},
        {"a purchase of too many", N(NOTIFY::BuyItem, {T("2001"), T("65536"), T("1")}), {}, "parameter 1"},
        {"a purchase without a bind flag", N(NOTIFY::BuyItem, {T("2001"), T("3")}), {}, "parameter 2"},
        {"a purchase with a bind flag past a byte",
         N(NOTIFY::BuyItem, {T("2001"), T("3"), T("256")}),
         {},
         "parameter 2"},
        {"a buy-back", N(NOTIFY::BuyBackItem, {T("18446744073709551614")}), {"buyback 18446744073709551614"}},
        {"a buy-back of a negative GUID",
         N(NOTIFY::BuyBackItem, {T("-4")}),
         {},
         "TradeNpcBuyBack: parameter 0"},
        {"a buy-back without a GUID", N(NOTIFY::BuyBackItem, {}), {}, "TradeNpcBuyBack: parameter 0"},
        {"a faction purchase", N(NOTIFY::BuyFactionShopItem, {T("405"), T("2")}), {"factionbuy 31 405 2"}},
        {"a faction purchase without an amount",
         N(NOTIFY::BuyFactionShopItem, {T("405")}),
         {},
         "parameter 1"},
        {"a faction reset", N(NOTIFY::RefreshFactionShopItem, {}), {"factionreset 31"}},
        {"an exchange",
         N(NOTIFY::ExchangeMoneyReq, {Boxed(1), Boxed(2), T("9000000000")}),
         {"exchange 1 2 9000000000"}},
        {"an exchange of kinds by name",
         N(NOTIFY::ExchangeMoneyReq,
           {CorvaFramework::BoxParam(NetworkProtocol::Logic_define::MoneyExchType::kBindIngot),
            CorvaFramework::BoxParam(NetworkProtocol::Logic_define::MoneyExchType::kGuildContrb), T("-5")}),
         {"exchange 4 3 -5"}},
        {"an exchange of a text amount that is no number",
         N(NOTIFY::ExchangeMoneyReq, {Boxed(1), Boxed(2), T("12a")}),
         {"exchange 1 2 0"}},
        {"an exchange without anything", N(NOTIFY::ExchangeMoneyReq, {}), {"exchange 0 0 0"}},
        {"an exchange of a kind beyond a byte",
         N(NOTIFY::ExchangeMoneyReq, {Boxed(300), Boxed(2), T("7")}),
         {"exchange 0 2 7"}},
    };
    Run(cases);
}

TEST_F(ShopRequestTest, APurchaseInAShopOpenedForOneGoodClearsTheDefaultAndClosesAShopOrPetShop)
{
    // The pet shop case sells good 11 too and needs its row to list it.
    AddPetRow(11, 5);
    struct Case
    {
        uint8_t type;
        std::vector<std::string> closed;
    };
    // The default is cleared for all four types, but only the windows of types 0 and 1 are closed.
    for (const Case& c :
         std::vector<Case>{{0, {"CloseWnd ShopUI"}}, {1, {"CloseWnd PetShopUI"}}, {2, {}}, {3, {}}})
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Set again for each case, since the purchase in the case before cleared it.
        Shop().SetDefaultSelectItem(11);
        Shop().SetShopInfo(*ShopNotice(5, c.type, {11}));
        TakeRaised();
        Notify(NOTIFY::BuyItem, {T("11"), T("1"), T("0")});
        EXPECT_EQ(Shop().GetDefaultSelectItem(), 0);
        EXPECT_EQ(TakeRaised(), c.closed);
        // The reopened shop stays open after the next purchase.
        Notify(NOTIFY::BuyItem, {T("11"), T("1"), T("0")});
        EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
        // Both purchases reach the server, so closing the window does not hold back the first one.
        EXPECT_EQ(Sent(), (std::vector<std::string>{"buy 5 11 1 0", "buy 5 11 1 0"}));
    }
    // A refused purchase keeps the default.
    Shop().SetDefaultSelectItem(11);
    Notify(NOTIFY::BuyItem, {T("x"), T("1"), T("0")});
    EXPECT_EQ(Shop().GetDefaultSelectItem(), 11);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
}

TEST_F(ShopRequestTest, AOneKeyPurchaseSendsAnAmountPerGoodAndRefusesTooFewAmountsOrTooManyGoods)
{
    // 255 goods are the most one request takes; one more is refused and nothing is sent.
    const std::vector<uint16_t> most(255, 7);
    const std::vector<uint16_t> tooMany(256, 7);
    // The limit applies to the goods, not the amounts: one good with 256 amounts goes out with
    // just its first amount. The lambdas may capture the two lists by reference because Run
    // finishes while they still exist.
    const std::vector<Case> cases = {
        {"two goods",
         [] {
             Shop().OneKeyPurchase({1001, 2001}, {1, 5});
         },
         {"onekey 2 [1001,2001] [1,5]"}},
        {"nothing", [] { Shop().OneKeyPurchase({}, {}); }, {"onekey 0 [] []"}},
        {"fewer amounts than goods",
         [] {
             Shop().OneKeyPurchase({1001, 2001}, {1});
         },
         {},
         "2 items and 1 amounts"},
        // The count is the goods': the amounts past it are never on the wire.
        {"more amounts than goods",
         [&] {
             Shop().OneKeyPurchase({1001}, tooMany);
         },
         {"onekey 1 [1001] [7]"}},
        {"255 goods",
         [&] { Shop().OneKeyPurchase(most, most); },
         {"onekey 255 " + Join(most) + " " + Join(most)}},
        {"256 goods", [&] { Shop().OneKeyPurchase(tooMany, tooMany); }, {}, "256 items and 256 amounts"},
    };
    Run(cases);
}

TEST_F(ShopRequestTest, TheOneKeyAnswerTellsTheWindowAndShowsTheServersErrorText)
{
    struct Case
    {
        int32_t errcode;
        std::string errmsg;
        std::vector<std::string> raised;
    };
    // Code 0 raises only the result. Any other code here shows the server's text first and then
    // reports False.
    for (const Case& c :
         std::vector<Case>{{0, "", {"OneKeyPurchaseNotify True"}},
                           {17, "元宝不足", {"ShowMessageBubble 元宝不足", "OneKeyPurchaseNotify False"}}})
    {
        auto answer = InGodExchItemAck::Create();
        answer->errcode = c.errcode;
        answer->errmsg = c.errmsg;
        ASSERT_TRUE(server.SendFrame(3, InGodExchItemAck::protocolid, NetManagerSupport::Body(*answer)));
        // Waits for the result event because it is raised last, so the message bubble is already
        // recorded when the events are compared.
        ASSERT_TRUE(PumpNetwork([&] { return RaisedCount(Id(GM::OneKeyPurchaseNotify)) > 0; }));
        EXPECT_EQ(TakeRaised(), c.raised) << c.errcode;
    }
}

// Everything picked goes in one sale; a second sale with nothing picked still goes out, empty.
TEST_F(ShopRequestTest, ASaleSendsEverythingPickedAndThenNothing)
{
    AddItemRow(2001, 1, 5);
    AddItemRow(2002, 1, 0, 7);
    // Stacks of 5 and 3, with GUIDs 7002 and 7003.
    AddBagItem(container_type::container_type_bag, 7002, 2001, 0, 5);
    AddBagItem(container_type::container_type_bag, 7003, 2002, 1, 3);
    Shop().SetShopInfo(*ShopNotice(40, 0, {1001}));
    Shop().SelectAllBuyBackItem();
    // Takes a single unit off the pick, not the whole stack: 7002 goes from 5 to 4, which is the
    // amount the sale sends.
    Shop().SetItemUnSelectedStatus(7002);
    Notify(NOTIFY::SellItem, {});
    // The sale itself resets the picked amounts, which is why the second one goes out empty.
    EXPECT_EQ(Shop().GetItemSelectedTimes(7002), 0);
    EXPECT_EQ(Shop().GetItemSelectedTimes(7003), 0);
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 0) << "the picks' marks stay until the next rebuild";
    Notify(NOTIFY::SellItem, {});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"sellall 40 2 [7002,7003] [4,3]", "sellall 40 0 [] []"}));
    // The list of marked positions outlives both sales, although the amounts behind it are 0. It
    // can't be used to tell what is still picked.
    EXPECT_EQ(Shop().GetSelectedSellItemIndexList(), (std::vector<int32_t>{0, 1}));
}

} // namespace
