#pragma once
// Plays states of one animation component at a time: by name, by a row of the animation settings table
// or by a clip named after a resource; chooses where an interrupted loop continues, cross-fades, and
// calls an end callback through the timer module once the state's length and fade have passed. Main
// thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "framework/kernel/Module.h"
#include "platform/engine/Animation.h"
#include "platform/engine/ObjectRef.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

class AnimationModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::AnimationModule};
    using OnAnimationEnd = std::function<void(const std::string& state)>;
    static constexpr const char* AniTimerKey = "AnimationModule";

    ModuleType Type() const override { return ModuleType::AnimationModule; }

    bool Play(Platform::Engine::Animation* animation, int32_t AnimID, const std::string& callKey, OnAnimationEnd call);
    bool Play(Platform::Engine::Animation* animation, int32_t AnimID, float speed, float startNormalizedTime,
              eAniamtionWrapMode wrapMode, eAnimationPriority priority, const std::string& callKey,
              OnAnimationEnd call, float fadeLength);
    bool PlayByRes(Platform::Engine::Animation* animation, int32_t aniResKey, const std::string& callKey,
                   OnAnimationEnd call);
    bool PlayByRes(Platform::Engine::Animation* animation, int32_t aniResKey, float speed, float startNormalizedTime,
                   eAniamtionWrapMode wrapMode, eAnimationPriority priority, const std::string& callKey,
                   OnAnimationEnd call, float fadeLength);
    bool PlayAnimation(Platform::Engine::Animation* animation, const std::string& name, float speed,
                       float startNormalizedTime, eAniamtionWrapMode wrapMode, eAnimationPriority priority,
                       const std::string& callKey, OnAnimationEnd call, float fadeLength);
    bool PlayAnimationClip(Platform::Engine::Animation* animation, const std::string& name, const std::string& callKey,
                           OnAnimationEnd call, float fadeLength);
    void StopAnimation();

    float GetNormalizedTime(const std::string& name) const;
    void SetNormalizedTime(const std::string& name, float time);
    const std::string& StateName() const noexcept { return m_CurrentName; }
    Platform::Engine::Animation* currentAnimation() const noexcept { return m_Animation.Get(); }

    // For inspection.
    std::size_t PendingCalls() const noexcept { return m_Calls.size(); }

protected:
    void OnStop() override;
    void OnRelease() override;

private:
    // Remembers the component and finds the state; null without one.
    Platform::Engine::AnimationState* Prepare(Platform::Engine::Animation* animation, const std::string& name);
    void Finish(Platform::Engine::Animation& animation, Platform::Engine::AnimationState& state,
                const std::string& callKey, OnAnimationEnd call, float fadeLength);
    void SetEndTimer(const std::string& callKey, float seconds);
    void OnPlayEnd(const std::string& timerKey);

    std::string m_CurrentName;
    std::map<std::string, float> m_NormalizedTime;
    Platform::Engine::ObjectRef<Platform::Engine::Animation> m_Animation;
    std::unordered_map<std::string, OnAnimationEnd> m_Calls;
};

} // namespace CorvaFramework
