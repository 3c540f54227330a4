#pragma once
// Recharge orders. The order road signs an order request with the operator key the game server handed
// out, sends it to the recharge order service over verified HTTPS and hands the order data of an accepted
// reply to the pay app; the channel road passes the purchase to the channel SDK. Nothing here counts as
// payment: the currency changes only through the game server's notices. Each request carries its own
// order, so each reply opens the pay app of the order it answers. Main thread, but for the web reply.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/BaseDataManager.h"

namespace CorvaGame
{

class PaymentDataManager : public BaseDataManager<PaymentDataManager>
{
public:
    enum class PayType : int32_t
    {
        Alipay = 0,
        Wechat = 1,
    };

    // The data of one order, signed and sent as it stands.
    struct Order
    {
        PayType m_PayType = PayType::Alipay;
        int32_t m_PayAmount = 1;
        uint32_t m_ZoneID = 0;
        uint32_t m_UserID = 0;
        std::string m_StrPayType;
        std::string m_ClientType;
        std::string m_BundleID;
        std::string m_IP;
        int64_t m_Time = 0;
        std::string m_ExtraParam = "0";
    };

    // The purchase handed to the channel SDK.
    using ChannelPay = std::function<void(const std::string& id, const std::string& name, double amount,
                                          int32_t count, const std::string& param)>;

    static constexpr size_t MaxReplyBytes = 64 * 1024;
    static constexpr size_t MaxExtraParamLength = 30;
    static constexpr const char* OrderWindow = "OrderConfirmUI";

    void Initialization() override;
    // The last order stays for the run.
    void Clear() override;

    // ---- entry points ------------------------------------------------------------------------------
    bool StartPay(PayType payType, int32_t amount, const std::optional<std::string>& extraParam);
    // With the goods name in the custom parameter on the channels "17" and "18".
    bool StartPay(PayType payType, int32_t amount, const std::optional<std::string>& goodsName,
                  const std::optional<std::string>& extraParam);
    // "key:value" texts: id, name, amount, count and param.
    bool StartSdkPay(const std::vector<std::string>& texts);

    // ---- order parts -------------------------------------------------------------------------------
    static bool IsExtraParamValid(const std::optional<std::string>& extraParam);
    static std::string GetSign(const Order& order, const std::string& operatorKey);
    // The form text of the order; every value percent-encoded as UTF-8.
    static std::string ParameterText(const Order& order, const std::string& sign);
    std::string GetPayCustomparameter(const std::optional<std::string>& goodsName,
                                      const std::optional<std::string>& extraParam) const;

    // The order reply handler (main thread): `order` is the order the reply answers.
    void OnOrderReply(const Order& order, std::string_view text);

    const Order& LastOrder() const { return m_Order; }

    // The order's sources; the defaults read the running client. Tests set them.
    std::function<std::vector<std::string>()> IPAddresses;
    std::function<int32_t()> RoleLevel;
    std::function<std::string()> PlatformName;
    ChannelPay RequestPay;

private:
    Order PrepareOrder(PayType payType) const;
    bool OnWebRequest(const Order& order);
    static void OnParparePayCallBack(const Order& order, const std::string& text);

    Order m_Order;
};

// The manager in the feature registry.
void RegisterPaymentServices();

} // namespace CorvaGame
