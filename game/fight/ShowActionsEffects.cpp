#include <optional>
#include <string>

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/AudioModule.h"
#include "game/fight/ActionParser.h"
#include "game/fight/ShowActions.h"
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

} // namespace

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
