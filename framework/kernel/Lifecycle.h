#pragma once
// The small lifecycle that kernels and modules share over their interface: Initialization sets
// IsCreated from OnInitialization, Start runs OnStart to its end and then sets IsRuning, Stop calls
// OnStop and clears IsRuning; Reset and Update call their hooks. Each class writes its own Release.

#include "platform/engine/Routine.h"

namespace CorvaFramework
{

template <class Interface> class Lifecycle : public Interface
{
public:
    bool IsCreated() const final { return m_IsCreated; }
    bool IsRuning() const final { return m_IsRuning; }

    void Initialization() final
    {
        m_IsCreated = false;
        if (OnInitialization())
        {
            m_IsCreated = true;
        }
    }
    void Reset() final { OnReset(); }
    Platform::Routine Start() final
    {
        co_await OnStart();
        m_IsRuning = true;
    }
    void Stop() final
    {
        OnStop();
        m_IsRuning = false;
    }
    void Update() final { OnUpdate(); }

protected:
    virtual bool OnInitialization() { return true; }
    virtual void OnReset() {}
    virtual void OnRelease() {}
    // Default: waits one frame.
    virtual Platform::Routine OnStart() { co_await Platform::NextFrame{}; }
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    // For Release, once the class's own release steps are done.
    void MarkReleased() { m_IsCreated = false; }

private:
    bool m_IsCreated = false;
    bool m_IsRuning = false;
};

} // namespace CorvaFramework
