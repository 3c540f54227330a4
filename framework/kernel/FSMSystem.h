#pragma once
// The client's one state-machine mechanism: states registered by id, a current state, and transitions
// by key that exit the current state and enter the target. Main thread only.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/base/EnumText.h"
#include "framework/base/TypeName.h"
#include "framework/kernel/FSMState.h"
#include "framework/log/CDebug.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

template <class K_Transition, class V_StateType> class FSMSystem
{
public:
    using State = FSMState<K_Transition, V_StateType>;
    using StatePtr = std::shared_ptr<State>;

    // A derived machine passes its own invalid values here, so the current id starts as the derived
    // machine's invalid id (virtual calls cannot reach the derived class from a constructor).
    explicit FSMSystem(K_Transition invalidTransition = K_Transition{},
                       V_StateType invalidState = V_StateType{})
        : m_Invalid_Transition(invalidTransition), m_Invalid_State(invalidState),
          m_CurrentStateID(invalidState), m_CurrentTransition(invalidTransition),
          m_TypeStr("[FSMSystem_" + EnumText<K_Transition>::FullTypeName() + "_" +
                    EnumText<V_StateType>::FullTypeName() + "] : ")
    {
    }
    virtual ~FSMSystem() = default;
    FSMSystem(const FSMSystem&) = delete;
    FSMSystem& operator=(const FSMSystem&) = delete;

    virtual K_Transition Invalid_Transition() const { return m_Invalid_Transition; }
    virtual void SetInvalid_Transition(K_Transition key) { m_Invalid_Transition = key; }
    virtual V_StateType Invalid_State() const { return m_Invalid_State; }
    virtual void SetInvalid_State(V_StateType id) { m_Invalid_State = id; }
    // Set once a second state is added; never cleared.
    virtual bool IsEnter() const { return m_IsEnter; }
    virtual void SetIsEnter(bool enter) { m_IsEnter = enter; }

    // The first state added becomes current without being entered; its owner enters it.
    virtual void AddState(StatePtr state);
    // The current state stays current (and running) even when it is the one removed.
    virtual void RemoveState(V_StateType id);
    // None for an id not registered; std::bad_cast for a state of another class.
    template <class T> T* GetState(V_StateType id) const
    {
        const StatePtr* found = m_States.Find(id);
        return found != nullptr ? Checked<T>(found->get()) : nullptr;
    }
    virtual void Transition(K_Transition key);
    // Runs the current state's OnUpdate while it is running.
    virtual void Update();
    // Empties the table and resets the id; the current state reference stays and nothing is exited.
    virtual void Clear();

    V_StateType CurrentStateID() const { return m_CurrentStateID; }
    State* CurrentState() const { return m_CurrentState.get(); }
    template <class T> T* GetCurrentState() const
    {
        return m_CurrentState ? Checked<T>(m_CurrentState.get()) : nullptr;
    }

protected:
    const std::string& TypeStr() const { return m_TypeStr; }
    K_Transition CurrentTransition() const { return m_CurrentTransition; }

private:
    template <class T> static T* Checked(State* state)
    {
        T* typed = dynamic_cast<T*>(state);
        if (typed == nullptr)
        {
            throw std::bad_cast();
        }
        return typed;
    }
    // Makes `state` current; during an update the state it replaces is kept until the update returns.
    void SetCurrent(StatePtr state);

    K_Transition m_Invalid_Transition;
    V_StateType m_Invalid_State;
    bool m_IsEnter = false;
    V_StateType m_CurrentStateID;
    StatePtr m_CurrentState;
    K_Transition m_CurrentTransition;
    Platform::Runtime::OrderedDictionary<V_StateType, StatePtr> m_States;
    std::string m_TypeStr;
    // Updates in progress, and the states they replaced meanwhile.
    int m_UpdateDepth = 0;
    std::vector<StatePtr> m_Parked;
};

template <class K, class V> void FSMSystem<K, V>::AddState(StatePtr state)
{
    if (!state)
    {
        CDebug::LogError("{0}Add state is null", m_TypeStr);
        return;
    }
    const V id = state->ID();
    if (m_States.Count() == 0)
    {
        state->Initialization(this);
        m_States.Add(id, state);
        SetCurrent(std::move(state));
        m_CurrentStateID = id;
        return;
    }
    if (m_States.ContainsKey(id))
    {
        CDebug::LogError("{0}State {1} already exist", m_TypeStr, EnumText<V>::Name(id));
        return;
    }
    state->Initialization(this);
    m_States.Add(id, std::move(state));
    SetIsEnter(true);
}

template <class K, class V> void FSMSystem<K, V>::RemoveState(V id)
{
    if (!m_States.Remove(id))
    {
        CDebug::LogError("{0}Trying to remove the [state : {1}] of non existence", m_TypeStr,
                         EnumText<V>::Name(id));
    }
}

template <class K, class V> void FSMSystem<K, V>::Transition(K key)
{
    if (key == Invalid_Transition())
    {
        CDebug::LogError("{0}Invalid_Transition", m_TypeStr);
        return;
    }
    V target = Invalid_State();
    // Held here so that a hook that clears or replaces states cannot free the one running.
    StatePtr current = m_CurrentState;
    if (!current)
    {
        for (const auto& entry : m_States.Snapshot())
        {
            const V mapped = entry.second->GetStateToTheTransition(key);
            if (mapped != Invalid_State())
            {
                target = mapped;
                break;
            }
        }
    }
    else if (current->CanTransition(key))
    {
        target = current->GetStateToTheTransition(key);
        if (target == current->ID())
        {
            current->Refresh();
            return;
        }
    }
    if (target == Invalid_State())
    {
        if (IsEnter())
        {
            CDebug::LogError("Impossible conversion Transition:  {0}    {1} ",
                             current ? ShortTypeName(typeid(*current)) : m_TypeStr, EnumText<K>::Name(key));
        }
        return;
    }
    const StatePtr* found = m_States.Find(target);
    if (found == nullptr)
    {
        // The current id stays with the current state, so it never names an id without a state.
        CDebug::LogError("Impossible conversion Transition:  {0}.{1} ", m_TypeStr, EnumText<K>::Name(key));
        return;
    }
    StatePtr next = *found;
    const V last = m_CurrentStateID;
    m_CurrentStateID = target;
    if (current)
    {
        current->Exit();
    }
    SetCurrent(next);
    m_CurrentTransition = key;
    next->Enter(last);
}

template <class K, class V> void FSMSystem<K, V>::Update()
{
    State* current = m_CurrentState.get();
    if (current == nullptr || !current->IsRunning())
    {
        return;
    }
    // Machines update every frame, so the running state is not referenced for the call; a hook that
    // replaces it parks it instead (SetCurrent) until the outermost update returns.
    struct Leave
    {
        FSMSystem& machine;
        ~Leave()
        {
            if (--machine.m_UpdateDepth == 0 && !machine.m_Parked.empty())
            {
                machine.m_Parked.clear();
            }
        }
    };
    ++m_UpdateDepth;
    const Leave leave{*this};
    current->OnUpdate();
}

template <class K, class V> void FSMSystem<K, V>::SetCurrent(StatePtr state)
{
    if (m_UpdateDepth > 0 && m_CurrentState)
    {
        m_Parked.push_back(std::move(m_CurrentState));
    }
    m_CurrentState = std::move(state);
}

template <class K, class V> void FSMSystem<K, V>::Clear()
{
    m_CurrentStateID = Invalid_State();
    m_CurrentTransition = Invalid_Transition();
    m_States.Clear();
}

} // namespace CorvaFramework
