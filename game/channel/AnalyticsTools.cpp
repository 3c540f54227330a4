/*
 * Turns the game's payment, purchase and bonus calls into SDK reports. The three tools classes
 * hold no state and hardly any logic: they forward to the free functions above them, where the
 * Game functions feed the game-analytics SDK and the tracker through Charge, and the Usage
 * functions feed the usage SDK. Payment types and bonus types are filtered on the usage side only,
 * so the two sides can hear different sets of events for the same call. The dual class runs both
 * groups in turn.
 */
#include "game/channel/AnalyticsTools.h"

#include <cmath>

#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "platform/engine/Time.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"
#include "platform/sdk/AdTracker.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/UsageAnalyticsSdk.h"

namespace CorvaGame
{

namespace
{

using Platform::Sdk::AdTracker;
using Platform::Sdk::GameAnalyticsSdk;
using Platform::Sdk::UsageAnalyticsSdk;

// Goes with each charge and each tracker payment; the usage SDK calls are given no currency.
constexpr const char* kCurrency = "CNY";
// Stands in for the type name in the payment overload that receives no PayType.
constexpr const char* kUnknownType = "unknown";
constexpr int32_t kPlayerGiftSource = 1;

// A payment amount given as text; an infinite or NaN text is no amount to report.
bool ParseAmount(const std::string& text, double& amount)
{
    // The amount is set to 0 on failure because the GamePay overloads ignore the result and use
    // the value as it stands. The finite test is separate, since a text can parse and still not be
    // a usable number.
    if (!Platform::Runtime::TryParse(text, amount) || !std::isfinite(amount))
    {
        amount = 0;
        return false;
    }
    return true;
}

// The usage SDK's source of a payment type; 0 for the types it does not hear.
int32_t UsageSource(PayType type)
{
    // The numbers are the usage SDK's own codes, not PayType values. 0 is kept for "not heard",
    // because the callers use the result as their condition; a new case must therefore return
    // something other than 0.
    switch (type)
    {
    case PayType::AliPay:
        return 2;
    case PayType::WeChat:
        return 9;
    case PayType::NetBank:
        return 3;
    default:
        return 0;
    }
}

// A game-analytics charge, then the tracker's pay while an account is saved.
void Charge(const std::string& orderId, const std::string& iapId, double amount, double coin,
            const std::string& typeText)
{
    // The success report carries nothing but the order id, so the request with the amount, coins
    // and type has to go first under the same id.
    GameAnalyticsSdk::OnChargeRequest(orderId, iapId, amount, kCurrency, coin, typeText);
    GameAnalyticsSdk::OnChargeSuccess(orderId);
    const std::string account = AnalyticsSavedAccount();
    if (!account.empty())
    {
        AdTracker::OnPay(account, orderId, amount, kCurrency, typeText);
    }
}

void GamePay(double cash, PayType type, double coin)
{
    // The caller has no order id or item here, so the time stamp serves as the order id and a text
    // reading "top up {0} yuan", filled with the cash, serves as the item.
    Charge(AnalyticsTimeStamp(), Platform::Runtime::Format("充值{0}元", cash), cash, coin, PayTypeName(type));
}

void GamePay(const std::string& itemName, const std::string& amount, int32_t coin)
{
    // The caller's order id is not the charge's: the stamp is.
    double value = 0;
    // The result is ignored on purpose of reporting: an amount such as "abc" still gives a charge,
    // with value 0. The typed UsagePay differs and skips its follow-up payment then.
    ParseAmount(amount, value);
    Charge(AnalyticsTimeStamp(), itemName, value, coin, kUnknownType);
}

void GamePay(const std::string& orderId, const std::string& itemName, const std::string& amount, int32_t coin,
             PayType type)
{
    double value = 0;
    ParseAmount(amount, value);
    Charge(orderId, itemName, value, coin, PayTypeName(type));
}

void UsagePay(double cash, PayType type, double coin)
{
    // A type without a source is dropped silently. AliPay goes out with source 2, while a type
    // that falls to the default case reports nothing.
    if (const int32_t source = UsageSource(type))
    {
        UsageAnalyticsSdk::Pay(cash, source, coin);
    }
}

void FinishPayment(const std::string& userId, const std::string& orderId, const std::string& itemName,
                   const std::string& amount)
{
    // The amount is sent as the caller's raw text, so this event does not depend on whether it
    // parses as a number.
    UsageAnalyticsSdk::Event(
        "__finish_payment",
        {{"userid", userId}, {"orderid", orderId}, {"item", itemName}, {"amount", amount}});
}

void UsagePay(const std::string& userId, const std::string& orderId, const std::string& itemName,
              const std::string& amount)
{
    // One empty field is enough to drop the event. The overload that takes a PayType makes no such
    // test.
    if (!userId.empty() && !orderId.empty() && !itemName.empty() && !amount.empty())
    {
        FinishPayment(userId, orderId, itemName, amount);
    }
}

// The follow-up is the owner's own three-argument Pay, so the dual tools report it to both sides.
void UsagePay(AnalyticsPluginTools& owner, const std::string& userId, const std::string& orderId,
              const std::string& itemName, const std::string& amount, int32_t coin, PayType type)
{
    FinishPayment(userId, orderId, itemName, amount);
    double value = 0;
    // With amount "30", AliPay and 300 coins, the event above is followed by owner.Pay(30, AliPay,
    // 300); with an unreadable amount only the event is sent. The call is virtual, and a
    // three-argument Pay must not lead back to this function or it would never end.
    if (ParseAmount(amount, value))
    {
        owner.Pay(value, type, coin);
    }
}

void UsagePayAndBuy(double cash, PayType type, const std::string& item, int32_t amount, double price)
{
    if (const int32_t source = UsageSource(type))
    {
        UsageAnalyticsSdk::PayAndBuy(cash, source, item, amount, price);
    }
}

void UsageGetItem(GetBonusType type, const std::string& itemId, int32_t amount, double price)
{
    // Other bonus types are left out for the usage SDK, whereas the game-analytics side gets
    // rewards of any type through GetMoney.
    if (type == GetBonusType::PlayerGift)
    {
        UsageAnalyticsSdk::Bonus(itemId, amount, price, kPlayerGiftSource);
    }
}

void UsageGetMoney(GetBonusType type, double coin)
{
    if (type == GetBonusType::PlayerGift)
    {
        UsageAnalyticsSdk::Bonus(coin, kPlayerGiftSource);
    }
}

} // namespace

std::string AnalyticsSavedAccount()
{
    // Both the manager and the archive can be null, and either case ends in the empty text that
    // Charge takes as "no account".
    ArchiverManager* archives = Managers::Archiver();
    const UserArchiver* user = archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
    if (user == nullptr)
    {
        return {};
    }
    std::string account = user->GetAccount();
    // The archive's empty marker.
    return account == "nil" ? std::string() : account;
}

std::string AnalyticsTimeStamp()
{
    // The clock is read once, so the six fields belong to the same moment even when a second or a
    // day turns over.
    const Platform::Engine::LocalDateTime now = Platform::Engine::Time::LocalNow();
    // Zero padding keeps the width fixed: 5 March 2024, 07:08:09 gives "20240305070809". Without
    // it, different times could produce the same digits.
    return Platform::Runtime::Format("{0:D4}{1:D2}{2:D2}{3:D2}{4:D2}{5:D2}", now.year, now.month, now.day,
                                     now.hour, now.minute, now.second);
}

// ---- GameAnalyticsTools ------------------------------------------------------------------------------

void GameAnalyticsTools::Pay(double cash, PayType type, double coin)
{
    GamePay(cash, type, coin);
}

// The user id is not used on this side; the tracker's account comes from the user archive instead.
void GameAnalyticsTools::Pay(const std::string&, const std::string&, const std::string& itemName,
                             const std::string& amount, int32_t coin)
{
    GamePay(itemName, amount, coin);
}

void GameAnalyticsTools::Pay(const std::string&, const std::string& orderId, const std::string& itemName,
                             const std::string& amount, int32_t coin, PayType type)
{
    GamePay(orderId, itemName, amount, coin, type);
}

void GameAnalyticsTools::OnBuy(const std::string& itemId, double price, int32_t count)
{
    // OnPurchase is given the count before the price, the reverse of this method's parameters and
    // of the usage SDK's Buy. Both are numbers, so a swap could compile unnoticed.
    GameAnalyticsSdk::OnPurchase(itemId, count, price);
}

void GameAnalyticsTools::Use(const std::string& item, int32_t amount, double)
{
    GameAnalyticsSdk::OnUse(item, amount);
}

void GameAnalyticsTools::GetMoney(GetBonusType type, double coin)
{
    GameAnalyticsSdk::OnReward(coin, GetBonusTypeName(type));
}

// ---- UsageAnalyticsTools -----------------------------------------------------------------------------

void UsageAnalyticsTools::Pay(double cash, PayType type, double coin)
{
    UsagePay(cash, type, coin);
}

void UsageAnalyticsTools::Pay(const std::string& userId, const std::string& orderId,
                              const std::string& itemName, const std::string& amount, int32_t)
{
    // The coins are left out because the finish event has no field for them.
    UsagePay(userId, orderId, itemName, amount);
}

void UsageAnalyticsTools::Pay(const std::string& userId, const std::string& orderId,
                              const std::string& itemName, const std::string& amount, int32_t coin,
                              PayType type)
{
    // Passing *this lets the follow-up payment run this object's own Pay override.
    UsagePay(*this, userId, orderId, itemName, amount, coin, type);
}

void UsageAnalyticsTools::PayAndBuyItem(double cash, PayType type, const std::string& item, int32_t amount,
                                        double price)
{
    UsagePayAndBuy(cash, type, item, amount, price);
}

void UsageAnalyticsTools::OnBuy(const std::string& itemId, double price, int32_t count)
{
    UsageAnalyticsSdk::Buy(itemId, price, count);
}

void UsageAnalyticsTools::Use(const std::string& item, int32_t amount, double price)
{
    UsageAnalyticsSdk::Use(item, amount, price);
}

void UsageAnalyticsTools::GetItem(GetBonusType type, const std::string& itemId, int32_t amount, double price)
{
    UsageGetItem(type, itemId, amount, price);
}

void UsageAnalyticsTools::GetMoney(GetBonusType type, double coin)
{
    UsageGetMoney(type, coin);
}

// ---- DualAnalyticsTools ------------------------------------------------------------------------------

void DualAnalyticsTools::Pay(double cash, PayType type, double coin)
{
    GamePay(cash, type, coin);
    // The usage half may report nothing, depending on the type, without affecting the charge
    // already made above.
    OnUsagePay(cash, type, coin);
}

void DualAnalyticsTools::Pay(const std::string& userId, const std::string& orderId,
                             const std::string& itemName, const std::string& amount, int32_t coin)
{
    GamePay(itemName, amount, coin);
    OnUsagePay(userId, orderId, itemName, amount, coin);
}

void DualAnalyticsTools::Pay(const std::string& userId, const std::string& orderId,
                             const std::string& itemName, const std::string& amount, int32_t coin,
                             PayType type)
{
    GamePay(orderId, itemName, amount, coin, type);
    OnUsagePay(userId, orderId, itemName, amount, coin, type);
}

void DualAnalyticsTools::OnUsagePay(double cash, PayType type, double coin)
{
    UsagePay(cash, type, coin);
}

void DualAnalyticsTools::OnUsagePay(const std::string& userId, const std::string& orderId,
                                    const std::string& itemName, const std::string& amount, int32_t)
{
    UsagePay(userId, orderId, itemName, amount);
}

void DualAnalyticsTools::OnUsagePay(const std::string& userId, const std::string& orderId,
                                    const std::string& itemName, const std::string& amount, int32_t coin,
                                    PayType type)
{
    UsagePay(*this, userId, orderId, itemName, amount, coin, type);
}

void DualAnalyticsTools::PayAndBuyItem(double cash, PayType type, const std::string& item, int32_t amount,
                                       double price)
{
    // Only the usage side hears a combined payment and purchase; no charge or tracker payment is
    // made from this call.
    UsagePayAndBuy(cash, type, item, amount, price);
}

void DualAnalyticsTools::OnBuy(const std::string& itemId, double price, int32_t count)
{
    // Purchases and uses go to the usage SDK first, the opposite order to payments.
    UsageAnalyticsSdk::Buy(itemId, price, count);
    GameAnalyticsSdk::OnPurchase(itemId, count, price);
}

void DualAnalyticsTools::Use(const std::string& item, int32_t amount, double price)
{
    UsageAnalyticsSdk::Use(item, amount, price);
    GameAnalyticsSdk::OnUse(item, amount);
}

void DualAnalyticsTools::GetItem(GetBonusType type, const std::string& itemId, int32_t amount, double price)
{
    UsageGetItem(type, itemId, amount, price);
}

void DualAnalyticsTools::GetMoney(GetBonusType type, double coin)
{
    // A PlayerGift of 50 coins reaches both SDKs; any other bonus type reaches only the
    // game-analytics SDK, under its type name.
    UsageGetMoney(type, coin);
    GameAnalyticsSdk::OnReward(coin, GetBonusTypeName(type));
}

} // namespace CorvaGame
