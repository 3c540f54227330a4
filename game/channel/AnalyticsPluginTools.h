#pragma once
// The analytics tools an analytics plugin owns: the game's purchase and payment reports reach them
// through the plugin manager. Every report does nothing in this base.

#include <cstdint>
#include <string>
#include <string_view>

namespace CorvaGame
{

enum class PayType : int32_t
{
    None = 0,
    AliPay = 1,
    WeChat = 2,
    Wft = 3,
    QQPay = 4,
    NetBank = 5,
    AppStore = 6,
    OtherType = 7,
};

enum class GetBonusType : int32_t
{
    None = 0,
    System = 1,
    PlayerGift = 2,
    TaskGift = 3,
};

// The member's name as the SDKs are sent it ("AliPay"); the number as text for a value no member has.
std::string PayTypeName(PayType type);
std::string GetBonusTypeName(GetBonusType type);

class AnalyticsPluginTools
{
public:
    virtual ~AnalyticsPluginTools() = default;

    virtual void OnInit() {}
    virtual void Pay(double cash, PayType type, double coin) { (void)cash, (void)type, (void)coin; }
    virtual void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
                     const std::string& amount, int32_t coin)
    {
        (void)userId, (void)orderId, (void)itemName, (void)amount, (void)coin;
    }
    virtual void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
                     const std::string& amount, int32_t coin, PayType type)
    {
        (void)userId, (void)orderId, (void)itemName, (void)amount, (void)coin, (void)type;
    }
    virtual void PayAndBuyItem(double cash, PayType type, const std::string& item, int32_t amount,
                               double price)
    {
        (void)cash, (void)type, (void)item, (void)amount, (void)price;
    }
    virtual void OnBuy(const std::string& itemId, double price, int32_t count)
    {
        (void)itemId, (void)price, (void)count;
    }
    virtual void Use(const std::string& item, int32_t amount, double price)
    {
        (void)item, (void)amount, (void)price;
    }
    virtual void GetItem(GetBonusType type, const std::string& itemId, int32_t amount, double price)
    {
        (void)type, (void)itemId, (void)amount, (void)price;
    }
    virtual void GetMoney(GetBonusType type, double coin) { (void)type, (void)coin; }
    virtual void OnRequestPay_Analytics(double cash, const std::string& itemName, const std::string& orderId,
                                        double coin, PayType type, const std::string& moneyType)
    {
        (void)cash, (void)itemName, (void)orderId, (void)coin, (void)type, (void)moneyType;
    }
};

} // namespace CorvaGame
