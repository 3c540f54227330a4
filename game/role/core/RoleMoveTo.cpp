/*
 * Moves a role in a straight line from its current position to a target over a time derived from
 * distance and speed. MoveToBySpeed fixes the end points, duration, facing and animation, OnUpdate
 * interpolates between them each frame, and OnArrial either starts the way back or plays the
 * closing action. One completion callback is held at a time, and it fires on arrival, stop, clear
 * or replacement by a new move. That callback may destroy this element, so code that runs it
 * either does so last or checks m_Self afterwards.
 */
#include "game/role/core/RoleMoveTo.h"

#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionPlay.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleModel.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>
#include <utility>

namespace CorvaGame
{
namespace
{

using Platform::Engine::WrapMode;

float Now()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}

bool IsAttackStand(eRoleMovement m)
{
    return m == eRoleMovement::ATTSTAND_W1 || m == eRoleMovement::ATTSTAND_W2;
}

// Standing and walking (0 to 3) and the attack stands loop; the rest play once.
WrapMode WrapOf(eRoleMovement m)
{
    // Movement 2 loops, while 7 plays once unless it is one of the attack stands. The lower bound
    // keeps negative values out of the looping range.
    const auto value = static_cast<int32_t>(m);
    return (value >= 0 && value <= 3) || IsAttackStand(m) ? WrapMode::Loop : WrapMode::Once;
}

} // namespace

// The shared pointer is a life sign: methods keep a weak copy across a callback, and it expires
// once this element is destroyed.
RoleMoveTo::RoleMoveTo() : m_Self(std::make_shared<RoleMoveTo*>(this)) {}

RoleMoveTo::~RoleMoveTo()
{
    *m_Self = nullptr;
}

void RoleMoveTo::OnInitialization()
{
    m_IsRunning = false;
    SetUpdateMode(UpdateType::Normal);
}

// Restores the defaults for the next move but leaves the running flag and the held callback alone.
// A Direction of -1 means that the facing is taken from the path.
void RoleMoveTo::ResetSettings()
{
    ActionId = eRoleMovement::WALK_W1;
    EndToActionId = eRoleMovement::NONE;
    Direction = -1;
    EndToDirection = -1;
    LockDirection = false;
    ChangeStartTime = 0.0f;
    ChangeEndTime = 1.0f;
    ActionSetSpeed = 1.0f;
    AnimationSpeed = 1.0f;
    NeedCameraFollow = false;
    NeedReturn = false;
    RotateSpeed = 0.0f;
    Speed(1.0f);
    m_StartPos = Vector3{};
    m_EndPos = Vector3{};
}

void RoleMoveTo::OnClear()
{
    SetUpdateMode(UpdateType::Not);
    m_IsRunning = false;
    ResetSettings();
    // Last, so that the callback sees an element that is stopped and reset, and nothing is touched
    // if it removes the element.
    CallBack();
}

void RoleMoveTo::Speed(float value)
{
    m_MoveSpeed = value * FightState::FightSpeed();
}

void RoleMoveTo::CallBack()
{
    // The slot is emptied before the call, so each callback runs once, and one that starts a new
    // move can store its own callback without losing it.
    OnMoveToArrial call = std::exchange(m_CurrentCalls, nullptr);
    if (call)
    {
        call(this);
    }
}

void RoleMoveTo::AddCallback(OnMoveToArrial call)
{
    // Taken before the held callback runs; afterwards the member itself might no longer exist to
    // be read.
    const std::weak_ptr<RoleMoveTo*> alive = m_Self;
    CallBack();
    if (!alive.expired())
    {
        m_CurrentCalls = std::move(call);
    }
    else if (call)
    {
        // The held callback removed this element: the new one ends at once, as a clear would end it.
        call(nullptr);
    }
}

// Restarts only the clock. The end points and the duration stay those of the last move.
void RoleMoveTo::Start()
{
    m_IsRunning = true;
    m_StartTime = Now();
}

void RoleMoveTo::Stop()
{
    m_IsRunning = false;
    CallBack();
}

void RoleMoveTo::Place(Vector3 position) const
{
    RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    if (model == nullptr)
    {
        return;
    }
    if (m_IsLocal)
    {
        model->SetLocalPosition(position);
    }
    else
    {
        model->SetPosition(position);
    }
}

// Host and animation must be present; both callers check this. The clip window and ActionSetSpeed
// apply only while moving, so a closing action plays its full range.
void RoleMoveTo::PlayAnimation(eRoleMovement movement, bool moving) const
{
    RoleAnimation* animation = Host()->Animation();
    const float fightSpeed = FightState::FightSpeed();
    const float speed = IsAttackStand(movement) ? 1.0f : AnimationSpeed * fightSpeed;
    if (moving)
    {
        animation->Play(movement, speed, 0.0f, WrapOf(movement), eAnimationPriority::Default, nullptr, 0.0f,
                        ChangeStartTime, ChangeEndTime, ActionSetSpeed * fightSpeed, 0.0f);
    }
    else
    {
        animation->Play(movement, speed, 0.0f, WrapOf(movement), eAnimationPriority::Default, nullptr, 0.0f, 0.0f,
                        1.0f, 1.0f, 0.0f);
    }
}

void RoleMoveTo::MoveToBySpeed(Vector3 toPos, bool isLocal, OnMoveToArrial call)
{
    const std::weak_ptr<RoleMoveTo*> alive = m_Self;
    AddCallback(std::move(call));
    // If the previous callback removed this element, no member may be touched any more.
    // AddCallback has already ended the new callback by then.
    if (alive.expired())
    {
        return;
    }
    Role* role = Host();
    RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr)
    {
        Stop();
        return;
    }
    const Vector3 cur = isLocal ? model->LocalPosition() : model->Position();
    // Already there: the move ends at once and the callback still fires, without a change of
    // facing or animation.
    if (cur == toPos)
    {
        Stop();
        return;
    }
    m_IsRunning = true;
    m_StartTime = Now();
    m_StartPos = cur;
    m_EndPos = toPos;
    m_IsLocal = isLocal;
    float speed = m_MoveSpeed;
    // Written as a negation so that NaN is replaced too, along with zero and negative speeds; the
    // division below thus has a positive divisor.
    if (!(speed > 0.0f))
    {
        speed = 1.0f;
    }
    // A distance of 10 at speed 2 takes 5 seconds.
    m_TotalTime = Vector3::Distance(cur, toPos) / speed;
    if (!LockDirection)
    {
        m_RoleDir = Direction != -1 ? static_cast<eDirection8>(static_cast<uint8_t>(Direction))
                                    : Direction8::GetDirectionByOffset(toPos.x - cur.x, toPos.y - cur.y);
        model->SetDir(m_RoleDir);
    }
    if (ActionId == eRoleMovement::NONE)
    {
        return;
    }
    // A clip that is already playing is left running, so consecutive path segments do not restart
    // the walk or its sound.
    if (RoleAnimation* animation = role->Animation(); animation != nullptr && !animation->IsMovementPlaying(ActionId))
    {
        PlayAnimation(ActionId, true);
        RoleActionPlay::PlayMovementSound(ActionId, model->ModelID());
    }
    if (role->Fight() != nullptr)
    {
        role->Fight()->SetCurrentAction(ActionId);
    }
}

void RoleMoveTo::OnUpdate()
{
    if (!m_IsRunning)
    {
        return;
    }
    Role* role = Host();
    RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr)
    {
        Stop();
        return;
    }
    // Progress along the path: at fight speed 1, 2 seconds into a 5 second move give 0.4. A
    // duration of zero counts as finished, which avoids the division.
    const float t = m_TotalTime > 0.0f ? (Now() - m_StartTime) / FightState::FightSpeed() / m_TotalTime : 1.0f;
    // Clamped because a late frame can push t past 1, and the role must not overshoot the target.
    Place(Vector3::Lerp(m_StartPos, m_EndPos, std::clamp(t, 0.0f, 1.0f)));
    if (RotateSpeed > 0.0f)
    {
        model->Rotate({0.0f, RotateSpeed, 0.0f});
    }
    if (NeedCameraFollow && role->Camera() != nullptr)
    {
        const Vector3 at = m_IsLocal ? model->Position() : model->LocalPosition();
        role->Camera()->Move(at.x, at.z, true, true);
    }
    if (t >= 1.0f)
    {
        OnArrial();
    }
}

void RoleMoveTo::OnArrial()
{
    if (NeedReturn)
    {
        // The held callback is called here, at the turning point; the way back ends without one.
        NeedReturn = false;
        // Passing no callback makes AddCallback fire the held one now. NeedReturn is already
        // false, so the way back ends normally instead of turning again. The return must follow
        // directly, since that callback may have removed this element.
        MoveToBySpeed(m_StartPos, m_IsLocal, nullptr);
        return;
    }
    Place(m_EndPos);
    Role* role = Host();
    RoleActionPlay::FaceAtEnd(*role, EndToDirection);
    if (EndToActionId != eRoleMovement::NONE)
    {
        if (role->Animation() != nullptr)
        {
            PlayAnimation(EndToActionId, false);
        }
        if (role->Fight() != nullptr)
        {
            role->Fight()->SetCurrentAction(EndToActionId);
        }
    }
    // Cleared before the callback, so that a move started inside it is not switched off again
    // afterwards.
    m_IsRunning = false;
    CallBack();
}

} // namespace CorvaGame
