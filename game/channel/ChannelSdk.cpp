/*
 * Carries requests from the game to the Android activity and brings the channel's answers back.
 * Requests go through ChannelSupportAndroid::Call, which turns a missing activity or an exception
 * into a log line and an empty result. Answers arrive as text messages on the scene object whose
 * name setListener passed on; ChannelSDKListener::Receive checks and sorts them, and the plugin
 * listener hands them to whatever callbacks are set. The listener's Awake has to register the
 * receiver names before an answer can be delivered. The Flow functions and ManagerHooks let
 * channel code reach the game's state machine, message bus and account flag even while these are
 * absent.
 */
#include "game/channel/ChannelSdk.h"

#include <cmath>
#include <exception>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/text/Utf16.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/SdkLoginState.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectMessages.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame::ChannelSdk
{

using CorvaFramework::CDebug;
using Platform::Engine::EngineLog;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;

namespace
{

// Call logs this text for whichever method was asked for, not just for setListener.
constexpr const char* kNoActivity = "setListener error, current activity is null";

// The deepest nesting of objects and arrays outside texts, stopping once it passes `limit`.
int Nesting(std::string_view text, int limit)
{
    // Measures the text without decoding it. {"a":[1]} gives 2, while {"a":"[["} gives 1, because
    // brackets inside a text do not count.
    int depth = 0;
    int deepest = 0;
    bool inText = false;
    // Once the limit is passed the scan ends, so the result is then limit + 1 and not the full
    // depth.
    for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i)
    {
        const char c = text[i];
        if (inText)
        {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // text early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
            continue;
        }
        // A closing bracket at depth 0 is ignored, which keeps the depth from going negative;
        // whether the brackets match is left to the decoder.
        if (c == '"')
            inText = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
    }
    return deepest;
}

// A member that must be a text when present; false for another type.
bool TextMember(const BoxedDictionary& object, const char* name, std::optional<std::string>& target)
{
    const Boxed* value = object.Find(Boxed(std::string(name)));
    // An absent or null member is accepted and leaves the target as it was, so the caller sees an
    // empty optional and not an error.
    if (value == nullptr || value->IsNull())
        return true;
    if (const std::string* text = value->AsString())
    {
        target = *text;
        return true;
    }
    return false;
}

// A user id may also come as a whole number.
bool IdMember(const BoxedDictionary& object, const char* name, std::optional<std::string>& target)
{
    const Boxed* value = object.Find(Boxed(std::string(name)));
    if (value != nullptr)
    {
        if (const double* number = value->PlainIf<double>())
        {
            // The bound lies just under 2^53 (about 9.007e15), up to which a double holds whole
            // numbers exactly, and it also keeps the cast to int64_t in range. 12345 becomes
            // "12345"; 1.5 is refused.
            if (!std::isfinite(*number) || std::trunc(*number) != *number || std::fabs(*number) > 9.0e15)
                return false;
            target = std::to_string(static_cast<int64_t>(*number));
            return true;
        }
    }
    // Anything that is not a double follows the text rules, so a missing id passes here and stays
    // empty.
    return TextMember(object, name, target);
}

} // namespace

ManagerHooks& ManagerHooks::Current()
{
    return CorvaFramework::ClassStatic<ManagerHooks>();
}

bool ManagerHooks::ChangeAccount()
{
    // Without a getter the flag reads as false, and without a setter a new value is dropped, so
    // both overloads can be called before the hooks are filled in.
    const auto& get = Current().GetChangeAccount;
    return get ? get() : false;
}

void ManagerHooks::ChangeAccount(bool value)
{
    if (const auto& set = Current().SetChangeAccount)
        set(value);
}

namespace Flow
{

GlobalAction CurrentState()
{
    // Existence is tested before Instance() is used; without a client the state is None, which
    // also makes InState(None) true.
    if (!Client::Exists())
        return GlobalAction::None;
    return Client::Instance().FSM().CurrentStateID();
}

std::string CurrentStateName()
{
    return CorvaFramework::EnumText<GlobalAction>::Name(CurrentState());
}

bool InState(GlobalAction state)
{
    return CurrentState() == state;
}

bool SdkLoginSuccess()
{
    if (!Client::Exists())
        return false;
    // The cast gives null when the machine is in another state. The false result tells the caller
    // that no login state took the success.
    auto* state = dynamic_cast<SdkLoginState*>(Client::Instance().FSM().CurrentState());
    if (state == nullptr)
        return false;
    state->OnSdkLoginSuccess();
    return true;
}

void Transition(GameState key)
{
    if (Client::Exists())
        Client::Instance().FSM().Transition(key);
}

void BackToSelectServer()
{
    // Without a bus the notice is dropped silently; the other senders in this namespace do the
    // same.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        bus->Send(NOTIFY::BackToSelectServer);
}

void Bubble(const std::string& text)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        bus->Send(NOTIFY::ShowMessageBubble, text);
}

void SendSdkLoginSuccess()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        bus->Send(GM::SdkLoginSuccess);
}

} // namespace Flow

bool PayArgumentsValid(std::string_view caller, double amount, int32_t count, std::string_view extra)
{
    const char* problem = nullptr;
    // The finite test is needed next to the comparison, because NaN <= 0 is false and NaN would
    // otherwise pass as a valid amount.
    if (!std::isfinite(amount) || amount <= 0)
        problem = "the amount is not a number above 0";
    else if (count < 1)
        problem = "the count is below 1";
    else
    {
        // The limit of 30 applies to Utf16::Length, not to the byte count of the text.
        const size_t length = CorvaFramework::Utf16::Length(extra);
        const bool separators = extra.find_first_of("^_ \t\r\n\v\f") != std::string_view::npos;
        if (length < 1 || length > 30 || separators)
            problem = "the extra text is not 1 to 30 characters without '^', '_' or blanks";
    }
    if (problem == nullptr)
        return true;
    // Only the first problem found is logged, with the caller's name and without the refused
    // values.
    CDebug::LogError(std::string(caller) + " refused: " + problem);
    return false;
}

bool AnswerFits(std::string_view receiver, std::string_view text)
{
    // A text of exactly MaxAnswerBytes is accepted. The log line gives the sizes but not the
    // content, which may hold a login token.
    if (text.size() <= MaxAnswerBytes)
        return true;
    CDebug::LogError("channel answer " + std::string(receiver) + " of " + std::to_string(text.size()) +
                     " bytes is above " + std::to_string(MaxAnswerBytes) + "; dropped");
    return false;
}

std::optional<UserInfo> ReadUserInfo(std::string_view text)
{
    // Receive has already made this test; it is repeated for callers that come here directly. Size
    // and depth are both checked before the decoder sees the text.
    if (!AnswerFits("onLoginSuccess", text))
        return std::nullopt;
    if (Nesting(text, MaxAnswerDepth) > MaxAnswerDepth)
    {
        CDebug::LogError("channel login answer nests deeper than " + std::to_string(MaxAnswerDepth) +
                         "; dropped");
        return std::nullopt;
    }
    std::shared_ptr<BoxedDictionary> object;
    try
    {
        // Decoding can fail through this flag or through an exception, and both end as a null
        // object. The shared pointer is declared outside the block so that the dictionary outlives
        // the decoded value.
        bool success = true;
        const Boxed json =
            CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(text), success);
        object = success ? json.AsDictionary() : nullptr;
    }
    catch (const std::exception&)
    {
        object = nullptr;
    }
    if (object == nullptr)
    {
        CDebug::LogError("channel login answer is no JSON object; dropped");
        return std::nullopt;
    }
    UserInfo user;
    // The first member of a wrong type ends the reading and the partly filled user is thrown away.
    // Absent members do not fail, so a returned user may still lack its id or token.
    if (!IdMember(*object, "userId", user.uid) || !TextMember(*object, "userToken", user.token) ||
        !TextMember(*object, "userName", user.userName) || !TextMember(*object, "msg", user.errMsg))
    {
        CDebug::LogError("channel login answer has a member of the wrong type; dropped");
        return std::nullopt;
    }
    return user;
}

// ---- The listener -----------------------------------------------------------------------------------

const std::vector<std::string>& ChannelSDKListener::ReceiverNames()
{
    // This list and the branches in Receive must agree: a name without a branch is logged as
    // unknown, and a branch without a name here is not registered by Awake.
    static const std::vector<std::string> names = {
        "onInitSuccess", "onInitFailed",    "onLoginSuccess", "onSwitchAccountSuccess",
        "onLoginFailed", "onLogoutSuccess", "onPaySuccess",   "onPayFailed",
        "onPayCancel",   "onExitSuccess"};
    return names;
}

void ChannelSDKListener::Awake()
{
    for (const std::string& name : ReceiverNames())
    {
        // The lambda keeps its own copy of the name, but only a plain pointer to the listener.
        Platform::Engine::ObjectMessages::RegisterMethod(
            *this, name, [this, name](const std::string& text) { Receive(name, text); });
    }
}

void ChannelSDKListener::Receive(const std::string& receiver, const std::string& text)
{
    // The size limit covers all receivers, including those that then ignore the text. For the pay
    // answers the whole text goes into the third field of PayResult and the first two stay empty.
    if (!AnswerFits(receiver, text))
        return;
    if (receiver == "onInitSuccess")
        onInitSuccess();
    else if (receiver == "onInitFailed")
        onInitFailed({text});
    else if (receiver == "onLoginSuccess" || receiver == "onSwitchAccountSuccess")
    {
        // Login and account switch share one format. When the answer is refused, neither handler
        // runs and onLoginFailed is not called either; the log holds the reason.
        const std::optional<UserInfo> user = ReadUserInfo(text);
        if (!user)
            return;
        if (receiver == "onLoginSuccess")
            onLoginSuccess(*user);
        else
            onSwitchAccountSuccess(*user);
    }
    else if (receiver == "onLoginFailed")
        onLoginFailed({text});
    else if (receiver == "onLogoutSuccess")
        onLogoutSuccess();
    else if (receiver == "onPaySuccess")
        onPaySuccess({std::nullopt, std::nullopt, text});
    else if (receiver == "onPayFailed")
        onPayFailed({std::nullopt, std::nullopt, text});
    else if (receiver == "onPayCancel")
        onPayCancel({std::nullopt, std::nullopt, text});
    else if (receiver == "onExitSuccess")
        onExitSuccess();
    else
        CDebug::LogError("channel answer to an unknown receiver " + receiver + "; dropped");
}

namespace
{
template <class F, class... A> void CallIfSet(const F& call, const A&... args)
{
    // Calling an empty std::function throws, so an answer nobody has subscribed to ends here
    // quietly.
    if (call)
        call(args...);
}
} // namespace

void ChannelSDKListenerPlugin::ClearCalls()
{
    // After this, answers still arrive but have no effect. A new callback member must be cleared
    // here too, or it would keep whatever it captured.
    Call_ExitSuccess = nullptr;
    Call_InitFailed = nullptr;
    Call_InitSuccess = nullptr;
    Call_LoginFailed = nullptr;
    Call_LoginSuccess = nullptr;
    Call_LogoutSuccess = nullptr;
    Call_PayCancel = nullptr;
    Call_PayFailed = nullptr;
    Call_PaySuccess = nullptr;
    Call_SwitchAccountSuccess = nullptr;
}

void ChannelSDKListenerPlugin::onInitSuccess()
{
    CallIfSet(Call_InitSuccess);
}
void ChannelSDKListenerPlugin::onInitFailed(const ErrorMsg& msg)
{
    CallIfSet(Call_InitFailed, msg);
}
void ChannelSDKListenerPlugin::onLoginSuccess(const UserInfo& user)
{
    CallIfSet(Call_LoginSuccess, user);
}
void ChannelSDKListenerPlugin::onSwitchAccountSuccess(const UserInfo& user)
{
    CallIfSet(Call_SwitchAccountSuccess, user);
}
void ChannelSDKListenerPlugin::onLoginFailed(const ErrorMsg& msg)
{
    CallIfSet(Call_LoginFailed, msg);
}
void ChannelSDKListenerPlugin::onLogoutSuccess()
{
    CallIfSet(Call_LogoutSuccess);
}
void ChannelSDKListenerPlugin::onPaySuccess(const PayResult& result)
{
    CallIfSet(Call_PaySuccess, result);
}
void ChannelSDKListenerPlugin::onPayFailed(const PayResult& result)
{
    CallIfSet(Call_PayFailed, result);
}
void ChannelSDKListenerPlugin::onPayCancel(const PayResult& result)
{
    CallIfSet(Call_PayCancel, result);
}
void ChannelSDKListenerPlugin::onExitSuccess()
{
    CallIfSet(Call_ExitSuccess);
}

// ---- The Android side -------------------------------------------------------------------------------

ChannelSupportAndroid::ChannelSupportAndroid() : ao(Platform::Android::MainActivity::currentActivity()) {}

std::optional<std::string> ChannelSupportAndroid::Call(const std::string& method,
                                                       const std::vector<std::string>& args)
{
    // The activity is fetched once, in the constructor. An object made while there was none keeps
    // the null and refuses its calls from then on.
    if (ao == nullptr)
    {
        CDebug::LogError(kNoActivity);
        return std::nullopt;
    }
    try
    {
        // Arguments travel as an ordered list of texts, so numbers are formatted by the callers
        // and positions matter.
        return ao->CallMethod(method, args);
    }
    catch (const std::exception& error)
    {
        // The arguments may carry order data: only the method is named.
        EngineLog::LogError("channel call " + method + " failed: " + error.what());
        return std::nullopt;
    }
}

void ChannelSupportAndroid::setListener(const std::string* objectName)
{
    // A null name is logged and nothing is sent, so a receiver name set earlier stays in force.
    if (objectName == nullptr)
    {
        CDebug::LogError("setListener error, listener is null");
        return;
    }
    Call("setReceiverObjectName", {*objectName});
}

void ChannelSupportAndroid::init(const std::string& appkey)
{
    // Call's result is dropped here and in the other request methods; a failure shows only in the
    // log.
    Call("doInit", {appkey});
}
void ChannelSupportAndroid::login()
{
    Call("requestLogin", {});
}
void ChannelSupportAndroid::logout()
{
    Call("requestLogout", {});
}
void ChannelSupportAndroid::exit()
{
    Call("requestExit", {});
}
void ChannelSupportAndroid::exitGame()
{
    Call("exitGame", {});
}
std::string ChannelSupportAndroid::channelName()
{
    // A failed call and an empty answer look the same to the caller.
    return Call("getChannelName", {}).value_or("");
}
std::string ChannelSupportAndroid::channelVersion()
{
    return Call("getChannelVersion", {}).value_or("");
}
std::string ChannelSupportAndroid::SDKVersion()
{
    return Call("getSDKVersion", {}).value_or("");
}

int32_t ChannelSupportAndroid::channelType()
{
    const std::optional<std::string> answer = Call("getChannelType", {});
    if (!answer)
        return 0;
    // 0 covers a failed call and an answer that is not a number, as well as a real 0.
    int32_t type = 0;
    return Platform::Runtime::TryParse(*answer, type) ? type : 0;
}

bool ChannelSupportAndroid::isChannelHasExitDialog()
{
    const std::string answer = Call("isChannelHasExitDialog", {}).value_or("");
    // The answer is text, and only these three spellings count as true; "TRUE" or a failed call
    // gives false.
    return answer == "true" || answer == "True" || answer == "1";
}

void ChannelSupportAndroid::pay(const OrderInfo* order, const GameRoleInfo* role)
{
    // The order is required, whereas a missing role is allowed and replaced below.
    if (order == nullptr)
    {
        EngineLog::LogError("call pay error, orderInfo is null");
        return;
    }
    // The empty role is a local declared before the reference, so it lives as long as r. Its unset
    // fields become empty texts and the list keeps its length.
    const GameRoleInfo none;
    const GameRoleInfo& r = role != nullptr ? *role : none;
    auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    // The receiver gets 20 texts by position: ten from the order, nine from the role, and the
    // order's signature last. Adding, removing or moving an entry shifts the meaning of those
    // after it.
    Call("requestPay", {order->goodsID,          order->goodsName,
                        order->goodsDesc,        order->quantifier,
                        order->cpOrderID,        order->callbackUrl,
                        order->extrasParams,     Platform::Runtime::ToString(order->price),
                        order->amount,           std::to_string(order->count),
                        text(r.serverName),      text(r.serverID),
                        text(r.gameRoleName),    text(r.gameRoleID),
                        text(r.gameRoleBalance), text(r.vipLevel),
                        text(r.gameRoleLevel),   text(r.partyName),
                        text(r.roleCreateTime),  order->sign});
}

void ChannelSupportAndroid::SDKCall(const std::string& method, const std::string& json)
{
    // The method name comes straight from the caller, and the JSON text is passed on unparsed as
    // the single argument.
    Call(method, {json});
}

void ChannelSDKImp::setListener(const ChannelSDKListener* listener)
{
    if (listener == nullptr)
    {
        Android().setListener(nullptr);
        return;
    }
    // The name is read at this moment; renaming the scene object later would not be passed on
    // without another call. The local copy stays alive while its address is in use.
    const std::string name = listener->GetSceneObject().Name();
    Android().setListener(&name);
}

} // namespace CorvaGame::ChannelSdk
