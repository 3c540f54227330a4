/*
 * Runs a particle system's playback clock: Play arms it, Advance moves it through the start delay
 * and the cycle, and Stop rewinds it. IsAlive and Clear can also reach the systems on objects
 * below.
 */
#include "platform/engine/ParticleSystem.h"

#include <cmath>

#include "platform/engine/ComponentDump.h"
#include "platform/engine/SceneObject.h"

#include <functional>

namespace Platform::Engine
{

void ParticleSystem::Awake()
{
    if (GetComponent<ParticleSystemRenderer>() == nullptr)
    {
        GetSceneObject().AddComponent<ParticleSystemRenderer>();
    }
    if (m_main.playOnAwake)
    {
        Play();
    }
}

// A call while playing changes nothing; restarting with the delay takes a Stop first.
void ParticleSystem::Play()
{
    if (m_playing)
    {
        return;
    }
    m_playing = true;
    m_time = 0.0F;
    m_delayLeft = m_main.startDelay.constant;
}

void ParticleSystem::Stop()
{
    m_playing = false;
    m_time = 0.0F;
    m_delayLeft = 0.0F;
}

void ParticleSystem::Advance(float delta)
{
    if (!m_playing || !GetSceneObject().ActiveInHierarchy())
    {
        return;
    }
    float step = delta * m_main.simulationSpeed;
    // The negated test also turns away a NaN step, which step <= 0 would let through.
    if (!(step > 0.0F))
    {
        return;
    }
    if (m_delayLeft > 0.0F)
    {
        // The delay uses up its part of the step and the rest counts as playback: 0.5 s left and a
        // step of 0.7 s give a time of 0.2 s.
        const float waited = std::fmin(step, m_delayLeft);
        m_delayLeft -= waited;
        step -= waited;
    }
    m_time += step;
    if (m_time < m_main.duration)
    {
        return;
    }
    if (m_main.loop && m_main.duration > 0.0F)
    {
        // Keeps the overshoot, so cycles don't drift: at a duration of 5 s, a time of 5.2 s
        // becomes 0.2 s. The start delay is not waited again.
        m_time = std::fmod(m_time, m_main.duration);
    }
    else
    {
        Stop();
    }
}

namespace
{
// The systems on every object below `object`, depth first.
void ForEachBelow(const SceneObject& object, const std::function<void(ParticleSystem&)>& visit)
{
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        const SceneObject& child = *object.Child(i);
        for (ParticleSystem* system : child.GetComponents<ParticleSystem>())
        {
            visit(*system);
        }
        ForEachBelow(child, visit);
    }
}
} // namespace

bool ParticleSystem::IsAlive(bool withChildren) const
{
    bool alive = m_playing;
    if (withChildren)
    {
        // The call without an argument asks whether the system is undestroyed and does not
        // recurse; ForEachBelow already covers every depth.
        ForEachBelow(GetSceneObject(), [&alive](ParticleSystem& system)
                     { alive = alive || (system.IsAlive() && system.m_playing); });
    }
    return alive;
}

void ParticleSystem::Clear(bool withChildren)
{
    const auto restart = [](ParticleSystem& system)
    {
        if (system.m_playing)
        {
            system.m_time = 0.0F;
        }
    };
    restart(*this);
    if (withChildren)
    {
        ForEachBelow(GetSceneObject(), restart);
    }
}

void ParticleSystem::DumpState(ComponentDump& out) const
{
    out.Value("playing", m_playing);
    out.Value("time", m_time);
    out.Value("duration", m_main.duration);
    out.Value("loop", m_main.loop);
    out.Value("simulationSpeed", m_main.simulationSpeed);
}

} // namespace Platform::Engine
