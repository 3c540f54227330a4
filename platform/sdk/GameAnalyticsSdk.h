#pragma once
// A recording stand-in for the game-analytics SDK (accounts, virtual-currency charges and rewards,
// item purchase and use) and its lifecycle hook component. Every call lands in SdkCallLog under
// "GameAnalytics".

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"

namespace Platform::Sdk
{

class GameAnalyticsSdk
{
public:
    static void Init(const std::string& appKey, const std::string& channel);
    static void SetAccount(const std::string& accountId);
    static void SetLevel(int32_t level);
    static void SetAccountName(const std::string& name);
    static void SetGameServer(const std::string& server);
    static void OnChargeRequest(const std::string& orderId, const std::string& iapId, double amount,
                                const std::string& currency, double coin, const std::string& paymentType);
    static void OnChargeSuccess(const std::string& orderId);
    static void OnPurchase(const std::string& item, int32_t count, double price);
    static void OnUse(const std::string& item, int32_t amount);
    static void OnReward(double coin, const std::string& reason);
    static void OnEnd();

    GameAnalyticsSdk() = delete;
};

// The SDK's own hook: ends the SDK when its object goes.
class GameAnalyticsLifecycle : public Engine::Behaviour
{
protected:
    void OnDestroy() override { GameAnalyticsSdk::OnEnd(); }
};

} // namespace Platform::Sdk
