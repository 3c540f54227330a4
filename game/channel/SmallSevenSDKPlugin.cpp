#include "game/channel/SmallSevenSDKPlugin.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "framework/device/DeviceUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/log/CDebugFormat.h"
#include "framework/native/NativeRuntime.h"
#include "framework/net/NetModule.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateSupport.h"
#include "game/app/Managers.h"
#include "game/app/SdkLoginState.h"
#include "game/app/UserArchiveHooks.h"
#include "game/channel/ChannelSdk.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "platform/engine/Application.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientDBMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

constexpr const char* QuitQuestionWindow = "MessageBoxUIOpposite";

std::shared_ptr<SmallSevenChannel>& ChannelSlot()
{
    static std::shared_ptr<SmallSevenChannel> channel;
    return channel;
}

// Stands in when no bridge has been set: nothing reaches an SDK.
class NoChannel final : public SmallSevenChannel
{
public:
    void setListener(SmallSevenSDKPlugin*) override {}
    void init(const std::string&) override {}
    void login() override {}
    void logout() override {}
    void pay(const SmallSevenOrderInfo&, const SmallSevenRoleInfo&) override {}
    void exit() override {}
    bool isChannelHasExitDialog() override { return false; }
};

std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += code;
            }
            else
            {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The deepest nesting of objects and arrays, strings skipped.
int NestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            --depth;
    }
    return deepest;
}

// A text member, or a number written as decimal text; false for any other type.
bool ReadText(const Platform::Runtime::BoxedDictionary& object, const char* name, std::optional<std::string>& out)
{
    const Boxed* value = object.Find(Boxed(std::string(name)));
    if (value == nullptr || value->IsNull())
        return true;
    if (const std::string* text = value->AsString())
    {
        out = *text;
        return true;
    }
    if (CorvaFramework::JsonSerializerUtility::IsNumeric(*value))
    {
        const double number = value->ConvertTo<double>();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
            out = std::to_string(static_cast<int64_t>(number));
        else
            out = value->ToString();
        return true;
    }
    return false;
}

// The verification service takes its parameters, the token among them, in a GET query, which logged
// addresses leave out. Without a "?" in the prefix they would land in the path, where a logged address
// shows them; a prefix not ending in "?" or "&" would run the first one into its own last parameter.
bool QueryPrefix(const std::string& prefix)
{
    return prefix.find('?') != std::string::npos && (prefix.back() == '?' || prefix.back() == '&');
}

// A verification reply that is no JSON object, or one whose members cannot be read, named at the
// site's bound without a stack: the replies are the channel server's.
void UnreadReplyLine(CorvaFramework::ReceivedValueLine& site, const std::string& text, const std::string& error)
{
    site.Warning("json = {0}\n{1}", CorvaFramework::LogSafeText(text),
                 error.empty() ? std::string("no JSON object") : CorvaFramework::LogSafeText(error));
}

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

SmallSevenHost SmallSevenHost::Defaults()
{
    SmallSevenHost host;
    host.CurrentState = ChannelSdk::Flow::CurrentState;
    host.Fire = [](GameState key) {
        if (Client::Exists())
            Client::Instance().FSM().Transition(key);
    };
    host.OnSdkLoginSuccess = [] {
        if (!Client::Exists())
            return;
        if (auto* state = dynamic_cast<SdkLoginState*>(Client::Instance().FSM().CurrentState()))
            state->OnSdkLoginSuccess();
    };
    host.ShowBubble = [](const std::string& text) {
        GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, {GameGeneralScriptUtility::Boxed(text)});
    };
    host.GetChangeAccount = [] {
        SDKPluginsManager* manager = Client::Exists() ? Managers::ChannelSDK() : nullptr;
        return manager != nullptr && manager->m_ChangeAccount;
    };
    host.SetChangeAccount = [](bool value) {
        if (SDKPluginsManager* manager = Client::Exists() ? Managers::ChannelSDK() : nullptr)
            manager->m_ChangeAccount = value;
    };
    host.SendLoginReq3rd = [](const std::string& userName, const std::string& token, const std::string& platform) {
        auto request = NetworkProtocol::LoginReq3rd::Create();
        request->user_name = userName;
        request->token.assign(token.begin(), token.end());
        // The server reads exactly this many bytes of the UTF-8 token.
        request->token_len = static_cast<uint32_t>(request->token.size());
        request->platform = platform;
        request->login_ip = 0;
        request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
        FeatureSupport::Send(request);
    };
    host.PayRole = [] {
        using role_attr = Logic_define::role_attr;
        SmallSevenRoleInfo role;
        const GameDataManager& data = GameDataManager::Instance();
        role.serverName = data.ServerName;
        role.serverID = std::to_string(data.AreaID());
        role.partyName = "无";
        SDKPluginsManager* manager = Client::Exists() ? Managers::ChannelSDK() : nullptr;
        if (manager == nullptr)
            return role;
        Role* self = manager->SelfRole ? manager->SelfRole() : nullptr;
        const RoleAttribute* attribute = self != nullptr ? self->Attribute() : nullptr;
        if (self != nullptr && self->Data() != nullptr)
            role.gameRoleName = self->Data()->NickName();
        if (attribute != nullptr)
        {
            role.gameRoleID = std::to_string(attribute->Get(role_attr::role_sn));
            role.gameRoleLevel = std::to_string(attribute->Get(role_attr::role_level));
            role.gameRoleBalance = std::to_string(attribute->Get(Logic_define::role_attr_ext::role_ingot));
            if (attribute->Get(role_attr::role_has_guild_id) != 0)
                role.partyName = SDKPluginsManager::SelfGuildName().value_or("无");
        }
        role.roleCreateTime = manager->GetRoleCreateTime();
        return role;
    };
    host.AgentKey = [] { return GameDataManager::Instance().ServerSecretKey; };
    host.NowMilliseconds = NowMs;
    host.ApplicationQuit = [] { Platform::Engine::Application::Quit(); };
    host.AskQuit = [] {
        CorvaFramework::IGUIWindows& windows = CorvaFramework::AppServices::GUIWindows();
        if (windows.IsWndVisible(QuitQuestionWindow))
        {
            windows.CloseWnd(QuitQuestionWindow);
            return;
        }
        CorvaFramework::AppServices::Script().CallFunction("GUIDriver.OnApplication_SdkQuit", {"您确定退出吗？"});
    };
    return host;
}

SmallSevenSDKPlugin::orderSignInfo::orderSignInfo(
    const std::string& user_name, const std::string& game_area_, const std::string& game_guid_,
    const std::string& game_level_, const std::string& game_orderid_, const std::string& game_price_,
    const std::string& game_role_id_, const std::string& game_role_name_, const std::string& notify_id_,
    const std::string& subject_, const std::string& agentId, const std::string& platformName,
    const std::string& appid, const std::string& param, int64_t unixSeconds, const std::string& agentKey)
    : extends_info_data(user_name + "^" + game_area_ + "^" + appid + "^" + agentId + "^" + platformName + "^" + param),
      game_area(game_area_), game_guid(game_guid_), game_level(game_level_), game_orderid(game_orderid_),
      game_price(game_price_), game_role_id(game_role_id_), game_role_name(game_role_name_), notify_id(notify_id_),
      subject(subject_), unixtime(std::to_string(unixSeconds))
{
    const std::string signed_text = extends_info_data + game_area + game_guid + game_level + game_orderid +
                                    game_price + game_role_id + game_role_name + notify_id + subject + unixtime +
                                    agentKey;
    sign = CorvaFramework::NativeRuntime::GetMD5(std::optional<std::span<const uint8_t>>(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(signed_text.data()), signed_text.size())));
}

std::string SmallSevenSDKPlugin::orderSignInfo::ToJson() const
{
    const std::pair<const char*, const std::string*> members[] = {
        {"extends_info_data", &extends_info_data}, {"game_area", &game_area},
        {"game_guid", &game_guid},                 {"game_level", &game_level},
        {"game_orderid", &game_orderid},           {"game_price", &game_price},
        {"game_role_id", &game_role_id},           {"game_role_name", &game_role_name},
        {"notify_id", &notify_id},                 {"subject", &subject},
        {"unixtime", &unixtime},                   {"sign", &sign},
    };
    std::string json = "{";
    for (const auto& [name, value] : members)
    {
        if (json.size() > 1)
            json += ',';
        json += JsonText(name) + ":" + JsonText(*value);
    }
    return json + "}";
}

SmallSevenSDKPlugin::SmallSevenSDKPlugin(std::shared_ptr<SmallSevenChannel> channel, SmallSevenHost host)
    : m_Channel(channel ? std::move(channel) : std::make_shared<NoChannel>()), m_Host(std::move(host)),
      m_Alive(std::make_shared<SmallSevenSDKPlugin*>(this))
{
}

void SmallSevenSDKPlugin::SetParams(const std::vector<std::string>& paras)
{
    SDKPluginControl::SetParams(paras);
    for (size_t i = 0; i < paras.size(); ++i)
    {
        const std::string& key = paras[i];
        if (key == "LoginCallback_Url")
            ParseOutString(paras, i, m_LoginCallback_Url);
        else if (key == "PayLoginCallback_Url")
            ParseOutString(paras, i, m_PayLoginCallback_Url);
        else if (key == "Appid")
            ParseOutString(paras, i, m_Appid);
        else if (key == "AppKey")
            ParseOutString(paras, i, m_AppKey);
    }
}

SmallSevenSDKPlugin::~SmallSevenSDKPlugin()
{
    if (m_Channel)
        m_Channel->setListener(nullptr);
}

void SmallSevenSDKPlugin::InitializationPlugin()
{
    GetAgentId();
    m_Channel->setListener(this);
    m_Channel->init(m_AppKey);
}

GlobalAction SmallSevenSDKPlugin::State() const
{
    return m_Host.CurrentState ? m_Host.CurrentState() : GlobalAction::None;
}

void SmallSevenSDKPlugin::Fire(GameState key) const
{
    if (m_Host.Fire)
        m_Host.Fire(key);
}

void SmallSevenSDKPlugin::Bubble(const std::string& text) const
{
    if (m_Host.ShowBubble)
        m_Host.ShowBubble(text);
}

void SmallSevenSDKPlugin::SetChangeAccount(bool value) const
{
    if (m_Host.SetChangeAccount)
        m_Host.SetChangeAccount(value);
}

void SmallSevenSDKPlugin::RequestLogin()
{
    switch (State())
    {
    case GlobalAction::QuickLogin: Fire(GameState::SdkLogin); break;
    case GlobalAction::InGame:
        ClearSavedSdkData();
        Fire(GameState::SelectServer);
        break;
    case GlobalAction::SdkLogin:
        if (m_Host.GetChangeAccount && m_Host.GetChangeAccount())
            m_Channel->logout();
        else
            m_Channel->login();
        break;
    default: break;
    }
}

bool SmallSevenSDKPlugin::PrefixAllowed(const std::string& prefix)
{
    if (CorvaFramework::HttpTransfer::IsHttps(prefix))
        return true;
    const bool http = prefix.size() >= 7 && (prefix.compare(0, 7, "http://") == 0 || prefix.compare(0, 7, "HTTP://") == 0);
    return http && CorvaFramework::DeploymentSettings::GetBool(AllowHttpSetting, false);
}

bool SmallSevenSDKPlugin::SendVerify(const std::string& prefix, const std::string& buspara,
                                     std::function<void(std::string)> onReply)
{
    if (!PrefixAllowed(prefix))
    {
        static CorvaFramework::ReceivedValueLine s_plain;
        s_plain.Error("refused an address that is not https: {0}",
                      CorvaFramework::LogSafeText(CorvaFramework::HttpTransfer::LogAddress(prefix)));
        return false;
    }
    if (!QueryPrefix(prefix))
    {
        CDebug::LogError("The channel verification address {0} must end in a query (\"?\" or \"&\"); "
                         "not sent",
                         CorvaFramework::HttpTransfer::LogAddress(prefix));
        return false;
    }
    const std::optional<std::string> encoded = CorvaFramework::WebRequestModule::UrlEncode(buspara, "utf-8");
    const std::string url = prefix + "platform=" + m_PlatformName + "&appid=" + m_Appid + "&buspara=" + encoded.value_or("");
    CDebug::Log("urlget = {0}", CorvaFramework::HttpTransfer::LogAddress(url));
    std::weak_ptr<SmallSevenSDKPlugin*> alive = m_Alive;
    CorvaFramework::WebRequestModule::Instance().AddRequest(
        url, "",
        [alive, onReply = std::move(onReply)](const std::string& text) {
            CorvaFramework::LoomUtility::QueueOnMainThread([alive, onReply, text] {
                if (!alive.expired())
                    onReply(text);
            });
        },
        CorvaFramework::WebRequestModule::REQUEST_GET_METHOD, "utf-8");
    return true;
}

bool SmallSevenSDKPlugin::ReplyWithinBounds(std::string_view text, std::string& error)
{
    if (text.size() > MaxReplyBytes)
    {
        error = "over " + std::to_string(MaxReplyBytes) + " bytes";
        return false;
    }
    if (NestingDepth(text) > MaxReplyDepth)
    {
        error = "nested deeper than " + std::to_string(MaxReplyDepth);
        return false;
    }
    return true;
}

std::optional<SmallSevenReply> SmallSevenSDKPlugin::ReadReply(std::string_view text, std::string& error)
{
    error.clear();
    if (!ReplyWithinBounds(text, error))
    {
        return std::nullopt;
    }
    bool success = false;
    const Boxed json = CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(text), success);
    const auto object = success ? json.AsDictionary() : nullptr;
    if (!object)
    {
        return std::nullopt;
    }
    SmallSevenReply reply;
    std::optional<std::string> state;
    if (!ReadText(*object, "state", state))
    {
        error = "\"state\" is no number";
        return std::nullopt;
    }
    if (state)
    {
        int64_t value = 0;
        if (!Platform::Runtime::TryParse(*state, value))
        {
            error = "\"state\" is no number";
            return std::nullopt;
        }
        reply.state = value;
    }
    const Boxed* msg = object->Find(Boxed(std::string("msg")));
    if (msg != nullptr && !msg->IsNull())
    {
        if (!ReadText(*object, "msg", reply.msg))
        {
            error = "\"msg\" is no text";
            return std::nullopt;
        }
    }
    const Boxed* busdata = object->Find(Boxed(std::string("busdata")));
    if (busdata != nullptr && !busdata->IsNull())
    {
        const auto data = busdata->AsDictionary();
        if (!data)
        {
            error = "\"busdata\" is no object";
            return std::nullopt;
        }
        if (!ReadText(*data, "guid", reply.guid) || !ReadText(*data, "username", reply.username) ||
            !ReadText(*data, "game_sign", reply.game_sign))
        {
            error = "a \"busdata\" member is no text";
            return std::nullopt;
        }
        reply.hasBusdata = true;
        reply.busdataText = CorvaFramework::JsonSerializerUtility::Encode(*busdata).value_or("");
    }
    return reply;
}

void SmallSevenSDKPlugin::OnSDKLoginSuccess(const SmallSevenUserInfo& user)
{
    CDebug::Log("channel login verification: platform {0}", m_PlatformName);
    SendVerify(m_LoginCallback_Url, "{\"token\":" + JsonText(user.token) + "}",
               [this, user](const std::string& text) { OnLoginReply(user, text); });
}

void SmallSevenSDKPlugin::OnLoginReply(const SmallSevenUserInfo& user, const std::string& text)
{
    std::string error;
    if (!ReplyWithinBounds(text, error))
    {
        // The replies are the channel server's: their lines are bounded per site, without a stack.
        static CorvaFramework::ReceivedValueLine s_loginDropped;
        s_loginDropped.Warning("The login verification reply is dropped: {0}", CorvaFramework::LogSafeText(error));
        return;
    }
    const std::optional<SmallSevenReply> reply = ReadReply(text, error);
    if (!reply)
    {
        // Nothing more happens, and the player stays in the channel login, where the login can be asked
        // again. An empty text is a failed or timed-out exchange, which the web module has told.
        static CorvaFramework::ReceivedValueLine s_loginUnread;
        if (!text.empty())
            UnreadReplyLine(s_loginUnread, text, error);
        return;
    }
    if (reply->state != 1)
    {
        OnSDKLoginFailed(CorvaFramework::FormatLogText("后台登陆验证请求错误 state={0},msg = {1}", reply->state,
                                        reply->msg.value_or("")));
        return;
    }
    if (!reply->hasBusdata)
    {
        static CorvaFramework::ReceivedValueLine s_noBusdata;
        s_noBusdata.Warning("json = {0}\n{1}", CorvaFramework::LogSafeText(text), "no \"busdata\" object");
        return;
    }
    GameStateSupport::SendGM(GM::SdkLoginSuccess);
    m_Info = user;
    m_Info->uid = reply->guid.value_or("");
    m_Info->userName = reply->username.value_or("");
    CDebug::Log("userid:{0}", m_Info->uid);
    CDebug::Log("username:{0}", m_Info->userName);
    CDebug::Log("err:{0}", m_Info->errMsg);
    const GlobalAction state = State();
    if (state == GlobalAction::SdkLogin)
    {
        if (m_Host.OnSdkLoginSuccess)
            m_Host.OnSdkLoginSuccess();
        return;
    }
    CDebug::Log("当前sdk登录状态不正确:{0}", CorvaFramework::EnumText<GlobalAction>::Name(state));
    SetChangeAccount(true);
    Fire(GameState::SelectServer);
}

void SmallSevenSDKPlugin::OnConnectServerSuccess()
{
    LoginServer();
}

void SmallSevenSDKPlugin::LoginServer()
{
    if (!m_Info)
    {
        CDebug::Log("m_Info == null");
        return;
    }
    const std::string token = m_Info->token + "^" + m_Appid + "^" + m_agentId;
    CDebug::Log("loginUser:{0}", m_Info->uid);
    CDebug::Log("loginToken:<{0} bytes>", static_cast<int64_t>(token.size()));
    CDebug::Log("loginPlatform:{0}", m_PlatformName);
    if (m_Host.SendLoginReq3rd)
        m_Host.SendLoginReq3rd(m_Info->uid, token, m_PlatformName);
}

std::optional<std::string> SmallSevenSDKPlugin::GetUserName()
{
    return m_Info ? m_Info->uid : std::string();
}

std::string SmallSevenSDKPlugin::AmountText(double amount)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

void SmallSevenSDKPlugin::RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                                     const std::string& parms)
{
    // Guards of the client's: the extra text is joined into the "^"-separated text the verification
    // server signs and splits, an amount beyond 1e12 has no "f2" form the server reads, and without the
    // channel user the order id (its uid) cannot be made at all.
    if (!ChannelSdk::PayArgumentsValid("SmallSeven RequestPay", amount, count, parms))
    {
        return;
    }
    if (amount > 1.0e12)
    {
        static CorvaFramework::ReceivedValueLine s_hugeAmount;
        s_hugeAmount.Error("SmallSeven RequestPay refused: the amount is above 1e12");
        return;
    }
    if (!m_Info)
    {
        CDebug::LogError("A payment needs the channel user; refused");
        return;
    }
    const int64_t nowMs = m_Host.NowMilliseconds ? m_Host.NowMilliseconds() : NowMs();
    SmallSevenOrderInfo order;
    order.goodsID = id;
    order.goodsName = name;
    order.cpOrderID = m_Info->uid + std::to_string(nowMs);
    order.amount = AmountText(amount);
    order.count = count;
    order.callbackUrl = notify_id;

    SmallSevenRoleInfo role = m_Host.PayRole ? m_Host.PayRole() : SmallSevenRoleInfo();
    if (role.partyName.empty())
        role.partyName = "无";
    role.vipLevel = "1";
    if (role.roleCreateTime.empty())
        role.roleCreateTime = std::to_string(nowMs / 1000);

    const orderSignInfo info(m_Info->uid, role.serverID, m_Info->uid, role.gameRoleLevel, order.cpOrderID,
                             order.amount, role.gameRoleID, role.gameRoleName, notify_id, id, m_agentId,
                             m_PlatformName, m_Appid, parms, nowMs / 1000,
                             m_Host.AgentKey ? m_Host.AgentKey() : std::string());
    order.extrasParams = info.extends_info_data;
    CDebug::Log("pay verification: order {0}, platform {1}", order.cpOrderID, m_PlatformName);
    const bool sent = SendVerify(m_PayLoginCallback_Url, info.ToJson(),
                                 [this, order, role](const std::string& text) { OnPayReply(order, role, text); });
    if (!sent)
        OnSDKPayFailed("后台支付验证请求错误 msg=");
}

void SmallSevenSDKPlugin::OnPayReply(SmallSevenOrderInfo order, const SmallSevenRoleInfo& role, const std::string& text)
{
    std::string error;
    std::optional<SmallSevenReply> reply;
    if (!ReplyWithinBounds(text, error))
    {
        static CorvaFramework::ReceivedValueLine s_payDropped;
        s_payDropped.Warning("The pay verification reply is dropped: {0}", CorvaFramework::LogSafeText(error));
    }
    else if (reply = ReadReply(text, error); !reply && !text.empty())
    {
        static CorvaFramework::ReceivedValueLine s_payUnread;
        UnreadReplyLine(s_payUnread, text, error);
    }
    if (!reply)
    {
        // No JSON object, or one whose members cannot be read: the pay fails with the whole reply, which
        // only the log line shows (cut there by the log's line length).
        OnSDKPayFailed("后台支付验证请求错误 msg=" + text);
        return;
    }
    order.sign.clear();
    if (reply->state != 1)
    {
        OnSDKPayFailed(CorvaFramework::FormatLogText("后台支付验证请求错误 state={0},msg = {1}", reply->state, reply->msg.value_or("")));
        return;
    }
    if (reply->hasBusdata)
        order.sign = reply->game_sign.value_or("");
    if (order.sign.empty())
    {
        // The busdata holds no sign here, so it may be shown.
        OnSDKPayFailed("后台支付验证请求错误 busdata=" + reply->busdataText);
        return;
    }
    CDebug::Log("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~支付start");
    CDebug::Log("order {0} goods {1} amount {2} count {3}; server {4} role {5}", order.cpOrderID, order.goodsID,
                order.amount, static_cast<int64_t>(order.count), role.serverID, role.gameRoleID);
    CDebug::Log("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~支付end");
    m_Channel->pay(order, role);
}

void SmallSevenSDKPlugin::OnSDKInitFailed(const std::string& /*errorMsg*/)
{
    CDebug::Log("OnSDKInitFailed");
    if (State() != GlobalAction::SelectServer)
        Fire(GameState::SelectServer);
}

void SmallSevenSDKPlugin::OnSDKLoginFailed(const std::string& errorMsg)
{
    CDebug::Log("OnSDKLoginFailed:" + CorvaFramework::LogSafeText(errorMsg));
    SetChangeAccount(true);
    Fire(GameState::SelectServer);
    Bubble(errorMsg);
}

void SmallSevenSDKPlugin::OnSDKLogoutSuccess()
{
    CDebug::Log("OnSDKLogoutSuccess");
    SetChangeAccount(false);
    ClearSavedSdkData();
    Fire(GameState::SelectServer);
}

void SmallSevenSDKPlugin::OnSDKSwitchAccountSuccess(const SmallSevenUserInfo& user)
{
    CDebug::Log("OnSDKSwitchAccountSuccess");
    m_Info = user;
    ClearSavedSdkData();
    Fire(GameState::SelectServer);
}

void SmallSevenSDKPlugin::OnSDKPaySuccess(const std::string& extraParam)
{
    // The activity's answer text: the game's own extra parameter, no secret, but text from outside.
    CDebug::Test("支付成功-------------:{0}", CorvaFramework::LogSafeText(extraParam));
}

void SmallSevenSDKPlugin::OnSDKPayFailed(const std::string& extraParam)
{
    Bubble("支付失败");
    CDebug::Log("支付失败------------:" + CorvaFramework::LogSafeText(extraParam));
}

void SmallSevenSDKPlugin::OnSDKPayCancel(const std::string& extraParam)
{
    CDebug::Log("支付取消------------:" + CorvaFramework::LogSafeText(extraParam));
}

void SmallSevenSDKPlugin::OnSDKExitSuccess()
{
    if (m_Host.ApplicationQuit)
        m_Host.ApplicationQuit();
}

void SmallSevenSDKPlugin::OnLoginFailed()
{
    CDebug::Log("OnLoginFailed");
    Bubble("账号登录失败");
    ClearSavedSdkData();
    Fire(GameState::SelectServer);
}

void SmallSevenSDKPlugin::OnLogoutAccount()
{
    m_Channel->logout();
}

void SmallSevenSDKPlugin::OnSdkQuit()
{
    OnSDKExitSuccess();
}

void SmallSevenSDKPlugin::OnApplicationQuit()
{
    if (m_Channel->isChannelHasExitDialog())
    {
        CDebug::Log("the channel shows its own exit dialog");
        m_Channel->exit();
        return;
    }
    if (m_Host.AskQuit)
        m_Host.AskQuit();
}

void SmallSevenSDKPlugin::ClearSavedSdkData()
{
    CDebug::Log("ClearSavedSdkData");
    const UserArchiveHooks& archive = UserArchiveHooks::Current();
    if (archive.SetArchiver)
        archive.SetArchiver("loginType", "0");
    if (archive.UnRemindPwd)
        archive.UnRemindPwd("pwd");
    if (archive.SetArchiver)
        archive.SetArchiver("roleName", "");
}

void SetSmallSevenChannel(std::shared_ptr<SmallSevenChannel> channel)
{
    ChannelSlot() = std::move(channel);
}

void RegisterSmallSevenPlugin()
{
    SDKPluginRegistry::Instance().Register("CorvaGame.SmallSevenSDKPlugin", [] {
        return std::make_unique<SmallSevenSDKPlugin>(ChannelSlot());
    });
}

} // namespace CorvaGame
