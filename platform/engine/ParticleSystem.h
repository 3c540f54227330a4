#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/math/Color.h"

namespace Platform::Engine
{

// A value the particle settings take per particle: here always one constant.
struct MinMaxCurve
{
    float constant = 0.0F;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}
    bool operator==(const MinMaxCurve&) const = default;
};

// A colour the particle settings take per particle: here always one colour.
struct MinMaxGradient
{
    Color color = Color::white();

    MinMaxGradient() = default;
    MinMaxGradient(Color value) : color(value) {}
    bool operator==(const MinMaxGradient&) const = default;
};

class ParticleSystemRenderer final : public Renderer
{
};

// A particle emitter's settings and play state; no particle is simulated. A playing system waits out its
// start delay, then its time runs by the scaled frame delta times the simulation speed (stage
// Animation, while its object is active in the hierarchy); at the duration a looping system starts
// over and any other stops. Adding one adds its renderer when the object has none.
class ParticleSystem final : public Behaviour
{
public:
    struct MainModule
    {
        float duration = 5.0F;
        bool loop = true;
        MinMaxCurve startDelay{0.0F};
        MinMaxCurve startLifetime{5.0F};
        MinMaxCurve startSpeed{5.0F};
        MinMaxGradient startColor{};
        float simulationSpeed = 1.0F;
        bool playOnAwake = true;
    };

    MainModule& main() noexcept { return m_main; }
    const MainModule& main() const noexcept { return m_main; }

    void Play();
    // Stops emitting and rewinds.
    void Stop();
    bool IsPlaying() const noexcept { return m_playing; }
    bool IsStopped() const noexcept { return !m_playing; }
    // Playback time within the current cycle, in seconds (0 while the start delay runs).
    float Time() const noexcept { return m_time; }

    ParticleSystemRenderer* Renderer() const { return GetComponent<ParticleSystemRenderer>(); }

    // One frame's advance; the engine calls it at stage Animation.
    void Advance(float delta);

    void DumpState(ComponentDump& out) const override;

    // Whether it or (withChildren) a particle system below its object still plays. IsAlive() without
    // an argument stays the object's own "not destroyed".
    using Behaviour::IsAlive;
    bool IsAlive(bool withChildren) const;
    // Drops the particles emitted so far, of it and (withChildren) the systems below: the current cycle
    // starts over; playing systems go on playing.
    void Clear(bool withChildren = true);

protected:
    void Awake() override;

private:
    MainModule m_main;
    bool m_playing = false;
    float m_time = 0.0F;
    float m_delayLeft = 0.0F;
};

} // namespace Platform::Engine
