#pragma once
// The front door to resources: a caller names a bundle key and gets a callback with an Asset once the
// bundle and its asset are ready. Concurrent requests for a key share one load; finished loads are
// delivered a bounded number per frame; instances are booked against the bundle they came from, and a
// bundle nothing uses any more goes back to the bundle module at the end of the frame. Main thread; one
// frame routine on the module's behaviour.

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/loading/LoadingTerrainPicTask.h"
#include "framework/resource/Asset.h"
#include "framework/resource/BundleOperation.h"
#include "framework/resource/RefObject.h"

namespace CorvaFramework
{

class BundleModule;

using OnResourceLoad = std::function<void(int32_t key, Asset& asset)>;
// Terrain picture loading tasks hand over the bytes read for a path (none when it could not be read).
using OnResourceLoadSyn = LoadingTerrainPicTask::Call;

class ResourceLoadProcess
{
public:
    int32_t Key = 0;
    std::shared_ptr<BundleOperation> Operation;
    // The request was immediate.
    bool Priority = false;

    void Initialization() { Reset(); }
    void Reset();
    void Release() { Reset(); }
};

class ResourceModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::ResourceModule};
    ResourceModule();
    ~ResourceModule() override;

    ModuleType Type() const override { return ModuleType::ResourceModule; }

    // Without a callback the request joins a pending load of the key, if any.
    void Load(int32_t key, OnResourceLoad callback, CacheType cacheType = CacheType::Normal,
              std::any dataParm = {}, bool immediate = false);
    void LoadLevelAsync(int32_t key, const std::string& levelName, OnResourceLoad callback,
                        CacheType cacheType = CacheType::Normal, std::any dataParm = {});

    // Null for null. Shared kinds are handed out themselves, others as an engine copy; either way booked.
    EngineAsset Instantiate(const EngineAsset& object, int32_t assetKey);
    // Takes the object out of the books (destroying a copy); the reference is cleared unless the source
    // still has instances.
    void Destory(EngineAsset& object);
    // Only for a key the cache policy keeps by hand.
    bool DestoryBundle(int32_t key);

    void MarkBundleUse(int32_t key) { m_useBundle.insert(key); }
    bool IsBundleUse(int32_t key) const;
    static bool IsReferenceType(const EngineAsset& object);

    // The bundle module the requests go to; the registered one unless a test sets another.
    void SetBundleModule(BundleModule* bundles);
    // The routine's step, also for tests that drive it.
    void OnLoadStep();
    // Finished loads delivered per frame (the profiler's bundle budget).
    virtual int LoadBudget() const;

    // For inspection.
    std::size_t PendingCount() const noexcept { return m_LoadTasks.size(); }
    std::size_t InstanceCount(int sourceInstanceId) const;
    bool IsBooked(int sourceInstanceId) const
    {
        return m_BundleAssetInstantiateID.count(sourceInstanceId) != 0;
    }

protected:
    bool OnInitialization() override;
    void OnReset() override {}
    void OnRelease() override;

private:
    using Waiter = std::pair<OnResourceLoad, std::any>;

    BundleModule* Bundles() const;
    // The cache policy asks this module before it releases a bundle.
    void HookBundles();
    void AddProcess(int32_t key, std::shared_ptr<BundleOperation> operation, bool priority,
                    OnResourceLoad callback, std::any dataParm);
    Platform::Routine LoadRoutine();
    void Deliver(ResourceLoadProcess& process);
    void HandBack();
    bool MatchesProcess(const ResourceLoadProcess& process, int32_t key) const;
    bool AnyProcessRefers(int32_t key) const;
    bool AnySourceMapsTo(int32_t bundleKey) const;
    // The source left the books; its bundle is handed back unless another source maps to it.
    void DropSource(int sourceId);
    bool InternalDestoryBundle(int32_t key);

    BundleModule* m_Bundles = nullptr;
    bool m_LoadEnumerator = false;
    std::vector<std::shared_ptr<ResourceLoadProcess>> m_LoadTasks;
    std::vector<std::shared_ptr<ResourceLoadProcess>> m_TempLoadTasks;
    std::vector<int32_t> m_UnLoadTasks;
    std::map<int32_t, std::deque<Waiter>> m_LoadTaskCallBack;
    PoolObject<ResourceLoadProcess> m_Pool{100};
    std::map<int, int32_t> m_BundleAssetInstantiateID;
    std::set<int32_t> m_useBundle;
    std::map<int, std::vector<int>> m_AssetsObjRef;
    // Which source's list books a copy, and how many times (a shared asset is booked once per use), so
    // a destroy goes straight to its list instead of searching every source's.
    struct CopyBooking
    {
        int source = 0;
        int count = 0;
    };
    std::unordered_map<int, CopyBooking> m_CopySource;
    void Unbook(int copyId);
    std::vector<std::shared_ptr<Asset>> m_TempAssetResult;
};

} // namespace CorvaFramework
