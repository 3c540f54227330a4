#include "framework/resource/ResourceServices.h"

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/LoadingServices.h"
#include "framework/kernel/Modules.h"
#include "framework/resource/BundleModule.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

void InstallResourceServices()
{
    FrameworkFactory::RegisterModule<BundleModule>("CorvaFramework.BundleModule");
    LoadingServices& services = LoadingServices::Current();
    services.BundleAssetType = [](int32_t key) -> std::optional<int32_t> {
        auto row = BundleInfoDataPool::Instance().Get(key);
        if (!row)
        {
            return std::nullopt;
        }
        return static_cast<int32_t>(row->Type);
    };
    services.CleanupCachedBundle = [] {
        if (BundleModule* bundles = Modules::Bundle())
        {
            bundles->CleanupCachedBundle();
        }
    };
    services.UnloadUnusedAssets = [] { return Platform::Engine::Application::UnloadUnusedAssets(); };
}

} // namespace CorvaFramework
