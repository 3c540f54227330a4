#pragma once

#include "platform/engine/EngineSystem.h"

#include <vector>

namespace Platform::Engine
{

class Component;

// Stage Animation: advances the animation components' states, the particle systems' play time, the UI
// tweens and the playing audio sources by the frame's scaled delta, those of active objects with the
// component enabled, in creation order.
class AnimationAudioSystem final : public EngineSystem
{
public:
    void RunStage(FrameStage stage) override;

private:
    std::vector<Component*> m_Found;
};

} // namespace Platform::Engine
