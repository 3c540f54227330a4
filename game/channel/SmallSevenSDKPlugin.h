#pragma once
// The second channel's plugin: the channel SDK logs the player in, the game's own verification service
// confirms the login over HTTPS and names the account, the game server gets a LoginReq3rd, and a
// payment goes to the SDK only once the service has signed the order. The SDK is reached through
// SmallSevenChannel, which the channel bridge fills. Main thread, except that the verification replies
// arrive on a web request worker and are handed to the main thread before anything reads them.
//
// Tokens, addresses carrying them, the agent key, the signed text and the order sign are never logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/GameStates.h"
#include "game/channel/SDKPluginControl.h"

namespace CorvaGame
{

// The channel user, the order and the role as the channel SDK takes them.
struct SmallSevenUserInfo
{
    std::string uid;
    std::string userName;
    std::string token;
    std::string errMsg;
};

struct SmallSevenOrderInfo
{
    std::string goodsID;
    std::string goodsName;
    std::string cpOrderID;
    std::string amount;
    int32_t count = 0;
    std::string callbackUrl;
    std::string extrasParams;
    std::string sign;
};

struct SmallSevenRoleInfo
{
    std::string serverName;
    std::string serverID;
    std::string gameRoleName;
    std::string gameRoleID;
    std::string gameRoleLevel;
    std::string gameRoleBalance;
    std::string partyName;
    std::string vipLevel;
    std::string roleCreateTime;
};

class SmallSevenSDKPlugin;

// The channel SDK's side (the bridge fills it; its callbacks come back to the plugin's OnSDK... calls).
class SmallSevenChannel
{
public:
    virtual ~SmallSevenChannel() = default;
    virtual void setListener(SmallSevenSDKPlugin* listener) = 0;
    virtual void init(const std::string& appKey) = 0;
    virtual void login() = 0;
    virtual void logout() = 0;
    virtual void pay(const SmallSevenOrderInfo& order, const SmallSevenRoleInfo& role) = 0;
    virtual void exit() = 0;
    virtual bool isChannelHasExitDialog() = 0;
};

// What the plugin reads and moves of the game; each default reaches the running client, a test sets
// its own.
struct SmallSevenHost
{
    std::function<GlobalAction()> CurrentState;
    std::function<void(GameState)> Fire;
    // SdkLoginState.OnSdkLoginSuccess of the current state.
    std::function<void()> OnSdkLoginSuccess;
    std::function<void(const std::string&)> ShowBubble;
    std::function<bool()> GetChangeAccount;
    std::function<void(bool)> SetChangeAccount;
    std::function<void(const std::string& userName, const std::string& token, const std::string& platform)>
        SendLoginReq3rd;
    // The role part of an order: every field but roleCreateTime when the manager has one.
    std::function<SmallSevenRoleInfo()> PayRole;
    // The game server's agent key (secret).
    std::function<std::string()> AgentKey;
    std::function<int64_t()> NowMilliseconds;
    std::function<void()> ApplicationQuit;
    // The player asked to leave and the channel has no exit dialog.
    std::function<void()> AskQuit;

    static SmallSevenHost Defaults();
};

// A verification reply as the plugin reads it; none when it is over the cap, too deep, no JSON object,
// or a member of the wrong type (error says which).
struct SmallSevenReply
{
    int64_t state = 0;
    std::optional<std::string> msg;
    bool hasBusdata = false;
    // The busdata object as written, for the failure text.
    std::string busdataText;
    std::optional<std::string> guid;
    std::optional<std::string> username;
    std::optional<std::string> game_sign;
};

class SmallSevenSDKPlugin final : public SDKPluginControl
{
public:
    static constexpr size_t MaxReplyBytes = 64 * 1024;
    static constexpr int MaxReplyDepth = 8;
    static constexpr const char* AllowHttpSetting = "channel.verify.allow.http";
    static constexpr const char* notify_id = "-1";
    static constexpr const char* ObjectName = "SmallSevenSDKPlugin";

    // The signature record sent to the pay verification service; its members in this order.
    struct orderSignInfo
    {
        orderSignInfo(const std::string& user_name, const std::string& game_area, const std::string& game_guid,
                      const std::string& game_level, const std::string& game_orderid, const std::string& game_price,
                      const std::string& game_role_id, const std::string& game_role_name,
                      const std::string& notify_id, const std::string& subject, const std::string& agentId,
                      const std::string& platformName, const std::string& appid, const std::string& param,
                      int64_t unixSeconds, const std::string& agentKey);
        // JSON without spaces, members in order.
        std::string ToJson() const;

        std::string extends_info_data;
        std::string game_area;
        std::string game_guid;
        std::string game_level;
        std::string game_orderid;
        std::string game_price;
        std::string game_role_id;
        std::string game_role_name;
        std::string notify_id;
        std::string subject;
        std::string unixtime;
        std::string sign;
    };

    SmallSevenSDKPlugin(std::shared_ptr<SmallSevenChannel> channel, SmallSevenHost host = SmallSevenHost::Defaults());
    // The SDK side drops its listener, so no answer reaches a plugin that is gone.
    ~SmallSevenSDKPlugin() override;

    void SetParams(const std::vector<std::string>& paras) override;
    void InitializationPlugin() override;
    void OnApplicationQuit() override;
    void OnSdkQuit() override;
    void OnConnectServerSuccess() override;
    void RequestLogin() override;
    void OnLoginSucessed() override {}
    void OnLoginFailed() override;
    void OnLogoutAccount() override;
    void RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                    const std::string& parms) override;
    std::optional<std::string> GetUserName() override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator&) override {}
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator&) override {}
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator&) override {}

    // The SDK's callbacks.
    void OnSDKInitSuccess() {}
    void OnSDKInitFailed(const std::string& errorMsg);
    void OnSDKLoginSuccess(const SmallSevenUserInfo& user);
    void OnSDKLoginFailed(const std::string& errorMsg);
    void OnSDKLogoutSuccess();
    void OnSDKSwitchAccountSuccess(const SmallSevenUserInfo& user);
    void OnSDKPaySuccess(const std::string& extraParam);
    void OnSDKPayFailed(const std::string& extraParam);
    void OnSDKPayCancel(const std::string& extraParam);
    void OnSDKExitSuccess();

    // The verification reply's reader (main thread; also the fuzz target's entry). None with the reason in
    // `error`, which stays empty for a text that is no JSON object (the exchange's own failure form).
    static std::optional<SmallSevenReply> ReadReply(std::string_view text, std::string& error);
    // A reply over MaxReplyBytes or nested deeper than MaxReplyDepth is dropped before it is read: a
    // guard of the client's, with its one line, against a reply that would hold the main thread.
    static bool ReplyWithinBounds(std::string_view text, std::string& error);
    // "f2": two decimals.
    static std::string AmountText(double amount);
    // A prefix the exchange may use: https, or http when the development setting allows it.
    static bool PrefixAllowed(const std::string& prefix);

    const std::string& appkey() const { return m_AppKey; }
    const std::string& appid() const { return m_Appid; }
    const std::string& platform() const { return m_PlatformName; }
    const std::string& loginCallback_Url() const { return m_LoginCallback_Url; }
    const std::string& payLoginCallback_Url() const { return m_PayLoginCallback_Url; }
    const std::optional<SmallSevenUserInfo>& Info() const { return m_Info; }

private:
    void OnLoginReply(const SmallSevenUserInfo& user, const std::string& text);
    void OnPayReply(SmallSevenOrderInfo order, const SmallSevenRoleInfo& role, const std::string& text);
    void LoginServer();
    void ClearSavedSdkData();
    void Fire(GameState key) const;
    GlobalAction State() const;
    void Bubble(const std::string& text) const;
    void SetChangeAccount(bool value) const;
    // Sends the GET with the token in its query; false (with one error line) for a prefix that is not
    // allowed or would put the parameters outside the query.
    bool SendVerify(const std::string& prefix, const std::string& buspara, std::function<void(std::string)> onReply);

    std::shared_ptr<SmallSevenChannel> m_Channel;
    SmallSevenHost m_Host;
    std::string m_Appid;
    std::string m_LoginCallback_Url;
    std::string m_PayLoginCallback_Url;
    // Given to the SDK at init; never logged.
    std::string m_AppKey;
    std::optional<SmallSevenUserInfo> m_Info;
    // Replies that arrive after the plugin has gone are dropped.
    std::shared_ptr<SmallSevenSDKPlugin*> m_Alive;
};

// Registers the plugin under "CorvaGame.SmallSevenSDKPlugin"; the channel is the bridge's, set before the
// plugin is made (none: a channel that does nothing and reports no exit dialog).
void RegisterSmallSevenPlugin();
void SetSmallSevenChannel(std::shared_ptr<SmallSevenChannel> channel);

} // namespace CorvaGame
