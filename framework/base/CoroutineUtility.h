#pragma once
// The host of the frame routines of objects that are not engine behaviours themselves.

#include <mutex>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaFramework
{

class CoroutineUtility : public Platform::Engine::Behaviour
{
public:
    // The first host among the loaded objects, else a new hidden one; none once any host was
    // destroyed (the application is quitting).
    static CoroutineUtility* Instance();

protected:
    void OnDestroy() override;
};

} // namespace CorvaFramework
