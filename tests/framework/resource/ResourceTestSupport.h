#pragma once
// The resource module on top of the bundle fixture: registered in a live framework (so assets reach it
// through the module accessor), over the fixture's bundle module, with a settable delivery budget.

#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/resource/ResourceModule.h"
#include "tests/framework/resource/BundleTestSupport.h"

namespace ResourceTest
{

class BudgetedResourceModule : public CorvaFramework::ResourceModule
{
public:
    int budget = 100;
    int LoadBudget() const override { return budget; }
};

class ResourceFixture : public BundleFixture
{
protected:
    static constexpr const char* ModuleName = "CorvaFramework.ResourceModule";

    ResourceFixture()
    {
        CorvaFramework::FrameworkFactory::RegisterModule(
            ModuleName, [] { return std::unique_ptr<CorvaFramework::IModule>(std::make_unique<BudgetedResourceModule>()); });
        CorvaFramework::Framework::Instance().OnInitialization();
        resources = dynamic_cast<BudgetedResourceModule*>(CorvaFramework::Modules::Resource());
        if (resources != nullptr)
        {
            resources->SetBundleModule(module.get());
        }
    }

    void SetUp() override
    {
        BundleFixture::SetUp();
        ASSERT_NE(resources, nullptr) << "the resource module is registered and created";
    }

    void TearDown() override
    {
        CorvaFramework::Framework::Instance().Release();
        CorvaFramework::FrameworkFactory::UnregisterModule(ModuleName);
        BundleFixture::TearDown();
    }

    BudgetedResourceModule* resources = nullptr;
};

} // namespace ResourceTest
