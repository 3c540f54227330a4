#pragma once
// A state of a state machine: its own id, its outgoing transitions (key -> id of the target state) and
// the enter, exit and update hooks that concrete states fill in.

#include <string>
#include <unordered_map>

#include "framework/base/EnumText.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

template <class K_Transition, class V_StateType> class FSMSystem;

template <class K_Transition, class V_StateID> class FSMState
{
public:
    using Machine = FSMSystem<K_Transition, V_StateID>;

    FSMState()
        : m_TypeStr("[FSMState_" + EnumText<K_Transition>::FullTypeName() + "_" +
                    EnumText<V_StateID>::FullTypeName() + "] : ")
    {
    }
    virtual ~FSMState() = default;
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    // The same values as the machine's.
    virtual K_Transition Invalid_Transition() const = 0;
    virtual V_StateID Invalid_State() const = 0;
    virtual V_StateID ID() const = 0;
    // From the end of Enter to the start of Exit.
    virtual bool IsRunning() const { return m_IsRunning; }

    // Concrete states register their transitions here.
    virtual void OnInitialization() {}
    virtual void AddTransition(K_Transition key, V_StateID id);
    virtual void RemoveTransition(K_Transition key);
    // The mapped id, or the invalid id.
    virtual V_StateID GetStateToTheTransition(K_Transition key) const;
    // A state may refuse keys; the machine then treats the key as unmapped.
    virtual bool CanTransition(K_Transition /*key*/) const { return true; }
    virtual void Enter(V_StateID lastStateID)
    {
        OnEnter(lastStateID);
        SetIsRunning(true);
    }
    virtual void Exit()
    {
        SetIsRunning(false);
        OnExit();
    }
    virtual void OnUpdate() {}
    virtual void Refresh() {}

    Machine* FSM() const { return m_FSM; }
    void SetFSM(Machine* machine) { m_FSM = machine; }
    // Called by the machine when it registers the state.
    void Initialization(Machine* machine)
    {
        SetFSM(machine);
        SetIsRunning(false);
        OnInitialization();
    }

protected:
    virtual void SetIsRunning(bool running) { m_IsRunning = running; }
    virtual void OnEnter(V_StateID lastStateID) = 0;
    virtual void OnExit() = 0;

    std::unordered_map<K_Transition, V_StateID> m_Transitions;
    std::string m_TypeStr;

private:
    Machine* m_FSM = nullptr;
    bool m_IsRunning = false;
};

template <class K, class V> void FSMState<K, V>::AddTransition(K key, V id)
{
    if (key == Invalid_Transition())
    {
        CDebug::LogError("{0}Invalid_Transition", m_TypeStr);
        return;
    }
    if (id == Invalid_State())
    {
        CDebug::LogError("{0}Invalid_State", m_TypeStr);
        return;
    }
    if (m_Transitions.contains(key))
    {
        CDebug::LogError("{0}Transition {1} already exist", m_TypeStr, EnumText<K>::Name(key));
        return;
    }
    m_Transitions.emplace(key, id);
}

template <class K, class V> void FSMState<K, V>::RemoveTransition(K key)
{
    if (key == Invalid_Transition())
    {
        CDebug::LogError("{0}Invalid_Transition", m_TypeStr);
        return;
    }
    if (m_Transitions.erase(key) > 0)
    {
        return;
    }
    CDebug::LogError("FSMState ERROR: Transition {0} passed to {1}  was not on the state's transition list",
                     EnumText<K>::Name(key), EnumText<V>::Name(ID()));
    CDebug::LogError("{0}Trying to remove the [Transition : {1} , {2}] of non existence", m_TypeStr,
                     EnumText<K>::Name(key), EnumText<V>::Name(ID()));
}

template <class K, class V> V FSMState<K, V>::GetStateToTheTransition(K key) const
{
    auto found = m_Transitions.find(key);
    return found != m_Transitions.end() ? found->second : Invalid_State();
}

} // namespace CorvaFramework
