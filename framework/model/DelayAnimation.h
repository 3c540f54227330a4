#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaFramework
{

// Plays a randomly chosen clip after a delay and then again and again at random intervals, until its
// animation component is gone. Settings come from the object template.
class DelayAnimation : public Platform::Engine::Behaviour
{
public:
    float DelayTime = 0.0F;
    float LoopMin = 2.0F;
    float LoopMax = 3.0F;
    std::vector<std::shared_ptr<Platform::Engine::AnimationClip>> Animations;
    Platform::Engine::ObjectRef<Platform::Engine::Animation> ExcuteAnimation;

protected:
    void Start() override;

private:
    void PlayAnim();
};

} // namespace CorvaFramework
