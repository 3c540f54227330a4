/*
 * Tracks the playback position of one clip, moved on by the time passed to Advance.
 */
#include "platform/engine/AudioSource.h"

#include <cmath>

#include "platform/engine/EngineLog.h"

namespace Platform::Engine
{

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Stopping first keeps the old clip's position from carrying over to the new one.
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::Play()
{
    if (!m_clip || !m_clip->IsAlive())
    {
        EngineLog::LogWarning("AudioSource.Play: no audio clip");
        m_playing = false;
        return;
    }
    m_playing = true;
    m_time = 0;
}

void AudioSource::Stop() noexcept
{
    m_playing = false;
    m_time = 0;
}

void AudioSource::Advance(float delta)
{
    if (!m_playing)
    {
        return;
    }
    // A missing or destroyed clip counts as length 0, so playback stops at the next non-negative
    // step.
    const float length = m_clip && m_clip->IsAlive() ? m_clip->length : 0.0F;
    m_time += delta;
    if (m_time < length)
    {
        return;
    }
    if (loop && length > 0)
    {
        // Keeps the overshoot: with length 2, a time of 2.5 goes on at 0.5.
        m_time = std::fmod(m_time, length);
    }
    else
    {
        Stop();
    }
}

} // namespace Platform::Engine
