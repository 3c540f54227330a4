#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace Platform::Engine
{

// Where the scene is heard from; the stand-in only records that there is one.
class AudioListener : public Behaviour
{
};

// Plays one clip. While playing, its time runs with the frame (stage Animation, scaled delta); at the
// clip's end it stops (time 0) unless it loops, when the time wraps around.
class AudioSource : public Behaviour
{
public:
    const std::shared_ptr<AudioClip>& Clip() const noexcept { return m_clip; }
    // Setting a clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume = 1;
    bool loop = false;

    // From the start; without a live clip a warning and nothing else.
    void Play();
    void Stop() noexcept;
    bool IsPlaying() const noexcept { return m_playing; }
    float GetTime() const noexcept { return m_time; }

    // One frame's advance; the engine calls it at stage Animation for active, enabled sources.
    void Advance(float delta);

private:
    std::shared_ptr<AudioClip> m_clip;
    bool m_playing = false;
    float m_time = 0;
};

} // namespace Platform::Engine
