#pragma once
// Kernels and modules are created from their full class names ("CorvaFramework.TimerModule"). Each
// layer registers the classes it owns at start-up; a name without a class is skipped by the caller.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/kernel/Kernel.h"
#include "framework/kernel/Module.h"

namespace CorvaFramework
{

class FrameworkFactory
{
public:
    using ModuleMaker = std::function<std::unique_ptr<IModule>()>;
    using KernelMaker = std::function<std::unique_ptr<IKernel>()>;

    // A later registration under the same name replaces the earlier one.
    static void RegisterModule(const std::string& fullName, ModuleMaker maker);
    static void RegisterKernel(const std::string& fullName, KernelMaker maker);
    template <class T> static void RegisterModule(const std::string& fullName)
    {
        RegisterModule(fullName, [] { return std::unique_ptr<IModule>(std::make_unique<T>()); });
    }
    static void UnregisterModule(const std::string& fullName);

    // None when no class has the name.
    static std::unique_ptr<IModule> CreateModule(std::string_view fullName);
    static std::unique_ptr<IKernel> CreateKernel(std::string_view fullName);
};

} // namespace CorvaFramework
