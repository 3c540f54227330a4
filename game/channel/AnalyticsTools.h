#pragma once
// The analytics plugins' tools: the game-analytics SDK with the advertising tracker, the usage-analytics
// SDK, and both at once. Payments and item reports go to the SDKs as their columns of the report table
// say; the tracker hears a payment only while the user archive holds an account. Main thread only.

#include <string>

#include "game/channel/AnalyticsPluginTools.h"

namespace CorvaGame
{

// The selected account of the user archive; empty without the archive or when it holds none.
std::string AnalyticsSavedAccount();
// The local time now as "yyyyMMddHHmmss", from the engine's wall clock.
std::string AnalyticsTimeStamp();

class GameAnalyticsTools : public AnalyticsPluginTools
{
public:
    void OnInit() override {}
    void Pay(double cash, PayType type, double coin) override;
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin) override;
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin, PayType type) override;
    void OnBuy(const std::string& itemId, double price, int32_t count) override;
    void Use(const std::string& item, int32_t amount, double price) override;
    void GetMoney(GetBonusType type, double coin) override;
};

class UsageAnalyticsTools : public AnalyticsPluginTools
{
public:
    void OnInit() override {}
    void Pay(double cash, PayType type, double coin) override;
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin) override;
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin, PayType type) override;
    void PayAndBuyItem(double cash, PayType type, const std::string& item, int32_t amount,
                       double price) override;
    void OnBuy(const std::string& itemId, double price, int32_t count) override;
    void Use(const std::string& item, int32_t amount, double price) override;
    void GetItem(GetBonusType type, const std::string& itemId, int32_t amount, double price) override;
    void GetMoney(GetBonusType type, double coin) override;
};

// Each payment goes to the game-analytics side first, then to the usage side.
class DualAnalyticsTools : public AnalyticsPluginTools
{
public:
    void OnInit() override {}
    void Pay(double cash, PayType type, double coin) override;
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin) override;
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin, PayType type) override;
    void PayAndBuyItem(double cash, PayType type, const std::string& item, int32_t amount,
                       double price) override;
    void OnBuy(const std::string& itemId, double price, int32_t count) override;
    void Use(const std::string& item, int32_t amount, double price) override;
    void GetItem(GetBonusType type, const std::string& itemId, int32_t amount, double price) override;
    void GetMoney(GetBonusType type, double coin) override;

private:
    void OnUsagePay(double cash, PayType type, double coin);
    void OnUsagePay(const std::string& userId, const std::string& orderId, const std::string& itemName,
                    const std::string& amount, int32_t coin);
    void OnUsagePay(const std::string& userId, const std::string& orderId, const std::string& itemName,
                    const std::string& amount, int32_t coin, PayType type);
};

} // namespace CorvaGame
