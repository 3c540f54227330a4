#include "framework/resource/AssetObject.h"

#include "framework/base/ClassState.h"
#include "framework/kernel/Modules.h"
#include "framework/resource/ResourceModule.h"
#include "framework/utility/ObjectPoolEx.h"

namespace CorvaFramework
{

namespace
{

// The extended pool: the earliest returned holder goes out first, cleared when it comes back and again
// when it goes out.
ObjectPoolEx<AssetObject> NewHolderPool()
{
    return ObjectPoolEx<AssetObject>([] { return std::make_shared<AssetObject>(); },
                                     [](AssetObject& holder) { holder.Reset(); }, AssetObject::PoolCapacity);
}

ObjectPoolEx<AssetObject>& Pool()
{
    static ObjectPoolEx<AssetObject>* pool = []
    {
        static ObjectPoolEx<AssetObject> p = NewHolderPool();
        ClassState::Register([] { p = NewHolderPool(); });
        return &p;
    }();
    return *pool;
}

} // namespace

std::shared_ptr<AssetObject> AssetObject::CreateAssetObject()
{
    return Pool().New();
}

void AssetObject::DestoryAssetObject(std::shared_ptr<AssetObject> holder)
{
    if (!holder)
    {
        return;
    }
    ResourceModule* resources = Modules::Resource();
    for (auto& [id, instance] : holder->m_InstantiateObjs)
    {
        if (resources != nullptr)
        {
            resources->Destory(instance);
        }
    }
    holder->m_InstantiateObjs.clear();
    holder->m_Asset.reset();
    Pool().Delete(std::move(holder));
}

void AssetObject::Reset()
{
    m_CompleteCall = nullptr;
    m_Key = 0;
    m_Asset.reset();
    m_CacheType = CacheType::Normal;
    m_IsDone = false;
    m_InstantiateObjs.clear();
}

void AssetObject::Load(int32_t key, CacheType cacheType)
{
    m_Key = key;
    m_CacheType = cacheType;
    m_IsDone = false;
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        return;
    }
    // The holder stays alive until its load answers, even when its owner lets go of it first.
    std::shared_ptr<AssetObject> self = shared_from_this();
    resources->Load(
        key, [self](int32_t loaded, Asset& asset) { self->OnLoad(loaded, asset); }, cacheType);
}

void AssetObject::OnLoad(int32_t key, Asset& asset)
{
    if (key != m_Key)
    {
        return; // given back before its load answered
    }
    // A copy outside the asset pool: the delivered Asset is reused after the callback.
    m_Asset = std::make_shared<Asset>(asset);
    m_Key = key;
    m_IsDone = true;
    if (m_CompleteCall)
    {
        m_CompleteCall(*this);
    }
}

EngineAsset AssetObject::Instantiate()
{
    if (!m_IsDone || !m_Asset || m_Asset->IsInvalid())
    {
        return nullptr;
    }
    EngineAsset instance = m_Asset->InstantiateFirst();
    if (instance)
    {
        m_InstantiateObjs[instance->GetInstanceID()] = instance;
    }
    return instance;
}

void AssetObject::Destory(const EngineAsset& object)
{
    if (!object)
    {
        return;
    }
    auto found = m_InstantiateObjs.find(object->GetInstanceID());
    if (found == m_InstantiateObjs.end())
    {
        return;
    }
    EngineAsset instance = std::move(found->second);
    m_InstantiateObjs.erase(found);
    if (ResourceModule* resources = Modules::Resource())
    {
        resources->Destory(instance);
    }
}

} // namespace CorvaFramework
