/*
 * Turns a settings row, a resource key or a plain name into a state name, then starts that state
 * on the given component. Prepare looks the state up, and Finish cross-fades to it, records its
 * start and books the end callback. Callbacks wait in m_Calls under the caller's key, while a
 * one-shot timer named AniTimerKey plus that key leads back through OnPlayEnd. m_NormalizedTime
 * keeps a start moment per state name, by which PlayAnimation tells a loop interrupted just now
 * from an older one.
 */
#include "framework/resource/AnimationModule.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "framework/kernel/Modules.h"
#include "framework/kernel/TimerModule.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Time.h"

using Platform::Engine::Animation;
using Platform::Engine::AnimationState;
using Platform::Engine::WrapMode;

namespace CorvaFramework
{

namespace
{
// Must equal the length of AniTimerKey, here 15, because OnPlayEnd cuts that many characters off a
// timer key to get the call key back: "AnimationModulewalk" gives "walk".
constexpr std::size_t TimerKeyLength = std::string_view("AnimationModule").size();
constexpr float ResFadeLength = 0.3F;

float GameTime()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}

std::string ResName(int32_t aniResKey)
{
    auto row = BundleInfoDataPool::Instance().Get(aniResKey);
    return row ? PathUtility::GetFileNameWithoutExtension(row->AssetPath) : std::string();
}
} // namespace

AnimationModule* Modules::Animation()
{
    return Modules::CallCondition<AnimationModule>(ModuleType::AnimationModule);
}

bool AnimationModule::Play(Animation* animation, int32_t AnimID, const std::string& callKey, OnAnimationEnd call)
{
    auto row = AnimSettingDataPool::Instance().Get(AnimID);
    if (!row)
    {
        return false;
    }
    return PlayAnimation(animation, row->Name, row->Speed, 0, row->WrapMode, row->Priority, callKey, std::move(call),
                         row->FadeLength);
}

bool AnimationModule::Play(Animation* animation, int32_t AnimID, float speed, float startNormalizedTime,
                           eAniamtionWrapMode wrapMode, eAnimationPriority priority, const std::string& callKey,
                           OnAnimationEnd call, float fadeLength)
{
    auto row = AnimSettingDataPool::Instance().Get(AnimID);
    if (!row)
    {
        return false;
    }
    return PlayAnimation(animation, row->Name, speed, startNormalizedTime, wrapMode, priority, callKey, std::move(call),
                         fadeLength);
}

bool AnimationModule::PlayByRes(Animation* animation, int32_t aniResKey, const std::string& callKey, OnAnimationEnd call)
{
    if (aniResKey == 0 || !BundleInfoDataPool::Instance().Get(aniResKey))
    {
        return false;
    }
    // PlayAnimationClip leaves layer, wrap mode, speed and position as the state has them,
    // including what an earlier PlayAnimation set.
    return PlayAnimationClip(animation, ResName(aniResKey), callKey, std::move(call), ResFadeLength);
}

bool AnimationModule::PlayByRes(Animation* animation, int32_t aniResKey, float speed, float startNormalizedTime,
                                eAniamtionWrapMode wrapMode, eAnimationPriority priority, const std::string& callKey,
                                OnAnimationEnd call, float fadeLength)
{
    // An unknown key is not refused here: it becomes an empty name, and the play fails if the
    // component has no state of that name.
    return PlayAnimation(animation, ResName(aniResKey), speed, startNormalizedTime, wrapMode, priority, callKey,
                         std::move(call), fadeLength);
}

AnimationState* AnimationModule::Prepare(Animation* animation, const std::string& name)
{
    // Set before the lookup, so a play that then fails still changes the component StopAnimation
    // works on, while m_CurrentName keeps the last state that started.
    m_Animation = animation;
    return animation == nullptr ? nullptr : animation->GetState(name);
}

bool AnimationModule::PlayAnimation(Animation* animation, const std::string& name, float speed,
                                    float startNormalizedTime, eAniamtionWrapMode wrapMode, eAnimationPriority priority,
                                    const std::string& callKey, OnAnimationEnd call, float fadeLength)
{
    AnimationState* state = Prepare(animation, name);
    if (state == nullptr)
    {
        return false;
    }
    float start = startNormalizedTime;
    // Only a loop asked to start at 0 may resume; any other start is taken as given. At speed 1,
    // the recorded value plus the state's time is the moment it last advanced: 10 recorded and a
    // state time of 2.5 give 12.5, so a disabled state resumes at game time 12.55 (12.5 is above
    // 12.45) and starts over at 12.7.
    if (startNormalizedTime == 0 && wrapMode == eAniamtionWrapMode::Loop)
    {
        // An interrupted loop continues where it is.
        if (state->enabled ||
            GetNormalizedTime(state->Name()) + state->time > GameTime() - 0.1F)
        {
            start = state->NormalizedTime();
        }
    }
    // The casts carry the numbers over unchanged, so eAniamtionWrapMode must keep the same values
    // as the engine's WrapMode, and a priority is directly the layer number.
    state->layer = static_cast<int>(priority);
    state->wrapMode = static_cast<WrapMode>(wrapMode);
    state->speed = speed;
    state->SetNormalizedTime(start);
    Finish(*animation, *state, callKey, std::move(call), fadeLength);
    return true;
}

bool AnimationModule::PlayAnimationClip(Animation* animation, const std::string& name, const std::string& callKey,
                                        OnAnimationEnd call, float fadeLength)
{
    AnimationState* state = Prepare(animation, name);
    if (state == nullptr)
    {
        return false;
    }
    Finish(*animation, *state, callKey, std::move(call), fadeLength);
    return true;
}

void AnimationModule::Finish(Animation& animation, AnimationState& state, const std::string& callKey,
                             OnAnimationEnd call, float fadeLength)
{
    animation.CrossFade(state.Name(), fadeLength);
    // The moment at which the state would have stood at 0: one resumed at 2 seconds at game time
    // 10 records 8.
    m_NormalizedTime[state.Name()] = GameTime() - state.time;
    m_CurrentName = state.Name();
    // Without a callback nothing is booked, and an earlier one under the same key keeps its timer.
    // With one, the earlier callback is replaced without being called.
    if (call)
    {
        m_Calls[callKey] = std::move(call);
        SetEndTimer(callKey, state.Length() + fadeLength);
    }
}

void AnimationModule::SetEndTimer(const std::string& callKey, float seconds)
{
    TimerModule* timer = Modules::Timer();
    if (timer == nullptr)
    {
        return;
    }
    const std::string key = AniTimerKey + callKey;
    timer->DelTimer(key);
    // Whole milliseconds, rounded up. The timer module refuses 0, so a state of no length played without
    // fade never ends: its callback waits in m_Calls until replaced or released.
    // A length out of int range (from a clip's data) is held below the value the timer module refuses.
    const double wanted = std::ceil(std::max(seconds, 0.0F) * 1000.0F);
    // A length of 1 s with a fade of 0.0625 s gives 1062.5, rounded up to 1063 ms.
    const int milliseconds = static_cast<int>(std::min(wanted, 2147483646.0));
    timer->AddTimer(
        key, [this](const std::string& timerKey) { OnPlayEnd(timerKey); }, milliseconds,
        TimerEventType::Once);
}

void AnimationModule::OnPlayEnd(const std::string& timerKey)
{
    // The min keeps substr from throwing when the key is shorter than the prefix.
    const std::string callKey = timerKey.substr(std::min(TimerKeyLength, timerKey.size()));
    auto found = m_Calls.find(callKey);
    if (found == m_Calls.end())
    {
        return;
    }
    // Taken out before the call: a play from inside it under the same key keeps its new callback.
    OnAnimationEnd call = std::move(found->second);
    m_Calls.erase(found);
    // The state played last, which need not be the one whose time ran out.
    call(m_CurrentName);
}

void AnimationModule::StopAnimation()
{
    Animation* animation = m_Animation.Get();
    if (animation == nullptr)
    {
        return;
    }
    if (m_CurrentName.empty())
    {
        animation->Stop();
    }
    else
    {
        animation->Stop(m_CurrentName);
    }
}

float AnimationModule::GetNormalizedTime(const std::string& name) const
{
    auto found = m_NormalizedTime.find(name);
    return found == m_NormalizedTime.end() ? 0.0F : found->second;
}

void AnimationModule::SetNormalizedTime(const std::string& name, float time)
{
    m_NormalizedTime[name] = GameTime() - time;
}

void AnimationModule::OnStop()
{
    if (TimerModule* timer = Modules::Timer())
    {
        timer->DelTimer(AniTimerKey);
    }
}

void AnimationModule::OnRelease()
{
    // The pending timers call back into this module, which the timer module outlives.
    if (TimerModule* timer = Modules::Timer())
    {
        // m_Calls names every key that may still have a timer, so it has to be walked before it is
        // cleared below.
        for (const auto& [callKey, call] : m_Calls)
        {
            timer->DelTimer(AniTimerKey + callKey);
        }
    }
    m_CurrentName.clear();
    m_Calls.clear();
    m_NormalizedTime.clear();
}

} // namespace CorvaFramework
