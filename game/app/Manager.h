#pragma once
// Base of the game managers: the kernel's lifecycle (created and running flags around the hooks that a
// manager overrides), its release, and an optional empty behaviour of its own (a host for routines).
// Main thread.

#include "framework/base/NoneBehaviour.h"
#include "framework/kernel/Lifecycle.h"
#include "game/app/IManager.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaGame
{

class Manager : public CorvaFramework::Lifecycle<IManager>
{
public:
    ~Manager() override;

    bool IsReleasing() const { return m_IsReleasing; }
    CorvaFramework::NoneBehaviour* Behaviour() const { return m_Behaviour.Get(); }

    // OnRelease, then the behaviour goes and the manager is no longer created.
    void Release() override;

protected:
    // A behaviour on a new object named after the manager's full class name, once.
    void EnableMono();
    void DisableMono();

private:
    bool m_IsReleasing = false;
    Platform::Engine::ObjectRef<CorvaFramework::NoneBehaviour> m_Behaviour;
};

} // namespace CorvaGame
