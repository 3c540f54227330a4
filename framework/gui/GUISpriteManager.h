#pragma once
// The GUI module's sprite, atlas and texture tables. A sprite name resolves through the sprite table,
// built from the atlas table and from textures turned into sprites at run time, to its atlas key and
// geometry. Elements load sprites here; a loaded sprite is shared by every element that shows it, counted
// per sprite and per atlas, and freed when its last user gives it back. Other UI resources (textures,
// objects) are loaded here for elements too. The GUI module starts the tables (ReLoadDataPool, then
// LoadCustomRes for the launcher images) and releases them (ReleaseTables). Main thread; resource
// completions arrive on the main thread.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/resource/Asset.h"
#include "framework/resource/RefObject.h"
#include "framework/resource/ResourceModule.h"
#include "framework/serialization/SpriteData.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "tables/presentation.h"

namespace CorvaFramework
{

// The launcher images turned into sprites at GUI start, one PNG file each, named after the value.
enum class eCustomRes : int32_t
{
    Back = 0,
    ProcessBack = 1,
    Process = 2,
    Logo = 3,
    LoadingText = 4,
    Mark = 5,
    Tip = 6,
    Tip1 = 7,
    Tip2 = 8,
    Tip3 = 9,
    Count = 10,
};
const char* ToString(eCustomRes value) noexcept;

// How the engine would mesh a sprite; the headless engine keeps whole rectangles either way.
enum class SpriteMeshType : int32_t
{
    FullRect = 0,
    Tight = 1,
};

// What an element offers the sprite and resource loads it asks for. An answer to an element that has
// been released (IsDestroy) is given back by the element itself; one whose element no longer exists is
// given back here.
class IGUIResourceTarget
{
public:
    virtual bool IsDestroy() const = 0;
    // The sprite of the name, or null when it could not be had. Every answer is one hold of the name.
    virtual void OnLoadSprite(const std::string& name, const std::shared_ptr<Platform::Engine::Sprite>& sprite) = 0;
    virtual void OnLoadResoure(int32_t key, Asset& asset) = 0;
    // Keys whose resources stay loaded for every element (the elements' shared resources).
    virtual bool IsStaticResKey(int32_t key) const = 0;

protected:
    ~IGUIResourceTarget() = default;
};

// The resource layer as the sprite tables use it: the resource module, or a stand-in in tests.
class IGUIResourceLoader
{
public:
    virtual ~IGUIResourceLoader() = default;
    virtual void Load(int32_t key, OnResourceLoad callback, CacheType cacheType, std::any dataParm,
                      bool immediately) = 0;
    // The sprite of that name out of a loaded atlas, booked as an instance; null when the atlas has none.
    virtual EngineAsset InstantiatesSprite(const Asset& asset, const std::string& name) = 0;
    // Releases an object made from a loaded asset and clears the reference.
    virtual void Destory(EngineAsset& object) = 0;
};

// A shared, counted sprite. `sp` is what images show; `asset` the atlas entry it was made from (none for
// a sprite made from a texture), which goes back to the resource layer with the last hold.
class SpriteRef : public RefObject
{
public:
    static std::shared_ptr<SpriteRef> Create(std::shared_ptr<Platform::Engine::Sprite> sprite, EngineAsset asset = {});

    std::shared_ptr<Platform::Engine::Sprite> sp;
    EngineAsset asset;
};

class GUISpriteManager : public Singleton<GUISpriteManager>
{
public:
    using AtlasRow = std::shared_ptr<GUIAtlas>;

    // Atlas keys kept for reference, and a sprite-name set left none; nothing reads them.
    static const std::set<int32_t> readonlyAtlas;
    static inline const std::optional<std::set<std::string>> readonlySprite;

    GUISpriteManager() = default;
    GUISpriteManager(const GUISpriteManager&) = delete;
    GUISpriteManager& operator=(const GUISpriteManager&) = delete;

    // The resource layer used; null puts the resource module back.
    void SetResourceLoader(IGUIResourceLoader* loader) noexcept { m_Loader = loader; }

    // The module's initialisation: empties the atlas and sprite tables.
    void ClearDatas();
    // Rebuilds the atlas and sprite tables from the atlas table and the texture sprites.
    void ReLoadDataPool();
    // Turns the launcher images of the launcher folder into sprites; missing or undecodable files are
    // skipped.
    void LoadCustomRes();
    // The module's release: reports the textures still kept ("Tex Error: <key>leak") without freeing
    // them, and forgets the texture sprites' table entries.
    void ReleaseTables();

    // 0 for an unknown name.
    int32_t GetSpriteResKey(const std::string& spriteName) const;
    // The sprite rectangle's size rounded to whole pixels; width and height unchanged for an unknown name.
    void SetSizeBySpriteData(const std::string& spriteName, int32_t& width, int32_t& height) const;

    // Answers the element through OnLoadSprite, at once or when the atlas has loaded. False for no
    // element or an unknown name (answered with null).
    bool LoadSprite(const std::string& spriteName, const std::shared_ptr<IGUIResourceTarget>& element);
    // Gives one load of the sprite back.
    void UnLoadSprite(const std::string& spriteName);
    void UnLoadSprite(const std::string& spriteName, const IGUIResourceTarget* element);

    // Makes a sprite from the whole texture, pivot centred, and registers it; the atlas key used, or 0.
    int32_t AddSpriteFromTexture(const std::string& name, std::shared_ptr<Platform::Engine::Texture2D> texture,
                                 Platform::Engine::Vector4 border, int32_t atlasKey, float pixelsPerUnit,
                                 uint32_t extrude, SpriteMeshType meshType);
    // The same with a rectangle and pivot of its own. A name already loaded or in the sprite table is
    // refused (0) before anything is counted; an atlas key below 1 is replaced by a generated one.
    int32_t AddSpriteFromTexture(const std::string& name, std::shared_ptr<Platform::Engine::Texture2D> texture,
                                 Platform::Engine::Vector4 border, Platform::Engine::Vector2 pivot,
                                 Platform::Engine::Rect rect, int32_t atlasKey, float pixelsPerUnit,
                                 uint32_t extrude, SpriteMeshType meshType);
    // Removes a texture sprite nobody shows, and its texture with the last sprite of its key.
    void RemoveSpriteFromTexture(const std::string& name);

    // Loads a UI resource for the element, answered through OnLoadResoure. False for no element.
    bool LoadResource(int32_t assetKey, const std::shared_ptr<IGUIResourceTarget>& element);
    // Releases the object through the resource layer and clears the reference.
    void UnLoadResource(EngineAsset& object);

    const std::map<int32_t, std::vector<AtlasRow>>& AtlasDatas() const noexcept { return m_AtlasDatas; }
    const std::map<std::string, SpriteData>& SpriteDatas() const noexcept { return m_SpriteDatas; }
    const std::map<std::string, SpriteData>& SpriteDatasFromTex() const noexcept { return m_SpriteDatasFromTex; }
    const std::map<std::string, std::shared_ptr<SpriteRef>>& Sprites() const noexcept { return m_Sprites; }
    const std::map<int32_t, uint32_t>& AtlaRefs() const noexcept { return m_AtlaRefs; }
    // Textures cut into sprites by the channel texture loader, by atlas key.
    std::map<int32_t, std::shared_ptr<Platform::Engine::Texture2D>>& TexDic() noexcept { return texDic; }

private:
    struct SpriteLoad
    {
        std::string name;
        std::weak_ptr<IGUIResourceTarget> element;
    };

    IGUIResourceLoader& Loader();
    void OnAtlasLoaded(int32_t key, Asset& asset);
    void OnResourceLoaded(int32_t key, Asset& asset);
    void RaiseAtlasRef(int32_t atlasKey);
    // The engine sprite of an atlas entry: the table's geometry over the atlas's page; null when the
    // geometry does not fit it.
    std::shared_ptr<Platform::Engine::Sprite> MakeAtlasSprite(const SpriteData& data);
    // The lowest key from the last one on that no table, count or texture uses.
    int32_t GenerateTextureKey();
    bool KeyInUse(int32_t key) const;
    void ReleaseSpriteAsset(EngineAsset& asset);

    IGUIResourceLoader* m_Loader = nullptr;
    std::map<int32_t, std::vector<AtlasRow>> m_AtlasDatas;
    std::map<std::string, SpriteData> m_SpriteDatas;
    std::map<std::string, SpriteData> m_SpriteDatasFromTex;
    std::map<std::string, std::shared_ptr<SpriteRef>> m_Sprites;
    std::map<int32_t, uint32_t> m_AtlaRefs;
    std::map<int32_t, std::shared_ptr<Platform::Engine::Texture2D>> texDic;
    // The stand-in pages of the atlases whose sprites are loaded.
    std::map<int32_t, std::weak_ptr<Platform::Engine::Texture2D>> m_AtlasPages;
    int32_t m_NextTextureKey = 1;
};

} // namespace CorvaFramework
