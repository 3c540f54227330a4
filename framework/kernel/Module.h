#pragma once
// Base of the framework modules: a small lifecycle (initialise, start, update, stop, reset, release)
// with state flags and an optional hidden behaviour that hosts the module's frame routines.

#include <cstdint>

#include "framework/base/NoneBehaviour.h"
#include "framework/kernel/Lifecycle.h"
#include "framework/kernel/ModuleType.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

// Marks a module class with its module type number; the registry does not consult it. C++ has no
// attributes on classes, so a module class carries the mark as its static member `Attribute`.
struct ModuleAttribute
{
    constexpr explicit ModuleAttribute(ModuleType modelType) : ModelType(static_cast<int32_t>(modelType)) {}
    int32_t ModelType;
};

class IModule
{
public:
    virtual ~IModule() = default;
    virtual bool IsCreated() const = 0;
    virtual bool IsRuning() const = 0;
    virtual bool IsReleasing() const = 0;
    virtual ModuleType Type() const = 0;
    virtual void Initialization() = 0;
    virtual void Reset() = 0;
    virtual void Release() = 0;
    virtual Platform::Routine Start() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;
};

class Module : public Lifecycle<IModule>
{
public:
    ~Module() override;

    bool IsReleasing() const final { return m_IsReleasing; }
    // OnRelease, then the host behaviour goes; IsRuning is left as it was.
    void Release() final;

protected:
    // The routine host, or none before EnableMono.
    NoneBehaviour* Behaviour() const { return m_Behaviour.Get(); }
    // Creates the host, a hidden object named after the module's full class name.
    void EnableMono();
    // Destroys the host and its object; routines hosted on it end with it.
    void DisableMono();

private:
    bool m_IsReleasing = false;
    Platform::Engine::ObjectRef<NoneBehaviour> m_Behaviour;
};

} // namespace CorvaFramework
