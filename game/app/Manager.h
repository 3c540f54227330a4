#pragma once
// Base of the game managers: the created and running flags around the hooks that a manager overrides,
// and an optional empty behaviour of its own (a host for routines). Main thread.

#include "framework/base/NoneBehaviour.h"
#include "game/app/IManager.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaGame
{

class Manager : public IManager
{
public:
    ~Manager() override;

    bool IsCreated() const override { return m_IsCreated; }
    bool IsRuning() const override { return m_IsRuning; }
    bool IsReleasing() const { return m_IsReleasing; }
    CorvaFramework::NoneBehaviour* Behaviour() const { return m_Behaviour.Get(); }

    // Created once OnInitialization answers true.
    void Initialization() override;
    void Reset() override { OnReset(); }
    void Release() override;
    // Waits for OnStart, then the manager runs.
    Platform::Routine Start() override;
    void Stop() override;
    void Update() override { OnUpdate(); }

protected:
    virtual bool OnInitialization() { return true; }
    virtual void OnReset() {}
    virtual void OnRelease() {}
    // Default: one frame.
    virtual Platform::Routine OnStart();
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    // A behaviour on a new object named after the manager's full class name, once.
    void EnableMono();
    void DisableMono();

private:
    bool m_IsCreated = false;
    bool m_IsRuning = false;
    bool m_IsReleasing = false;
    Platform::Engine::ObjectRef<CorvaFramework::NoneBehaviour> m_Behaviour;
};

} // namespace CorvaGame
