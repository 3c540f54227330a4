// The recharge order reply handler on arbitrary reply bytes, for an order of either pay type (the first
// byte): nothing may crash, hang or over-allocate, a pay app opens only for a reply within the size
// bound, and only the order's own app opens.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "framework/android/AndroidToolkit.h"
#include "fuzz/TableRowsFuzz.h"
#include "game/economy/PaymentDataManager.h"
#include "platform/android/MainActivity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    using CorvaGame::PaymentDataManager;
    using Platform::Android::MainActivity;
    static const std::shared_ptr<MainActivity> activity = []
    {
        auto made =
            std::make_shared<MainActivity>(CorvaFramework::AndroidUtility::AndroidToolkit::DefaultJavaClass);
        MainActivity::SetRunning(made);
        return made;
    }();
    if (size == 0)
        return 0;
    activity->ClearCalls();
    PaymentDataManager::Order order;
    order.m_PayType =
        (data[0] & 1) != 0 ? PaymentDataManager::PayType::Wechat : PaymentDataManager::PayType::Alipay;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    PaymentDataManager::Instance().OnOrderReply(order, text);
    const auto calls = activity->Calls();
    if (calls.size() > 1 || (!calls.empty() && text.size() > PaymentDataManager::MaxReplyBytes))
        std::abort();
    const char* app = order.m_PayType == PaymentDataManager::PayType::Wechat ? "CallExternalMethod_Wechatpay"
                                                                             : "CallExternalMethod_Alipay";
    if (!calls.empty() && calls[0].method != app)
        std::abort();
    return 0;
}
