#include "platform/engine/AnimationAudioSystem.h"

#include "platform/engine/Animation.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/UITweener.h"
#include "platform/engine/detail/EngineState.h"

#include <vector>

namespace Platform::Engine
{

namespace
{
// Those attached to objects active when the pass begins, as FindObjectsOfType would find them.
template <class T> void AdvanceAll(detail::ComponentKind kind, float delta)
{
    std::vector<T*> found;
    for (Component* component : detail::State().objects.Live(kind))
    {
        if (component->GetSceneObject().ActiveInHierarchy())
        {
            found.push_back(static_cast<T*>(component));
        }
    }
    for (T* component : found)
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
    AdvanceAll<Animation>(detail::KindAnimation, delta);
    AdvanceAll<ParticleSystem>(detail::KindParticleSystem, delta);
    AdvanceAll<UITweener>(detail::KindTweener, delta);
    AdvanceAll<AudioSource>(detail::KindAudioSource, delta);
}

} // namespace Platform::Engine
