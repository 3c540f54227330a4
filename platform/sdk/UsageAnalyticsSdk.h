#pragma once
// A recording stand-in for the usage-analytics SDK (custom events, game pay, buy, use and bonus, the
// user profile's sign-in and level) and its lifecycle hook component. Every call lands in SdkCallLog
// under "Usage"; event attributes are recorded as "key=value" in the order given.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace Platform::Sdk
{

class UsageAnalyticsSdk
{
public:
    // Common: only what the share SDK of the same vendor needs; Full: every report.
    enum class Mode
    {
        Common,
        Full,
    };
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    static void Start(const std::string& appKey, const std::string& channel, Mode mode);
    static void Event(const std::string& eventId, const Attributes& attributes);
    static void Pay(double cash, int32_t source, double coin);
    static void PayAndBuy(double cash, int32_t source, const std::string& item, int32_t amount, double price);
    static void Buy(const std::string& item, double price, int32_t count);
    static void Use(const std::string& item, int32_t amount, double price);
    static void Bonus(const std::string& item, int32_t amount, double price, int32_t source);
    static void Bonus(double coin, int32_t source);
    static void ProfileSignIn(const std::string& userId);
    static void ProfileSignOff();
    static void SetUserLevel(int32_t level);
    static void OnPause();
    static void OnResume();
    static void OnKillProcess();

    UsageAnalyticsSdk() = delete;
};

// The SDK's own hook: the kill-process report when the application quits.
class UsageAnalyticsLifecycle : public Engine::Behaviour
{
protected:
    void OnApplicationQuit() override { UsageAnalyticsSdk::OnKillProcess(); }
};

} // namespace Platform::Sdk
