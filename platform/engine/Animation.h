#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Behaviour.h"

namespace Platform::Engine
{

// One named state of an Animation: a clip with its own speed, layer, wrap mode and time. An enabled
// state advances with the frame (stage Animation) by the scaled delta times its speed; a Once/Default
// state reaching its length stops (disabled, time 0), Loop and PingPong go on, ClampForever stays at
// the end, enabled.
class AnimationState
{
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : m_name(std::move(name)), m_clip(std::move(clip))
    {
    }

    const std::string& Name() const noexcept { return m_name; }
    const std::shared_ptr<AnimationClip>& Clip() const noexcept { return m_clip; }
    // The clip's length; 0 for a destroyed clip.
    float Length() const noexcept { return m_clip && m_clip->IsAlive() ? m_clip->length : 0.0F; }

    float speed = 1;
    int layer = 0;
    // Default: the clip's wrap mode.
    WrapMode wrapMode = WrapMode::Default;
    float time = 0;
    bool enabled = false;
    float weight = 0;

    // Time over length; 0 for a state of no length.
    float NormalizedTime() const noexcept;
    void SetNormalizedTime(float normalized) noexcept { time = normalized * Length(); }
    WrapMode EffectiveWrapMode() const noexcept;

private:
    friend class Animation;
    void Advance(float delta);

    std::string m_name;
    std::shared_ptr<AnimationClip> m_clip;
    float m_fadeTarget = 0;
    float m_fadeSpeed = 0; // weight per second; 0: no fade running
};

// Which other states a play stops: those of the played state's layer, or all of them.
enum class PlayMode
{
    StopSameLayer = 0,
    StopAll = 4,
};

// When an animation component advances: always, or only while its object's renderers are seen. Nothing
// is drawn here, so it advances either way; the setting is kept for those who read it.
enum class AnimationCullingType
{
    AlwaysAnimate = 0,
    BasedOnRenderers = 1,
};

// The animation component: named states over clips, played, cross-faded and stopped.
class Animation : public Behaviour
{
public:
    // Whether it advances with the physics step rather than the frame; kept, the frame drives it.
    bool AnimatePhysics() const noexcept { return m_animatePhysics; }
    void SetAnimatePhysics(bool on) noexcept { m_animatePhysics = on; }
    AnimationCullingType CullingType() const noexcept { return m_cullingType; }
    void SetCullingType(AnimationCullingType type) noexcept { m_cullingType = type; }

    // The clip played when none is named (none at first); it loops or plays once by its state's wrap mode.
    const std::shared_ptr<AnimationClip>& Clip() const noexcept { return m_clip; }
    void SetClip(std::shared_ptr<AnimationClip> clip) noexcept { m_clip = std::move(clip); }
    // Adds a state over the clip under `name` (replacing one of that name). A null clip is refused.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    AnimationState* GetState(std::string_view name) noexcept;
    const AnimationState* GetState(std::string_view name) const noexcept { return Find(name); }
    int GetClipCount() const noexcept { return static_cast<int>(m_states.size()); }
    // Changes whenever a state is added or removed, and differs between components, so a caller may
    // keep a state it found while component and stamp stay the same.
    std::uint64_t StateSetStamp() const noexcept { return m_stateSetStamp; }

    // Plays the state at full weight at once, stopping all others; false without such a state.
    bool Play(std::string_view name);
    // Fades the state in over `fadeLength` seconds and the others that `mode` names out; those that
    // reach weight 0 stop. States of other layers under StopSameLayer play on untouched. A fade of 0 or
    // less switches at once. False without such a state.
    bool CrossFade(std::string_view name, float fadeLength, PlayMode mode = PlayMode::StopAll);
    void Stop(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const noexcept;
    bool IsPlaying() const noexcept;

    // One frame's advance; the engine calls it at stage Animation for active, enabled components.
    void Advance(float delta);

    void DumpState(ComponentDump& out) const override;

private:
    const AnimationState* Find(std::string_view name) const noexcept;
    static std::uint64_t NextStateSetStamp() noexcept;
    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::shared_ptr<AnimationClip> m_clip;
    std::uint64_t m_stateSetStamp = NextStateSetStamp();
    bool m_animatePhysics = false;
    AnimationCullingType m_cullingType = AnimationCullingType::AlwaysAnimate;
};

} // namespace Platform::Engine
