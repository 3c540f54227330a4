#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaFramework
{

// Hides its target (its own object when none is set) when it starts and shows it again `delayTime`
// seconds later. Settings come from the object template.
class DelayDeActive : public Platform::Engine::Behaviour
{
public:
    float delayTime = 1.0F;
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> target;

protected:
    void Start() override;

private:
    void DelayFunc();
};

} // namespace CorvaFramework
