#pragma once
// One timed fight action: a weak host role, typed parameters, a state, start and end callbacks. Its
// start delay and life time (parameters StartTime and LifeTime, in milliseconds divided by the fight
// speed) run on keyed one-shot timers of the frame timer module. Pooled per concrete class; the show
// actions derive from it.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "game/fight/ActionDefine.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/ActionParameter.h"
#include "game/fight/ActionPooled.h"
#include "platform/runtime/Event.h"
#include "tables/scenes.h"

namespace CorvaGame
{

class ActionGroup;
class Role;

class IAction
{
public:
    virtual ~IAction() = default;

    virtual void Init() = 0;
    virtual void SetHost(Role* host) = 0;
    virtual void Enter() = 0;
    virtual void OnStart() = 0;
    virtual void Exit() = 0;
    virtual void Reset() = 0;
};

class CAction : public IAction, public std::enable_shared_from_this<CAction>
{
public:
    using Callbacks = Platform::Runtime::Event<>;

    ~CAction() override;

    // An action of class T from the pool of T, with host group and index set; not yet in the group's list.
    template <std::derived_from<CAction> T> static Pooled<T> Create(ActionGroup* hostGroup, int index);
    // Back to the pool of its exact class (nothing when there is none, or when it is there already).
    static void Destroy(const std::shared_ptr<CAction>& action);

    // The fight speed the times are divided by: a speed that is not a finite number counts as 1, and
    // none is below 0.1.
    static float EffectiveFightSpeed(float speed);
    // trunc(milliseconds / speed), kept inside the range of int.
    static int ScaleByFightSpeed(int milliseconds, float speed);

    void SetHostGroup(ActionGroup* group, int index);
    void SetHost(Role* host) override;
    void Init() override;
    void Enter() override;
    void OnStart() override;
    void Exit() override;
    void Reset() override;
    virtual bool IsCompletedStillUpdate() const { return m_IsCompletedStillUpdate; }
    virtual void SetIsCompletedStillUpdate(bool value) { m_IsCompletedStillUpdate = value; }
    virtual void OnInit() {}
    virtual void OnUpdate() {}

    // Null when none was set or it is gone.
    std::shared_ptr<Role> Host() const { return m_Host.lock(); }
    std::shared_ptr<ActionGroup> HostGroup() const { return m_HostGroup.lock(); }
    int HostGroupIndex() const { return m_HostGroupIndex; }
    eActionState State() const { return m_State; }
    ShowActionType eType() const { return m_EType; }
    const std::string& GUID() const { return m_GUID; }
    const std::string& StartTimerKey() const { return m_StartTimerKey; }
    const std::string& ExitTimerKey() const { return m_ExitTimerKey; }

    bool HasParameter(eParameter key) const { return GetParameter(key) != nullptr; }
    bool TryGetParameter(eParameter key, ActionParameter*& parameter) const;
    ActionParameter* GetParameter(eParameter key) const;

    // False (with a logged error) when the key holds a value of another type, or is no key.
    bool SetParameter(eParameter key, float value) { return Store(key, eActionParameterType::FLOAT, value); }
    bool SetParameter(eParameter key, int value) { return Store(key, eActionParameterType::INT, value); }
    bool SetParameter(eParameter key, bool value) { return Store(key, eActionParameterType::BOOL, value); }
    bool SetParameter(eParameter key, const std::string& value)
    {
        return Store(key, eActionParameterType::STRING, value);
    }
    bool SetParameter(eParameter key, const char* value) { return SetParameter(key, std::string(value)); }
    bool SetParameter(eParameter key, eRoleMovement value)
    {
        return Store(key, eActionParameterType::ENUM_ROLE_MOVEMENT, value);
    }
    // The text converted to the value type; a text that does not convert throws the parser's error. Other
    // value types set nothing (false).
    bool SetParam(eParameter key, eActionParameterType valueType, std::string_view text);

    template <class F> Platform::Runtime::EventToken AddStartAction(F&& callback)
    {
        return m_OnStartAction.Add(std::forward<F>(callback));
    }
    template <class F> Platform::Runtime::EventToken AddEndAction(F&& callback)
    {
        return m_OnEndAction.Add(std::forward<F>(callback));
    }
    void RemoveExitTimer();

protected:
    explicit CAction(ShowActionType type = ShowActionType::eSAT_DEFAULT) : m_EType(type) {}

private:
    friend struct ActionPoolAccess;

    template <class T> static std::shared_ptr<CAction> Make()
    {
        std::shared_ptr<CAction> action = std::make_shared<T>();
        action->m_PoolSlot = ActionPoolAccess::ClassSlot<T>();
        action->GiveKeys();
        return action;
    }
    void GiveKeys();
    ActionParameter* FindOrCreateParameter(eParameter key, eActionParameterType type);
    template <class V> bool Store(eParameter key, eActionParameterType type, const V& value)
    {
        ActionParameter* parameter = FindOrCreateParameter(key, type);
        if (parameter == nullptr)
        {
            return false;
        }
        parameter->Set(value);
        return true;
    }
    const ActionParameter* ParameterOfKind(eParameter key, eActionParameterType kind) const;
    bool ReadsTrue(eParameter key) const;
    void StartDelayed();
    bool AddTimer(const std::string& key, int delay, void (CAction::*expiry)());

    bool m_IsCompletedStillUpdate = false;
    int m_HostGroupIndex = -1;
    std::weak_ptr<Role> m_Host;
    std::weak_ptr<ActionGroup> m_HostGroup;
    Pooled<ActionParameter> m_Parameters[kParameterCount];
    std::string m_GUID;
    eActionState m_State = eActionState::Idle;
    std::string m_StartTimerKey;
    std::string m_ExitTimerKey;
    Callbacks m_OnStartAction;
    Callbacks m_OnEndAction;
    ShowActionType m_EType = ShowActionType::eSAT_DEFAULT;
    // Counts resets, so a timer set for an earlier use does nothing.
    uint64_t m_Use = 0;
    bool m_InPool = false;
    // The slot of the pool that made it; none for an action made elsewhere.
    size_t m_PoolSlot = static_cast<size_t>(-1);
};

template <std::derived_from<CAction> T> Pooled<T> CAction::Create(ActionGroup* hostGroup, int index)
{
    std::shared_ptr<T> action =
        std::static_pointer_cast<T>(ActionPoolAccess::TakeAction(ActionPoolAccess::ClassSlot<T>(), &CAction::Make<T>));
    action->SetHostGroup(hostGroup, index);
    return Pooled<T>(std::move(action));
}

} // namespace CorvaGame
