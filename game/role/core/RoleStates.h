#pragma once
// A role's movement states: standing and walking on the framework state machine. The states reach the
// role's animation and path-finding elements through the host they hold weakly. Main thread.

#include "framework/base/EnumText.h"
#include "framework/kernel/FSMState.h"
#include "framework/kernel/FSMSystem.h"
#include "framework/utility/Tile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaGame
{

class Role;
class RoleController;

// The keys under which a state change is asked for; only Idle and Walk lead anywhere.
enum class eRoleState : int32_t
{
    None = -1,
    Idle = 0,
    Walk = 1,
    Fight = 2,
    Stall = 3,
};

// The ids of the states themselves.
enum class eRoleAction : int32_t
{
    None = -1,
    Idle = 0,
    Move = 1,
};

} // namespace CorvaGame

// Declared before the machine uses them, so its log lines name the members.
template <> std::string CorvaFramework::EnumText<CorvaGame::eRoleState>::Name(CorvaGame::eRoleState value);
template <> std::string CorvaFramework::EnumText<CorvaGame::eRoleAction>::Name(CorvaGame::eRoleAction value);

namespace CorvaGame
{

class RoleFSM : public CorvaFramework::FSMSystem<eRoleState, eRoleAction>
{
public:
    RoleFSM() : FSMSystem(eRoleState::None, eRoleAction::None) {}
    eRoleState Invalid_Transition() const override { return eRoleState::None; }
    eRoleAction Invalid_State() const override { return eRoleAction::None; }

    void AddState(StatePtr state) override;
    void Transition(eRoleState key) override;
    // Whether Update calls a running state that has frame work; follows every change of the current state.
    bool HasFrameWork() const { return m_FrameWork; }
    // The controller that runs the machine; it is woken when the machine gets frame work.
    void SetOwner(RoleController* owner) { m_Owner = owner; }

private:
    void NoteFrameWork();

    RoleController* m_Owner = nullptr;
    bool m_FrameWork = false;
};

class RoleState : public CorvaFramework::FSMState<eRoleState, eRoleAction>
{
public:
    eRoleState Invalid_Transition() const override { return eRoleState::None; }
    eRoleAction Invalid_State() const override { return eRoleAction::None; }
    eRoleAction ID() const override { return eRoleAction::None; }
    // Whether OnUpdate does anything; a state without frame work lets its machine's owner rest.
    virtual bool HasFrameUpdate() const { return true; }
    // The role, or none once it is gone.
    virtual Role* Host() const;
    void SetHost(Role* role);

protected:
    void OnEnter(eRoleAction /*lastStateID*/) override {}
    void OnExit() override {}

private:
    // The role is shared; a state must not keep it alive.
    std::weak_ptr<Role> m_Role;
    Role* m_Host = nullptr;
};

class RoleIdleState : public RoleState
{
public:
    eRoleAction ID() const override { return eRoleAction::Idle; }
    bool HasFrameUpdate() const override { return false; }
    void OnInitialization() override;

protected:
    void OnEnter(eRoleAction lastStateID) override;
    // A special idle movement lasts one stay.
    void OnExit() override;
};

class RoleMoveState : public RoleState
{
public:
    eRoleAction ID() const override { return eRoleAction::Move; }
    void OnInitialization() override;
    void OnUpdate() override;
    // Hands the target to the path-finding element; for the own role it first ends the shown
    // automatic path and patrol.
    void Refresh() override;
    void SetTarget(int x, int z) { m_TargetPos.Set(x, z); }
    CorvaFramework::Tile TargetPos() const { return m_TargetPos; }

protected:
    void OnEnter(eRoleAction lastStateID) override;
    void OnExit() override;

private:
    CorvaFramework::Tile m_TargetPos;
};

} // namespace CorvaGame
