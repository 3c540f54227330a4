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
};

class RoleState : public CorvaFramework::FSMState<eRoleState, eRoleAction>
{
public:
    eRoleState Invalid_Transition() const override { return eRoleState::None; }
    eRoleAction Invalid_State() const override { return eRoleAction::None; }
    eRoleAction ID() const override { return eRoleAction::None; }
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
