#pragma once
// The reference-counted holder of one loaded engine bundle. Its first reference is the requester's; a
// cached type holds a second one for the cache policy, which only the policy gives up.

#include <memory>
#include <string>
#include <vector>

#include "framework/resource/RefObject.h"
#include "platform/engine/AssetBundle.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

class BundleModule;
using EngineBundle = std::shared_ptr<Platform::Engine::AssetBundle>;
using EngineAsset = std::shared_ptr<Platform::Engine::BundleAsset>;

// Assets taken out of a bundle at once, wrapped as a completed request.
class MyAssetBundleRequest
{
public:
    bool isDone() const noexcept { return true; }
    const std::vector<EngineAsset>& allAssets() const noexcept { return m_allAssets; }
    const EngineAsset& asset() const noexcept { return m_asset; }
    void Release()
    {
        m_allAssets.clear();
        m_asset.reset();
    }

private:
    friend class MyAssetBundleRequestHelp;
    std::vector<EngineAsset> m_allAssets;
    EngineAsset m_asset;
};

class MyAssetBundleRequestHelp
{
public:
    // Null when the bundle has no such asset.
    static std::shared_ptr<MyAssetBundleRequest> MyLoadAssetAsync(const EngineBundle& bundle, const std::string& name,
                                                                  Platform::Engine::AssetKind kind);
    static std::shared_ptr<MyAssetBundleRequest> MyLoadAllAssetsAsync(const EngineBundle& bundle,
                                                                      Platform::Engine::AssetKind kind);
};

class BundleObject : public RefObject
{
public:
    // `module` gives the dependency and strict models; it outlives the object.
    BundleObject(const BundleModule& module, EngineBundle bundle, std::shared_ptr<const BundleInfo> data,
                 CacheType cacheType);

    bool ReleaseByCache = false;

    const EngineBundle& AssetBundle() const noexcept { return m_Bundle; }
    // The engine bundle for a holder that keeps it: one more reference, given up by Release.
    EngineBundle TakeAssetBundle()
    {
        AddRef();
        return m_Bundle;
    }
    const std::shared_ptr<const BundleInfo>& Data() const noexcept { return m_Data; }
    CacheType BundleCacheType() const noexcept { return m_CacheType; }
    // The one asset request made on this bundle, keyed by what it asked for.
    std::shared_ptr<MyAssetBundleRequest> Request(const std::string& name, Platform::Engine::AssetKind kind) const;
    bool HasRequest(const std::string& name, Platform::Engine::AssetKind kind) const
    {
        return Request(name, kind) != nullptr;
    }

    // Releases only while more than one reference is left, when the cache releases it, for Manual, and
    // for Depend with the clear-dep model; otherwise the cache's last reference stays.
    void Release() override;
    // An empty name asks for all assets of the kind. Whether a request was made.
    bool LoadAssetAsync(const std::string& name, Platform::Engine::AssetKind kind);
    bool LoadAllAssetsAsync(Platform::Engine::AssetKind kind) { return LoadAssetAsync({}, kind); }

protected:
    void Destroy() override;

private:
    struct RequestSlot
    {
        std::string name;
        Platform::Engine::AssetKind kind;
        std::shared_ptr<MyAssetBundleRequest> request;
    };

    const BundleModule& m_Module;
    EngineBundle m_Bundle;
    std::shared_ptr<const BundleInfo> m_Data;
    CacheType m_CacheType = CacheType::Normal;
    std::vector<RequestSlot> m_Requests;
};

} // namespace CorvaFramework
