/*
 * Advances the registered animators once per frame, in list order, after dropping references whose
 * object is gone. The system itself is created by the first call to AnimatorsOf.
 */
#include "platform/engine/detail/AnimatorSystem.h"

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"

#include <algorithm>

namespace Platform::Engine::detail
{

void AnimatorSystem::RunStage(FrameStage stage)
{
    if (stage != FrameStage::Animation)
    {
        return;
    }
    std::erase_if(animators, [](const ObjectRef<Animator>& animator) { return !animator; });
    const float delta = Time::DeltaTime();
    // A snapshot: a controller added meanwhile starts with the next frame.
    const std::vector<ObjectRef<Animator>> pass = animators;
    for (const ObjectRef<Animator>& ref : pass)
    {
        // Resolved again for each entry, since an animator advanced earlier in this pass may have
        // destroyed this one.
        Animator* animator = ref.Get();
        if (animator != nullptr && animator->IsActiveAndEnabled())
        {
            animator->Advance(delta);
        }
    }
}

std::vector<ObjectRef<Animator>>& AnimatorsOf(EngineState& state)
{
    if (state.animatorSystem == nullptr)
    {
        // The engine owns the system; the state keeps a plain pointer to find it again.
        state.animatorSystem =
            &EngineInstance::Get().AddSystem(std::make_unique<AnimatorSystem>(), {FrameStage::Animation});
    }
    return state.animatorSystem->animators;
}

} // namespace Platform::Engine::detail
