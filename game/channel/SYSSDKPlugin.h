#pragma once
// The channel plugin that drives a channel through the client's own bridge to the Android activity:
// login, payment and role uploads go out as named methods with JSON texts, the activity's answers come
// back to its listener object "SYSSDKPlugin". The channel token is never logged. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/channel/ChannelSdk.h"
#include "game/channel/SDKPluginControl.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaGame
{

class SYSSDKPlugin : public SDKPluginControl
{
public:
    static constexpr const char* ListenerObject = "SYSSDKPlugin";

    ~SYSSDKPlugin() override;

    void InitializationPlugin() override;
    // The base keys, then "Appid".
    void SetParams(const std::vector<std::string>& paras) override;
    // The channel user id in lower case; empty without a logged-in user.
    std::optional<std::string> GetUserName() override;
    void RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                    const std::string& parms) override;
    void RequestLogin() override;
    void OnConnectServerSuccess() override;
    void OnLoginSucessed() override {}
    void OnLoginFailed() override;
    void OnLogoutAccount() override;
    void OnApplicationQuit() override;
    void OnSdkQuit() override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override;

    static ChannelSdk::GameRoleInfo GetGameRoleInfoByUpInfo(const UpRoleInfo_Aggregator& info);
    // The JSON texts passed to "pay" and "submitExtraData" (member order fixed).
    std::string PayJson(const std::string& id, const std::string& name, double amount, int32_t count,
                        const std::string& parms) const;
    static std::string RoleJson(int32_t dataType, const ChannelSdk::GameRoleInfo& role);
    // The amount rounded to cents, an exact half to the even digit, as a single.
    static float RoundPrice(double amount);

    void OnSDKExitSuccess();
    void OnSDKInitFailed(const ChannelSdk::ErrorMsg& msg);
    void OnSDKInitSuccess();
    void OnSDKLoginFailed(const ChannelSdk::ErrorMsg& msg);
    void OnSDKLoginSuccess(const ChannelSdk::UserInfo& user);
    void OnSDKLogoutSuccess();
    void OnSDKPayCancel(const ChannelSdk::PayResult& result);
    void OnSDKPayFailed(const ChannelSdk::PayResult& result);
    void OnSDKPaySuccess(const ChannelSdk::PayResult& result);
    void OnSDKSwitchAccountSuccess(const ChannelSdk::UserInfo& user);

    const std::string& Appid() const { return m_Appid; }
    bool IsLogining() const { return m_isLogining; }
    bool IsSwitchAccountSuccess() const { return m_isSwitchAccountSuccess; }
    const std::optional<ChannelSdk::UserInfo>& Info() const { return m_Info; }

private:
    void UploadRole(const char* name, int32_t dataType, const UpRoleInfo_Aggregator& info);

    Platform::Engine::ObjectRef<ChannelSdk::ChannelSDKListenerPlugin> m_Listener;
    std::optional<ChannelSdk::UserInfo> m_Info;
    std::string m_Appid;
    bool m_isSwitchAccountSuccess = false;
    bool m_isLogining = false;
};

// Registers this plugin under "CorvaGame.SYSSDKPlugin" and the script plugin for listed SDK scripts.
void RegisterChannelBridgePlugins();

} // namespace CorvaGame
