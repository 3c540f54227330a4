/*
 * Forwards each analytics call through a file-local Record, which adds the SDK name, to the shared
 * SdkCallLog. Numbers become text through SdkArg on the way, and nothing is kept here.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include "platform/sdk/SdkCallLog.h"

namespace Platform::Sdk
{

namespace
{

// Takes its strings by value so they can be moved on into the log without a second copy.
void Record(std::string method, std::vector<std::string> args = {})
{
    SdkCallLog::Record("GameAnalytics", std::move(method), std::move(args));
}

} // namespace

void GameAnalyticsSdk::Init(const std::string& appKey, const std::string& channel)
{
    Record("Init", {appKey, channel});
}

void GameAnalyticsSdk::SetAccount(const std::string& accountId)
{
    Record("SetAccount", {accountId});
}

void GameAnalyticsSdk::SetLevel(int32_t level)
{
    // Resolves to the int32_t overload of SdkArg; with only the double and int64_t ones this call
    // would be ambiguous.
    Record("SetLevel", {SdkArg(level)});
}

void GameAnalyticsSdk::SetAccountName(const std::string& name)
{
    Record("SetAccountName", {name});
}

void GameAnalyticsSdk::SetGameServer(const std::string& server)
{
    Record("SetGameServer", {server});
}

void GameAnalyticsSdk::OnChargeRequest(const std::string& orderId, const std::string& iapId, double amount,
                                       const std::string& currency, double coin,
                                       const std::string& paymentType)
{
    // Amount and coin are both doubles, so swapping them would compile; in the log, amount comes
    // third and coin fifth.
    Record("OnChargeRequest", {orderId, iapId, SdkArg(amount), currency, SdkArg(coin), paymentType});
}

void GameAnalyticsSdk::OnChargeSuccess(const std::string& orderId)
{
    Record("OnChargeSuccess", {orderId});
}

void GameAnalyticsSdk::OnPurchase(const std::string& item, int32_t count, double price)
{
    Record("OnPurchase", {item, SdkArg(count), SdkArg(price)});
}

void GameAnalyticsSdk::OnUse(const std::string& item, int32_t amount)
{
    Record("OnUse", {item, SdkArg(amount)});
}

void GameAnalyticsSdk::OnReward(double coin, const std::string& reason)
{
    Record("OnReward", {SdkArg(coin), reason});
}

void GameAnalyticsSdk::OnEnd()
{
    // Has no arguments, so its line reads "GameAnalytics.OnEnd()". GameAnalyticsLifecycle also
    // ends up here when it is destroyed.
    Record("OnEnd");
}

} // namespace Platform::Sdk
