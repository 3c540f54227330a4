/*
 * Keeps the assets taken from one engine bundle until its reference count lets them go.
 * LoadAssetAsync fetches assets at once through the request helper and stores them as slots,
 * Request finds a slot again by name and kind, and Destroy empties the slots and unloads the
 * bundle. The constructor and Release must agree on which cache types hold the extra cache
 * reference, so a change to one needs the same change in the other.
 */
#include "framework/resource/BundleObject.h"

#include "framework/resource/BundleModule.h"

namespace CorvaFramework
{

std::shared_ptr<MyAssetBundleRequest> MyAssetBundleRequestHelp::MyLoadAssetAsync(const EngineBundle& bundle,
                                                                                  const std::string& name,
                                                                                  Platform::Engine::AssetKind kind)
{
    EngineAsset asset = bundle ? bundle->LoadAsset(name, kind) : nullptr;
    if (!asset)
    {
        return nullptr;
    }
    auto request = std::make_shared<MyAssetBundleRequest>();
    request->m_asset = std::move(asset);
    return request;
}

std::shared_ptr<MyAssetBundleRequest> MyAssetBundleRequestHelp::MyLoadAllAssetsAsync(const EngineBundle& bundle,
                                                                                     Platform::Engine::AssetKind kind)
{
    std::vector<EngineAsset> assets;
    if (bundle)
    {
        assets = bundle->LoadAllAssets(kind);
    }
    if (assets.empty())
    {
        return nullptr;
    }
    auto request = std::make_shared<MyAssetBundleRequest>();
    request->m_allAssets = std::move(assets);
    return request;
}

BundleObject::BundleObject(const BundleModule& module, EngineBundle bundle, std::shared_ptr<const BundleInfo> data,
                           CacheType cacheType)
    : m_Module(module), m_Bundle(std::move(bundle)), m_Data(std::move(data)), m_CacheType(cacheType)
{
    AddRef();
    const bool cached = module.IsClearDep() ? cacheType != CacheType::Manual && cacheType != CacheType::Depend
                                            : cacheType != CacheType::Manual;
    // A Normal bundle starts at 2 references and a Manual one at 1; Depend starts at 2, or at 1
    // when IsClearDep is true.
    if (cached)
    {
        AddRef();
    }
}

std::shared_ptr<MyAssetBundleRequest> BundleObject::Request(const std::string& name,
                                                            Platform::Engine::AssetKind kind) const
{
    for (const auto& slot : m_Requests)
    {
        if (slot.name == name && slot.kind == kind)
        {
            return slot.request;
        }
    }
    return nullptr;
}

void BundleObject::Release()
{
    if (RefCount() > 1 || ReleaseByCache || m_CacheType == CacheType::Manual ||
        (m_Module.IsClearDep() && m_CacheType == CacheType::Depend))
    {
        RefObject::Release();
    }
}

bool BundleObject::LoadAssetAsync(const std::string& name, Platform::Engine::AssetKind kind)
{
    auto request = name.empty() ? MyAssetBundleRequestHelp::MyLoadAllAssetsAsync(m_Bundle, kind)
                                : MyAssetBundleRequestHelp::MyLoadAssetAsync(m_Bundle, name, kind);
    if (!request)
    {
        return false;
    }
    // No duplicate check is made here and Request returns the first match, so callers ask
    // HasRequest first. Only non-null requests get in, which Destroy relies on.
    m_Requests.push_back({name, kind, std::move(request)});
    return true;
}

void BundleObject::Destroy()
{
    RefObject::Destroy();
    for (auto& slot : m_Requests)
    {
        // Emptying the request itself drops the assets even for callers that still share the
        // request, and it comes before the bundle is unloaded.
        slot.request->Release();
    }
    m_Requests.clear();
    if (m_Bundle)
    {
        m_Bundle->Unload(m_Module.IsStrictModel());
    }
    m_Bundle.reset();
    m_Data.reset();
}

} // namespace CorvaFramework
