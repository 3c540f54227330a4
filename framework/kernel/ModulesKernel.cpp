#include "framework/kernel/ModulesKernel.h"

#include <string>
#include <vector>

#include "framework/kernel/FrameworkFactory.h"

namespace CorvaFramework
{

ModulesKernel::ModulesKernel()
{
    m_Modules.reserve(static_cast<size_t>(ModuleType::Count));
    m_ModulesTypes.reserve(static_cast<size_t>(ModuleType::Count));
}

ModulesKernel::~ModulesKernel() = default;

bool ModulesKernel::OnInitialization()
{
    for (int i = 0; i < static_cast<int>(ModuleType::Count); ++i)
    {
        const auto type = static_cast<ModuleType>(i);
        Register(FrameworkFactory::CreateModule(std::string("CorvaFramework.") + ToString(type)));
    }
    SetTotalCount(static_cast<int>(m_Modules.size()));
    return true;
}

void ModulesKernel::Register(std::unique_ptr<IModule> module)
{
    if (!module)
    {
        return;
    }
    DropReleased();
    UnRegister(module.get());
    IModule* added = module.get();
    m_ModulesTypes.push_back(module->Type());
    m_Modules.push_back(std::move(module));
    added->Initialization();
}

void ModulesKernel::UnRegister(const IModule* module)
{
    if (module != nullptr)
    {
        UnRegisterType(module->Type());
    }
}

void ModulesKernel::UnRegisterType(ModuleType type)
{
    IModule* old = Module(type);
    if (old == nullptr)
    {
        return;
    }
    if (old->IsReleasing())
    {
        // Unregistered from inside its own release: no type finds it any more, so a later Register of
        // its type cannot release it a second time; the object lives until that release has returned.
        m_Unregistered.push_back(Detach(old));
        return;
    }
    // Still registered while it releases, so that its OnRelease reaches itself through the accessors.
    old->Release();
    // The release may have registered or dropped others, or unregistered itself.
    Detach(old);
}

std::unique_ptr<IModule> ModulesKernel::Detach(const IModule* module)
{
    for (size_t i = 0; i < m_Modules.size(); ++i)
    {
        if (m_Modules[i].get() == module)
        {
            std::unique_ptr<IModule> gone = std::move(m_Modules[i]);
            m_Modules.erase(m_Modules.begin() + static_cast<std::ptrdiff_t>(i));
            m_ModulesTypes.erase(m_ModulesTypes.begin() + static_cast<std::ptrdiff_t>(i));
            return gone;
        }
    }
    for (size_t i = 0; i < m_Unregistered.size(); ++i)
    {
        if (m_Unregistered[i].get() == module)
        {
            std::unique_ptr<IModule> gone = std::move(m_Unregistered[i]);
            m_Unregistered.erase(m_Unregistered.begin() + static_cast<std::ptrdiff_t>(i));
            return gone;
        }
    }
    return nullptr;
}

void ModulesKernel::DropReleased()
{
    std::erase_if(m_Unregistered, [](const std::unique_ptr<IModule>& module) { return !module->IsReleasing(); });
}

IModule* ModulesKernel::Module(ModuleType type) const
{
    for (size_t i = 0; i < m_ModulesTypes.size(); ++i)
    {
        if (m_ModulesTypes[i] == type)
        {
            return m_Modules[i].get();
        }
    }
    return nullptr;
}

Platform::Routine ModulesKernel::OnStart()
{
    // Strictly one after another: a module whose start waits delays every later one. Indexing copes
    // with a module registered while others start.
    for (size_t i = 0; i < m_Modules.size(); ++i)
    {
        co_await m_Modules[i]->Start();
    }
}

void ModulesKernel::OnUpdate()
{
    for (size_t i = 0; i < m_Modules.size(); ++i)
    {
        if (m_Modules[i]->IsCreated())
        {
            m_Modules[i]->Update();
        }
    }
}

void ModulesKernel::OnRelease()
{
    for (size_t i = m_Modules.size(); i-- > 0;)
    {
        if (m_Modules[i]->IsCreated())
        {
            m_Modules[i]->Release();
        }
    }
    // The modules stay, but no type can be found any more.
    m_ModulesTypes.clear();
}

} // namespace CorvaFramework
