/*
 * Runs a small state controller that tracks times and fades between named states. States are
 * referred to by index: m_current is the playing one, m_next the one faded into, and -1 means
 * none. Play and the two cross-fade methods set these indices, Advance moves the times and
 * promotes m_next once the fade is over, and the info methods and DumpState only read them. States
 * are added or replaced in place but never removed, so a stored index stays valid.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/AnimatorSystem.h"
#include "platform/engine/detail/EngineState.h"

#include <cmath>

namespace Platform::Engine
{

void Animator::Awake()
{
    // Enters the component in the list of animators kept with the current engine's state.
    detail::AnimatorsOf(detail::State()).push_back(ObjectRef<Animator>(this));
}

void Animator::AddState(std::string name, float length, bool loop)
{
    if (name.empty() || !std::isfinite(length) || length < 0)
    {
        EngineLog::LogError("Animator: a state needs a name and a finite length >= 0");
        return;
    }
    if (const int at = Find(name); at >= 0)
    {
        // Replacing in the same slot keeps m_current and m_next valid. A playing state keeps its
        // time in seconds, so at 1 s a length changed from 2 to 4 moves its normalised time from
        // 0.5 to 0.25. This also works when MaxStates is reached.
        m_states[static_cast<std::size_t>(at)] = State{std::move(name), length, loop};
        return;
    }
    if (StateCount() >= MaxStates)
    {
        EngineLog::LogError("Animator: more than " + std::to_string(MaxStates) + " states, '" + name +
                            "' is not added");
        return;
    }
    m_states.push_back(State{std::move(name), length, loop});
}

bool Animator::HasState(std::string_view name) const noexcept
{
    return Find(name) >= 0;
}

int Animator::Find(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
    {
        if (m_states[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Play and the cross-fades share this lookup, so the same warning text appears for each of them.
int Animator::FindOrWarn(std::string_view name) const
{
    const int at = Find(name);
    if (at < 0)
    {
        EngineLog::LogWarning("Animator.GotoState: State could not be found: " + std::string(name));
    }
    return at;
}

void Animator::Play(std::string_view name, float normalizedTime)
{
    const int at = FindOrWarn(name);
    if (at < 0)
    {
        return;
    }
    m_current = at;
    const float normalized = std::isfinite(normalizedTime) ? normalizedTime : 0.0F;
    // Times are stored in seconds: 0.25 of a state of 2 s starts at 0.5.
    m_currentTime = normalized * m_states[static_cast<std::size_t>(at)].length;
    // Clearing m_next is what ends a running fade, as IsInTransition and Advance test that index.
    m_next = -1;
    m_nextTime = 0;
    m_fadeElapsed = 0;
    m_fadeLength = 0;
}

void Animator::CrossFadeInFixedTime(std::string_view name, float seconds)
{
    const int at = FindOrWarn(name);
    if (at < 0)
    {
        return;
    }
    if (m_current < 0 || !std::isfinite(seconds) || seconds <= 0)
    {
        Play(name);
        return;
    }
    // A fade begun during another replaces its target, while m_current stays the state faded from.
    // Since `seconds` is above 0 here, m_fadeLength is never 0 while m_next is set, and
    // TransitionProgress can divide by it.
    m_next = at;
    m_nextTime = 0;
    m_fadeElapsed = 0;
    m_fadeLength = seconds;
}

void Animator::CrossFade(std::string_view name, float normalizedDuration)
{
    // With a current state of 2 s, 0.25 gives a fade of 0.5 s. Without a current state, or with
    // one of length 0, the product is not a positive duration and the call turns into a Play.
    const float length = m_current >= 0 ? m_states[static_cast<std::size_t>(m_current)].length : 0.0F;
    CrossFadeInFixedTime(name, normalizedDuration * length);
}

AnimatorStateInfo Animator::Info(int state, float time) const
{
    if (state < 0)
    {
        return {};
    }
    const State& s = m_states[static_cast<std::size_t>(state)];
    // Time is not wrapped, for looping states or others; `loop` is only reported, and 5 s into a
    // state of 2 s reads 2.5.
    return {s.name, s.length, s.length > 0 ? time / s.length : 0.0F, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const
{
    return Info(m_current, m_currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const
{
    return Info(m_next, m_nextTime);
}

float Animator::TransitionProgress() const noexcept
{
    return m_next >= 0 ? std::fmin(1.0F, m_fadeElapsed / m_fadeLength) : 0.0F;
}

void Animator::Advance(float delta)
{
    if (m_current < 0)
    {
        return;
    }
    // A speed that is not finite counts as 0, which holds the animator still instead of spoiling
    // the stored times.
    const float step = delta * (std::isfinite(speed) ? speed : 0.0F);
    m_currentTime += step;
    if (m_next < 0)
    {
        return;
    }
    m_nextTime += step;
    // The fade runs on the scaled step as well: at speed 2, a fade of 0.5 s is over after 0.25 s
    // of delta.
    m_fadeElapsed += step;
    if (m_fadeElapsed >= m_fadeLength)
    {
        m_current = m_next;
        // The new current state takes over the time it gathered during the fade, so it continues
        // without a jump.
        m_currentTime = m_nextTime;
        m_next = -1;
        m_nextTime = 0;
        m_fadeElapsed = 0;
        m_fadeLength = 0;
    }
}

void Animator::DumpState(ComponentDump& out) const
{
    const AnimatorStateInfo current = GetCurrentAnimatorStateInfo();
    out.Value("states", StateCount());
    out.Text("state", current.name);
    out.Value("normalizedTime", current.normalizedTime);
    // The transition fields are written only during a fade, so their absence in a dump means that
    // none was running.
    if (IsInTransition())
    {
        const AnimatorStateInfo next = GetNextAnimatorStateInfo();
        out.Text("next", next.name);
        out.Value("nextNormalizedTime", next.normalizedTime);
        out.Value("transition", TransitionProgress());
    }
    out.Value("speed", speed);
}

} // namespace Platform::Engine
