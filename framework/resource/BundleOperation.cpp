/*
 * Takes a request from waiting for its bundle to having its result. Update polls TryGetBundle and
 * returns true to be called again, while callers poll IsDone and progress and then read an asset
 * operation through Get or GetObjects. Leaving the list does not mean done, since a successful end
 * also needs the dependencies settled. An asset operation keeps only a weak bundle reference and
 * looks its request up on each use, so it has no assets to give once the bundle is destroyed.
 */
#include "framework/resource/BundleOperation.h"

#include "framework/log/CDebug.h"
#include "framework/resource/BundleModule.h"

namespace CorvaFramework
{

float BundleOperation::DependencyProgress(int32_t key, float own) const
{
    float sum = 0.0f;
    int count = 0;
    if (const std::vector<int32_t>* dependencies = m_Module.FindDependencies(key))
    {
        for (int32_t dependency : *dependencies)
        {
            const auto loading = m_Module.BundleLoads().find(dependency);
            if (loading != m_Module.BundleLoads().end())
            {
                sum += loading->second->progress();
                ++count;
            }
        }
    }
    // Only dependencies still loading count, so finished ones leave both sum and count. With two
    // at 0.5 and 0.25 and an own part of 1, the result is 1.75 / 3, about 0.58; the added 1 also
    // keeps the divisor above zero.
    return (sum + own) / static_cast<float>(count + 1);
}

BundleAssetLoadOperation::BundleAssetLoadOperation(BundleModule& module, std::shared_ptr<const BundleInfo> data,
                                                   std::string name, Platform::Engine::AssetKind type)
    : BundleAssetBaseOperation(module), m_BundleData(std::move(data)), m_Name(std::move(name)), m_Type(type)
{
}

bool BundleAssetLoadOperation::Update()
{
    // The bundle was found on an earlier step, so nothing is left to do here.
    if (m_BundleObject.IsSet())
    {
        return false;
    }
    const int32_t key = m_BundleData->Key;
    std::shared_ptr<BundleObject> bundle;
    m_Result = m_Module.TryGetBundle(key, m_Error, bundle);
    if (m_Result == Bundle_Operation_Result::Failed)
    {
        CDebug::LogError("{0} : {1}", key, m_Error);
        return false;
    }
    // NotFound and DependencyNotFound are negative and mean try again on the next step.
    // DependencyFailed is positive, so with a bundle the load goes on.
    if (static_cast<int>(m_Result) < 0 || !bundle)
    {
        return true;
    }
    m_BundleObject.SetTarget(bundle);
    // Each (name, kind) has its own request on the bundle, shared by the operations asking the same: one
    // request per bundle would hand a second name the first name's asset.
    if (bundle->HasRequest(m_Name, m_Type))
    {
        return false;
    }
    if (bundle->LoadAssetAsync(m_Name, m_Type))
    {
        // Leaves the list on the next step, when the weak reference is seen set.
        return true;
    }
    CDebug::Log("============>{0}===={1}", Platform::Engine::ToString(m_Type), m_Name);
    if (bundle->AssetBundle())
    {
        for (const std::string& asset : bundle->AssetBundle()->GetAllAssetNames())
        {
            CDebug::Log("============>2==>{0}", asset);
        }
    }
    // No such asset: the operation ends as failed rather than staying in the list, so its callers are
    // answered with an invalid asset instead of waiting for ever.
    if (m_Error.empty())
    {
        m_Error = "no asset " + m_Name + " of kind " + Platform::Engine::ToString(m_Type);
    }
    return false;
}

std::shared_ptr<MyAssetBundleRequest> BundleAssetLoadOperation::AliveRequest() const
{
    auto bundle = m_BundleObject.Target();
    if (!bundle || bundle->IsInvalid())
    {
        return nullptr;
    }
    return bundle->Request(m_Name, m_Type);
}

bool BundleAssetLoadOperation::IsDone() const
{
    auto bundle = m_BundleObject.Target();
    // A live bundle without the request, plus an error text, is the state Update leaves for a
    // missing asset. The text alone is not enough, as the request may exist beside it.
    if (bundle && !bundle->HasRequest(m_Name, m_Type) && !m_Error.empty())
    {
        CDebug::LogError("{0} : {1}", ToString(m_Result), m_Error);
        return true;
    }
    if (m_Result == Bundle_Operation_Result::Failed)
    {
        CDebug::LogError("{0} : {1}", ToString(m_Result), m_Error);
        return true;
    }
    auto request = AliveRequest();
    return m_Module.IsDependenciesDone(m_BundleData->Key) && request && request->isDone();
}

float BundleAssetLoadOperation::progress() const
{
    auto request = AliveRequest();
    return DependencyProgress(m_BundleData->Key, request ? 1.0f : 0.0f);
}

EngineAsset BundleAssetLoadOperation::Get() const
{
    auto request = AliveRequest();
    if (!request)
    {
        return nullptr;
    }
    // With an empty name the helper filled only the list, so its first asset stands for the
    // result; a named request filled only the single asset.
    EngineAsset asset = m_Name.empty() && !request->allAssets().empty() ? request->allAssets().front() : request->asset();
    if (asset && m_Type != Platform::Engine::AssetKind::Any && asset->Kind() != m_Type)
    {
        return nullptr;
    }
    return asset;
}

std::vector<EngineAsset> BundleAssetLoadOperation::GetObjects() const
{
    auto request = AliveRequest();
    return request ? request->allAssets() : std::vector<EngineAsset>{};
}

bool BundleLoadManifestOperation::Update()
{
    // The base result is ignored because it turns false once the bundle has the request, while
    // IsDone may still be waiting for dependencies.
    BundleAssetLoadOperation::Update();
    return !IsDone();
}

BundleLevelLoadOperation::BundleLevelLoadOperation(BundleModule& module, int32_t bundleName, std::string levelName)
    : BundleOperation(module), m_BundleName(bundleName), m_LevelName(std::move(levelName))
{
}

bool BundleLevelLoadOperation::Update()
{
    std::shared_ptr<BundleObject> bundle;
    m_Result = m_Module.TryGetBundle(m_BundleName, m_Error, bundle);
    if (m_Result == Bundle_Operation_Result::Failed)
    {
        return false;
    }
    if (static_cast<int>(m_Result) < 0 || !bundle)
    {
        return true;
    }
    // Records only that the bundle exists; IsDone adds the dependency check, so it can still be
    // false after the operation leaves the list.
    m_IsDone = true;
    return false;
}

bool BundleLevelLoadOperation::IsDone() const
{
    return m_Module.IsDependenciesDone(m_BundleName) && m_IsDone;
}

float BundleLevelLoadOperation::progress() const
{
    // The scene itself is loaded by the caller; this operation makes no engine request of its own.
    return DependencyProgress(m_BundleName, 0.0f);
}

} // namespace CorvaFramework
