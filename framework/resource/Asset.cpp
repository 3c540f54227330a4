/*
 * Hands out pooled Asset views and makes instances from the objects they hold. Create fills a
 * cleared view and judges whether it is valid, and Release sends it back, which drops its
 * references. Instances are made through Book and given up through Destory, both of which go to
 * the resource module. The pool and the shared none asset live in one state that is replaced as a
 * whole.
 */
#include "framework/resource/Asset.h"

#include "framework/base/ClassState.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/ResourceModule.h"
#include "framework/utility/ObjectPoolEx.h"

namespace CorvaFramework
{

namespace
{

// The extended pool: the earliest returned asset goes out first, cleared when it comes back and again
// when it goes out.
ObjectPoolEx<Asset> NewAssetPool()
{
    return ObjectPoolEx<Asset>([] { return std::make_shared<Asset>(); }, [](Asset& asset) { asset.Reset(); },
                               Asset::PoolCapacity);
}

struct AssetState
{
    ObjectPoolEx<Asset> pool = NewAssetPool();
    std::shared_ptr<Asset> none = std::make_shared<Asset>();
};

AssetState& State()
{
    static AssetState* state = []
    {
        static AssetState s;
        // Assigns into the same static, so the pointer kept in state stays good while the pool and
        // the none asset are both replaced.
        ClassState::Register([] { s = AssetState(); });
        return &s;
    }();
    return *state;
}

EngineAsset Book(const EngineAsset& object, int32_t key)
{
    ResourceModule* resources = Modules::Resource();
    // Without the resource module nothing could book the instance, so none is made.
    return resources != nullptr ? resources->Instantiate(object, key) : nullptr;
}

} // namespace

std::shared_ptr<Asset> Asset::Create(int32_t key, EngineAsset asset, AssetArray assets, std::any dataParm,
                                     bool isScene)
{
    std::shared_ptr<Asset> created = State().pool.New();
    created->m_Key = key;
    created->m_Asset = std::move(asset);
    created->m_Assets = std::move(assets);
    created->m_DataParm = std::move(dataParm);
    // A scene asset skips the check, so it stays valid even with no object, as Reset left it.
    if (!isScene)
    {
        // A present array decides alone: an empty one makes the asset invalid even beside an
        // object.
        created->m_IsInvalid = created->m_Assets ? created->m_Assets->empty() : created->m_Asset == nullptr;
        if (created->m_IsInvalid)
        {
            CDebug::LogError("Asset is invalid : {0}", key);
        }
    }
    return created;
}

Asset& Asset::None(std::any dataParm)
{
    Asset& none = *State().none;
    // A newly made Asset counts as valid, so the mark has to be set here.
    none.m_IsInvalid = true;
    none.m_DataParm = std::move(dataParm);
    return none;
}

void Asset::Release(std::shared_ptr<Asset> asset)
{
    // The shared none asset never enters the pool: handed out from there it would be cleared and
    // refilled while every caller of None still holds it.
    if (asset && asset != State().none)
    {
        State().pool.Delete(std::move(asset));
    }
}

void Asset::Reset()
{
    m_DataParm.reset();
    m_IsInvalid = false;
    m_Key = 0;
    m_Asset.reset();
    m_Assets.reset();
}

EngineAsset Asset::Instantiate() const
{
    // An invalid asset (an empty array beside an object) makes nothing.
    return m_Asset && !m_IsInvalid ? Book(m_Asset, m_Key) : nullptr;
}

EngineAsset Asset::InstantiateFirst() const
{
    if (m_IsInvalid)
    {
        return nullptr;
    }
    if (m_Asset)
    {
        return Book(m_Asset, m_Key);
    }
    if (m_Assets && !m_Assets->empty())
    {
        return Book(m_Assets->front(), m_Key);
    }
    return nullptr;
}

std::optional<std::vector<EngineAsset>> Asset::Instantiates() const
{
    if (!m_Assets || m_IsInvalid)
    {
        return std::nullopt;
    }
    std::vector<EngineAsset> instances;
    instances.reserve(m_Assets->size());
    for (const EngineAsset& element : *m_Assets)
    {
        // An element that makes nothing stays in the result as null, so result and array indexes
        // match.
        instances.push_back(Book(element, m_Key));
    }
    return instances;
}

EngineAsset Asset::InstantiatesSprite(const std::string& name) const
{
    if (!m_Assets)
    {
        return nullptr;
    }
    for (const EngineAsset& element : *m_Assets)
    {
        // Null elements are passed over, and the first of several equal names wins.
        if (element && element->Name() == name)
        {
            return Book(element, m_Key);
        }
    }
    return nullptr;
}

void Asset::Destory(EngineAsset& object)
{
    if (!object)
    {
        return;
    }
    if (ResourceModule* resources = Modules::Resource())
    {
        resources->Destory(object);
    }
    // Cleared even without the resource module; other holders of the same pointer keep theirs.
    object.reset();
}

} // namespace CorvaFramework
