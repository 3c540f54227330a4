#pragma once
// A kernel of the framework: a container of services with the same small lifecycle as a module.

#include <cstdint>
#include <string_view>

#include "platform/engine/Routine.h"

namespace CorvaFramework
{

enum class HRESULT : int16_t
{
    Failed = 0,
    Succeed = 1,
};

enum class KernelType : int32_t
{
    ModulesKernel = 0,
    Count = 1,
};

const char* ToString(KernelType type);

class IKernel
{
public:
    virtual ~IKernel() = default;
    virtual bool IsCreated() const = 0;
    virtual bool IsRuning() const = 0;
    virtual int TotalCount() const = 0;
    virtual void Initialization() = 0;
    virtual void Reset() = 0;
    virtual void Release() = 0;
    virtual Platform::Routine Start() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;
};

class Kernel : public IKernel
{
public:
    bool IsCreated() const final { return m_IsCreated; }
    bool IsRuning() const final { return m_IsRuning; }
    int TotalCount() const final { return m_TotalCount; }

    void Initialization() final;
    void Reset() final { OnReset(); }
    void Release() final;
    Platform::Routine Start() final;
    void Stop() final;
    void Update() final { OnUpdate(); }

protected:
    virtual bool OnInitialization() { return true; }
    virtual void OnReset() {}
    virtual void OnRelease() {}
    // Default: waits one frame.
    virtual Platform::Routine OnStart();
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    void SetTotalCount(int count) { m_TotalCount = count; }
    // Kept for the kernels' trace points; prints nothing.
    void DebugPrintf(std::string_view) const {}

private:
    bool m_IsCreated = false;
    bool m_IsRuning = false;
    int m_TotalCount = 0;
};

} // namespace CorvaFramework
