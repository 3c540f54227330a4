#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace Platform::Engine
{

// What the animation controller reports of a state: its name (empty: none), length in seconds and
// normalised time (time over length: the integer part counts the times it has run through, 0 for a state
// of no length).
struct AnimatorStateInfo
{
    std::string name;
    float length = 0;
    float normalizedTime = 0;
    bool loop = false;

    bool IsName(std::string_view stateName) const noexcept { return !name.empty() && name == stateName; }
};

// The animation state controller of a model: states by name, one of them current, played by name or
// cross-faded into over a duration. States advance at stage Animation by the scaled delta times `speed`
// while the component is active and enabled; during a cross-fade both the current and the next state
// advance, and the next one becomes current when the fade is over.
class Animator : public Behaviour
{
public:
    static constexpr int MaxStates = 256;

    // Adds a state of `length` seconds (replacing one of that name). A length below 0 or not finite, an
    // empty name, or a state beyond MaxStates is refused with a logged error.
    void AddState(std::string name, float length, bool loop = false);
    bool HasState(std::string_view name) const noexcept;
    int StateCount() const noexcept { return static_cast<int>(m_states.size()); }

    // Makes the state current at once at `normalizedTime`, ending a cross-fade. An unknown name logs a
    // warning and changes nothing.
    void Play(std::string_view name, float normalizedTime = 0);
    // Fades into the state (from its start) over `seconds` of scaled time; 0 or less, or without a current
    // state, it is a Play. An unknown name logs a warning and changes nothing.
    void CrossFadeInFixedTime(std::string_view name, float seconds);
    // The same over a fraction of the current state's length.
    void CrossFade(std::string_view name, float normalizedDuration);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The state faded into (empty while no cross-fade runs).
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const noexcept { return m_next >= 0; }
    // The cross-fade's progress, 0 to 1 (0 while none runs).
    float TransitionProgress() const noexcept;

    float speed = 1;

    // One frame's advance; the engine calls it at stage Animation.
    void Advance(float delta);

    void DumpState(ComponentDump& out) const override;

protected:
    void Awake() override;

private:
    struct State
    {
        std::string name;
        float length = 0;
        bool loop = false;
    };

    int Find(std::string_view name) const noexcept;
    int FindOrWarn(std::string_view name) const;
    AnimatorStateInfo Info(int state, float time) const;

    std::vector<State> m_states;
    int m_current = -1;
    float m_currentTime = 0;
    int m_next = -1;
    float m_nextTime = 0;
    float m_fadeElapsed = 0;
    float m_fadeLength = 0;
};

} // namespace Platform::Engine
