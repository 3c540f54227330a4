/*
 * Supplies the table of replaceable functions through which the tasks reach other subsystems. Most
 * defaults answer synchronously with an empty result, so a chain can run through without those
 * layers, while UnloadUnusedAssets starts the real engine operation. One shared instance is built
 * on first use and put back to the defaults by a reset registered with ClassState.
 */
#include "framework/loading/LoadingServices.h"

#include "framework/base/ClassState.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

// LoadResourceQueued looks up LoadResource when called, so replacing LoadResource also redirects
// queued loads until the queued entry is replaced itself.
LoadingServices::LoadingServices()
    : BundleAssetType([](int32_t) { return std::optional<int32_t>(); }),
      LoadResource([](int32_t key, int32_t, AssetCall done) { done(key, nullptr); }),
      LoadResourceQueued([](int32_t key, int32_t cacheType, AssetCall done)
                         { LoadingServices::Current().LoadResource(key, cacheType, std::move(done)); }),
      CleanupCachedBundle([] {}),
      UnloadUnusedAssets([] { return Platform::Engine::Application::UnloadUnusedAssets(); }),
      CreateModel([](int32_t key, AssetCall done) { done(key, nullptr); }),
      DestroyModel([](int32_t, const AssetRef&) {}),
      CreateClip([](int32_t key, AssetCall done) { done(key, nullptr); }),
      DestroyClip([](int32_t, const AssetRef&) {}),
      LoadConfigAsyn([](IDataPool*, std::function<void()> end) { end(); }),
      LoadConfig([](IDataPool*) { return false; }), HasWindow([](const std::string&) { return false; }),
      OpenWnd([](const std::string&, const Boxed&, bool) {}),
      LoadWndScript([](const std::string&, const Boxed&) {}), HideWnd([](const std::string&) {}),
      LoadTerrainPic([](const std::string&) { return LoadedBytes(); }),
      RequestBytes([](const std::string& url, auto done)
                   { done(url, LoadedBytes(), "no download utility"); }),
      IsInGame([] { return false; }), SendKeepAliveManual([] {})
{
}

LoadingServices& LoadingServices::Current()
{
    static LoadingServices* services = []
    {
        static LoadingServices s;
        // The reset assigns in place, so references obtained from Current() stay valid.
        ClassState::Register([] { s = LoadingServices(); });
        return &s;
    }();
    return *services;
}

} // namespace CorvaFramework
