#include "platform/engine/AnimationAudioSystem.h"

#include "platform/engine/Animation.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/UITweener.h"

namespace Platform::Engine
{

namespace
{
template <class T> void AdvanceAll(float delta)
{
    for (T* component : Object::FindObjectsOfType<T>())
    {
        if (component->IsAlive() && component->IsActiveAndEnabled())
        {
            component->Advance(delta);
        }
    }
}
} // namespace

void AnimationAudioSystem::RunStage(FrameStage stage)
{
    if (stage != FrameStage::Animation)
    {
        return;
    }
    const float delta = Time::DeltaTime();
    AdvanceAll<Animation>(delta);
    AdvanceAll<ParticleSystem>(delta);
    AdvanceAll<UITweener>(delta);
    AdvanceAll<AudioSource>(delta);
}

} // namespace Platform::Engine
