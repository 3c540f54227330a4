/*
 * Connects the loading services to the bundle and resource modules through function hooks, so
 * callers of those hooks need only LoadingServices. Both modules are registered first. The hooks
 * that need a module look it up when they are called, not when they are installed.
 */
#include "framework/resource/ResourceServices.h"

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/resource/BundleModule.h"
#include "framework/resource/ResourceModule.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

void InstallResourceServices()
{
    FrameworkFactory::RegisterModule<BundleModule>("CorvaFramework.BundleModule");
    FrameworkFactory::RegisterModule<ResourceModule>("CorvaFramework.ResourceModule");
    LoadingServices& services = LoadingServices::Current();
    services.BundleAssetType = [](int32_t key) -> std::optional<int32_t>
    {
        auto row = BundleInfoDataPool::Instance().Get(key);
        if (!row)
        {
            return std::nullopt;
        }
        return static_cast<int32_t>(row->Type);
    };
    services.CleanupCachedBundle = []
    {
        if (BundleModule* bundles = Modules::Bundle())
        {
            bundles->CleanupCachedBundle();
        }
    };
    const auto load = [](bool immediate)
    {
        // The flag is captured by value, so the two hooks made from this helper differ only in it.
        return [immediate](int32_t key, int32_t cacheType, AssetCall done)
        {
            ResourceModule* resources = Modules::Resource();
            if (resources == nullptr)
            {
                // Without a module the callback still runs, with a null asset.
                done(key, nullptr);
                return;
            }
            // An invalid asset is passed on as null, a valid one as an AssetRef from
            // shared_from_this.
            resources->Load(
                key,
                [done](int32_t loaded, Asset& asset)
                { done(loaded, asset.IsInvalid() ? nullptr : AssetRef(asset.shared_from_this())); },
                static_cast<CacheType>(cacheType), {}, immediate);
        };
    };
    services.LoadResource = load(true);
    services.LoadResourceQueued = load(false);
    services.UnloadUnusedAssets = [] { return Platform::Engine::Application::UnloadUnusedAssets(); };
}

} // namespace CorvaFramework
