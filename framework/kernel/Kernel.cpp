/*
 * Names the kernel types and releases a kernel, running its OnRelease hook while IsCreated still
 * has its earlier value.
 */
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

void Kernel::Release()
{
    OnRelease();
    MarkReleased();
}

} // namespace CorvaFramework
