/*
 * Drives a channel SDK whose rules live in a Lua script. Activity answers reach the listener
 * component as raw text, pass through its delegates to the OnSDK methods, and from there go to the
 * script function of the same name. For a channel login and for a payment the script's bool result
 * decides whether a web request has to follow. Set-up is in two steps: InitializationPlugin wires
 * the listener and starts the load, and OnScriptLoaded runs the script's Init and carries out a
 * login asked for meanwhile. Callbacks that may outlive the plugin hold m_Alive instead of the
 * plugin itself.
 */
#include "game/channel/LuaSDKPlugin.h"

#include <cmath>

#include "framework/base/NoneBehaviour.h"
#include "framework/device/DeviceUtility.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/channel/ChannelSdk.h"
#include "platform/engine/ObjectMessages.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/login.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using ChannelSdk::Flow::BackToSelectServer;
using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;
using Platform::Runtime::Boxed;

namespace
{

// Receiver name and the listener's delegate it feeds.
using Slot = LuaSDKListener::Call LuaSDKListener::*;
// One table serves registration in Awake, dispatch in Receive and clearing in the plugin's
// destructor. A delegate left out of it would get no answers and would keep its pointer to a
// destroyed plugin.
const std::vector<std::pair<const char*, Slot>>& Slots()
{
    static const std::vector<std::pair<const char*, Slot>> slots = {
        {"onExitSuccess", &LuaSDKListener::Call_ExitSuccess},
        {"onInitFailed", &LuaSDKListener::Call_InitFailed},
        {"onInitSuccess", &LuaSDKListener::Call_InitSuccess},
        {"onLoginFailed", &LuaSDKListener::Call_LoginFailed},
        {"onLoginSuccess", &LuaSDKListener::Call_LoginSuccess},
        {"onLogoutSuccess", &LuaSDKListener::Call_LogoutSuccess},
        {"onPayCancel", &LuaSDKListener::Call_PayCancel},
        {"onPayFailed", &LuaSDKListener::Call_PayFailed},
        {"onPaySuccess", &LuaSDKListener::Call_PaySuccess},
        {"onSwitchAccountSuccess", &LuaSDKListener::Call_SwitchAccountSuccess},
    };
    return slots;
}

} // namespace

// ---- The listener -----------------------------------------------------------------------------------

void LuaSDKListener::Awake()
{
    for (const auto& [name, slot] : Slots())
    {
        // Each handler keeps its own copy of the name, since the engine passes it only the text
        // and Receive needs to know which receiver was meant.
        const std::string receiver = name;
        Platform::Engine::ObjectMessages::RegisterMethod(
            *this, receiver, [this, receiver](const std::string& text) { Receive(receiver, text); });
    }
}

// The text is handed on unparsed, so its JSON shape and nesting are for the script to deal with. A
// name that is not in the table is dropped without a log line.
void LuaSDKListener::Receive(const std::string& receiver, const std::string& text)
{
    // Checked before the lookup, so a text over 64 * 1024 = 65536 bytes is dropped whatever the
    // receiver.
    if (!ChannelSdk::AnswerFits(receiver, text))
        return;
    for (const auto& [name, slot] : Slots())
    {
        if (receiver == name)
        {
            // A copy: the handler may replace the delegates.
            const Call call = this->*slot;
            // Calling an empty std::function throws, and the delegates are empty until
            // InitializationPlugin sets them and again once the plugin is destroyed.
            if (call)
                call(text);
            return;
        }
    }
}

// ---- Set-up -----------------------------------------------------------------------------------------

LuaSDKPlugin::~LuaSDKPlugin()
{
    *m_Alive = nullptr;
    // The bus would otherwise keep a handler bound to a plugin that no longer exists.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        bus->UnRegister(NOTIFY::LuaSDKCall, OnMessage(this, &LuaSDKPlugin::OnLuaSDKCall));
    if (LuaSDKListener* listener = m_Listener.Get())
    {
        // The delegates capture the plugin's raw pointer, so they are emptied before the object is
        // destroyed. An answer that still reaches the listener then finds nothing to call.
        for (const auto& [name, slot] : Slots())
            listener->*slot = nullptr;
        // The whole host object made in InitializationPlugin goes, not just the listener component
        // on it.
        Platform::Engine::Object::Destroy(&listener->GetSceneObject());
    }
}

// Two lookups in a row: the script name finds a correspondence row, and that row's luafile must in
// turn be a key of the file pool. A row whose luafile is not in the pool gives false as well, and
// the log names the key that failed.
bool LuaSDKPlugin::HasLuaSDKScript(const std::string& scriptName)
{
    const auto correspondence = ::LuaFileCorrespondenceDataPool::Instance().Get(scriptName);
    if (!correspondence)
    {
        CDebug::Log("LuaFileCorrespondenceDataPool 中没有这个文件，请检查 ： " + scriptName);
        return false;
    }
    if (!::LuaFileDataPool::Instance().Get(correspondence->luafile))
    {
        CDebug::Log("LuaFileDataPool 中没有这个文件，请检查 ： " + correspondence->luafile);
        return false;
    }
    return true;
}

// Returns before the plugin is usable: m_initialized turns true in OnScriptLoaded, and until then
// RequestLogin only notes the wish.
void LuaSDKPlugin::InitializationPlugin()
{
    // This one name is used three ways. With "demo" the scene object is "demo", the script file is
    // "demo.lua" and the script's functions are called as "demo.Init", "demo.RequestPay" and so
    // on.
    _sdkName = _params.empty() ? std::string() : _params.front();
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        bus->Register(NOTIFY::LuaSDKCall, OnMessage(this, &LuaSDKPlugin::OnLuaSDKCall));

    // The activity addresses its answers by scene object name, so the object carrying the listener
    // has to be named.
    auto* host = CorvaFramework::NoneBehaviour::Create(_sdkName);
    auto* listener = host->GetSceneObject().AddComponent<LuaSDKListener>();
    listener->Call_ExitSuccess = [this](const std::string& text) { OnSDKExitSuccess(text); };
    listener->Call_InitFailed = [this](const std::string& text) { OnSDKInitFailed(text); };
    listener->Call_InitSuccess = [this](const std::string& text) { OnSDKInitSuccess(text); };
    listener->Call_LoginFailed = [this](const std::string& text) { OnSDKLoginFailed(text); };
    listener->Call_LoginSuccess = [this](const std::string& text) { OnSDKLoginSuccess(text); };
    listener->Call_LogoutSuccess = [this](const std::string& text) { OnSDKLogoutSuccess(text); };
    listener->Call_PayCancel = [this](const std::string& text) { OnSDKPayCancel(text); };
    listener->Call_PayFailed = [this](const std::string& text) { OnSDKPayFailed(text); };
    listener->Call_PaySuccess = [this](const std::string& text) { OnSDKPaySuccess(text); };
    listener->Call_SwitchAccountSuccess = [this](const std::string& text)
    { OnSDKSwitchAccountSuccess(text); };
    m_Listener = Platform::Engine::ObjectRef<LuaSDKListener>(listener);
    // Runs before the load is started, because OnScriptLoaded hands m_agentId to the script's
    // Init.
    GetAgentId();

    const std::string script = _sdkName.ends_with(".lua") ? _sdkName : _sdkName + ".lua";
    // The load may finish after the plugin is gone. lock() fails once the shared cell is freed,
    // and a null inside it means the destructor has already begun; either way the result is
    // ignored.
    const std::weak_ptr<LuaSDKPlugin*> alive = m_Alive;
    CorvaFramework::LuaFileManager::Instance().Load(
        script,
        [alive](const std::string& loaded, const std::string& error)
        {
            if (auto self = alive.lock(); self && *self != nullptr)
                (*self)->OnScriptLoaded(loaded, error);
        },
        CorvaFramework::PathType::UnKnown, false);
}

void LuaSDKPlugin::OnScriptLoaded(const std::string& script, const std::string& error)
{
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    // The file manager has logged the failed load; the plugin stays uninitialised.
    if (!error.empty() || lua == nullptr)
    {
        return;
    }
    // The script has to be loaded before Init is called, since the call looks the function up by
    // name.
    lua->LoadScript(script);
    // The pieces go as one array argument, which the script module hands over as their text joined by "#".
    CallLuaFunction("Init", {Boxed(m_ChannelID), Boxed(m_agentId), Boxed(_sdkName), Boxed::From(_params)});
    // Set before the waiting login is run; otherwise RequestLogin would see an uninitialised
    // plugin and merely note the wish again.
    m_initialized = true;
    if (m_requestLogin)
        RequestLogin();
}

// ---- Script calls -----------------------------------------------------------------------------------

bool LuaSDKPlugin::CallLuaFunction(const std::string& name, const std::vector<Boxed>& args)
{
    // Without a script module the call is skipped and gives false, so callers need no check of
    // their own.
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    return lua != nullptr && lua->CallFunction(_sdkName + "." + name, &args);
}

// Without a script module the result is T{}: false for bool, an empty text for std::string. What
// false leads to differs by caller: RequestLogin goes on to LoginSuccess, while RequestPay and
// OnSDKLoginSuccess send a web request.
template <class T>
T LuaSDKPlugin::CallFunctionAndReturn(const std::string& name, const std::vector<Boxed>& args)
{
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    return lua != nullptr ? lua->CallFunctionAndReturn<T>(_sdkName + "." + name, &args) : T{};
}

// The template's body is in this source file, so other sources can link only against the types
// instantiated here. A further return type needs its own line.
template bool LuaSDKPlugin::CallFunctionAndReturn<bool>(const std::string&, const std::vector<Boxed>&);
template std::string LuaSDKPlugin::CallFunctionAndReturn<std::string>(const std::string&,
                                                                      const std::vector<Boxed>&);

// ---- Login ------------------------------------------------------------------------------------------

void LuaSDKPlugin::RequestLogin()
{
    if (!m_initialized)
    {
        CDebug::Log("It's not initialized yet");
        // A flag, not a counter: several requests made during loading become one login when the
        // script is ready.
        m_requestLogin = true;
        return;
    }
    m_requestLogin = false;
    CDebug::Log("RequestLogin");
    // The script is asked only in the SdkLogin state. From QuickLogin or InGame the call just
    // moves the game flow, and in other states it does nothing.
    switch (ChannelSdk::Flow::CurrentState())
    {
    case GlobalAction::QuickLogin:
        ChannelSdk::Flow::Transition(GameState::SdkLogin);
        break;
    case GlobalAction::InGame:
        BackToSelectServer();
        break;
    case GlobalAction::SdkLogin:
        // False means the script leaves nothing to wait for, so the login is completed at once. On
        // true nothing more happens here, and completion is left to a later answer.
        if (!CallFunctionAndReturn<bool>("RequestLogin", {Boxed(ChannelSdk::ManagerHooks::ChangeAccount())}))
            LoginSuccess();
        break;
    default:
        break;
    }
}

// Completes the login only while the channel login state is current. If an answer comes late, say
// when the state is already InGame, the flow refuses it; the change-account flag is then set and
// the player goes back to server selection.
void LuaSDKPlugin::LoginSuccess()
{
    if (ChannelSdk::Flow::SdkLoginSuccess())
        return;
    CDebug::Log("当前sdk登录状态不正确:" + ChannelSdk::Flow::CurrentStateName());
    ChannelSdk::ManagerHooks::ChangeAccount(true);
    BackToSelectServer();
}

// Parameter 0 is the method name. "LoginServer" is handled here with the game's own login message;
// other names go on to the activity with parameter 1 as their JSON text.
void LuaSDKPlugin::OnLuaSDKCall(const CorvaFramework::BaseMessage& msg)
{
    const auto& params = msg.Params();
    const std::string method = msg.Get<std::string>(0);
    if (method == "LoginServer")
    {
        // Indices 0 to 4 are read: method, user name, token, platform and address. Four parameters
        // are therefore refused and five are enough.
        if (params.Count() < 5)
        {
            CDebug::Log("LoginServer 参数错误");
            return;
        }
        LoginServer(msg.Get<std::string>(1), msg.Get<std::string>(2), msg.Get<std::string>(3),
                    msg.Get<uint32_t>(4));
        return;
    }
    ChannelSdk::ChannelSDKImp::getInstance().SDKCall(method, msg.Get<std::string>(1));
}

void LuaSDKPlugin::LoginServer(const std::string& userName, const std::string& loginToken,
                               const std::string& platformName, uint32_t loginIp)
{
    CDebug::Log("OnConnectServerSuccess");
    auto request = NetworkProtocol::LoginReq3rd::Create();
    request->user_name = userName;
    request->token.assign(loginToken.begin(), loginToken.end());
    // Taken from the token just copied, so it must follow the assign. It counts bytes: "abc" gives
    // 3, and a character of several bytes counts as several.
    request->token_len = static_cast<uint32_t>(request->token.size());
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->platform = platformName;
    // Kept: the script's address, not the 0 of the other logins; the channel script owns this login.
    request->login_ip = loginIp;
    FeatureSupport::Send(request);
}

// The script supplies both address and body through functions called without arguments, so it must
// have kept what it needs from the preceding call, such as the order given to RequestPay.
void LuaSDKPlugin::SendWebRequest(const char* urlFunction, const char* paramFunction,
                                  void (LuaSDKPlugin::*reply)(const std::string&))
{
    const std::string url = CallFunctionAndReturn<std::string>(urlFunction);
    const std::string param = CallFunctionAndReturn<std::string>(paramFunction);
    const std::weak_ptr<LuaSDKPlugin*> alive = m_Alive;
    CorvaFramework::WebRequestModule::Instance().AddRequest(
        url, param,
        [alive, reply](const std::string& text)
        {
            // The reply is moved to the main thread before the plugin is looked at, so the check
            // of m_Alive and the call happen there together. The text is captured by value because
            // the reference may be gone when the queue runs.
            CorvaFramework::LoomUtility::QueueOnMainThread(
                [alive, reply, text]
                {
                    if (auto self = alive.lock(); self && *self != nullptr)
                        ((*self)->*reply)(text);
                });
        });
}

// The script judges the reply. A false result, which a script module that is gone also gives,
// counts as a failed check: the flag is set, the player returns to server selection and a bubble
// shows the reply.
void LuaSDKPlugin::LoginWebRequestCallBack(const std::string& reply)
{
    if (CallFunctionAndReturn<bool>("LoginWebRequestCallBack", {Boxed(reply)}))
    {
        LoginSuccess();
        return;
    }
    ChannelSdk::ManagerHooks::ChangeAccount(true);
    BackToSelectServer();
    ChannelSdk::Flow::Bubble("后台登陆验证请求失败:" + reply);
}

void LuaSDKPlugin::PayWebRequestCallBack(const std::string& reply)
{
    CallLuaFunction("PayWebRequestCallBack", {Boxed(reply)});
}

// ---- Relays -----------------------------------------------------------------------------------------

void LuaSDKPlugin::OnConnectServerSuccess()
{
    // This relay and the ones below it up to OnApplicationQuit log and tell the script; its result
    // is ignored and no game state changes here.
    CDebug::Log("OnConnectServerSuccess");
    CallLuaFunction("OnConnectServerSuccess");
}

void LuaSDKPlugin::OnLoginSucessed()
{
    CDebug::Log("OnLoginSucessed");
    CallLuaFunction("OnLoginSucessed");
}

void LuaSDKPlugin::OnLoginFailed()
{
    CDebug::Log("OnLoginFailed");
    CallLuaFunction("OnLoginFailed");
}

void LuaSDKPlugin::OnLogoutAccount()
{
    CDebug::Log("OnLogoutAccount");
    CallLuaFunction("OnLogoutAccount");
}

void LuaSDKPlugin::OnBackServer(bool changeAccount)
{
    CDebug::Log("OnBackServer");
    CallLuaFunction("OnBackServer", {Boxed(changeAccount)});
}

void LuaSDKPlugin::OnApplicationQuit()
{
    CDebug::Log("OnApplicationQuit");
    CallLuaFunction("OnApplicationQuit");
}

// The optional holds a value here in each case: without a script module it is an empty text, not
// none, so callers must test for emptiness too.
std::optional<std::string> LuaSDKPlugin::GetUserName()
{
    return CallFunctionAndReturn<std::string>("GetUserName");
}

void LuaSDKPlugin::RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                              const std::string& parms)
{
    // The script gets the extra text as it is, so the other plugins' check of it does not apply here.
    CDebug::Log("RequestPay");
    // True means the script has taken the payment on itself. On false the order goes through a web
    // request, whose reply is passed back to the script.
    if (CallFunctionAndReturn<bool>("RequestPay",
                                    {Boxed(id), Boxed(name), Boxed(amount), Boxed(count), Boxed(parms)}))
        return;
    SendWebRequest("GetPayWebRequestUrl", "GetPayWebRequestParam", &LuaSDKPlugin::PayWebRequestCallBack);
}

// Of the role's data only the creation time reaches the script, here and in the two reports below.
void LuaSDKPlugin::UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    CDebug::Log("UpRoleInfo_CreateRole");
    CallLuaFunction("UpRoleInfo_CreateRole", {Boxed::From(info.roleCreateTime)});
}

void LuaSDKPlugin::UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info)
{
    CDebug::Log("UpRoleInfo_EnterGame");
    CallLuaFunction("UpRoleInfo_EnterGame", {Boxed::From(info.roleCreateTime)});
}

void LuaSDKPlugin::UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info)
{
    CDebug::Log("UpRoleInfo_LevelUp");
    CallLuaFunction("UpRoleInfo_LevelUp", {Boxed::From(info.roleCreateTime)});
}

// ---- Activity answers -------------------------------------------------------------------------------

void LuaSDKPlugin::OnSDKLoginSuccess(const std::string& text)
{
    ChannelSdk::Flow::SendSdkLoginSuccess();
    // The answer carries the channel token: it is not logged.
    CDebug::Log("OnSDKLoginSuccess:");
    // Set for a login answer, while a failed login, a logout and a switched account clear it.
    // RequestLogin passes the flag to the script the next time it asks for a login.
    ChannelSdk::ManagerHooks::ChangeAccount(true);
    // True accepts the answer straight away. False means it must first be verified by web request,
    // and LoginSuccess then waits for LoginWebRequestCallBack.
    if (CallFunctionAndReturn<bool>("OnSDKLoginSuccess", {Boxed(text)}))
    {
        LoginSuccess();
        return;
    }
    SendWebRequest("GetLoginWebRequestUrl", "GetLoginWebRequestParam",
                   &LuaSDKPlugin::LoginWebRequestCallBack);
}

void LuaSDKPlugin::OnSDKLoginFailed(const std::string& text)
{
    CDebug::Log("OnSDKLoginFailed:" + CorvaFramework::LogSafeText(text));
    ChannelSdk::ManagerHooks::ChangeAccount(false);
    CallLuaFunction("OnSDKLoginFailed", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKLogoutSuccess(const std::string& text)
{
    CDebug::Log("OnSDKLogoutSuccess" + CorvaFramework::LogSafeText(text));
    ChannelSdk::ManagerHooks::ChangeAccount(false);
    CallLuaFunction("OnSDKLogoutSuccess", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKSwitchAccountSuccess(const std::string& text)
{
    // A switched account's answer carries its token like a login answer: only the name is logged.
    CDebug::Log("OnSDKSwitchAccountSuccess");
    // Unlike a login answer, this one does not go on to LoginSuccess; the game flow stays where it
    // is unless the script acts.
    ChannelSdk::ManagerHooks::ChangeAccount(false);
    CallLuaFunction("OnSDKSwitchAccountSuccess", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKInitFailed(const std::string& text)
{
    CDebug::Log("OnSDKInitFailed:" + CorvaFramework::LogSafeText(text));
    // Skipped when the player is already at server selection, so that state is not entered a
    // second time.
    if (!ChannelSdk::Flow::InState(GlobalAction::SelectServer))
        BackToSelectServer();
    CallLuaFunction("OnSDKInitFailed", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKInitSuccess(const std::string& text)
{
    // m_initialized is left alone: it tells whether the script is loaded, not whether the channel
    // SDK is ready.
    CallLuaFunction("OnSDKInitSuccess", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKPayCancel(const std::string& text)
{
    CDebug::Log("支付取消------------:" + CorvaFramework::LogSafeText(text));
    // As with the failed and successful outcomes below, the text is only passed on; nothing is
    // granted or taken back here.
    CallLuaFunction("OnSDKPayCancel", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKPayFailed(const std::string& text)
{
    CDebug::Log("支付失败------------:" + CorvaFramework::LogSafeText(text));
    CallLuaFunction("OnSDKPayFailed", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKPaySuccess(const std::string& text)
{
    CDebug::Log("支付成功-------------:" + CorvaFramework::LogSafeText(text));
    CallLuaFunction("OnSDKPaySuccess", {Boxed(text)});
}

void LuaSDKPlugin::OnSDKExitSuccess(const std::string& text)
{
    CDebug::Log("OnSDKExitSuccess:" + CorvaFramework::LogSafeText(text));
    // The game is not closed here; what follows the SDK's exit is up to the script.
    CallLuaFunction("OnSDKExitSuccess", {Boxed(text)});
}

} // namespace CorvaGame
