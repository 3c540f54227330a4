#pragma once
// The resource fixture with one more framework module registered and created beside the resource module.

#include "tests/framework/resource/ResourceTestSupport.h"

namespace ResourceTest
{

template <class M> class ModuleFixture : public ResourceFixture
{
protected:
    // `registerMore` registers further module makers before the framework is made again.
    explicit ModuleFixture(const char* name, void (*registerMore)() = nullptr) : m_Name(name)
    {
        CorvaFramework::FrameworkFactory::RegisterModule<M>(m_Name);
        if (registerMore != nullptr)
        {
            registerMore();
        }
        CorvaFramework::Framework::Instance().Release();
        CorvaFramework::Framework::Instance().OnInitialization();
        resources = dynamic_cast<BudgetedResourceModule*>(CorvaFramework::Modules::Resource());
        if (resources != nullptr)
        {
            resources->SetBundleModule(module.get());
        }
    }

    void TearDown() override
    {
        CorvaFramework::FrameworkFactory::UnregisterModule(m_Name);
        ResourceFixture::TearDown();
    }

private:
    const char* m_Name;
};

} // namespace ResourceTest
