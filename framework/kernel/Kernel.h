#pragma once
// A kernel of the framework: a container of services with the same small lifecycle as a module.

#include <cstdint>
#include <string_view>

#include "framework/kernel/Lifecycle.h"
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

class Kernel : public Lifecycle<IKernel>
{
public:
    int TotalCount() const final { return m_TotalCount; }
    void Release() final;

protected:
    void SetTotalCount(int count) { m_TotalCount = count; }
    // Kept for the kernels' trace points (a text, or a format with its arguments); print nothing.
    void DebugPrintf(std::string_view) const {}
    template <class... A> void DebugPrintf(std::string_view, const A&...) const {}

private:
    int m_TotalCount = 0;
};

} // namespace CorvaFramework
