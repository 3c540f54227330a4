#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/AudioModule.h"
#include "game/fight/ActionParser.h"
#include "game/fight/ShowActions.h"
#include "game/app/Managers.h"
#include "game/role/Role.h"
#include "game/role/RoleCamera.h"
#include "game/role/RoleFight.h"
#include "game/role/RoleManager.h"
#include "game/world/CameraPathGo.h"
#include "game/world/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "game/role/RoleName.h"
#include "game/role/RoleNameManager.h"
#include "game/role/FightState.h"
#include "platform/engine/Time.h"

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;

void LogMissingHost(const char* className)
{
    CDebug::Test("Host is null!  Action: {0}", std::string("CorvaGame.") + className);
}

// Ends the action now, its exit timer deleted first.
void EndNow(CAction& action)
{
    action.RemoveExitTimer();
    action.Exit();
}

// Ends the action at once when no life time of a millisecond or more holds it for the exit timer.
void EndUnlessTimed(CAction& action)
{
    const std::optional<int> life = ActionParser::ReadInt(action, eParameter::LifeTime);
    if (life && CAction::ScaleByFightSpeed(*life, FightState::FightSpeed()) >= 1)
    {
        return;
    }
    EndNow(action);
}

CorvaFramework::AudioModule* Audio()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Audio() : nullptr;
}

// The new value of a record's pair: `absolute` (from `ResID`) sets the maximum and the value, else the
// value drops by `change`; then it is kept inside 0 to the maximum.
void ApplyChange(uint32_t& current, uint32_t& maximum, int64_t change, std::optional<int> absolute)
{
    int64_t value = static_cast<int64_t>(current) - change;
    if (absolute)
    {
        maximum = static_cast<uint32_t>(std::max(*absolute, 0));
        value = change;
    }
    current = static_cast<uint32_t>(std::max<int64_t>(std::min<int64_t>(value, maximum), 0));
}

RoleCamera* SelfCamera()
{
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr ? self->Camera() : nullptr;
}

} // namespace

void ShowActionCamera::OnStart()
{
    CAction::OnStart();
    if (Host() == nullptr)
    {
        CDebug::Test("没有设置宿主");
        EndNow(*this);
        return;
    }
    if (RoleCamera* camera = SelfCamera())
    {
        const auto number = [this](eParameter key, float fallback) {
            return ActionParser::ReadNumber(*this, key).value_or(fallback);
        };
        const float seconds = number(eParameter::LifeTime, 0) / 1000.0f /
                              CAction::EffectiveFightSpeed(FightState::FightSpeed());
        m_ShakeCoroutine = camera->ShakeCamera(number(eParameter::PosX, 0), number(eParameter::OffsetX, 0),
                                               number(eParameter::PosY, 0), number(eParameter::OffsetY, 0),
                                               number(eParameter::PlayCount, 60), seconds);
    }
    // The shake runs out by itself; without a life the action would wait for nothing.
    EndUnlessTimed(*this);
}

void ShowActionCameraPath::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    RoleFight* fight = host != nullptr ? host->Fight() : nullptr;
    if (fight == nullptr)
    {
        LogMissingHost("ShowActionCameraPath");
        EndNow(*this);
        return;
    }
    const std::optional<int> resId = ActionParser::ReadInt(*this, eParameter::ResID);
    if (!resId && HasParameter(eParameter::ResID))
    {
        EndNow(*this);
        return;
    }
    std::weak_ptr<CAction> self = weak_from_this();
    std::weak_ptr<Role> weakHost = host;
    auto path = std::make_shared<std::weak_ptr<CameraPathGo>>();
    fight->CameraPath = CameraPathGo::Create(resId.value_or(312716436), [self, weakHost, path](int) {
        // A path loaded after its action ended, or for another use of it, is not taken.
        const auto action = std::static_pointer_cast<ShowActionCameraPath>(self.lock());
        const std::shared_ptr<Role> role = weakHost.lock();
        RoleFight* view = role != nullptr ? role->Fight() : nullptr;
        if (action == nullptr || action->State() != eActionState::Running || view == nullptr ||
            view->CameraPath == nullptr || view->CameraPath != path->lock())
        {
            return;
        }
        action->m_IsChange = true;
        if (RoleCamera* camera = SelfCamera(); camera != nullptr && camera->RoleCam() != nullptr)
        {
            camera->RoleCam()->SetEnabled(false);
        }
        view->CameraPath->SetCameraPathGo(
            {static_cast<float>(SceneDefine::FIGHT_ORIGIN_X), 0.0f, static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z)},
            {0.0f, 0.0f, 0.0f});
    });
    *path = fight->CameraPath;
    m_Path = fight->CameraPath;
}

void ShowActionCameraPath::Recover()
{
    if (m_IsChange)
    {
        if (RoleCamera* camera = SelfCamera(); camera != nullptr && camera->RoleCam() != nullptr)
        {
            camera->RoleCam()->SetEnabled(true);
        }
        m_IsChange = false;
    }
    const std::shared_ptr<Role> host = Host();
    if (RoleFight* fight = host != nullptr ? host->Fight() : nullptr; fight != nullptr && fight->CameraPath != nullptr &&
        fight->CameraPath == m_Path.lock())
    {
        fight->CameraPath->Destroy();
        fight->CameraPath = nullptr;
    }
}

void ShowActionCameraPath::Exit()
{
    Recover();
    CAction::Exit();
}

void ShowActionCameraPath::Reset()
{
    Recover();
    m_Path.reset();
    CAction::Reset();
}

void ShowActionUI::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    RoleName* plate = host != nullptr ? host->Name() : nullptr;
    if (plate == nullptr)
    {
        LogMissingHost("ShowActionUI");
        EndNow(*this);
        return;
    }
    const std::optional<float> number = ActionParser::ReadNumber(*this, eParameter::Value);
    const int64_t v = number ? static_cast<int64_t>(*number) : 1;
    const std::optional<int> kind = ActionParser::ReadInt(*this, eParameter::CoordType);
    const std::optional<int> absolute = ActionParser::ReadInt(*this, eParameter::ResID);
    RoleFight* fight = host->Fight();
    const std::shared_ptr<FighterInfo> record = fight != nullptr ? fight->GetFighterInfo() : nullptr;
    const ActionParameter* message = GetParameter(eParameter::MsgContent);
    const std::string text =
        message != nullptr && message->Type == eActionParameterType::STRING ? message->GetString() : std::string();
    switch (static_cast<UIChangeType>(kind.value_or(0)))
    {
    case UIChangeType::eUI_HP_CHANGE:
    {
        if (record != nullptr)
        {
            ApplyChange(record->hp, record->hp_max, v, absolute);
            plate->ShowHp(static_cast<int32_t>(record->hp), static_cast<int32_t>(record->hp_max));
        }
        const ActionParameter* shown = GetParameter(eParameter::ActionId);
        if (shown != nullptr && shown->Type == eActionParameterType::ENUM_ROLE_MOVEMENT &&
            static_cast<int>(shown->GetMovement()) == 2)
        {
            const bool critical = ActionParser::ReadsTrue(*this, eParameter::MsgType);
            const eFlyText type = v < 1 ? (critical ? eFlyText::ADD_HP_NUM_CR : eFlyText::ADD_HP_NUM)
                                        : (critical ? eFlyText::DEMAGE_CR : eFlyText::DEMAGE);
            plate->FlyText(std::to_string(std::llabs(v)), type);
        }
        break;
    }
    case UIChangeType::eUI_MP_CHANGE:
        if (record != nullptr)
        {
            ApplyChange(record->mp, record->mp_max, v, absolute);
        }
        if (ActionParser::ReadInt(*this, eParameter::MsgType) == 2)
        {
            plate->FlyText(std::to_string(std::llabs(v)), v < 1 ? eFlyText::ADD_MP_NUM : eFlyText::DEMAGE_MP);
        }
        break;
    case UIChangeType::eUI_SHOW_SKILL_NAME:
        plate->ShowSkillName(text);
        break;
    case UIChangeType::eUI_MISS:
        plate->ShowTipsInfo(eTipsType::MISS);
        break;
    default:
        break;
    }
    EndNow(*this);
}

void ShowActionSound::OnStart()
{
    CAction::OnStart();
    if (Host() == nullptr)
    {
        LogMissingHost("ShowActionSound");
        EndNow(*this);
        return;
    }
    const ActionParameter* path = GetParameter(eParameter::SoundPath);
    if (path != nullptr && path->Type != eActionParameterType::STRING)
    {
        CDebug::LogError("ShowActionSound: SoundPath is not a text");
    }
    else if (CorvaFramework::AudioModule* audio = Audio(); audio != nullptr && path != nullptr)
    {
        audio->PlayEffect(path->GetString());
    }
    EndNow(*this);
}

void ShowActionLight::OnStart()
{
    CAction::OnStart();
    EndUnlessTimed(*this);
}

void ShowActionTimeScale::Enter()
{
    CAction::Enter();
    // Frame timers run in scaled time, so the action times itself in real time.
    RemoveExitTimer();
}

void ShowActionTimeScale::OnStart()
{
    CAction::OnStart();
    if (Host() == nullptr)
    {
        LogMissingHost("ShowActionTimeScale");
        EndNow(*this);
        return;
    }
    const std::optional<float> value = ActionParser::ReadNumber(*this, eParameter::Value);
    const std::optional<int> life = ActionParser::ReadInt(*this, eParameter::LifeTime);
    if ((!value && HasParameter(eParameter::Value)) || (!life && HasParameter(eParameter::LifeTime)))
    {
        // The reader has logged the wrong kind; a scale left on would outlive the bout.
        EndNow(*this);
        return;
    }
    m_LifeTime = life ? static_cast<float>(*life * 0.001 / CAction::EffectiveFightSpeed(FightState::FightSpeed()))
                      : 0.0f;
    m_StartTime = static_cast<float>(Platform::Engine::Time::RealtimeSinceStartup());
    Platform::Engine::Time::SetTimeScale(value.value_or(1.0f));
    m_IsScale = true;
}

void ShowActionTimeScale::OnUpdate()
{
    // Only once started: the scale is set then, and so are the start and the life.
    if (m_IsScale && Platform::Engine::Time::RealtimeSinceStartup() - m_StartTime >= m_LifeTime)
    {
        Exit();
    }
}

void ShowActionTimeScale::Exit()
{
    if (m_IsScale)
    {
        Platform::Engine::Time::SetTimeScale(1.0f);
        m_IsScale = false;
    }
    CAction::Exit();
}

void ShowActionTimeScale::Reset()
{
    if (m_IsScale)
    {
        Platform::Engine::Time::SetTimeScale(1.0f);
        m_IsScale = false;
    }
    m_StartTime = 0;
    m_LifeTime = 0;
    CAction::Reset();
}

} // namespace CorvaGame
