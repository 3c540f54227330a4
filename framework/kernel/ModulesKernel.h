#pragma once
// The registry of the framework modules: created in ModuleType order, started one after another,
// updated in registration order and released last first.

#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/kernel/Kernel.h"
#include "framework/kernel/Module.h"

namespace CorvaFramework
{

class ModulesKernel : public Kernel
{
public:
    ModulesKernel();
    ~ModulesKernel() override;

    // Replaces (releasing it) a module of the same type; the new one goes last and is initialised.
    void Register(std::unique_ptr<IModule> module);
    // Releases the module registered under the module's type (still registered during its OnRelease),
    // then drops it. Called for a module whose release is under way, it only takes it off the lists.
    void UnRegister(const IModule* module);

    // The registered module of that type, or none; a module of another class is a bad_cast.
    IModule* Module(ModuleType type) const;
    template <class T> T* Module(ModuleType type) const
    {
        IModule* module = Module(type);
        if (module == nullptr)
        {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(module);
        if (typed == nullptr)
        {
            throw std::bad_cast();
        }
        return typed;
    }

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnUpdate() override;
    void OnRelease() override;

private:
    void UnRegisterType(ModuleType type);
    // Takes the module off the lists (or out of m_Unregistered); none when it is in neither.
    std::unique_ptr<IModule> Detach(const IModule* module);
    // Frees the unregistered modules whose release has ended.
    void DropReleased();

    std::vector<std::unique_ptr<IModule>> m_Modules;
    std::vector<ModuleType> m_ModulesTypes;
    // Unregistered while releasing, kept alive until their release returns.
    std::vector<std::unique_ptr<IModule>> m_Unregistered;
};

} // namespace CorvaFramework
