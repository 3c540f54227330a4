// The analytics tools: each report of the game reaches the game-analytics SDK, the tracker and the
// usage SDK as its tools class says, in order, with the exact arguments.

#include "game/channel/AnalyticsTools.h"

#include "tests/game/channel/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::AnalyticsPluginTools;
using CorvaGame::GetBonusType;
using CorvaGame::PayType;
using Lines = std::vector<std::string>;

// A charge with its success and the tracker's pay for the saved account "acct".
Lines Charge(const std::string& order, const std::string& iap, const std::string& amount,
             const std::string& coin, const std::string& type)
{
    // The success line repeats only the order id, while the tracker's line leads with the account
    // and leaves out the item and the coins. Charge("o9", "gem", "8", "80", "WeChat") therefore
    // ends with AdTracker.OnPay(acct,o9,8,CNY,WeChat). A test that expects these lines must first
    // call SaveAccount("acct").
    return {"GameAnalytics.OnChargeRequest(" + order + "," + iap + "," + amount + ",CNY," + coin + "," +
                type + ")",
            "GameAnalytics.OnChargeSuccess(" + order + ")",
            "AdTracker.OnPay(acct," + order + "," + amount + ",CNY," + type + ")"};
}

// Keeps the parts in the order given. That matters because recorded calls are compared as whole
// vectors, so the same lines in another order fail.
Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Adds nothing to its base; it gives the tests below a suite name of their own.
class AnalyticsToolsTest : public AnalyticsTest
{
};

// Runs a table of reports, each through three tools classes, and compares everything logged with
// the row's list for that class. An empty list is an expectation too: that class must report
// nothing for the operation.
TEST_F(AnalyticsToolsTest, EachToolsClassReportsEachOperationToItsSdks)
{
    // Nothing in this test advances the manual clock, so each charge whose order id is made from
    // the time carries this one stamp.
    const std::string S = kStamp;
    struct Case
    {
        std::string name;
        // Takes the common base, so one call serves all three classes and only their own handling
        // of it differs.
        std::function<void(AnalyticsPluginTools&)> report;
        Lines game;
        Lines usage;
        Lines dual;
    };
    // Keeps the caller's order id o, although the charge beside it is stamped. The five-argument
    // Pay sends this event only with both a user and an amount: the two rows that leave one of
    // them empty expect none.
    const Lines finish = {"Usage.Event(__finish_payment,userid=u,orderid=o,item=gem,amount=12.5)"};
    // In the dual tools this event sits between two charges. Pay("u", "o9", "gem", "8", 80,
    // WeChat) first charges under o9, then sends the event, then runs Pay(8, WeChat, 80), which
    // charges again under the stamp and ends with Usage.Pay(8,9,80).
    const Lines finish6 = {"Usage.Event(__finish_payment,userid=u,orderid=o9,item=gem,amount=8)"};
    // The usage SDK gets a number for the pay type: AliPay is 2, NetBank 3 and WeChat 9, while
    // QQPay makes no usage call. An amount that is empty, no number or infinite is charged as 0
    // and leads to no Usage.Pay, yet the six-argument event still quotes the raw text. The dual
    // order depends on the operation: payments put the charge first, whereas buy, use and the
    // money gift put the usage call first.
    const std::vector<Case> cases = {
        {"pay QQPay",
         [](auto& t) { t.Pay(10, PayType::QQPay, 100); },
         Charge(S, "充值10元", "10", "100", "QQPay"),
         {},
         Charge(S, "充值10元", "10", "100", "QQPay")},
        {"pay AliPay",
         [](auto& t) { t.Pay(6.5, PayType::AliPay, 65); },
         Charge(S, "充值6.5元", "6.5", "65", "AliPay"),
         {"Usage.Pay(6.5,2,65)"},
         Join({Charge(S, "充值6.5元", "6.5", "65", "AliPay"), {"Usage.Pay(6.5,2,65)"}})},
        {"pay WeChat",
         [](auto& t) { t.Pay(1, PayType::WeChat, 10); },
         Charge(S, "充值1元", "1", "10", "WeChat"),
         {"Usage.Pay(1,9,10)"},
         Join({Charge(S, "充值1元", "1", "10", "WeChat"), {"Usage.Pay(1,9,10)"}})},
        {"pay NetBank",
         [](auto& t) { t.Pay(2, PayType::NetBank, 20); },
         Charge(S, "充值2元", "2", "20", "NetBank"),
         {"Usage.Pay(2,3,20)"},
         Join({Charge(S, "充值2元", "2", "20", "NetBank"), {"Usage.Pay(2,3,20)"}})},
        // The caller's order id is not the game-analytics charge's.
        {"pay five", [](auto& t) { t.Pay("u", "o", "gem", "12.5", 125); },
         Charge(S, "gem", "12.5", "125", "unknown"), finish,
         Join({Charge(S, "gem", "12.5", "125", "unknown"), finish})},
        {"pay five, no amount",
         [](auto& t) { t.Pay("u", "o", "gem", "", 125); },
         Charge(S, "gem", "0", "125", "unknown"),
         {},
         Charge(S, "gem", "0", "125", "unknown")},
        {"pay five, no user",
         [](auto& t) { t.Pay("", "o", "gem", "3", 30); },
         Charge(S, "gem", "3", "30", "unknown"),
         {},
         Charge(S, "gem", "3", "30", "unknown")},
        // The usage half's follow-up is the tools' own three-argument Pay: the dual tools charge twice.
        {"pay six", [](auto& t) { t.Pay("u", "o9", "gem", "8", 80, PayType::WeChat); },
         Charge("o9", "gem", "8", "80", "WeChat"), Join({finish6, {"Usage.Pay(8,9,80)"}}),
         Join({Charge("o9", "gem", "8", "80", "WeChat"),
               finish6,
               Charge(S, "充值8元", "8", "80", "WeChat"),
               {"Usage.Pay(8,9,80)"}})},
        {"pay six, amount no number",
         [](auto& t) { t.Pay("", "", "", "abc", 1, PayType::AliPay); },
         Charge("", "", "0", "1", "AliPay"),
         {"Usage.Event(__finish_payment,userid=,orderid=,item=,amount=abc)"},
         Join({Charge("", "", "0", "1", "AliPay"),
               {"Usage.Event(__finish_payment,userid=,orderid=,item=,amount=abc)"}})},
        // An infinite amount is no number to report.
        {"pay six, infinite",
         [](auto& t) { t.Pay("u", "o", "i", "Infinity", 1, PayType::AliPay); },
         Charge("o", "i", "0", "1", "AliPay"),
         {"Usage.Event(__finish_payment,userid=u,orderid=o,item=i,amount=Infinity)"},
         Join({Charge("o", "i", "0", "1", "AliPay"),
               {"Usage.Event(__finish_payment,userid=u,orderid=o,item=i,amount=Infinity)"}})},
        {"pay and buy NetBank",
         [](auto& t) { t.PayAndBuyItem(30, PayType::NetBank, "sword", 2, 15); },
         {},
         {"Usage.PayAndBuy(30,3,sword,2,15)"},
         {"Usage.PayAndBuy(30,3,sword,2,15)"}},
        {"pay and buy QQPay",
         [](auto& t) { t.PayAndBuyItem(30, PayType::QQPay, "sword", 2, 15); },
         {},
         {},
         {}},
        {"buy",
         [](auto& t) { t.OnBuy("gem", 2.5, 4); },
         {"GameAnalytics.OnPurchase(gem,4,2.5)"},
         {"Usage.Buy(gem,2.5,4)"},
         {"Usage.Buy(gem,2.5,4)", "GameAnalytics.OnPurchase(gem,4,2.5)"}},
        {"use",
         [](auto& t) { t.Use("potion", 3, 1.5); },
         {"GameAnalytics.OnUse(potion,3)"},
         {"Usage.Use(potion,3,1.5)"},
         {"Usage.Use(potion,3,1.5)", "GameAnalytics.OnUse(potion,3)"}},
        {"item gift",
         [](auto& t) { t.GetItem(GetBonusType::PlayerGift, "gem", 2, 5); },
         {},
         {"Usage.Bonus(gem,2,5,1)"},
         {"Usage.Bonus(gem,2,5,1)"}},
        {"item system", [](auto& t) { t.GetItem(GetBonusType::System, "gem", 2, 5); }, {}, {}, {}},
        {"money gift",
         [](auto& t) { t.GetMoney(GetBonusType::PlayerGift, 50); },
         {"GameAnalytics.OnReward(50,PlayerGift)"},
         {"Usage.Bonus(50,1)"},
         {"Usage.Bonus(50,1)", "GameAnalytics.OnReward(50,PlayerGift)"}},
        {"money task",
         [](auto& t) { t.GetMoney(GetBonusType::TaskGift, 50); },
         {"GameAnalytics.OnReward(50,TaskGift)"},
         {},
         {"GameAnalytics.OnReward(50,TaskGift)"}},
        {"request pay",
         [](auto& t) { t.OnRequestPay_Analytics(1, "gem", "o", 10, PayType::AliPay, "CNY"); },
         {},
         {},
         {}},
    };
    // Has to come before the reports, since the tracker's lines name this account and are absent
    // when none is selected.
    SaveAccount("acct");
    // One object of each class serves the whole table, so a row also runs with the earlier reports
    // behind it.
    CorvaGame::GameAnalyticsTools game;
    CorvaGame::UsageAnalyticsTools usage;
    CorvaGame::DualAnalyticsTools dual;
    for (const Case& c : cases)
    {
        // Drops whatever is still in the log. Each later Calls() empties it as well, so an
        // expectation sees the lines of one report only.
        Calls();
        c.report(game);
        EXPECT_EQ(Calls(), c.game) << c.name;
        c.report(usage);
        EXPECT_EQ(Calls(), c.usage) << c.name;
        c.report(dual);
        EXPECT_EQ(Calls(), c.dual) << c.name;
    }
}

// The tracker's line depends on the account, the game-analytics lines do not: both charges still
// make their request and success.
TEST_F(AnalyticsToolsTest, WithoutASavedAccountTheTrackerHearsNoPayment)
{
    SaveAccount("");
    CorvaGame::GameAnalyticsTools game;
    game.Pay(10, PayType::QQPay, 100);
    // With six arguments the caller's order id o is used, so the second charge shows no stamp.
    game.Pay("u", "o", "gem", "5", 50, PayType::AliPay);
    EXPECT_EQ(Calls(), (Lines{"GameAnalytics.OnChargeRequest(20250304050607,充值10元,10,CNY,100,QQPay)",
                              "GameAnalytics.OnChargeSuccess(20250304050607)",
                              "GameAnalytics.OnChargeRequest(o,gem,5,CNY,50,AliPay)",
                              "GameAnalytics.OnChargeSuccess(o)"}));
}

TEST_F(AnalyticsToolsTest, TheStampIsTheLocalTimeNow)
{
    EXPECT_EQ(CorvaGame::AnalyticsTimeStamp(), kStamp);
    // 61,000 ms is one minute and one second, which moves 05:06:07 to 05:07:08 and so changes both
    // the minute and the second digits.
    Advance(61'000);
    EXPECT_EQ(CorvaGame::AnalyticsTimeStamp(), "20250304050708");
}

} // namespace
} // namespace CorvaTest
