/*
 * Drives the channel SDK bridge: the game's login, payment and role requests go out through
 * ChannelSDKImp, and the SDK's answers come back through a listener object whose delegates call
 * this plugin. A successful login or account switch stores the user in m_Info, from which the
 * game-server login and the payment text are later built. The login state is shared between
 * requests and answers through m_isLogining, m_isSwitchAccountSuccess and the change-account flag
 * behind ManagerHooks. InitializationPlugin has to run before a request that expects an answer,
 * since it sets the listener. Payments and role records are sent as JSON text through SDKCall.
 */
#include "game/channel/SYSSDKPlugin.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/base/NoneBehaviour.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/text/LogText.h"
#include "framework/text/TextCase.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/channel/LuaSDKPlugin.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/TypeRegistry.h"
#include "protocol/messages/login.h"

namespace CorvaGame
{

using namespace ChannelSdk;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

namespace
{

// Members in the order they are added.
class JsonObject
{
public:
    JsonObject()
        : m_Members(BoxedDictionary::Create(
              TypeRegistry::Instance().DictionaryOf(TypeRegistry::Instance().Builtin(TypeKind::String),
                                                    TypeRegistry::Instance().Builtin(TypeKind::Object))))
    {
    }
    // Returns the object itself so that calls chain; the chain's order becomes the member order.
    JsonObject& Add(const char* key, Boxed value)
    {
        m_Members->Add(Boxed(std::string(key)), std::move(value));
        return *this;
    }
    std::string Text() const
    {
        // A failed encoding still yields a valid empty object, so callers never hand on an absent
        // text.
        return CorvaFramework::JsonSerializerUtility::Encode(Boxed::Dictionary(m_Members)).value_or("{}");
    }

private:
    std::shared_ptr<BoxedDictionary> m_Members;
};

// Keeps absent apart from empty: no text becomes an empty Boxed, while a present "" stays a
// string.
Boxed Optional(const std::optional<std::string>& text)
{
    return text ? Boxed(*text) : Boxed();
}

Role* SelfRole()
{
    // The client's existence is tested before the role manager is asked for; callers must expect
    // null from either step.
    if (!Client::Exists())
        return nullptr;
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

// Gives 0 when there is no own role or it has no attributes, so callers need no null check of
// their own.
int64_t SelfIngots()
{
    Role* self = SelfRole();
    RoleAttribute* attributes = self != nullptr ? self->Attribute() : nullptr;
    return attributes != nullptr ? attributes->Get(RoleAttribute::role_attr_ext::role_ingot) : 0;
}

} // namespace

SYSSDKPlugin::~SYSSDKPlugin()
{
    // Until the listener object goes, its delegates must not reach this plugin.
    if (ChannelSDKListenerPlugin* listener = m_Listener.Get())
    {
        listener->ClearCalls();
        // A later plugin's listener object of the same name takes the answers.
        Platform::Engine::Object::Destroy(&listener->GetSceneObject());
    }
}

void SYSSDKPlugin::InitializationPlugin()
{
    auto* host = CorvaFramework::NoneBehaviour::Create(ListenerObject);
    auto* listener = host->GetSceneObject().AddComponent<ChannelSDKListenerPlugin>();
    // The delegates hold a bare this, so they may not outlive the plugin; the destructor clears
    // them through m_Listener.
    listener->Call_ExitSuccess = [this] { OnSDKExitSuccess(); };
    listener->Call_InitFailed = [this](const ErrorMsg& msg) { OnSDKInitFailed(msg); };
    listener->Call_InitSuccess = [this] { OnSDKInitSuccess(); };
    listener->Call_LoginFailed = [this](const ErrorMsg& msg) { OnSDKLoginFailed(msg); };
    listener->Call_LoginSuccess = [this](const UserInfo& user) { OnSDKLoginSuccess(user); };
    listener->Call_LogoutSuccess = [this] { OnSDKLogoutSuccess(); };
    listener->Call_PayCancel = [this](const PayResult& result) { OnSDKPayCancel(result); };
    listener->Call_PayFailed = [this](const PayResult& result) { OnSDKPayFailed(result); };
    listener->Call_PaySuccess = [this](const PayResult& result) { OnSDKPaySuccess(result); };
    listener->Call_SwitchAccountSuccess = [this](const UserInfo& user) { OnSDKSwitchAccountSuccess(user); };
    m_Listener = Platform::Engine::ObjectRef<ChannelSDKListenerPlugin>(listener);
    GetAgentId();
    // Set last, when all ten delegates are in place, so that an answer arriving at once finds its
    // handler.
    ChannelSDKImp::getInstance().setListener(listener);
}

void SYSSDKPlugin::SetParams(const std::vector<std::string>& paras)
{
    SDKPluginControl::SetParams(paras);
    for (size_t i = 0; i < paras.size(); ++i)
    {
        // The key is matched exactly, case included, at whatever position it stands. The value in
        // m_Appid becomes part of both the login token and the payment's extension.
        if (paras[i] == "Appid")
            ParseOutString(paras, i, m_Appid);
    }
}

// Never returns an empty optional: before a login, or for a user without uid, the result is "".
// Lower-casing here gives the login request and the payment extension the same spelling of the
// user.
std::optional<std::string> SYSSDKPlugin::GetUserName()
{
    if (!m_Info)
        return std::string();
    return CorvaFramework::TextCase::ToLower(m_Info->uid.value_or(""));
}

// ---- Login ------------------------------------------------------------------------------------------

void SYSSDKPlugin::RequestLogin()
{
    CDebug::Log("RequestLogin");
    const GlobalAction state = Flow::CurrentState();
    // What a request does depends on the flow's state. From QuickLogin it only moves to the SDK
    // login state, and in game it only returns to the server list; the SDK's login is reached in
    // state SdkLogin alone.
    if (state == GlobalAction::QuickLogin)
    {
        Flow::Transition(GameState::SdkLogin);
        return;
    }
    if (state == GlobalAction::InGame)
    {
        Flow::BackToSelectServer();
        return;
    }
    if (state != GlobalAction::SdkLogin)
        return;
    // After an account switch the SDK has already delivered the user, so the flow is told of
    // success without a second login. The flag is used up here, and the following request logs in
    // normally.
    if (m_isSwitchAccountSuccess)
    {
        m_isSwitchAccountSuccess = false;
        Flow::SdkLoginSuccess();
        return;
    }
    // With a change of account pending, the old account is logged out before the login call.
    if (ManagerHooks::ChangeAccount())
        ChannelSDKImp::getInstance().logout();
    ChannelSDKImp::getInstance().login();
    // Stays set until the login succeeds or fails; meanwhile OnSDKLogoutSuccess ignores logout
    // answers.
    m_isLogining = true;
}

void SYSSDKPlugin::OnConnectServerSuccess()
{
    // Without a channel user there is nothing to log in with, so no request is sent.
    if (!m_Info)
    {
        CDebug::Log("m_Info == null");
        return;
    }
    auto request = NetworkProtocol::LoginReq3rd::Create();
    request->user_name = GetUserName().value_or("");
    // Three parts joined by "^": token "abc", app id "12" and agent id "5" give "abc^12^5". A
    // missing token leaves its place empty, so the other two keep their positions.
    const std::string loginToken = m_Info->token.value_or("") + "^" + m_Appid + "^" + m_agentId;
    request->token.assign(loginToken.begin(), loginToken.end());
    // Taken after the bytes are assigned; it counts them without a terminating zero, 8 for
    // "abc^12^5".
    request->token_len = static_cast<uint32_t>(request->token.size());
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->platform = m_PlatformName;
    request->login_ip = 0;
    // The token is a secret: only the user and the platform are logged.
    CDebug::Log("loginUser:" + request->user_name);
    CDebug::Log("loginPlatform:" + request->platform);
    FeatureSupport::Send(request);
}

void SYSSDKPlugin::OnLoginFailed()
{
    CDebug::Log("OnLoginFailed");
    Flow::Bubble("账号登录失败");
    Flow::Transition(GameState::SelectServer);
}

void SYSSDKPlugin::OnLogoutAccount()
{
    ChannelSDKImp::getInstance().logout();
}

void SYSSDKPlugin::OnApplicationQuit()
{
    // A channel with its own exit dialog asks the player itself; the game then quits only when the
    // answer reaches OnSDKExitSuccess.
    if (ChannelSDKImp::getInstance().isChannelHasExitDialog())
    {
        CDebug::Log("SYSSDK Plugin OnApplicationQuit");
        ChannelSDKImp::getInstance().exit();
        return;
    }
    constexpr const char* kQuitWindow = "MessageBoxUIOpposite";
    CorvaFramework::IGUIWindows& windows = CorvaFramework::AppServices::GUIWindows();
    // A second quit request while the question is open closes it instead of asking again.
    if (windows.IsWndVisible(kQuitWindow))
    {
        windows.CloseWnd(kQuitWindow);
        return;
    }
    CorvaFramework::AppServices::Script().CallFunction("GUIDriver.OnApplication_SdkQuit", {"您确定退出吗？"});
}

void SYSSDKPlugin::OnSdkQuit()
{
    Platform::Engine::Application::Quit();
}

// ---- Channel answers --------------------------------------------------------------------------------

void SYSSDKPlugin::OnSDKLoginSuccess(const UserInfo& user)
{
    Flow::SendSdkLoginSuccess();
    CDebug::Log("OnSDKLoginSuccess");
    // Stored before the flow moves on, because OnConnectServerSuccess builds the game-server login
    // from it.
    m_Info = user;
    m_isLogining = false;
    // While this stays set, the next RequestLogin that gets as far as the SDK logs this account
    // out first.
    ManagerHooks::ChangeAccount(true);
    // False means the flow was not in a state to accept the login; the player then goes back to
    // the server list and has to request the login again.
    if (Flow::SdkLoginSuccess())
        return;
    CDebug::Log("当前sdk登录状态不正确:" + Flow::CurrentStateName());
    ManagerHooks::ChangeAccount(true);
    m_isSwitchAccountSuccess = false;
    Flow::BackToSelectServer();
}

// Clears all three login marks before returning to the server list, so the next request starts a
// plain login with no logout before it.
void SYSSDKPlugin::OnSDKLoginFailed(const ErrorMsg& msg)
{
    CDebug::Log("OnSDKLoginFailed:" + CorvaFramework::LogSafeText(msg.errMsg.value_or("")));
    ManagerHooks::ChangeAccount(false);
    m_isSwitchAccountSuccess = false;
    m_isLogining = false;
    Flow::BackToSelectServer();
    Flow::Bubble("登录失败");
}

void SYSSDKPlugin::OnSDKLogoutSuccess()
{
    // RequestLogin may send a logout just before its login. An answer to it that arrives during
    // the login must not drop the user or throw the player back to the server list.
    if (m_isLogining)
        return;
    CDebug::Log("OnSDKLogoutSuccess");
    ManagerHooks::ChangeAccount(false);
    m_isSwitchAccountSuccess = false;
    m_Info.reset();
    Flow::BackToSelectServer();
}

void SYSSDKPlugin::OnSDKSwitchAccountSuccess(const UserInfo& user)
{
    CDebug::Log("OnSDKSwitchAccountSuccess");
    // Makes the next RequestLogin in state SdkLogin skip the SDK and continue with the user stored
    // below. Both are set before the flow is sent back, so a request made from there already sees
    // them.
    m_isSwitchAccountSuccess = true;
    m_Info = user;
    ManagerHooks::ChangeAccount(false);
    Flow::BackToSelectServer();
}

void SYSSDKPlugin::OnSDKInitFailed(const ErrorMsg& /*msg*/)
{
    CDebug::Log("OnSDKInitFailed");
    // Already being at the server list needs no further transition.
    if (!Flow::InState(GlobalAction::SelectServer))
        Flow::BackToSelectServer();
}

void SYSSDKPlugin::OnSDKInitSuccess() {}

// Only writes a log line; no balance or game state changes on the SDK's word. The SDK's text
// passes through LogSafeText first.
void SYSSDKPlugin::OnSDKPaySuccess(const PayResult& result)
{
    CDebug::Test("支付成功-------------:{0}", CorvaFramework::LogSafeText(result.extraParam.value_or("")));
}

void SYSSDKPlugin::OnSDKPayFailed(const PayResult& result)
{
    Flow::Bubble("支付失败");
    CDebug::Log("支付失败------------:" + CorvaFramework::LogSafeText(result.extraParam.value_or("")));
}

// Unlike a failed payment, a cancelled one shows the player no message.
void SYSSDKPlugin::OnSDKPayCancel(const PayResult& result)
{
    CDebug::Log("支付取消------------:" + CorvaFramework::LogSafeText(result.extraParam.value_or("")));
}

void SYSSDKPlugin::OnSDKExitSuccess()
{
    Platform::Engine::Application::Quit();
}

// ---- Payment and role uploads -----------------------------------------------------------------------

float SYSSDKPlugin::RoundPrice(double amount)
{
    // Cents with ties to the even digit, as the runtime rounds to two decimals.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e16)
        return static_cast<float>(amount);
    // nearbyint follows the current rounding mode, by default ties to even: 0.125 becomes 12.5
    // cents, then 12, so 0.12, while 0.375 becomes 37.5, then 38, so 0.38. Values from 1e16 up
    // skip this, as a double that large has no fraction left to round.
    return static_cast<float>(std::nearbyint(amount * 100.0) / 100.0);
}

// Works without an own role too: the attributes then read "0" and the role name is empty. Count,
// coins and price are written as numbers, while role id, level and server id are written as text.
std::string SYSSDKPlugin::PayJson(const std::string& id, const std::string& name, double amount,
                                  int32_t count, const std::string& parms) const
{
    const GameDataManager& game = GameDataManager::Instance();
    const std::string area = std::to_string(game.AreaID());
    Role* self = SelfRole();
    RoleAttribute* attributes = self != nullptr ? self->Attribute() : nullptr;
    RoleData* data = self != nullptr ? self->Data() : nullptr;
    auto attribute = [&](RoleAttribute::role_attr att)
    { return std::to_string(attributes != nullptr ? attributes->Get(att) : 0); };
    // The cast is needed because GetUserName is not const; it changes nothing in the plugin.
    const std::string user = const_cast<SYSSDKPlugin*>(this)->GetUserName().value_or("");
    // The extension joins six parts in fixed order: user "u1", area 3, app id "12", agent "5",
    // platform "p" and parms "x" give "u1^3^12^5^p^x".
    return JsonObject()
        .Add("buyNum", Boxed(count))
        .Add("coinNum", Boxed(SelfIngots()))
        .Add("price", Boxed(RoundPrice(amount)))
        .Add("productId", Boxed(id))
        .Add("productName", Boxed(name))
        .Add("productDesc", Boxed(name))
        .Add("roleId", Boxed(attribute(RoleAttribute::role_attr::role_sn)))
        .Add("roleName", Boxed(data != nullptr ? data->NickName() : std::string()))
        .Add("roleLevel", Boxed(attribute(RoleAttribute::role_attr::role_level)))
        .Add("serverId", Boxed(area))
        .Add("serverName", Boxed(game.ServerName))
        .Add("vip", Boxed(std::string("1")))
        .Add("extension",
             Boxed(user + "^" + area + "^" + m_Appid + "^" + m_agentId + "^" + m_PlatformName + "^" + parms))
        .Text();
}

void SYSSDKPlugin::RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                              const std::string& parms)
{
    // Checked before any text is built; refused arguments end the request with nothing sent to the
    // SDK.
    if (!ChannelSdk::PayArgumentsValid("SYS RequestPay", amount, count, parms))
        return;
    const std::string json = PayJson(id, name, amount, count, parms);
    CDebug::Log("SYS RequestPay:" + json);
    ChannelSDKImp::getInstance().SDKCall("pay", json);
}

// Server id and name come from the current game data, not from the record passed in, so the area
// must be chosen before an upload.
GameRoleInfo SYSSDKPlugin::GetGameRoleInfoByUpInfo(const UpRoleInfo_Aggregator& info)
{
    const GameDataManager& game = GameDataManager::Instance();
    GameRoleInfo role;
    role.gameRoleBalance = info.roleBalance;
    // The uploaded id is shifted by a fixed offset, in 64-bit unsigned arithmetic: role 42 is sent
    // as "1000042".
    role.gameRoleID = std::to_string(static_cast<uint64_t>(info.roleId) + 1000000u);
    role.gameRoleLevel = info.roleLevel;
    role.gameRoleName = info.roleName;
    role.partyName = info.rolePartyName;
    role.serverID = std::to_string(game.AreaID());
    role.serverName = game.ServerName;
    role.vipLevel = info.roleVipLevel;
    role.roleCreateTime = info.roleCreateTime;
    role.gameRoleGender = info.roleGender;
    role.gameRolePower = info.rolePower;
    role.partyId = info.rolePartyId;
    role.professionId = info.roleSchoolId;
    role.profession = info.roleSchoolName;
    role.partyRoleId = info.partyRoleId;
    role.partyRoleName = info.partyRoleName;
    role.friendlist = std::string("无");
    return role;
}

// Writes only part of the record: party, gender, power, profession and friend list are left out.
// The money is read from the own role at the moment of the call, not from the record's balance.
std::string SYSSDKPlugin::RoleJson(int32_t dataType, const GameRoleInfo& role)
{
    int64_t created = 0;
    // An absent or unreadable time is sent as 0; the reset also covers a parse that failed after
    // touching the value.
    if (!role.roleCreateTime || !Platform::Runtime::TryParse(*role.roleCreateTime, created))
        created = 0;
    // Only the level-up upload (4) carries the current tick count; create (2) and enter (3) send
    // 0.
    const int64_t levelUpTime = dataType == 4 ? SceneTool::GetTickCount() : 0;
    return JsonObject()
        .Add("dataType", Boxed(dataType))
        .Add("serverID", Optional(role.serverID))
        .Add("serverName", Optional(role.serverName))
        .Add("roleID", Optional(role.gameRoleID))
        .Add("roleName", Optional(role.gameRoleName))
        .Add("roleLevel", Optional(role.gameRoleLevel))
        .Add("moneyNum", Boxed(SelfRole() != nullptr ? std::to_string(SelfIngots()) : std::string("0")))
        .Add("roleCreateTime", Boxed(created))
        .Add("roleLevelUpTime", Boxed(levelUpTime))
        .Add("vip", Optional(role.vipLevel))
        .Text();
}

// The name serves the log alone; dataType is what tells the SDK which event is reported.
void SYSSDKPlugin::UploadRole(const char* name, int32_t dataType, const UpRoleInfo_Aggregator& info)
{
    const GameRoleInfo role = GetGameRoleInfoByUpInfo(info);
    CDebug::Log(name);
    CDebug::Log("roleCreateTime:" + role.roleCreateTime.value_or(""));
    ChannelSDKImp::getInstance().SDKCall("submitExtraData", RoleJson(dataType, role));
}

void SYSSDKPlugin::UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    UploadRole("UpRoleInfo_CreateRole", 2, info);
}

void SYSSDKPlugin::UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info)
{
    UploadRole("UpRoleInfo_EnterGame", 3, info);
}

void SYSSDKPlugin::UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info)
{
    UploadRole("UpRoleInfo_LevelUp", 4, info);
}

// Registers factories, not plugins: each creation yields a new object owned by the caller. Has to
// run before the registry is asked for either plugin.
void RegisterChannelBridgePlugins()
{
    SDKPluginRegistry::Instance().Register("CorvaGame.SYSSDKPlugin",
                                           [] { return std::make_unique<SYSSDKPlugin>(); });
    // Chosen by whether HasLuaSDKScript accepts the request, not by a fixed name; the factory
    // ignores its text argument.
    SDKPluginRegistry::Instance().RegisterScriptPlugin(&LuaSDKPlugin::HasLuaSDKScript, [](const std::string&)
                                                       { return std::make_unique<LuaSDKPlugin>(); });
    // A script's game-server login carries the channel token.
    CorvaFramework::BaseMessage::RegisterId(NOTIFY::LuaSDKCall,
                                            CorvaFramework::MessageIdOptions{.secret = true});
}

} // namespace CorvaGame
