/*
 * Keeps two process-wide tables that map a full class name to a maker function, one for modules
 * and one for kernels, and builds objects from them on request. Registering, removing and finding
 * take the same mutex, but a maker runs after it is let go. The caller owns the object it
 * receives.
 */
#include "framework/kernel/FrameworkFactory.h"

#include <mutex>

#include "framework/kernel/ModulesKernel.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

namespace
{
struct Makers
{
    std::mutex lock;
    Platform::Runtime::OrderedDictionary<std::string, FrameworkFactory::ModuleMaker> modules;
    Platform::Runtime::OrderedDictionary<std::string, FrameworkFactory::KernelMaker> kernels;

    Makers()
    {
        // Entered while the tables are being built, so this kernel can be created without any
        // registration call.
        kernels.Set("CorvaFramework.ModulesKernel",
                    [] { return std::unique_ptr<IKernel>(std::make_unique<ModulesKernel>()); });
    }
};

Makers& All()
{
    static Makers makers;
    return makers;
}
} // namespace

void FrameworkFactory::RegisterModule(const std::string& fullName, ModuleMaker maker)
{
    std::lock_guard<std::mutex> guard(All().lock);
    All().modules.Set(fullName, std::move(maker));
}

void FrameworkFactory::RegisterKernel(const std::string& fullName, KernelMaker maker)
{
    std::lock_guard<std::mutex> guard(All().lock);
    All().kernels.Set(fullName, std::move(maker));
}

void FrameworkFactory::UnregisterModule(const std::string& fullName)
{
    std::lock_guard<std::mutex> guard(All().lock);
    All().modules.Remove(fullName);
}

std::unique_ptr<IModule> FrameworkFactory::CreateModule(std::string_view fullName)
{
    ModuleMaker maker;
    {
        std::lock_guard<std::mutex> guard(All().lock);
        if (const ModuleMaker* found = All().modules.Find(std::string(fullName)))
        {
            // Copied because another thread may replace or remove the entry once the lock is
            // released.
            maker = *found;
        }
    }
    // Runs unlocked, so a maker may itself call the factory without deadlocking on the
    // non-recursive mutex. An empty maker gives null, like an unknown name.
    return maker ? maker() : nullptr;
}

std::unique_ptr<IKernel> FrameworkFactory::CreateKernel(std::string_view fullName)
{
    KernelMaker maker;
    {
        std::lock_guard<std::mutex> guard(All().lock);
        if (const KernelMaker* found = All().kernels.Find(std::string(fullName)))
        {
            maker = *found;
        }
    }
    return maker ? maker() : nullptr;
}

} // namespace CorvaFramework
