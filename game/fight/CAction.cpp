/*
 * Runs one action from Enter through its start to Exit, and empties it for the next use. Enter
 * reads the delay and life time from the parameters, scales them by the fight speed and sets up to
 * two keyed timers, so parameters must be stored before it. Starting and ending each fire their
 * own callbacks, with the state already changed. Reset removes the timers, counts up the use and
 * returns the action to Idle, which keeps a late timer of one use from touching the next.
 */
#include "game/fight/CAction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/utility/GUIDUtility.h"
#include "game/fight/ActionGroup.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{
namespace
{

// The key is used directly as an array index, so values cast from outside the enum are stopped
// here.
bool IsKey(eParameter key)
{
    const auto value = static_cast<int32_t>(key);
    return value >= 0 && value < kParameterCount;
}

// A member name in exact letter case, or the number behind a member, as the runtime's enum parser reads.
eRoleMovement ParseMovement(std::string_view text)
{
    for (const auto& [name, value] : CorvaFramework::Columns::EnumMembers<eRoleMovement>::members)
    {
        if (text == name)
        {
            return value;
        }
    }
    // Reached only when no name matches. The number is not checked against the members: "3" gives
    // the value 3 whether or not a member has it.
    int32_t number = 0;
    if (Platform::Runtime::TryParse(text, number))
    {
        return static_cast<eRoleMovement>(number);
    }
    throw Platform::Runtime::FormatException("Requested value '" + std::string(text) + "' was not found.");
}

CorvaFramework::FrameTimerModule* Timers()
{
    return CorvaFramework::Modules::FrameTimer();
}

} // namespace

CAction::~CAction() = default;

void CAction::Destroy(const std::shared_ptr<CAction>& action)
{
    ActionPoolAccess::GiveBack(action);
}

float CAction::EffectiveFightSpeed(float speed)
{
    // Must come before std::max, which would hand a NaN through because every comparison with it
    // is false.
    if (!std::isfinite(speed))
    {
        return 1.0f;
    }
    // Zero and negative speeds also end up at 0.1, so the division neither fails nor turns a time
    // negative: 500 ms at speed 0 become 5000.
    return std::max(speed, 0.1f);
}

// The fraction is cut towards zero: 1000 ms at speed 1.5 give 666, and -1000 give -666.
int CAction::ScaleByFightSpeed(int milliseconds, float speed)
{
    // In single precision, as the times are divided elsewhere; clamped before the conversion, which is
    // undefined outside the range of int.
    const float scaled = static_cast<float>(milliseconds) / EffectiveFightSpeed(speed);
    constexpr float kHighest = 2147483520.0f; // the largest float below 2^31
    constexpr float kLowest = -2147483648.0f;
    return static_cast<int>(std::clamp(scaled, kLowest, kHighest));
}

// Called when Make builds the action, and Reset leaves the keys alone. They therefore stay the
// same through all uses from the pool, and m_Use is what tells one use from the next.
void CAction::GiveKeys()
{
    m_GUID = CorvaFramework::GUIDUtility::Generate_String_16();
    m_StartTimerKey = m_GUID + "_ActStartTimerKey";
    m_ExitTimerKey = m_GUID + "_ActExitTimerKey";
}

void CAction::SetHostGroup(ActionGroup* group, int index)
{
    // A null group leaves both the group and the index unchanged.
    if (group == nullptr)
    {
        return;
    }
    m_HostGroup = group->weak_from_this();
    m_HostGroupIndex = index;
}

void CAction::SetHost(Role* host)
{
    // Null keeps the host set before; only Reset takes it away. The reference is weak, so an
    // action does not keep a role alive.
    if (host != nullptr)
    {
        m_Host = host->weak_from_this();
    }
}

void CAction::Init()
{
    OnInit();
}

// A value of another kind reads as absent: a throw here would stop the group's routine for good.
const ActionParameter* CAction::ParameterOfKind(eParameter key, eActionParameterType kind) const
{
    const ActionParameter* parameter = GetParameter(key);
    if (parameter == nullptr || parameter->Type == kind)
    {
        return parameter;
    }
    CorvaFramework::CDebug::LogError("{0}: parameter {1}", ActionParameter::ERROR, static_cast<int32_t>(key));
    return nullptr;
}

bool CAction::ReadsTrue(eParameter key) const
{
    const ActionParameter* parameter = ParameterOfKind(key, eActionParameterType::BOOL);
    return parameter != nullptr && parameter->GetBool();
}

bool CAction::AddTimer(const std::string& key, int delay, void (CAction::*expiry)())
{
    CorvaFramework::FrameTimerModule* timers = Timers();
    if (timers == nullptr)
    {
        CorvaFramework::CDebug::LogError("CAction: no frame timers for {0}", key);
        return false;
    }
    // The callback remembers the use it was set in. If it was set in use 4 and Reset has since
    // made it 5, it does nothing. The weak reference lets the action die while its timer is
    // pending.
    return timers->AddTimer(
        key,
        [weak = weak_from_this(), use = m_Use, expiry](const std::string&)
        {
            // Holding a shared pointer keeps the action alive through the call, even if one of its
            // callbacks drops the last other reference.
            if (std::shared_ptr<CAction> self = weak.lock(); self != nullptr && self->m_Use == use)
            {
                ((*self).*expiry)();
            }
        },
        delay, CorvaFramework::TimerEventType::Once);
}

void CAction::Enter()
{
    // Both flags are needed to skip. A skipped action never starts, but its end callbacks still
    // run, so whoever waits for the end is told.
    if (ReadsTrue(eParameter::CanBeIgnored) && ReadsTrue(eParameter::IsIgnored))
    {
        Exit();
        return;
    }
    const float speed = FightState::FightSpeed();
    const ActionParameter* start = ParameterOfKind(eParameter::StartTime, eActionParameterType::INT);
    const int delay = start != nullptr ? ScaleByFightSpeed(start->GetInt(), speed) : 0;
    if (const ActionParameter* life = ParameterOfKind(eParameter::LifeTime, eActionParameterType::INT))
    {
        RemoveExitTimer();
        const int lifeTime = ScaleByFightSpeed(life->GetInt(), speed);
        // A life that scales to less than 1 ms sets no timer: 5 ms at speed 10 give 0, and the
        // action then runs until something calls Exit.
        if (lifeTime >= 1)
        {
            // The life counts from entering, a negative delay included. A total of 0 or less, which the
            // timer module refuses, would leave the action (and its group) running for good: it exits on
            // the first timer update instead. The module takes neither INT32_MAX nor more.
            const int64_t total = std::max<int64_t>(static_cast<int64_t>(delay) + lifeTime, 1);
            // With StartTime 200, LifeTime 1000 and speed 2, the delay is 100 and the exit is due
            // after 600. The sum is made in 64 bits, since two large ints could overflow.
            AddTimer(m_ExitTimerKey,
                     static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max() - 1)),
                     &CAction::Exit);
        }
    }
    if (delay >= 1)
    {
        if (CorvaFramework::FrameTimerModule* timers = Timers())
        {
            timers->DelTimer(m_StartTimerKey);
        }
        AddTimer(m_StartTimerKey, std::min(delay, std::numeric_limits<int32_t>::max() - 1),
                 &CAction::StartDelayed);
        // The state stays Idle until the delay has passed.
        return;
    }
    // Set before OnStart, so a start callback that calls Exit keeps its completed state instead of
    // having it overwritten.
    m_State = eActionState::Running;
    OnStart();
}

void CAction::StartDelayed()
{
    // An action that was ended during its delay must not go back to Running.
    if (m_State == eActionState::Idle)
    {
        m_State = eActionState::Running;
    }
    OnStart();
}

void CAction::OnStart()
{
    m_OnStartAction.Invoke();
}

void CAction::Exit()
{
    // The exit timer and a direct call may both arrive; the first one counts, so the end callbacks
    // run once per use.
    if (m_State == eActionState::Completed || m_State == eActionState::CompletedStillUpdate)
    {
        return;
    }
    // The state changes before the callbacks, so a callback that calls Exit again returns at the
    // check above.
    m_State = IsCompletedStillUpdate() ? eActionState::CompletedStillUpdate : eActionState::Completed;
    m_OnEndAction.Invoke();
}

void CAction::RemoveExitTimer()
{
    if (HasParameter(eParameter::LifeTime))
    {
        if (CorvaFramework::FrameTimerModule* timers = Timers())
        {
            timers->DelTimer(m_ExitTimerKey);
        }
    }
}

void CAction::Reset()
{
    // Timers go before the parameters are released, because both removals ask whether the
    // parameter is there. The other way round the timers would be left behind.
    if (HasParameter(eParameter::StartTime))
    {
        if (CorvaFramework::FrameTimerModule* timers = Timers())
        {
            timers->DelTimer(m_StartTimerKey);
        }
    }
    RemoveExitTimer();
    ++m_Use;
    m_State = eActionState::Idle;
    m_IsCompletedStillUpdate = false;
    m_HostGroupIndex = -1;
    m_Host.reset();
    m_HostGroup.reset();
    for (Pooled<ActionParameter>& parameter : m_Parameters)
    {
        parameter.Release();
    }
    // Otherwise the callbacks of this use would also fire for the next one.
    m_OnStartAction.Clear();
    m_OnEndAction.Clear();
}

bool CAction::TryGetParameter(eParameter key, ActionParameter*& parameter) const
{
    parameter = GetParameter(key);
    return parameter != nullptr;
}

ActionParameter* CAction::GetParameter(eParameter key) const
{
    return IsKey(key) ? m_Parameters[static_cast<int32_t>(key)].get() : nullptr;
}

ActionParameter* CAction::FindOrCreateParameter(eParameter key, eActionParameterType type)
{
    if (!IsKey(key))
    {
        CorvaFramework::CDebug::LogError("CAction: no parameter key {0}", static_cast<int32_t>(key));
        return nullptr;
    }
    Pooled<ActionParameter>& slot = m_Parameters[static_cast<int32_t>(key)];
    if (!slot)
    {
        // A new parameter needs no type check, as Store sets its first value right after.
        slot = ActionParameter::Create();
        return slot.get();
    }
    // A key keeps its type until Reset: once LifeTime holds an int, storing a float is refused and
    // the int stays.
    if (slot->Type != type)
    {
        CorvaFramework::CDebug::LogError("{0}: parameter {1}", ActionParameter::ERROR,
                                         static_cast<int32_t>(key));
        return nullptr;
    }
    return slot.get();
}

bool CAction::SetParam(eParameter key, eActionParameterType valueType, std::string_view text)
{
    // The text is converted before anything is stored, so a text that throws leaves an earlier
    // value untouched.
    switch (valueType)
    {
    case eActionParameterType::FLOAT:
        return SetParameter(key, Platform::Runtime::Parse<float>(text));
    case eActionParameterType::INT:
        return SetParameter(key, Platform::Runtime::Parse<int32_t>(text));
    case eActionParameterType::BOOL:
        return SetParameter(key, Platform::Runtime::Parse<bool>(text));
    case eActionParameterType::STRING:
        return SetParameter(key, std::string(text));
    case eActionParameterType::ENUM_ROLE_MOVEMENT:
        return SetParameter(key, ParseMovement(text));
    default:
        return false;
    }
}

} // namespace CorvaGame
