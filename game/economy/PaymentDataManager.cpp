/*
 * Turns a purchase into a signed form POST and the server's reply into a call of the payment app,
 * with a second route that hands the purchase to the channel SDK. StartPay checks the extra
 * parameter, fills in an order based on the previous one, stores it and passes it to OnWebRequest,
 * which signs and queues it. The reply arrives on a worker thread and is moved to the main thread,
 * where OnOrderReply reads it. Each request carries its own copy of the order, so a later StartPay
 * can't change how an earlier reply is handled. Initialization must run first, as it supplies the
 * hooks for level, addresses, platform name and SDK.
 */
#include "game/economy/PaymentDataManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <span>

#include "framework/android/AndroidToolkit.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/CDebugFormat.h"
#include "framework/net/NetworkUtility.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/text/Utf16.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/TypeRegistry.h"
#include "tables/launcher.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

constexpr const char* PayUrlKey = "PayURL";
constexpr const char* PayFailedText = "发起支付失败";

void Notify(NOTIFY id, std::vector<Boxed> args)
{
    GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(id), args);
}

void ShowBubble(const std::string& text)
{
    Notify(NOTIFY::ShowMessageBubble, {Boxed(text)});
}

int64_t OrderSecondsNow()
{
    // The ticks of 1970 are worked out once, on the first call, and kept.
    static const int64_t epoch = Platform::Engine::LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
    const int64_t ticks = Platform::Engine::Time::UtcNowTicks() - epoch;
    // Rounded to the nearest whole second.
    return (ticks + Platform::Engine::TicksPerSecond / 2) / Platform::Engine::TicksPerSecond;
}

// A value that can't be encoded becomes empty, so its parameter stays in the form with nothing
// after the equals sign.
std::string Encoded(const std::string& value)
{
    return CorvaFramework::WebRequestModule::UrlEncode(value, "utf-8").value_or(std::string());
}

bool IsHttps(const std::string& url)
{
    // The leading scheme alone decides: "https" elsewhere in a plain address admits nothing.
    return CorvaFramework::HttpTransfer::IsHttps(url);
}

// Null before the client exists, without a role manager, or when the own role isn't live. The
// level hook turns that into 0.
Role* SelfRole()
{
    if (!Client::Exists())
        return nullptr;
    const RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    return RoleManager::IsLive(self) ? self : nullptr;
}

// A number member as int32; a missing, non-number or out-of-range member reads as 0.
int32_t NumberMember(const Platform::Runtime::BoxedDictionary& object, const char* name, bool& present)
{
    const Boxed* value = object.Find(Boxed(std::string(name)));
    // Text is refused even when it spells a number: a state of "1" in quotes counts as absent and
    // reads as 0.
    present = value != nullptr && !value->IsNull() && value->AsString() == nullptr;
    if (!present)
        return 0;
    try
    {
        return value->ConvertTo<int32_t>();
    }
    catch (const std::exception&)
    {
        present = false;
        return 0;
    }
}

// Missing and non-text members both give nullopt, but an empty text comes back as an empty string,
// so a caller that needs content must test for that as well.
std::optional<std::string> TextMember(const Platform::Runtime::BoxedDictionary& object, const char* name)
{
    const Boxed* value = object.Find(Boxed(std::string(name)));
    if (value == nullptr)
        return std::nullopt;
    const std::string* text = value->AsString();
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

// A failed address lookup is logged and gives an empty list, so it doesn't stop the payment.
std::vector<std::string> DeviceIPAddresses()
{
    try
    {
        return CorvaFramework::NetworkUtility::GetAllIPAddress();
    }
    catch (const std::exception& error)
    {
        CDebug::LogError(error.what());
        return {};
    }
}

} // namespace

void PaymentDataManager::Initialization()
{
    // Each hook is set only while empty, so one assigned before this call stays in place. The
    // defaults look up the client on every call instead of keeping pointers that could go stale.
    if (!IPAddresses)
        IPAddresses = DeviceIPAddresses;
    if (!RoleLevel)
        RoleLevel = []
        {
            const Role* self = SelfRole();
            return self != nullptr && self->Attribute() != nullptr
                       ? static_cast<int32_t>(self->Attribute()->Get(Logic_define::role_attr::role_level))
                       : 0;
        };
    if (!PlatformName)
        PlatformName = []
        {
            const SDKPluginsManager* sdk = Client::Exists() ? Managers::ChannelSDK() : nullptr;
            return sdk != nullptr ? sdk->GetPlatformName() : std::string();
        };
    // Without a client or an SDK this hook does nothing and reports nothing back.
    if (!RequestPay)
        RequestPay = [](const std::string& id, const std::string& name, double amount, int32_t count,
                        const std::string& param)
        {
            if (SDKPluginsManager* sdk = Client::Exists() ? Managers::ChannelSDK() : nullptr)
                sdk->RequestPay(id, name, amount, count, param);
        };
    BaseDataManager::Initialization();
}

// The last order survives a Clear and still serves as the base of the next one.
void PaymentDataManager::Clear() {}

bool PaymentDataManager::IsExtraParamValid(const std::optional<std::string>& extraParam)
{
    // A missing text fails just like an empty one. The length counts UTF-16 units, not bytes:
    // three Chinese characters count as 3 although they take nine bytes in UTF-8.
    const bool valid = extraParam && !extraParam->empty() &&
                       extraParam->find_first_of("^_ ") == std::string::npos &&
                       CorvaFramework::Utf16::Length(*extraParam) <= MaxExtraParamLength;
    if (!valid)
        CDebug::LogError("额外参数传入非法：不能包含符号^_和空格，不能为空，且控制1-30字符长度内 -->{0}",
                         extraParam.value_or(std::string()));
    return valid;
}

PaymentDataManager::Order PaymentDataManager::PrepareOrder(PayType payType) const
{
    // Starting from a copy carries over whatever isn't set below. The amount is reset to 0 and the
    // extra parameter is still the previous one, so both StartPay overloads must set these two
    // before sending.
    Order order = m_Order;
    order.m_PayType = PayType::Alipay;
    order.m_PayAmount = 0;
    order.m_ClientType = "android";
    order.m_BundleID = Platform::Engine::Application::Identifier();
    if (IPAddresses)
    {
        const std::vector<std::string> addresses = IPAddresses();
        // With no address found, the order keeps the one from the order before, or the default on
        // the first.
        if (!addresses.empty())
            order.m_IP = addresses.front();
    }
    order.m_Time = OrderSecondsNow();
    const GameDataManager& data = GameDataManager::Instance();
    order.m_ZoneID = data.AreaID();
    order.m_UserID = data.LoginUserID;
    order.m_PayType = payType;
    // This text goes into both the signature and the form, and any type other than Wechat is sent
    // as "alipay".
    order.m_StrPayType = payType == PayType::Wechat ? "wechatpay" : "alipay";
    return order;
}

bool PaymentDataManager::StartPay(PayType payType, int32_t amount,
                                  const std::optional<std::string>& extraParam)
{
    if (!IsExtraParamValid(extraParam))
        return false;
    Order order = PrepareOrder(payType);
    order.m_PayAmount = amount;
    order.m_ExtraParam = *extraParam;
    // Stored before the send is tried, so an order that OnWebRequest refuses also becomes the base
    // of the next one.
    m_Order = order;
    CDebug::Log("发起支付请求：{0}, 数量：{1}, 额外参数：{2}", order.m_StrPayType, amount,
                order.m_ExtraParam);
    return OnWebRequest(order);
}

bool PaymentDataManager::StartPay(PayType payType, int32_t amount,
                                  const std::optional<std::string>& goodsName,
                                  const std::optional<std::string>& extraParam)
{
    const int32_t channel = BootConfigDataPool::Instance().GetChannelIndex();
    // Only channel indexes 17 and 18 add the JSON details. For the others goodsName is dropped,
    // and the shorter overload does its own check of the extra parameter.
    if (channel != 17 && channel != 18)
        return StartPay(payType, amount, extraParam);
    if (!IsExtraParamValid(extraParam))
        return false;
    // The check above has to see the bare parameter: the text combined below has JSON attached,
    // which the length and character rules aren't meant for.
    const std::string custom = GetPayCustomparameter(goodsName, extraParam);
    Order order = PrepareOrder(payType);
    order.m_PayAmount = amount;
    // An extra parameter of "a1" goes out as a1,{...}, with the JSON after the comma. It also
    // appears inside the JSON as extraPara.
    order.m_ExtraParam = custom.empty() ? *extraParam : *extraParam + "," + custom;
    m_Order = order;
    CDebug::Log("发起支付请求2：{0}, 数量：{1}, 额外参数：{2}", order.m_StrPayType, amount,
                order.m_ExtraParam);
    return OnWebRequest(order);
}

std::string PaymentDataManager::GetPayCustomparameter(const std::optional<std::string>& goodsName,
                                                      const std::optional<std::string>& extraParam) const
{
    using Platform::Runtime::TypeKind;
    using Platform::Runtime::TypeRegistry;
    // Object values let the numeric level sit beside the texts in one dictionary.
    auto members = Platform::Runtime::BoxedDictionary::Create(
        TypeRegistry::Instance().DictionaryOf(TypeRegistry::Instance().Builtin(TypeKind::String),
                                              TypeRegistry::Instance().Builtin(TypeKind::Object)));
    auto add = [&members](const char* key, Boxed value)
    { members->Add(Boxed(std::string(key)), std::move(value)); };
    add("OS", Boxed(std::string("android")));
    add("level", Boxed(RoleLevel ? RoleLevel() : 0));
    const std::string partner = PlatformName ? PlatformName() : std::string();
    // Optional members are left out when they have no usable value, so the receiver sees no empty
    // partner.
    if (!partner.empty())
        add("partner", Boxed(partner));
    const std::string version = BootConfigDataPool::Instance().GetClientVersion();
    // A version longer than 16 UTF-16 units is omitted, not shortened.
    if (CorvaFramework::Utf16::Length(version) <= 16)
        add("gameVersion", Boxed(version));
    // The goods name follows the same rule with a limit of 64 units; a longer one leaves the JSON
    // without iapID.
    if (goodsName && !goodsName->empty() && CorvaFramework::Utf16::Length(*goodsName) <= 64)
        add("iapID", Boxed(*goodsName));
    if (extraParam && !extraParam->empty())
        add("extraPara", Boxed(*extraParam));
    add("dataType", Boxed(std::string("TD")));
    // A failed encoding gives an empty text, which StartPay takes as a reason to send the bare
    // extra parameter alone.
    return CorvaFramework::JsonSerializerUtility::Encode(Boxed::Dictionary(members)).value_or(std::string());
}

std::string PaymentDataManager::GetSign(const Order& order, const std::string& operatorKey)
{
    // The parts are joined without separators in a fixed order, and the receiver has to build the
    // same text, so neither order nor number format may change. Zone 3, user 42 and Alipay start
    // it as 342alipayandroid, followed by bundle, amount, time and key. The key enters only this
    // hash and is not part of the form.
    const std::string text = std::to_string(order.m_ZoneID) + std::to_string(order.m_UserID) +
                             order.m_StrPayType + order.m_ClientType + order.m_BundleID +
                             std::to_string(order.m_PayAmount) + std::to_string(order.m_Time) + operatorKey;
    const auto digest = CorvaFramework::CryptoUtility::Md5(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    std::string hex = CorvaFramework::CryptoUtility::LowerHex(digest);
    // The digest becomes 32 uppercase hex digits. The unsigned char parameter matters because
    // toupper is undefined for negative values.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

std::string PaymentDataManager::ParameterText(const Order& order, const std::string& sign)
{
    // Texts are encoded so that an & or = inside the custom JSON can't split the form; plain
    // decimal numbers need no encoding. The signature is made from the raw values, so sign must
    // come from this same order, unchanged since GetSign.
    return "act=apppay&zoneid=" + std::to_string(order.m_ZoneID) +
           "&userid=" + std::to_string(order.m_UserID) + "&paytype=" + Encoded(order.m_StrPayType) +
           "&clienttype=" + Encoded(order.m_ClientType) + "&bundleid=" + Encoded(order.m_BundleID) +
           "&rechargeamount=" + std::to_string(order.m_PayAmount) + "&clientip=" + Encoded(order.m_IP) +
           "&unixtime=" + std::to_string(order.m_Time) + "&sign=" + Encoded(sign) +
           "&customparameter=" + Encoded(order.m_ExtraParam);
}

bool PaymentDataManager::OnWebRequest(const Order& order)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(PayUrlKey);
    if (!row || row->Value.empty())
    {
        // An order that was never sent answers false: a failure is not reported to the caller as success.
        CDebug::LogError("支付 PayURL 为空！");
        return false;
    }
    const std::string url = row->Value;
    if (!IsHttps(url))
    {
        CDebug::LogError("The recharge order goes over https only; not sent to a plain address");
        return false;
    }
    const std::string& key = GameDataManager::Instance().ServerSecretKey;
    if (key.empty())
    {
        // Signed without the key, the order would be one anybody could forge; none is sent unsigned.
        CDebug::LogError("No operator key from the game server yet; the recharge order is not sent");
        return false;
    }
    const std::string text = ParameterText(order, GetSign(order, key));
    // The order is captured by value because the reply comes after the caller's local order is
    // gone. The lambda doesn't hold the manager either, which may have been destroyed by then.
    CorvaFramework::WebRequestModule::Instance().AddRequest(
        url, text, [order](const std::string& reply) { OnParparePayCallBack(order, reply); },
        CorvaFramework::WebRequestModule::REQUEST_POST_METHOD, "utf-8");
    // True means the request was queued, not that anything was paid. Later failures show up only
    // as bubbles and log lines.
    return true;
}

void PaymentDataManager::OnParparePayCallBack(const Order& order, const std::string& text)
{
    // Worker thread: the log, and everything else on the main thread.
    if (text.empty())
    {
        CDebug::Log("请求发起支付失败！");
        CorvaFramework::LoomUtility::QueueOnMainThread([] { ShowBubble("请求失败，请稍后再试"); });
        return;
    }
    CDebug::Log("得到订单返回信息");
    // Both values are copied into the task, since the references end with this call while the task
    // runs later.
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [order, text]
        {
            // Tested when the task runs, so a reply that arrives after the manager is gone is
            // dropped and doesn't bring it back.
            if (PaymentDataManager::Exists())
                PaymentDataManager::Instance().OnOrderReply(order, text);
        });
}

void PaymentDataManager::OnOrderReply(const Order& order, std::string_view text)
{
    // The decoder stops at its own nesting limit, so only the length needs a look first.
    if (text.size() > MaxReplyBytes)
    {
        CDebug::LogError("The recharge order reply is over {0} bytes; dropped", MaxReplyBytes);
        ShowBubble(PayFailedText);
        return;
    }
    bool success = false;
    const Boxed json =
        CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(text), success);
    // A reply such as [1] is valid JSON but no dictionary, so it ends in the same branch as broken
    // text.
    const auto object = success ? json.AsDictionary() : nullptr;
    if (!object)
    {
        CDebug::Log("得到的数据不是Json格式！");
        ShowBubble(PayFailedText);
        return;
    }
    bool hasState = false;
    // Only a numeric 1 goes on. A missing state reads as 0 and fails, with the server's msg in the
    // bubble if there is one and the general text otherwise.
    const int32_t state = NumberMember(*object, "state", hasState);
    if (state != 1)
    {
        const std::optional<std::string> msg = TextMember(*object, "msg");
        ShowBubble(msg.value_or(PayFailedText));
        return;
    }
    CDebug::Log("支付发起请求成功，得到返回，将调起支付应用！");
    const std::optional<std::string> data = TextMember(*object, "data");
    // Without order data there is nothing to give the payment app, so a state of 1 alone isn't
    // enough.
    if (!data || data->empty())
    {
        CDebug::LogError("The recharge order reply has no order data; dropped");
        ShowBubble(PayFailedText);
        return;
    }
    bool hasChannel = false;
    const int32_t channelId = NumberMember(*object, "channelid", hasChannel);
    // Taken from the order that belongs to this reply; m_Order may already describe a newer
    // purchase.
    const bool alipay = order.m_PayType == PayType::Alipay;
    // Alipay data passes through untouched. For Wechat, data "a=1" with channel 19 becomes
    // "a=1&channelidOfQVWebService=19", and a missing channelid isn't an error but is sent as 0.
    const std::string orderData =
        alipay ? *data : *data + "&channelidOfQVWebService=" + std::to_string(channelId);
    CDebug::Log("当前支付方式（微信ChannelID17代表威富通，ChannelID19代表H5支付）：PayType={0},ChannelID={1}",
                alipay ? "Alipay" : "Wechat", channelId);
    // Reached only with usable order data, so the failures above leave the order window open.
    CorvaFramework::GUIScript::CloseWnd(OrderWindow);
    CorvaFramework::AndroidUtility::AndroidToolkit::OnEvokePayApp(orderData, alipay);
}

// Reads pieces of the form key:value in any order. Unknown keys are ignored, and a repeated key
// takes the last value.
bool PaymentDataManager::StartSdkPay(const std::vector<std::string>& texts)
{
    std::string id;
    std::string name;
    double amount = 0;
    int32_t count = 0;
    std::string param = "0";
    for (const std::string& text : texts)
    {
        // A piece without a colon is skipped and doesn't fail the whole call.
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = text.substr(0, colon);
        const size_t next = text.find(':', colon + 1);
        // The value ends at a second colon, so "name:a:b" gives "a" and the rest is lost.
        const std::string value =
            text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
        if (key == "id")
            id = value;
        else if (key == "name")
            name = value;
        else if (key == "amount")
        {
            // A bad number isn't refused on the spot: it becomes 0, and the check after the loop
            // rejects 0 together with amounts that were never given.
            if (!Platform::Runtime::TryParse(value, amount))
            {
                CDebug::Log("sdk支付参数错误");
                amount = 0;
            }
        }
        else if (key == "count")
        {
            if (!Platform::Runtime::TryParse(value, count))
            {
                CDebug::Log("sdk支付参数错误");
                count = 0;
            }
        }
        else if (key == "param" && !value.empty())
        {
            // An empty param never gets here and leaves the default "0" in place, while a filled
            // one must meet the same rules as in StartPay, or the whole purchase is refused.
            if (!IsExtraParamValid(value))
                return false;
            param = value;
        }
    }
    // A non-finite amount is no number of money at all: the channel SDK is never handed one. Other
    // amounts and counts are the channel's to refuse.
    if (id.empty() || name.empty() || !std::isfinite(amount) || amount == 0 || count == 0)
        return false;
    CDebug::Log("RequestSDKPay，{0}，{1}，{2}，{3}，{4}", id, name, amount, count, param);
    if (RequestPay)
        RequestPay(id, name, amount, count, param);
    // True says the parameters were accepted. The default hook may have found no SDK to pass them
    // to, and the result is still true.
    return true;
}

} // namespace CorvaGame
