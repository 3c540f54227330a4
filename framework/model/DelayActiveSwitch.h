#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaFramework
{

// Sets its target (its own object when none is set) shown or hidden when it starts and switches it
// back `delayTime` seconds later. Settings come from the object template; DelayDeActive and
// DelayShowActive are its two settings of the first state.
class DelayActiveSwitch : public Platform::Engine::Behaviour
{
public:
    float delayTime = 1.0F;
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> target;
    // The template's form of `target`: a child path of the own object, looked up when the behaviour
    // starts (a template makes the children on later lines). Used only while `target` is not set.
    std::string targetPath;

    // Whether the target is shown at the start (and hidden after the delay).
    bool ShowsFirst() const { return m_ShowFirst; }

protected:
    explicit DelayActiveSwitch(bool showFirst) : m_ShowFirst(showFirst) {}

    void Start() override;

private:
    void DelayFunc();

    const bool m_ShowFirst;
};

} // namespace CorvaFramework
