/*
 * Records channel SDK calls, remembers the last order and role, and plays back configured answers.
 * Everything shared sits in one State behind one mutex, which is released before SdkCallLog, the
 * engine or the listener is called. Login only counts a request and, when needed, adds a
 * LoginAnswers system to the current engine; that system later takes the count and calls the
 * listener. For an automatic answer, the user must be set and an engine be current when Login is
 * called.
 */
#include "platform/sdk/AggregatorSdk.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/sdk/SdkCallLog.h"

namespace Platform::Sdk
{

namespace
{

constexpr const char* kSdk = "AggregatorSdk";

// The mutex is not recursive and Shared() does not take it: each user locks first, and must not
// call another AggregatorSdk method while holding it. The listener is a plain pointer that is
// never deleted here, so its owner must unregister it before destroying it.
struct State
{
    std::mutex lock;
    AggregatorListener* listener = nullptr;
    int32_t channelType = 0;
    bool exitDialog = false;
    std::optional<AggregatorOrder> order;
    std::optional<AggregatorRole> role;
    std::optional<AggregatorUser> loginAnswer;
    // Logins answered in the coming frame, and the engine whose frames answer them.
    int pendingLogins = 0;
    Engine::EngineInstance* answeringEngine = nullptr;
};

State& Shared()
{
    static State state;
    return state;
}

void RecordRole(const char* method, const AggregatorRole& role)
{
    {
        std::lock_guard guard(Shared().lock);
        Shared().role = role;
    }
    // The log gets five identifying fields; the complete record stays available through LastRole.
    SdkCallLog::Record(
        kSdk, method,
        {role.serverID, role.gameRoleID, role.gameRoleName, role.gameRoleLevel, role.partyName});
}

// Answers the logins made before the frame began, at the frame's event stage, as the SDK's login
// screen would once the player has logged in there.
class LoginAnswers final : public Engine::EngineSystem
{
public:
    // Takes the count and resets it under the lock, then calls back without it, because a listener
    // may call AggregatorSdk again. A Login made inside the callback is counted for a later run.
    // With no listener or no user the taken logins are dropped, not postponed. The user passed is
    // a local copy, so a listener must copy what it wants to keep.
    void RunStage(Engine::FrameStage) override
    {
        AggregatorListener* listener = nullptr;
        std::optional<AggregatorUser> user;
        int logins = 0;
        {
            std::lock_guard guard(Shared().lock);
            logins = std::exchange(Shared().pendingLogins, 0);
            listener = Shared().listener;
            user = Shared().loginAnswer;
        }
        for (; logins > 0 && listener != nullptr && user; --logins)
            listener->onLoginSuccess(&*user);
    }
    void Shutdown() override
    {
        std::lock_guard guard(Shared().lock);
        // Forgetting the engine makes the next Login add a fresh system, even if a new engine
        // happens to get the same address.
        Shared().answeringEngine = nullptr;
        Shared().pendingLogins = 0;
    }
};

} // namespace

void AggregatorSdk::SetListener(AggregatorListener* listener)
{
    {
        std::lock_guard guard(Shared().lock);
        Shared().listener = listener;
    }
    SdkCallLog::Record(kSdk, "SetListener", {listener != nullptr ? "listener" : "none"});
}

int32_t AggregatorSdk::ChannelType()
{
    std::lock_guard guard(Shared().lock);
    return Shared().channelType;
}

void AggregatorSdk::Login()
{
    // Logged before the early return, so a Login that nobody will answer still shows up.
    SdkCallLog::Record(kSdk, "Login");
    Engine::EngineInstance* engine = Engine::EngineInstance::Current();
    bool addAnswers = false;
    {
        std::lock_guard guard(Shared().lock);
        if (!Shared().loginAnswer || engine == nullptr)
            return;
        ++Shared().pendingLogins;
        // One system per engine is enough: two logins before a frame raise the count to 2 and add
        // one system, which then calls back twice. The flag carries the decision out of the locked
        // block.
        addAnswers = Shared().answeringEngine != engine;
        Shared().answeringEngine = engine;
    }
    // A system added now starts with the next frame.
    if (addAnswers)
        engine->AddSystem(std::make_unique<LoginAnswers>(), {Engine::FrameStage::EventSystem});
}

void AggregatorSdk::Logout()
{
    SdkCallLog::Record(kSdk, "Logout");
}

bool AggregatorSdk::IsExitDialog()
{
    std::lock_guard guard(Shared().lock);
    return Shared().exitDialog;
}

void AggregatorSdk::Exit()
{
    SdkCallLog::Record(kSdk, "Exit");
}

void AggregatorSdk::Pay(const AggregatorOrder& order, const AggregatorRole& role)
{
    {
        std::lock_guard guard(Shared().lock);
        // Order and role are kept whole, while the log shows only selected fields. The role slot
        // is shared with CreateRole, EnterGame and UpdateRole, so LastRole returns whichever came
        // last.
        Shared().order = order;
        Shared().role = role;
    }
    SdkCallLog::Record(kSdk, "Pay",
                       {order.goodsID, order.goodsName, SdkArg(order.amount), SdkArg(order.count),
                        order.extrasParams, role.gameRoleID});
}

void AggregatorSdk::CreateRole(const AggregatorRole& role)
{
    RecordRole("CreateRole", role);
}

void AggregatorSdk::EnterGame(const AggregatorRole& role)
{
    RecordRole("EnterGame", role);
}

void AggregatorSdk::UpdateRole(const AggregatorRole& role)
{
    RecordRole("UpdateRole", role);
}

AggregatorListener* AggregatorSdk::Listener()
{
    std::lock_guard guard(Shared().lock);
    return Shared().listener;
}

// The answer is read again when the frame runs, so replacing it after Login changes the user
// delivered, and clearing it drops the waiting logins.
void AggregatorSdk::SetLoginAnswer(std::optional<AggregatorUser> user)
{
    std::lock_guard guard(Shared().lock);
    Shared().loginAnswer = std::move(user);
}

void AggregatorSdk::SetChannelType(int32_t type)
{
    std::lock_guard guard(Shared().lock);
    Shared().channelType = type;
}

void AggregatorSdk::SetExitDialog(bool shown)
{
    std::lock_guard guard(Shared().lock);
    Shared().exitDialog = shown;
}

std::optional<AggregatorOrder> AggregatorSdk::LastOrder()
{
    std::lock_guard guard(Shared().lock);
    return Shared().order;
}

std::optional<AggregatorRole> AggregatorSdk::LastRole()
{
    std::lock_guard guard(Shared().lock);
    return Shared().role;
}

void AggregatorSdk::Reset()
{
    // Leaves answeringEngine alone, since its LoginAnswers system is still installed there;
    // clearing it would make the next Login add a second one. The call log is separate and keeps
    // its entries.
    std::lock_guard guard(Shared().lock);
    Shared().listener = nullptr;
    Shared().channelType = 0;
    Shared().exitDialog = false;
    Shared().order.reset();
    Shared().role.reset();
    Shared().loginAnswer.reset();
    Shared().pendingLogins = 0;
}

} // namespace Platform::Sdk
