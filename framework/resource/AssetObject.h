#pragma once
// A pooled holder that loads one key through the resource module, keeps what the load delivered (the
// Asset itself goes back to its pool right after the callback) and the instances made from it, and
// destroys them all together. Main thread.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/resource/Asset.h"

namespace CorvaFramework
{

class AssetObject : public std::enable_shared_from_this<AssetObject>
{
public:
    static constexpr int PoolCapacity = 2000;
    using CompleteCall = std::function<void(AssetObject&)>;

    static std::shared_ptr<AssetObject> CreateAssetObject();
    // Destroys every instance it made and gives the holder back to the pool.
    static void DestoryAssetObject(std::shared_ptr<AssetObject> holder);

    int32_t Key() const noexcept { return m_Key; }
    CacheType BundleCacheType() const noexcept { return m_CacheType; }
    bool IsDone() const noexcept { return m_IsDone; }
    std::size_t InstanceCount() const noexcept { return m_InstantiateObjs.size(); }

    void Load(int32_t key, CacheType cacheType = CacheType::Normal);
    void SetCompleteCallBack(CompleteCall call) { m_CompleteCall = std::move(call); }
    // Null unless done with a valid load; else an instance as Asset::InstantiateFirst makes it.
    EngineAsset Instantiate();
    // Only an instance this holder made.
    void Destory(const EngineAsset& object);

    // The pool contract.
    void Initialization() { Reset(); }
    void Reset();

private:
    void OnLoad(int32_t key, Asset& asset);

    int32_t m_Key = 0;
    // What the delivered asset held: key, object, array, caller data.
    std::shared_ptr<Asset> m_Asset;
    CacheType m_CacheType = CacheType::Normal;
    bool m_IsDone = false;
    CompleteCall m_CompleteCall;
    std::map<int, EngineAsset> m_InstantiateObjs;
};

} // namespace CorvaFramework
