/*
 * Resolves sprite names to atlas keys and geometry, and hands counted, shared sprites and other
 * resources to UI elements. A load finds the name in m_SpriteDatas, raises the atlas count, then
 * answers from m_Sprites or waits for the loader to call OnAtlasLoaded. UnLoadSprite lowers both
 * counts, using the same table row to find the atlas. Sprites made from textures enter the same
 * tables through AddSpriteFromTexture. ReLoadDataPool has to run before LoadCustomRes, or a
 * generated key could match an atlas key that is not in the table yet.
 */
#include "framework/gui/GUISpriteManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/config/ContentFileLookup.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/ImageConversion.h"

namespace CorvaFramework
{

using Platform::Engine::Rect;
using Platform::Engine::Sprite;
using Platform::Engine::Texture2D;
using Platform::Engine::TextureFormat;
using Platform::Engine::Vector2;
using Platform::Engine::Vector4;

namespace
{

// The resource module, as the sprite tables use it.
class ModuleLoader final : public IGUIResourceLoader
{
public:
    // Without a resource module the callback is answered at once with an empty asset. It still
    // carries dataParm, because OnAtlasLoaded reads the sprite name from it to give the atlas
    // count back.
    void Load(int32_t key, OnResourceLoad callback, CacheType cacheType, std::any dataParm, bool immediately) override
    {
        if (ResourceModule* resources = Modules::Resource())
        {
            resources->Load(key, std::move(callback), cacheType, std::move(dataParm), immediately);
            return;
        }
        CDebug::LogError("Request to load {0} failure!", key);
        callback(key, Asset::None(std::move(dataParm)));
    }
    EngineAsset InstantiatesSprite(const Asset& asset, const std::string& name) override
    {
        return asset.InstantiatesSprite(name);
    }
    void Destory(EngineAsset& object) override { Asset::Destory(object); }
};

ModuleLoader g_moduleLoader;

// Indexed by the enum value, so the order has to follow eCustomRes: Tip1 is 7 and
// CustomResNames[7] is "Tip1". LoadCustomRes also uses these as file and sprite names.
constexpr const char* CustomResNames[] = {"Back", "ProcessBack", "Process", "Logo", "LoadingText",
                                          "Mark", "Tip",         "Tip1",    "Tip2", "Tip3"};

Vector4 CustomResBorder(eCustomRes value)
{
    switch (value)
    {
    case eCustomRes::Process: return Vector4(9, 6, 9, 6);
    case eCustomRes::ProcessBack: return Vector4(26, 4, 25, 4);
    default: return Vector4();
    }
}

} // namespace

const char* ToString(eCustomRes value) noexcept
{
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < static_cast<int32_t>(eCustomRes::Count) ? CustomResNames[index] : "Count";
}

const std::set<int32_t> GUISpriteManager::readonlyAtlas = {180001, 180002, 180021, 180022, 180023,
                                                           180024, 180041, 180042, 180043};

std::shared_ptr<SpriteRef> SpriteRef::Create(std::shared_ptr<Sprite> sprite, EngineAsset asset)
{
    auto holder = std::make_shared<SpriteRef>();
    holder->sp = std::move(sprite);
    holder->asset = std::move(asset);
    // The first hold belongs to whoever asked for the sprite, so callers of Create must not add
    // another.
    holder->AddRef();
    return holder;
}

IGUIResourceLoader& GUISpriteManager::Loader()
{
    return m_Loader != nullptr ? *m_Loader : g_moduleLoader;
}

void GUISpriteManager::ClearDatas()
{
    m_AtlasDatas.clear();
    m_SpriteDatas.clear();
}

// Atlas rows go in first and texture sprites second, and the first entry of a name wins; later
// ones are logged and skipped. ClearDatas leaves m_SpriteDatasFromTex alone, which is what lets
// run-time sprites survive a rebuild.
void GUISpriteManager::ReLoadDataPool()
{
    ClearDatas();
    for (const auto& [key, row] : GUIAtlasDataPool::Instance().Data())
    {
        if (!row)
        {
            continue;
        }
        m_AtlasDatas[row->Key].push_back(row);
        for (const SpriteData& sprite : row->Sprites)
        {
            const std::string name = sprite.name.value_or(std::string());
            if (m_SpriteDatas.count(name) != 0)
            {
                CDebug::LogError("Sprite repeat {0} {1}.", row->Key, name);
                continue;
            }
            m_SpriteDatas.emplace(name, sprite);
        }
    }
    for (const auto& [name, sprite] : m_SpriteDatasFromTex)
    {
        if (m_SpriteDatas.count(name) != 0)
        {
            CDebug::LogError("Sprite repeat {0} {1}.", name, sprite.name.value_or(std::string()));
            continue;
        }
        m_SpriteDatas.emplace(name, sprite);
    }
}

void GUISpriteManager::LoadCustomRes()
{
    for (int32_t v = static_cast<int32_t>(eCustomRes::Back); v <= static_cast<int32_t>(eCustomRes::Tip3); ++v)
    {
        const auto value = static_cast<eCustomRes>(v);
        const std::string name = ToString(value);
        std::string path;
        if (ContentFileLookup::GetRealPath(name + ".png", path, PathType::Launcher) ==
            ContentFileLookup::DirectoryType::UnKnow)
        {
            continue;
        }
        NativeRuntime::ByteArray bytes;
        if (!NativeRuntime::ReadAsset(path, bytes) || !bytes)
        {
            continue;
        }
        // The 1 by 1 size is a placeholder that LoadImage replaces with the picture's own, which
        // AddSpriteFromTexture then reads for the rectangle.
        auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::ARGB4444, false, true);
        if (!Platform::Engine::ImageConversion::LoadImage(*texture, bytes->Bytes(), true))
        {
            continue;
        }
        texture->Apply();
        AddSpriteFromTexture(name, std::move(texture), CustomResBorder(value), 0, 100.0f, 0, SpriteMeshType::Tight);
    }
}

void GUISpriteManager::ReleaseTables()
{
    for (const auto& [key, texture] : texDic)
    {
        CDebug::LogError("Tex Error: " + std::to_string(key) + "leak");
    }
    m_SpriteDatasFromTex.clear();
}

int32_t GUISpriteManager::GetSpriteResKey(const std::string& spriteName) const
{
    const auto found = m_SpriteDatas.find(spriteName);
    return found != m_SpriteDatas.end() ? found->second.atlasKey : 0;
}

// With the default rounding mode a width of 10.5 gives 10 and 11.5 gives 12.
void GUISpriteManager::SetSizeBySpriteData(const std::string& spriteName, int32_t& width, int32_t& height) const
{
    const auto found = m_SpriteDatas.find(spriteName);
    if (found == m_SpriteDatas.end())
    {
        return;
    }
    // Half-way sizes go to the even neighbour, as the runtime rounds.
    width = static_cast<int32_t>(std::nearbyint(found->second.rect.width));
    height = static_cast<int32_t>(std::nearbyint(found->second.rect.height));
}

void GUISpriteManager::RaiseAtlasRef(int32_t atlasKey)
{
    ++m_AtlaRefs[atlasKey];
}

// Each accepted call takes one atlas count, and its answer, sprite or null, is given back with one
// UnLoadSprite. Two answered loads of one sprite give a sprite count of 2 and add 2 to the atlas
// count. An unknown name counts nothing, and UnLoadSprite likewise ignores it.
bool GUISpriteManager::LoadSprite(const std::string& spriteName, const std::shared_ptr<IGUIResourceTarget>& element)
{
    if (!element)
    {
        return false;
    }
    const auto data = m_SpriteDatas.find(spriteName);
    if (data == m_SpriteDatas.end())
    {
        element->OnLoadSprite(spriteName, nullptr);
        return false;
    }
    const int32_t atlasKey = data->second.atlasKey;
    if (const auto loaded = m_Sprites.find(spriteName); loaded != m_Sprites.end())
    {
        RaiseAtlasRef(atlasKey);
        // This copy keeps the holder alive if the element unloads the sprite inside OnLoadSprite,
        // which can erase the map entry.
        const std::shared_ptr<SpriteRef> holder = loaded->second;
        holder->AddRef();
        element->OnLoadSprite(holder->sp ? holder->sp->Name() : spriteName, holder->sp);
        return true;
    }
    // Counted before the request because the loader may answer inside Load, as ModuleLoader does
    // without a resource module, and that answer may already give the count back.
    RaiseAtlasRef(atlasKey);
    // The request holds the element weakly, so a pending load does not keep it alive. The lambda
    // holds this, so the manager has to outlive its pending loads.
    Loader().Load(
        atlasKey, [this](int32_t key, Asset& asset) { OnAtlasLoaded(key, asset); }, CacheType::Normal,
        SpriteLoad{spriteName, element}, false);
    return true;
}

void GUISpriteManager::OnAtlasLoaded(int32_t key, Asset& asset)
{
    const auto* load = std::any_cast<SpriteLoad>(&asset.DataParm());
    if (load == nullptr)
    {
        return;
    }
    const std::string name = load->name;
    const std::shared_ptr<IGUIResourceTarget> element = load->element.lock();
    const bool alive = element && !element->IsDestroy();
    // A released element gives its answer back itself; for one that no longer exists it is done here, so
    // the atlas count never keeps a load nobody will return.
    auto answerNull = [&] {
        if (element)
        {
            element->OnLoadSprite(name, nullptr);
        }
        else
        {
            UnLoadSprite(name);
        }
    };
    if (asset.IsInvalid())
    {
        answerNull();
        return;
    }
    // Covers elements that asked before the atlas arrived: both miss in LoadSprite, the first
    // answer creates the holder, and the second finds it here and raises its count to 2 without
    // another instance.
    if (const auto loaded = m_Sprites.find(name); loaded != m_Sprites.end() && alive && !name.empty())
    {
        const std::shared_ptr<SpriteRef> holder = loaded->second;
        holder->AddRef();
        element->OnLoadSprite(name, holder->sp);
        return;
    }
    // This books an instance of the atlas, so each path below has to either release entry or move
    // it into a SpriteRef.
    EngineAsset entry = Loader().InstantiatesSprite(asset, name);
    if (!alive)
    {
        ReleaseSpriteAsset(entry);
        answerNull();
        return;
    }
    std::shared_ptr<Sprite> sprite;
    if (entry)
    {
        // The row is looked up again because the tables can have been rebuilt while the atlas
        // loaded; a name that is gone counts as a failed load.
        const auto data = m_SpriteDatas.find(name);
        sprite = data != m_SpriteDatas.end() ? MakeAtlasSprite(data->second) : nullptr;
    }
    if (!sprite)
    {
        ReleaseSpriteAsset(entry);
        CDebug::Log("LoadSprite error : {0} at {1}", name, key);
        element->OnLoadSprite(name, nullptr);
        return;
    }
    std::shared_ptr<SpriteRef>& holder = m_Sprites[name];
    if (holder)
    {
        // Loaded by a request that finished first: this entry is one more instance of the same sprite.
        ReleaseSpriteAsset(entry);
        holder->AddRef();
    }
    else
    {
        holder = SpriteRef::Create(std::move(sprite), std::move(entry));
    }
    // OnLoadSprite may unload the name and erase the map entry that holder refers to, so the
    // answer uses its own pointer.
    const std::shared_ptr<SpriteRef> answered = holder;
    element->OnLoadSprite(name, answered->sp);
}

// The map keeps a weak pointer, so the sprites keep the page alive. For a sprite at x 100 with
// width 50 in an atlas whose row has W 512, the right edge is 150 and the page is 512 wide; with
// no row it is 150 wide. A page too small for a later rectangle is replaced in the map.
std::shared_ptr<Sprite> GUISpriteManager::MakeAtlasSprite(const SpriteData& data)
{
    // The headless engine keeps no atlas pixels: every atlas gets one blank page large enough for the
    // sprites of its rows, shared by the sprites loaded from it.
    std::shared_ptr<Texture2D> page = m_AtlasPages[data.atlasKey].lock();
    const Rect rect = data.rect;
    const float right = rect.x + rect.width;
    const float top = rect.y + rect.height;
    if (!page || static_cast<float>(page->Width()) < right || static_cast<float>(page->Height()) < top)
    {
        float width = right;
        float height = top;
        if (const auto rows = m_AtlasDatas.find(data.atlasKey); rows != m_AtlasDatas.end())
        {
            for (const AtlasRow& row : rows->second)
            {
                width = std::max(width, static_cast<float>(row->W));
                height = std::max(height, static_cast<float>(row->H));
            }
        }
        constexpr float MaxPage = 8192.0f;
        // Written as a negated range test so that NaN, which fails these comparisons, is refused
        // too. It comes before the casts to int, where an out-of-range value would be undefined.
        if (!(width >= 0 && height >= 0 && width <= MaxPage && height <= MaxPage))
        {
            return nullptr;
        }
        page = std::make_shared<Texture2D>(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)),
                                           TextureFormat::RGBA32, false);
        page->SetName(std::to_string(data.atlasKey));
        m_AtlasPages[data.atlasKey] = page;
    }
    try
    {
        auto sprite = Sprite::Create(page, rect, data.pivot, 100.0f, data.border);
        sprite->SetName(data.name.value_or(std::string()));
        return sprite;
    }
    catch (const std::invalid_argument&)
    {
        return nullptr;
    }
}

void GUISpriteManager::ReleaseSpriteAsset(EngineAsset& asset)
{
    if (asset)
    {
        Loader().Destory(asset);
    }
}

// Takes back one load: one hold of the sprite, if it is loaded, and one count of its atlas. The
// table row supplies the atlas key, so without it both counts stay as they are.
void GUISpriteManager::UnLoadSprite(const std::string& spriteName)
{
    if (spriteName.empty())
    {
        return;
    }
    const auto data = m_SpriteDatas.find(spriteName);
    if (data == m_SpriteDatas.end())
    {
        return;
    }
    const int32_t atlasKey = data->second.atlasKey;
    if (const auto loaded = m_Sprites.find(spriteName); loaded != m_Sprites.end())
    {
        const std::shared_ptr<SpriteRef> holder = loaded->second;
        holder->Release();
        if (holder->RefCount() <= 0)
        {
            // The entry leaves the map before its asset is released, and the local holder keeps
            // the object alive past the erase.
            m_Sprites.erase(loaded);
            ReleaseSpriteAsset(holder->asset);
        }
    }
    if (const auto refs = m_AtlaRefs.find(atlasKey); refs != m_AtlaRefs.end())
    {
        // Entries that reach zero are erased, so presence in m_AtlaRefs means in use for KeyInUse
        // and RemoveSpriteFromTexture, and the unsigned count does not wrap.
        if (--refs->second == 0)
        {
            m_AtlaRefs.erase(refs);
        }
    }
}

// The element is tested for null and otherwise not used: holds are counted per name, not per
// element.
void GUISpriteManager::UnLoadSprite(const std::string& spriteName, const IGUIResourceTarget* element)
{
    if (element == nullptr || spriteName.empty())
    {
        return;
    }
    UnLoadSprite(spriteName);
}

int32_t GUISpriteManager::AddSpriteFromTexture(const std::string& name, std::shared_ptr<Texture2D> texture,
                                               Vector4 border, int32_t atlasKey, float pixelsPerUnit,
                                               uint32_t extrude, SpriteMeshType meshType)
{
    Rect rect;
    if (texture)
    {
        rect = Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    }
    return AddSpriteFromTexture(name, std::move(texture), border, Vector2(0.5f, 0.5f), rect, atlasKey, pixelsPerUnit,
                                extrude, meshType);
}

// The tables change after the sprite has been created, so a refused geometry leaves them
// untouched, although a generated key is then used up. A given key is kept: two sprites registered
// with an unused key 7 share one atlas count of 2.
int32_t GUISpriteManager::AddSpriteFromTexture(const std::string& name, std::shared_ptr<Texture2D> texture,
                                               Vector4 border, Vector2 pivot, Rect rect, int32_t atlasKey,
                                               float pixelsPerUnit, uint32_t /*extrude*/, SpriteMeshType /*meshType*/)
{
    if (m_Sprites.count(name) != 0)
    {
        return 0;
    }
    // A name of the atlas table stays the atlas's: nothing is generated, created or counted for it.
    if (const auto known = m_SpriteDatas.find(name); known != m_SpriteDatas.end())
    {
        CDebug::LogError("Sprite repeat {0} {1}.", known->second.atlasKey, name);
        return 0;
    }
    const int32_t key = atlasKey < 1 ? GenerateTextureKey() : atlasKey;
    std::shared_ptr<Sprite> sprite;
    try
    {
        sprite = Sprite::Create(std::move(texture), rect, pivot, pixelsPerUnit, border);
    }
    catch (const std::invalid_argument&)
    {
        CDebug::Log("LoadSprite error : {0} at {1}", name, key);
        return 0;
    }
    sprite->SetName(name);
    SpriteData data;
    data.atlasKey = key;
    data.alignment = 0;
    data.border = border;
    data.name = name;
    data.pivot = pivot;
    data.rect = rect;
    m_SpriteDatas[name] = data;
    m_SpriteDatasFromTex[name] = data;
    // Registering takes one hold of the sprite and one count of the key, the pair that
    // RemoveSpriteFromTexture gives back through UnLoadSprite.
    RaiseAtlasRef(key);
    m_Sprites[name] = SpriteRef::Create(std::move(sprite));
    return key;
}

bool GUISpriteManager::KeyInUse(int32_t key) const
{
    if (m_AtlaRefs.count(key) != 0 || m_AtlasDatas.count(key) != 0 || texDic.count(key) != 0)
    {
        return true;
    }
    // A texture sprite given back through UnLoadSprite can lose its atlas count but keeps its row
    // here, so the counts alone do not show that the key is taken.
    for (const auto& [name, data] : m_SpriteDatasFromTex)
    {
        if (data.atlasKey == key)
        {
            return true;
        }
    }
    return false;
}

// With 3 stored and both 3 and 4 in use, this returns 5 and stores 6. The result is at least 1, so
// AddSpriteFromTexture can use it as an atlas key.
int32_t GUISpriteManager::GenerateTextureKey()
{
    // Not a random key: a positive unused one never shares an atlas's counts and always lets its texture
    // be released. Keys in use are finite, so the walk ends; it wraps from the largest key back to 1.
    int32_t key = m_NextTextureKey;
    while (KeyInUse(key))
    {
        key = key == std::numeric_limits<int32_t>::max() ? 1 : key + 1;
    }
    m_NextTextureKey = key == std::numeric_limits<int32_t>::max() ? 1 : key + 1;
    return key;
}

void GUISpriteManager::RemoveSpriteFromTexture(const std::string& name)
{
    const auto loaded = m_Sprites.find(name);
    if (loaded == m_Sprites.end())
    {
        return;
    }
    // One hold is the registration's own, so a higher count means the sprite is still in use
    // elsewhere.
    if (loaded->second->RefCount() > 1)
    {
        CDebug::Log("{0} is  using", name);
        return;
    }
    std::shared_ptr<Texture2D> texture = loaded->second->sp ? loaded->second->sp->Texture() : nullptr;
    // Has to come before the row is erased, since UnLoadSprite finds the atlas key there.
    UnLoadSprite(name);
    int32_t atlasKey = 0;
    if (const auto data = m_SpriteDatas.find(name); data != m_SpriteDatas.end())
    {
        atlasKey = data->second.atlasKey;
        m_SpriteDatas.erase(data);
    }
    m_SpriteDatasFromTex.erase(name);
    // A count that remains means the key still has users, so its texDic entry stays.
    if (atlasKey >= 1 && m_AtlaRefs.count(atlasKey) == 0)
    {
        texDic.erase(atlasKey);
        // The texture is freed with the last reference to it.
        texture.reset();
    }
}

bool GUISpriteManager::LoadResource(int32_t assetKey, const std::shared_ptr<IGUIResourceTarget>& element)
{
    if (!element)
    {
        return false;
    }
    const CacheType cache = element->IsStaticResKey(assetKey) ? CacheType::Manual : CacheType::Normal;
    // The parameter is converted to a weak_ptr explicitly, because OnResourceLoaded casts to
    // exactly that type and a stored shared_ptr would not match.
    Loader().Load(
        assetKey, [this](int32_t key, Asset& asset) { OnResourceLoaded(key, asset); }, cache,
        std::weak_ptr<IGUIResourceTarget>(element), false);
    return true;
}

// Unlike a sprite load, a failed load ends without a call to the element, and there is no count
// here to give back.
void GUISpriteManager::OnResourceLoaded(int32_t key, Asset& asset)
{
    if (asset.IsInvalid())
    {
        return;
    }
    const auto* carried = std::any_cast<std::weak_ptr<IGUIResourceTarget>>(&asset.DataParm());
    const std::shared_ptr<IGUIResourceTarget> element = carried != nullptr ? carried->lock() : nullptr;
    if (!element)
    {
        CDebug::LogWarning("UIElement requested to load the resource is null. {0}", key);
        return;
    }
    element->OnLoadResoure(key, asset);
}

void GUISpriteManager::UnLoadResource(EngineAsset& object)
{
    if (object)
    {
        Loader().Destory(object);
    }
}

} // namespace CorvaFramework
