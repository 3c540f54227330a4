/*
 * Flattens calls into text records: numbers go through SdkArg, strings pass as they are, and the
 * shared Record helper hands the method name and argument list to SdkCallLog. The methods keep no
 * state and none checks that Start ran earlier, so the log shows the calls a client made, whether
 * or not their order makes sense.
 */
#include "platform/sdk/UsageAnalyticsSdk.h"

#include "platform/sdk/SdkCallLog.h"

namespace Platform::Sdk
{

namespace
{

void Record(std::string method, std::vector<std::string> args = {})
{
    SdkCallLog::Record("Usage", std::move(method), std::move(args));
}

} // namespace

void UsageAnalyticsSdk::Start(const std::string& appKey, const std::string& channel, Mode mode)
{
    // The mode is logged as a word; a value other than Common is written as "Full".
    Record("Start", {appKey, channel, mode == Mode::Common ? "Common" : "Full"});
}

void UsageAnalyticsSdk::Event(const std::string& eventId, const Attributes& attributes)
{
    // The event id takes index 0 and attributes follow, so "level" with id=3 and id=4 gives
    // "level", "id=3", "id=4"; repeated keys are kept.
    std::vector<std::string> args{eventId};
    for (const auto& [key, value] : attributes)
    {
        args.push_back(key + "=" + value);
    }
    Record("Event", std::move(args));
}

void UsageAnalyticsSdk::Pay(double cash, int32_t source, double coin)
{
    Record("Pay", {SdkArg(cash), SdkArg(source), SdkArg(coin)});
}

void UsageAnalyticsSdk::PayAndBuy(double cash, int32_t source, const std::string& item, int32_t amount,
                                  double price)
{
    Record("PayAndBuy", {SdkArg(cash), SdkArg(source), item, SdkArg(amount), SdkArg(price)});
}

void UsageAnalyticsSdk::Buy(const std::string& item, double price, int32_t count)
{
    Record("Buy", {item, SdkArg(price), SdkArg(count)});
}

void UsageAnalyticsSdk::Use(const std::string& item, int32_t amount, double price)
{
    Record("Use", {item, SdkArg(amount), SdkArg(price)});
}

void UsageAnalyticsSdk::Bonus(const std::string& item, int32_t amount, double price, int32_t source)
{
    Record("Bonus", {item, SdkArg(amount), SdkArg(price), SdkArg(source)});
}

// Shares the name "Bonus" with the item overload; a reader of the log tells them apart by argument
// count, two here and four there.
void UsageAnalyticsSdk::Bonus(double coin, int32_t source)
{
    Record("Bonus", {SdkArg(coin), SdkArg(source)});
}

void UsageAnalyticsSdk::ProfileSignIn(const std::string& userId)
{
    Record("ProfileSignIn", {userId});
}

void UsageAnalyticsSdk::ProfileSignOff()
{
    Record("ProfileSignOff");
}

void UsageAnalyticsSdk::SetUserLevel(int32_t level)
{
    Record("SetUserLevel", {SdkArg(level)});
}

void UsageAnalyticsSdk::OnPause()
{
    Record("OnPause");
}

void UsageAnalyticsSdk::OnResume()
{
    Record("OnResume");
}

void UsageAnalyticsSdk::OnKillProcess()
{
    Record("OnKillProcess");
}

} // namespace Platform::Sdk
