#include "framework/kernel/Kernel.h"

namespace CorvaFramework
{

const char* ToString(KernelType type)
{
    switch (type)
    {
    case KernelType::ModulesKernel:
        return "ModulesKernel";
    case KernelType::Count:
        return "Count";
    }
    return "";
}

void Kernel::Initialization()
{
    m_IsCreated = false;
    if (OnInitialization())
    {
        m_IsCreated = true;
    }
}

void Kernel::Release()
{
    OnRelease();
    m_IsCreated = false;
}

Platform::Routine Kernel::Start()
{
    co_await OnStart();
    m_IsRuning = true;
}

void Kernel::Stop()
{
    OnStop();
    m_IsRuning = false;
}

Platform::Routine Kernel::OnStart()
{
    co_await Platform::NextFrame{};
}

} // namespace CorvaFramework
