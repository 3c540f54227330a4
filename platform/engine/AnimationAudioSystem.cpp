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
// Those attached to objects active when the pass begins, as FindObjectsOfType would find them. `found` is
// scratch kept between frames, so that an idle frame allocates nothing.
template <class T> void AdvanceAll(detail::ComponentKind kind, float delta, std::vector<Component*>& found)
{
    found.clear();
    for (Component* component : detail::State().objects.Live(kind))
    {
        if (component->GetSceneObject().ActiveInHierarchy())
        {
            found.push_back(component);
        }
    }
    for (Component* entry : found)
    {
        auto* component = static_cast<T*>(entry);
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
    // Taken out while the pass runs, so that a pass started from an advance cannot clear it under this one.
    std::vector<Component*> found = std::move(m_Found);
    AdvanceAll<Animation>(detail::KindAnimation, delta, found);
    AdvanceAll<ParticleSystem>(detail::KindParticleSystem, delta, found);
    AdvanceAll<UITweener>(detail::KindTweener, delta, found);
    AdvanceAll<AudioSource>(detail::KindAudioSource, delta, found);
    found.clear();
    m_Found = std::move(found);
}

} // namespace Platform::Engine
