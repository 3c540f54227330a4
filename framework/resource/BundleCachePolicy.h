#pragma once
// When a loaded bundle that nobody uses any more is released: one list of entries per cache type, swept
// by the bundle module with an idle time per type. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/resource/RefObject.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

class BundleModule;

class BundleCachePolicy
{
public:
    class CacheInfo
    {
    public:
        CacheType Type = CacheType::Normal;
        int32_t Key = 0;
        float UseTime = 0.0f;
        uint64_t BytesLength = 0;

        void Initialization() { Reset(); }
        void Reset();
        void Release() { Reset(); }
    };

    explicit BundleCachePolicy(BundleModule& module) : m_Module(module) {}

    CacheType GetCacheType(int32_t key) const;
    void AddCache(CacheType type, int32_t key, int64_t size);
    void UpdateCacheTime(CacheType type, int32_t key);
    void ModifyCacheType(int32_t key, CacheType type);
    // Bytes of the bundles released (and of Depend bundles that could be).
    uint64_t ClearCache(CacheType type, float idleSeconds);
    // Entries of the type, for inspection.
    std::size_t EntryCount(CacheType type) const;

private:
    BundleModule& m_Module;
    std::map<CacheType, std::vector<std::shared_ptr<CacheInfo>>> m_CacheInfos;
    mutable std::recursive_mutex m_CacheInfosLock;
    PoolObject<CacheInfo> m_Pool{2000};
    std::map<int32_t, CacheType> m_CacheInfoFinder;
};

} // namespace CorvaFramework
