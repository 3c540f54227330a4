#include "platform/engine/ParticleSystem.h"

#include <cmath>

#include "platform/engine/ComponentDump.h"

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
    if (!(step > 0.0F))
    {
        return;
    }
    if (m_delayLeft > 0.0F)
    {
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
        m_time = std::fmod(m_time, m_main.duration);
    }
    else
    {
        Stop();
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
