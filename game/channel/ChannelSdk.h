#pragma once
// The client's own bridge to a channel SDK living in the build's Android activity: it calls the
// activity's methods by name, and the activity answers with one text to the listener's scene object
// through the engine's object messages, so every answer arrives on the main thread in a later frame,
// never inside the call that caused it. Answers are outside input: capped, read with a nesting limit
// and their members' types checked; a bad answer costs one error line and is dropped. Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/Singleton.h"
#include "game/app/GameStates.h"
#include "platform/engine/Behaviour.h"

namespace Platform::Android
{
class MainActivity;
}

namespace CorvaGame::ChannelSdk
{

struct ErrorMsg
{
    std::optional<std::string> errMsg;
};

struct UserInfo : ErrorMsg
{
    std::optional<std::string> uid;
    std::optional<std::string> userName;
    // Never logged.
    std::optional<std::string> token;
};

struct PayResult
{
    std::optional<std::string> orderId;
    std::optional<std::string> cpOrderId;
    std::optional<std::string> extraParam;
};

struct GameRoleInfo
{
    std::optional<std::string> serverName, serverID, gameRoleName, gameRoleID, gameRoleBalance, vipLevel,
        gameRoleLevel, partyName, roleCreateTime, gameRoleGender, gameRolePower, partyId, professionId,
        profession, partyRoleId, partyRoleName, friendlist;
};

struct OrderInfo
{
    std::string goodsID, goodsName, goodsDesc, quantifier, cpOrderID, callbackUrl, extrasParams;
    double price = 0;
    std::string amount;
    int32_t count = 0;
    // Never logged.
    std::string sign;
};

// What the channel plugins read and set of the plugin manager's change-account flag; filled by the
// manager's owner. Unset hooks read false and set nothing. Class-wide; reset with the class-wide state.
struct ManagerHooks
{
    std::function<bool()> GetChangeAccount;
    std::function<void(bool)> SetChangeAccount;

    static ManagerHooks& Current();
    static bool ChangeAccount();
    static void ChangeAccount(bool value);
};

// The game flow as the channel plugins drive it; each does nothing without the framework or client.
namespace Flow
{
// The game state machine's current state id; None without a client.
GlobalAction CurrentState();
std::string CurrentStateName();
bool InState(GlobalAction state);
// The current state's OnSdkLoginSuccess when the channel login state is current; false elsewhere.
bool SdkLoginSuccess();
void Transition(GameState key);
void BackToSelectServer();
void Bubble(const std::string& text);
void SendSdkLoginSuccess();
} // namespace Flow

// A payment's amount is finite and above 0, its count at least 1, and its extra text 1 to 30
// characters without "^", "_" or blanks (it is joined into "^"-separated order texts). False with one
// error line naming the caller otherwise.
bool PayArgumentsValid(std::string_view caller, double amount, int32_t count, std::string_view extra);

// Longest answer text read; nesting deeper than MaxAnswerDepth drops the answer too.
constexpr std::size_t MaxAnswerBytes = 64 * 1024;
constexpr int MaxAnswerDepth = 8;

// The login answer's JSON ("userId", "userToken", "userName", "msg"): none, with one error line, for
// a text that is too long, too deep, no JSON object, or has a member of the wrong type ("userId" may
// be a whole number or a text, the others texts; a missing or null member stays none).
std::optional<UserInfo> ReadUserInfo(std::string_view text);
// Whether an answer text is short enough to be read; one error line naming the receiver when not.
bool AnswerFits(std::string_view receiver, std::string_view text);

// The receiver of the activity's answers, addressed by its scene object's name.
class ChannelSDKListener : public Platform::Engine::Behaviour
{
public:
    // The ten receivers the activity calls, by name.
    static const std::vector<std::string>& ReceiverNames();

    virtual void onInitSuccess() = 0;
    virtual void onInitFailed(const ErrorMsg& msg) = 0;
    virtual void onLoginSuccess(const UserInfo& user) = 0;
    virtual void onSwitchAccountSuccess(const UserInfo& user) = 0;
    virtual void onLoginFailed(const ErrorMsg& msg) = 0;
    virtual void onLogoutSuccess() = 0;
    virtual void onPaySuccess(const PayResult& result) = 0;
    virtual void onPayFailed(const PayResult& result) = 0;
    virtual void onPayCancel(const PayResult& result) = 0;
    virtual void onExitSuccess() = 0;

    // One answer text for the named receiver; unknown names and bad texts are dropped with one line.
    void Receive(const std::string& receiver, const std::string& text);

protected:
    void Awake() override;
};

// A listener whose callbacks are delegates; an unset one ignores its answer.
class ChannelSDKListenerPlugin : public ChannelSDKListener
{
public:
    std::function<void()> Call_ExitSuccess;
    std::function<void(const ErrorMsg&)> Call_InitFailed;
    std::function<void()> Call_InitSuccess;
    std::function<void(const ErrorMsg&)> Call_LoginFailed;
    std::function<void(const UserInfo&)> Call_LoginSuccess;
    std::function<void()> Call_LogoutSuccess;
    std::function<void(const PayResult&)> Call_PayCancel;
    std::function<void(const PayResult&)> Call_PayFailed;
    std::function<void(const PayResult&)> Call_PaySuccess;
    std::function<void(const UserInfo&)> Call_SwitchAccountSuccess;

    // Every delegate unset, so no answer reaches the plugin that set them.
    void ClearCalls();

    void onInitSuccess() override;
    void onInitFailed(const ErrorMsg& msg) override;
    void onLoginSuccess(const UserInfo& user) override;
    void onSwitchAccountSuccess(const UserInfo& user) override;
    void onLoginFailed(const ErrorMsg& msg) override;
    void onLogoutSuccess() override;
    void onPaySuccess(const PayResult& result) override;
    void onPayFailed(const PayResult& result) override;
    void onPayCancel(const PayResult& result) override;
    void onExitSuccess() override;
};

// The Android side: the activity in front when it was made. Every failing activity call is caught
// and logged.
class ChannelSupportAndroid : public CorvaFramework::Singleton<ChannelSupportAndroid>
{
public:
    ChannelSupportAndroid();
    static ChannelSupportAndroid& getInstance() { return Instance(); }

    // The activity answers to the scene object of this name.
    void setListener(const std::string* objectName);
    void init(const std::string& appkey);
    void login();
    void logout();
    void exit();
    void pay(const OrderInfo* order, const GameRoleInfo* role);
    std::string channelName();
    std::string channelVersion();
    int32_t channelType();
    std::string SDKVersion();
    bool isChannelHasExitDialog();
    void exitGame();
    void SDKCall(const std::string& method, const std::string& json);

private:
    // The activity's answer, none when it has none, no activity runs or the call failed.
    std::optional<std::string> Call(const std::string& method, const std::vector<std::string>& args);

    std::shared_ptr<Platform::Android::MainActivity> ao;
};

// The facade the plugins call; it hands everything to ChannelSupportAndroid.
class ChannelSDKImp : public CorvaFramework::Singleton<ChannelSDKImp>
{
public:
    static ChannelSDKImp& getInstance() { return Instance(); }

    // A null listener only logs an error.
    void setListener(const ChannelSDKListener* listener);
    void init(const std::string& appkey) { Android().init(appkey); }
    void login() { Android().login(); }
    void logout() { Android().logout(); }
    void exit() { Android().exit(); }
    void pay(const OrderInfo* order, const GameRoleInfo* role) { Android().pay(order, role); }
    std::string channelName() { return Android().channelName(); }
    std::string channelVersion() { return Android().channelVersion(); }
    int32_t channelType() { return Android().channelType(); }
    std::string SDKVersion() { return Android().SDKVersion(); }
    bool isChannelHasExitDialog() { return Android().isChannelHasExitDialog(); }
    void exitGame() { Android().exitGame(); }
    void SDKCall(const std::string& method, const std::string& json) { Android().SDKCall(method, json); }
    // Exists for the callers; does nothing.
    void submitData(int32_t type, const std::string& serverID, const std::string& serverName,
                    const std::string& roleID, const std::string& roleName, const std::string& roleLevel,
                    const std::string& moneyNumber, const std::string& vip)
    {
        (void)type, (void)serverID, (void)serverName, (void)roleID, (void)roleName, (void)roleLevel,
            (void)moneyNumber, (void)vip;
    }

private:
    static ChannelSupportAndroid& Android() { return ChannelSupportAndroid::getInstance(); }
};

} // namespace CorvaGame::ChannelSdk
