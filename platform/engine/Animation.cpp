/*
 * Plays named states over clips, each with its own time and weight. Play is a CrossFade of length
 * 0; a timed CrossFade sets target weights and fade speeds, and later Advance calls move the
 * weights and stop the states that reach 0. The component's Advance hands the same delta to its
 * states one by one. AddClip and RemoveClip change the set of states and draw a new stamp, which
 * tells callers that a state pointer they kept may be gone.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/ComponentDump.h"
#include "platform/engine/EngineLog.h"

namespace Platform::Engine
{

namespace
{
// Time goes back to 0 here because CrossFade does not rewind: a state stopped this way starts from
// its beginning when next played.
void StopState(AnimationState& state)
{
    state.enabled = false;
    state.time = 0;
    state.weight = 0;
}
} // namespace

// Not limited to 1, since looping states keep counting: 5 s into a clip of 2 s gives 2.5.
float AnimationState::NormalizedTime() const noexcept
{
    const float length = Length();
    return length > 0 ? time / length : 0.0F;
}

WrapMode AnimationState::EffectiveWrapMode() const noexcept
{
    if (wrapMode != WrapMode::Default)
    {
        return wrapMode;
    }
    // A destroyed clip yields Default, which Advance treats like Once.
    return m_clip && m_clip->IsAlive() ? m_clip->wrapMode : WrapMode::Default;
}

void AnimationState::Advance(float delta)
{
    if (!enabled)
    {
        return;
    }
    if (m_fadeSpeed > 0)
    {
        // The fade runs on the plain delta, not on the state's speed, so a slowed state still
        // fades in the requested time.
        const float step = m_fadeSpeed * delta;
        weight = weight < m_fadeTarget ? std::min(m_fadeTarget, weight + step) : std::max(m_fadeTarget, weight - step);
        // The exact comparison works because min and max return the target itself on reaching it:
        // weight 0.9 with speed 2 and delta 0.1 would be 1.1 and becomes 1.
        if (weight == m_fadeTarget)
        {
            m_fadeSpeed = 0;
            if (m_fadeTarget <= 0)
            {
                StopState(*this);
                return;
            }
        }
    }
    time += delta * speed;
    const float length = Length();
    switch (EffectiveWrapMode())
    {
    case WrapMode::Loop:
    // Time is left unwrapped and grows past the length.
    case WrapMode::PingPong:
        break;
    case WrapMode::ClampForever:
        time = std::clamp(time, 0.0F, length);
        break;
    case WrapMode::Default:
    case WrapMode::Once:
        // The test below 0 ends a state played backwards. With length 0, as for a destroyed clip,
        // the first advance stops the state.
        if (time >= length || time < 0)
        {
            StopState(*this);
        }
        break;
    }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name)
{
    if (!clip)
    {
        EngineLog::LogError("Animation.AddClip needs a clip");
        return;
    }
    // Dropping the old state first keeps names unique, which Find relies on as it returns the
    // first match. `name` is the method's own copy, so it outlives the removed state.
    RemoveClip(name);
    m_states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    m_stateSetStamp = NextStateSetStamp();
}

void Animation::RemoveClip(std::string_view name)
{
    if (std::erase_if(m_states, [&](const auto& state) { return state->Name() == name; }) > 0)
    {
        m_stateSetStamp = NextStateSetStamp();
    }
}

std::uint64_t Animation::NextStateSetStamp() noexcept
{
    // One counter serves all components, so no two draws give the same stamp. Relaxed order is
    // enough because only uniqueness matters, not the order of other memory.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

const AnimationState* Animation::Find(std::string_view name) const noexcept
{
    for (const auto& state : m_states)
    {
        if (state->Name() == name)
        {
            return state.get();
        }
    }
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) noexcept
{
    // The cast removes only the const that Find adds; the states themselves are not const.
    return const_cast<AnimationState*>(Find(name));
}

bool Animation::Play(std::string_view name)
{
    return CrossFade(name, 0);
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode)
{
    AnimationState* target = GetState(name);
    if (target == nullptr)
    {
        return false;
    }
    // A length that is zero, negative, infinite or NaN switches at once, so the divisions below
    // never see it.
    const bool fade = fadeLength > 0 && std::isfinite(fadeLength);
    for (const auto& state : m_states)
    {
        AnimationState& s = *state;
        if (&s == target)
        {
            s.enabled = true;
            s.m_fadeTarget = 1;
            s.m_fadeSpeed = fade ? 1 / fadeLength : 0;
            // A fade starts from the weight the state has now: from 0.4 over 0.5 s the speed is 2
            // per second, and full weight comes after 0.3 s.
            s.weight = fade ? s.weight : 1;
        }
        else if (mode == PlayMode::StopSameLayer && s.layer != target->layer)
        {
            continue;
        }
        else if (s.enabled && fade)
        {
            // The state stays enabled and keeps advancing until its weight is 0; the state's
            // Advance then stops it.
            s.m_fadeTarget = 0;
            s.m_fadeSpeed = 1 / fadeLength;
        }
        else
        {
            StopState(s);
        }
    }
    return true;
}

void Animation::Stop(std::string_view name)
{
    if (AnimationState* state = GetState(name))
    {
        StopState(*state);
    }
}

void Animation::Stop()
{
    for (const auto& state : m_states)
    {
        StopState(*state);
    }
}

// A state that is fading out still counts as playing.
bool Animation::IsPlaying(std::string_view name) const noexcept
{
    const AnimationState* state = Find(name);
    return state != nullptr && state->enabled;
}

bool Animation::IsPlaying() const noexcept
{
    return std::ranges::any_of(m_states, [](const auto& state) { return state->enabled; });
}

void Animation::Advance(float delta)
{
    for (const auto& state : m_states)
    {
        state->Advance(delta);
    }
}

void Animation::DumpState(ComponentDump& out) const
{
    if (m_clip)
    {
        out.Text("clip", m_clip->name);
    }
    std::string states;
    for (const auto& state : m_states)
    {
        states.append(states.empty() ? "" : " ").append(state->Name());
    }
    out.Text("states", states);
    out.Value("playing", IsPlaying());
}

} // namespace Platform::Engine
