#pragma once
// The channel plugin of builds that ship the aggregation SDK: the SDK's login becomes the game
// server's login for outside accounts, the channel account is kept in the archives, payments and role
// uploads go to the SDK, and the SDK's exit dialog is used when it has one. The SDK's callbacks reach
// the plugin through its listener. Main thread, except the provider-id reply (moved to it).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/net/ProtocolObjectPool.h"
#include "game/channel/SDKPluginControl.h"
#include "platform/sdk/AggregatorSdk.h"
#include "protocol/messages/login.h"

namespace CorvaGame
{

class AggregatorSDKPlugin;

// Hands each SDK callback to the delegate set for it; an unset delegate drops the callback.
class AggregatorSDKListenerPlugin final : public Platform::Sdk::AggregatorListener
{
public:
    using User = Platform::Sdk::AggregatorUser;
    using Error = Platform::Sdk::AggregatorError;
    using PayResult = Platform::Sdk::AggregatorPayResult;

    std::function<void()> Call_ExitSuccess;
    std::function<void(const Error*)> Call_InitFailed;
    std::function<void()> Call_InitSuccess;
    std::function<void(const Error*)> Call_LoginFailed;
    std::function<void(const User*)> Call_LoginSuccess;
    std::function<void()> Call_LogoutSuccess;
    std::function<void(const PayResult*)> Call_PayCancel;
    std::function<void(const PayResult*)> Call_PayFailed;
    std::function<void(const PayResult*)> Call_PaySuccess;
    std::function<void(const User*)> Call_SwitchAccountSuccess;

    void onExitSuccess() override;
    void onInitFailed(const Error* error) override;
    void onInitSuccess() override;
    void onLoginFailed(const Error* error) override;
    void onLoginSuccess(const User* user) override;
    void onLogoutSuccess() override;
    void onPayCancel(const PayResult* result) override;
    void onPayFailed(const PayResult* result) override;
    void onPaySuccess(const PayResult* result) override;
    void onSwitchAccountSuccess(const User* user) override;
};

class AggregatorSDKPlugin : public SDKPluginControl
{
public:
    static constexpr const char* applicationTypeId = "8";
    // Replies of the channel's server side are read up to this size.
    static constexpr size_t MaxReplyBytes = 64 * 1024;

    AggregatorSDKPlugin();
    ~AggregatorSDKPlugin() override;

    void InitializationPlugin() override;
    void OnApplicationQuit() override;
    void OnSdkQuit() override;
    void RequestLogin() override;
    void OnConnectServerSuccess() override;
    std::optional<std::string> GetUserName() override;
    void OnLoginSucessed() override;
    void OnLoginFailed() override;
    void OnLogoutAccount() override;
    void RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                    const std::string& parms) override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override;

    // "{token}^{product code}^{agent}^8^{channel}"; "" for an empty SDK token, none without a product code.
    std::optional<std::string> MakeSdkToken(const std::string& sdkToken) const;
    void ClearSavedSdkData();
    void LoginServer();
    // The game-server login for the channel user; none without a user or a token.
    CorvaFramework::ProtocolPtr<NetworkProtocol::LoginReq3rd> MakeLoginReq();
    // The provider-id reply; on the main thread.
    void OnGetAppprovideridCallBack(const std::string& reply);
    Platform::Sdk::AggregatorRole GetGameRoleInfoByUpInfo(const UpRoleInfo_Aggregator& info) const;

    void OnSDKExitSuccess();
    void OnSDKInitFailed(const Platform::Sdk::AggregatorError* error);
    void OnSDKInitSuccess() {}
    void OnSDKLoginFailed(const Platform::Sdk::AggregatorError* error);
    void OnSDKLoginSuccess(const Platform::Sdk::AggregatorUser* user);
    void OnSDKLogoutSuccess();
    void OnSDKPayCancel(const Platform::Sdk::AggregatorPayResult* result);
    void OnSDKPayFailed(const Platform::Sdk::AggregatorPayResult* result);
    void OnSDKPaySuccess(const Platform::Sdk::AggregatorPayResult* result);
    void OnSDKSwitchAccountSuccess(const Platform::Sdk::AggregatorUser* user);

    const std::string& Appproviderid() const { return m_Appproviderid; }
    const std::optional<Platform::Sdk::AggregatorUser>& Info() const { return m_Info; }
    AggregatorSDKListenerPlugin* Listener() const { return m_Listener.get(); }

    // What the login window answers for (change account, channel id); unset, the script function
    // "SdkLoginUI.GetQuickLoginType" is asked. No number is read as login type 0.
    std::function<std::string(bool changeAccount, int64_t channelId)> QuickLoginType;

private:
    uint8_t AskQuickLoginType() const;
    bool ChangeAccount() const;
    void SetChangeAccount(bool value) const;
    void UploadRole(const char* operation, const UpRoleInfo_Aggregator& info,
                    void (*upload)(const Platform::Sdk::AggregatorRole&));

    std::unique_ptr<AggregatorSDKListenerPlugin> m_Listener;
    std::string m_Appproviderid;
    std::optional<Platform::Sdk::AggregatorUser> m_Info;
    std::string m_AgencyData;
    // Dropped with the plugin, so a late reply finds nothing to call.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// Registers the plugin's class under "CorvaGame.AggregatorSDKPlugin".
void RegisterAggregatorSDKPlugin();

} // namespace CorvaGame
