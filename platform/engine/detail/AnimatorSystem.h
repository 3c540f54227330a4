#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/ObjectRef.h"

#include <vector>

namespace Platform::Engine
{
class Animator;
}

namespace Platform::Engine::detail
{

struct EngineState;

// Stage Animation: advances the animation controllers of active objects that are enabled, in the order
// they were added, by the frame's scaled delta. Added to the engine with its first controller.
class AnimatorSystem final : public EngineSystem
{
public:
    void RunStage(FrameStage stage) override;

    std::vector<ObjectRef<Animator>> animators;
};

// The engine's controllers, the system added when there is none yet.
std::vector<ObjectRef<Animator>>& AnimatorsOf(EngineState& state);

} // namespace Platform::Engine::detail
