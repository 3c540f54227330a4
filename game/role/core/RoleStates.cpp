/*
 * Runs a role's standing and walking as states of one machine. A state change is asked for by an
 * eRoleState key, which each state maps to the eRoleAction of the next state. Entering the idle
 * state plays a standing movement; entering the move state hands its target to path-finding, and
 * its frame update then polls until the path ends and asks the controller for Idle. After each
 * added state or transition the machine notes whether the current state needs frames and wakes its
 * owner if so.
 */
#include "game/role/core/RoleStates.h"

#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/EnumNames.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RolePathfinding.h"

namespace CorvaGame
{

namespace
{

using Platform::Engine::WrapMode;

// The static reference registers the type on the first call and is reused afterwards. A new enum
// member must be added to this list too, as the names used for log text come from it.
const Platform::Runtime::TypeInfo& RoleStateType()
{
    static const Platform::Runtime::TypeInfo& type = Registered<eRoleState>(
        "CorvaGame.eRoleState", {CORVA_ENUM_MEMBER(eRoleState, None), CORVA_ENUM_MEMBER(eRoleState, Idle),
                                 CORVA_ENUM_MEMBER(eRoleState, Walk), CORVA_ENUM_MEMBER(eRoleState, Fight),
                                 CORVA_ENUM_MEMBER(eRoleState, Stall)});
    return type;
}

const Platform::Runtime::TypeInfo& RoleActionType()
{
    static const Platform::Runtime::TypeInfo& type = Registered<eRoleAction>(
        "CorvaGame.eRoleAction", {CORVA_ENUM_MEMBER(eRoleAction, None), CORVA_ENUM_MEMBER(eRoleAction, Idle),
                                  CORVA_ENUM_MEMBER(eRoleAction, Move)});
    return type;
}

// The plain play of a movement; `looped` asks for the extended play that loops.
void PlayMovement(RoleAnimation& animation, eRoleMovement movement, bool looped)
{
    animation.OnPlay(movement, {}, looped, 1.0f, 0.0f, looped ? WrapMode::Loop : WrapMode::Default,
                     eAnimationPriority::Default, RoleAnimation::DefaultFade, 0.0f, 1.0f, 1.0f, 0.0f);
}

// The own role's shown automatic path and patrol end whenever a walk starts or stops.
void AnnounceAutoMoveEnd(const Role& role)
{
    if (!role.IsSelf())
    {
        return;
    }
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(GM::OnAutoPathfindingEnd);
        bus->Send(GM::OnAutoPatrolEnd);
    }
}

} // namespace

// The base takes the state first, as NoteFrameWork judges whatever state is current after the
// change; the same order holds in Transition.
void RoleFSM::AddState(StatePtr state)
{
    FSMSystem::AddState(std::move(state));
    NoteFrameWork();
}

void RoleFSM::Transition(eRoleState key)
{
    FSMSystem::Transition(key);
    NoteFrameWork();
}

// A running state that is no RoleState counts as having frame work, since it cannot be asked. With
// RoleIdleState current the flag is false and the owner may rest; with RoleMoveState running it is
// true and the owner is woken, or OnUpdate would wait for some other wake-up.
void RoleFSM::NoteFrameWork()
{
    const State* current = CurrentState();
    const auto* roleState = dynamic_cast<const RoleState*>(current);
    m_FrameWork =
        current != nullptr && current->IsRunning() && (roleState == nullptr || roleState->HasFrameUpdate());
    if (m_FrameWork && m_Owner != nullptr)
    {
        m_Owner->WakeUpdate();
    }
}

Role* RoleState::Host() const
{
    // Asked every frame; the weak reference only says whether the role still lives (main thread only).
    return m_Role.expired() ? nullptr : m_Host;
}

// The role must already be owned by a shared_ptr: otherwise weak_from_this gives an empty
// reference and Host returns none despite m_Host. Passing null detaches the state.
void RoleState::SetHost(Role* role)
{
    m_Role = role != nullptr ? role->weak_from_this() : std::weak_ptr<Role>();
    m_Host = role;
}

void RoleIdleState::OnInitialization()
{
    AddTransition(eRoleState::Walk, eRoleAction::Move);
}

void RoleIdleState::OnEnter(eRoleAction /*lastStateID*/)
{
    Role* host = Host();
    RoleAnimation* animation = host != nullptr ? host->Animation() : nullptr;
    if (animation == nullptr)
    {
        return;
    }
    // STAND_W1 takes the plain play with the default wrap mode; any other idle movement is asked
    // to loop, so that it lasts as long as the stay.
    const eRoleMovement movement = animation->MovementWhenIdle();
    PlayMovement(*animation, movement, movement != eRoleMovement::STAND_W1);
}

void RoleIdleState::OnExit()
{
    Role* host = Host();
    if (RoleAnimation* animation = host != nullptr ? host->Animation() : nullptr)
    {
        animation->ResetMovementOnIdleState();
    }
}

void RoleMoveState::OnInitialization()
{
    AddTransition(eRoleState::Idle, eRoleAction::Idle);
    // Walk is accepted while walking as well and names this same state.
    AddTransition(eRoleState::Walk, eRoleAction::Move);
}

void RoleMoveState::OnEnter(eRoleAction /*lastStateID*/)
{
    Refresh();
}

// Reads m_TargetPos, so SetTarget has to come before the transition. The end notices go out before
// the new move starts and so concern the earlier path, not this one.
void RoleMoveState::Refresh()
{
    Role* host = Host();
    if (host == nullptr)
    {
        return;
    }
    AnnounceAutoMoveEnd(*host);
    if (RolePathfinding* pathfinding = host->Pathfinding())
    {
        pathfinding->StartAutoMove(m_TargetPos, false);
    }
}

// Only the notices are sent here; the path-finding element is not told to stop.
void RoleMoveState::OnExit()
{
    if (Role* host = Host())
    {
        AnnounceAutoMoveEnd(*host);
    }
}

void RoleMoveState::OnUpdate()
{
    Role* host = Host();
    RolePathfinding* pathfinding = host != nullptr ? host->Pathfinding() : nullptr;
    if (pathfinding == nullptr)
    {
        return;
    }
    if (!pathfinding->IsMoving())
    {
        if (RoleController* controller = host->Controller())
        {
            // The change may already have left this state, so nothing more is done in this frame.
            controller->ChangeState(eRoleState::Idle);
        }
        return;
    }
    RoleAnimation* animation = host->Animation();
    // The walk waits until the mover has left ReadyMove, and is started only when not yet playing,
    // or it would begin anew every frame.
    if (pathfinding->MoverState() != MoveState::ReadyMove && animation != nullptr &&
        !animation->IsMovementPlaying(eRoleMovement::WALK_W1))
    {
        PlayMovement(*animation, eRoleMovement::WALK_W1, false);
    }
}

} // namespace CorvaGame

// The cast to int64_t keeps the sign, so None is looked up as -1.
template <> std::string CorvaFramework::EnumText<CorvaGame::eRoleState>::Name(CorvaGame::eRoleState value)
{
    return CorvaGame::RoleStateType().EnumToString(static_cast<int64_t>(value));
}

template <> std::string CorvaFramework::EnumText<CorvaGame::eRoleAction>::Name(CorvaGame::eRoleAction value)
{
    return CorvaGame::RoleActionType().EnumToString(static_cast<int64_t>(value));
}
