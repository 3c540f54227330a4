#pragma once
// A channel whose logic lives in an SDK script the channel row names: the plugin relays each step of
// the login, payment and role uploads to the script's table, and the script answers through results,
// the notify LuaSDKCall and the channel bridge, whose activity answers reach the listener object of the
// script's name. A missing script function costs the script module's error line and counts as false or
// no text. Main thread; web replies are moved to it before any script runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/channel/SDKPluginControl.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame
{

// Takes the activity's answers as texts and hands them on unchanged.
class LuaSDKListener : public Platform::Engine::Behaviour
{
public:
    using Call = std::function<void(const std::string&)>;

    Call Call_ExitSuccess, Call_InitFailed, Call_InitSuccess, Call_LoginFailed, Call_LoginSuccess,
        Call_LogoutSuccess, Call_PayCancel, Call_PayFailed, Call_PaySuccess, Call_SwitchAccountSuccess;

    void Receive(const std::string& receiver, const std::string& text);

protected:
    void Awake() override;
};

class LuaSDKPlugin : public SDKPluginControl
{
public:
    ~LuaSDKPlugin() override;

    // Whether the correspondence table maps the file name ("X.lua") to a file the script-file table holds.
    static bool HasLuaSDKScript(const std::string& scriptName);

    // Keeps the raw list; the base keys are not read.
    void SetParams(const std::vector<std::string>& paras) override { _params = paras; }
    void InitializationPlugin() override;
    void RequestLogin() override;
    void OnConnectServerSuccess() override;
    void OnLoginSucessed() override;
    void OnLoginFailed() override;
    void OnLogoutAccount() override;
    void OnBackServer(bool changeAccount) override;
    void OnApplicationQuit() override;
    void RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                    const std::string& parms) override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override;
    std::optional<std::string> GetUserName() override;

    void OnLuaSDKCall(const CorvaFramework::BaseMessage& msg);
    void LoginServer(const std::string& userName, const std::string& loginToken,
                     const std::string& platformName, uint32_t loginIp);
    void LoginSuccess();
    // Calls `_sdkName`.name; false when the function is missing.
    bool CallLuaFunction(const std::string& name, const std::vector<Platform::Runtime::Boxed>& args = {});
    template <class T>
    T CallFunctionAndReturn(const std::string& name, const std::vector<Platform::Runtime::Boxed>& args = {});
    void LoginWebRequestCallBack(const std::string& reply);
    void PayWebRequestCallBack(const std::string& reply);

    void OnSDKInitFailed(const std::string& text);
    void OnSDKInitSuccess(const std::string& text);
    void OnSDKLoginFailed(const std::string& text);
    void OnSDKLoginSuccess(const std::string& text);
    void OnSDKLogoutSuccess(const std::string& text);
    void OnSDKSwitchAccountSuccess(const std::string& text);
    void OnSDKPayCancel(const std::string& text);
    void OnSDKPayFailed(const std::string& text);
    void OnSDKPaySuccess(const std::string& text);
    void OnSDKExitSuccess(const std::string& text);

    bool Initialized() const { return m_initialized; }
    bool RequestLoginWaits() const { return m_requestLogin; }
    const std::string& SdkName() const { return _sdkName; }

private:
    void OnScriptLoaded(const std::string& script, const std::string& error);
    // Sends the request whose address and parameters the two script functions give; the reply goes to
    // `reply` on the main thread while this plugin lives.
    void SendWebRequest(const char* urlFunction, const char* paramFunction,
                        void (LuaSDKPlugin::*reply)(const std::string&));

    std::vector<std::string> _params;
    std::string _sdkName;
    Platform::Engine::ObjectRef<LuaSDKListener> m_Listener;
    bool m_initialized = false;
    bool m_requestLogin = false;
    // Shared with callbacks that may outlive the plugin (script loads, web replies).
    std::shared_ptr<LuaSDKPlugin*> m_Alive = std::make_shared<LuaSDKPlugin*>(this);
};

} // namespace CorvaGame
