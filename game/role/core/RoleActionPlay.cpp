/*
 * Plays the movement set in the public fields on the host role and carries out what follows its
 * end. Execute settles the callback still pending, turns the model, starts the animation with a
 * weakly held end call, and then sets the fight role's action. When the end call comes, OnPlayEnd
 * turns the role, plays the follow-up and runs Stop, which calls the caller back. The fields have
 * to be set before Execute, and since a callback can destroy the element, Execute checks that it
 * still exists after each one.
 */
#include "game/role/core/RoleActionPlay.h"

#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "framework/resource/AudioModule.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Random.h"
#include "platform/runtime/NumberText.h"
#include "tables/engine/Columns.h"

namespace CorvaGame
{
namespace
{

using Platform::Engine::WrapMode;

bool IsAttackStand(eRoleMovement m)
{
    return m == eRoleMovement::ATTSTAND_W1 || m == eRoleMovement::ATTSTAND_W2;
}

bool LoopsInPlay(eRoleMovement m)
{
    return m == eRoleMovement::STAND_W1 || m == eRoleMovement::STAND_W2 || m == eRoleMovement::WALK_W1 ||
           m == eRoleMovement::WALK_W2;
}

} // namespace

RoleActionPlay::RoleActionPlay() : m_Self(std::make_shared<RoleActionPlay*>(this)) {}

RoleActionPlay::~RoleActionPlay()
{
    *m_Self = nullptr;
}

// Runs at both initialization and clearing, so a reused element starts from the defaults. A
// pending callback is dropped here without a call.
void RoleActionPlay::ResetFields()
{
    ChangeStartTime = 0.0f;
    ChangeEndTime = 1.0f;
    ActionSetSpeed = 1.0f;
    Direction = -1;
    ActionId = eRoleMovement::NONE;
    EndToActionId = eRoleMovement::NONE;
    EndToDirection = -1;
    IsRunning = false;
    m_CurrentCalls = nullptr;
}

void RoleActionPlay::OnInitialization()
{
    ResetFields();
}

void RoleActionPlay::OnClear()
{
    ResetFields();
}

void RoleActionPlay::CallBack()
{
    // The callback is taken out before it runs. If it calls Execute or Stop, it is not found
    // pending again, and a callback it registers is not wiped afterwards.
    OnActionPlayEnd call = std::exchange(m_CurrentCalls, nullptr);
    if (call)
    {
        call(this);
    }
}

void RoleActionPlay::RemoveCallback(const OnActionPlayEnd& call)
{
    if (call && m_CurrentCalls == call)
    {
        m_CurrentCalls = nullptr;
    }
}

void RoleActionPlay::Stop()
{
    // Set before the callback, so that a callback which starts a new play leaves IsRunning true.
    IsRunning = false;
    CallBack();
}

void RoleActionPlay::Execute(OnActionPlayEnd call, float animationSpeed)
{
    IsRunning = true;
    // A callback may remove this element.
    const std::weak_ptr<RoleActionPlay*> alive = m_Self;
    CallBack();
    if (alive.expired())
    {
        return;
    }
    if (call)
    {
        m_CurrentCalls = std::move(call);
    }
    Role* role = Host();
    RoleAnimation* animation = role != nullptr ? role->Animation() : nullptr;
    if (animation == nullptr)
    {
        return;
    }
    RoleModel* model = role->Model();
    if (model != nullptr && Direction != -1)
    {
        model->SetDir(Direction);
    }
    const float fightSpeed = FightState::FightSpeed();
    const bool stand = IsAttackStand(ActionId);
    // With fight speed 2 and animationSpeed 1.5 the movement runs at 3, while an attack stance
    // stays at 1. The speed inside the change window is passed as a full speed, not a factor:
    // ActionSetSpeed 0.5 gives 0.5 * 2 = 1 there.
    const float speed = stand ? 1.0f : fightSpeed * animationSpeed;
    const WrapMode wrap = stand || LoopsInPlay(ActionId) ? WrapMode::Loop : WrapMode::Once;
    const bool playing = animation->Play(
        ActionId, speed, 0.0f, wrap, eAnimationPriority::Default,
        [self = alive](eRoleMovement action, eRoleMovement real, const std::string& state)
        {
            if (auto held = self.lock(); held != nullptr && *held != nullptr)
            {
                (*held)->OnPlayEnd(action, real, state);
            }
        },
        0.0f, ChangeStartTime, ChangeEndTime, ActionSetSpeed * fightSpeed, 0.0f);
    if (playing)
    {
        PlayMovementSound(ActionId, model != nullptr ? model->ModelID() : 0);
    }
    else
    {
        // A refused play brings no end call, so the caller is called back here instead of waiting
        // for it.
        Stop();
        if (alive.expired())
        {
            return;
        }
    }
    // The host is asked for again because the callback run by Stop may have changed it.
    if (Host() != nullptr && Host()->Fight() != nullptr)
    {
        Host()->Fight()->SetCurrentAction(ActionId);
    }
}

void RoleActionPlay::FaceAtEnd(Role& role, int32_t endToDirection)
{
    RoleModel* model = role.Model();
    if (model == nullptr || endToDirection == -1)
    {
        return;
    }
    if (endToDirection == 7 || endToDirection == 3)
    {
        // The two fight facings set the rotation of the model's object directly; other directions
        // go through SetDir.
        if (model->Go() != nullptr)
        {
            model->Go()->EulerAngles(endToDirection == 7 ? SceneDefine::OUR_ROTATION : SceneDefine::ENEMY_ROTATION);
        }
        return;
    }
    model->SetDir(endToDirection);
}

// The arguments are not read, so a clip that failed to load, reported with NONE, leads to the same
// facing, follow-up and callback as a full play.
void RoleActionPlay::OnPlayEnd(eRoleMovement, eRoleMovement, const std::string&)
{
    Role* role = Host();
    if (role == nullptr || IsDestroy())
    {
        return;
    }
    FaceAtEnd(*role, EndToDirection);
    if (EndToActionId != eRoleMovement::NONE)
    {
        // Comes before Stop, so a callback that starts its own movement plays over the follow-up
        // and not the other way round.
        PlayFollowUp(*role, EndToActionId);
    }
    Stop();
}

void RoleActionPlay::PlayFollowUp(Role& role, eRoleMovement movement)
{
    RoleAnimation* animation = role.Animation();
    if (animation == nullptr)
    {
        return;
    }
    const bool stand = IsAttackStand(movement);
    const WrapMode wrap = stand || LoopsInPlay(movement) ? WrapMode::Loop : WrapMode::Once;
    // No callback is passed, so the end of the follow-up does not lead back to OnPlayEnd.
    animation->Play(movement, stand ? 1.0f : FightState::FightSpeed(), 0.0f, wrap, eAnimationPriority::Default,
                    nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    if (role.Fight() != nullptr)
    {
        role.Fight()->SetCurrentAction(movement);
    }
}

void RoleActionPlay::PlayMovementSound(eRoleMovement movement, int modelId)
{
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr)
    {
        return;
    }
    const char* name = CorvaFramework::Columns::MemberName(movement);
    const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(std::string(name != nullptr ? name : "")),
                                               Platform::Runtime::Boxed(static_cast<int32_t>(modelId))};
    float probability = 0.0f;
    // Text that is not a number counts as probability 0.
    if (!Platform::Runtime::TryParse(lua->CallFunctionAndReturn<std::string>("ReadTableUtil.GetAnimationProbability", &args),
                                     probability))
    {
        probability = 0.0f;
    }
    // At probability 0.3 a draw of 0.2 goes on to the sound and a draw of 0.5 stays silent.
    if (Platform::Engine::Random::Value() > probability)
    {
        return;
    }
    const std::string id = lua->CallFunctionAndReturn<std::string>("ReadTableUtil.GetAnimationSoundID", &args);
    if (!id.empty())
    {
        if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
        {
            audio->PlayFightEffect(id);
        }
    }
}

} // namespace CorvaGame
