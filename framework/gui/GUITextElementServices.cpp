/*
 * Supplies text elements with resource loading, event registration and the conversion of loaded
 * bundle assets into fonts and sprites. InstallTextElementServices stores the implementation in a
 * shared State, and TextElementServices hands it out from there, null until one has been set. The
 * implementation forwards to the UIElement it is given and keeps no state of its own.
 * TextElementResourceOf turns a loaded instance into what a text element shows, with PictureOf
 * supplying the texture.
 */
#include "framework/gui/GUITextElementServices.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/UIElement.h"
#include "framework/log/CDebug.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Font.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace CorvaFramework
{

namespace
{
// The pointer is not owned, so an installed object has to outlive its use through here.
struct State
{
    ITextElementServices* services = nullptr;
};

// The largest blank atlas page, as the sprite manager allows.
constexpr int32_t kMaxPage = 8192;

// PNG and JPEG signatures; any other payload stands for pixels the headless engine does not keep.
bool LooksLikeImage(std::span<const std::uint8_t> bytes)
{
    constexpr std::array<std::uint8_t, 4> png{0x89, 'P', 'N', 'G'};
    constexpr std::array<std::uint8_t, 2> jpeg{0xFF, 0xD8};
    const auto startsWith = [bytes](const auto& signature) {
        // The size test comes first so that a payload shorter than the signature, or an empty one,
        // is not read past its end.
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    return startsWith(png) || startsWith(jpeg);
}

// Decodes PNG or JPEG bytes and otherwise makes a blank page of the atlas size: key "12" with a
// row of 512 by 256 gives a blank 512 by 256 texture. A key that is not a number finds no row and
// gives null.
std::shared_ptr<Platform::Engine::Texture2D> PictureOf(const std::string& key,
                                                       const Platform::Engine::BundleAsset& instance)
{
    using Platform::Engine::Texture2D;
    using Platform::Engine::TextureFormat;
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    if (LooksLikeImage(instance.Payload()))
    {
        // A broken image is named in the engine log and shows nothing.
        return Platform::Engine::ImageConversion::LoadImage(*texture, instance.Payload(), true) ? texture : nullptr;
    }
    int32_t atlasKey = 0;
    const auto row =
        Platform::Runtime::TryParse(key, atlasKey) ? GUIAtlasDataPool::Instance().Get(atlasKey) : nullptr;
    if (!row || row->W <= 0 || row->H <= 0 || row->W > kMaxPage || row->H > kMaxPage)
    {
        CDebug::LogError("Text element picture {0} has neither pixels nor an atlas size", key);
        return nullptr;
    }
    texture = std::make_shared<Texture2D>(row->W, row->H, TextureFormat::RGBA32, false);
    texture->SetName(key);
    return texture;
}

// The element framework's own resource book and trigger components.
class ElementTextServices final : public ITextElementServices
{
public:
    void LoadResoure(UIElement& element, const std::string& name) override
    {
        int32_t key = 0;
        // The number is parsed as a check on the name and not used further; the element is given
        // the text itself.
        if (!Platform::Runtime::TryParse(name, key))
        {
            CDebug::LogWarning("text element resource name error {0}", name);
            return;
        }
        element.LoadResoure(name);
    }
    void UnLoadResource(UIElement& element, const TextElementResource& resource) override
    {
        // The resource is const, so the element gets a copy of the reference to release.
        EngineAsset held = resource.asset;
        element.UnLoadResource(held);
    }
    void RegisterEvent(UIElement& element, UCE evt) override { element.RegisterEvent(evt); }
    void UnRegisterEvent(UIElement& element, UCE evt) override { element.UnRegisterEvent(evt); }
};
} // namespace

TextElementResource TextElementResourceOf(const std::string& key,
                                          const std::shared_ptr<Platform::Engine::BundleAsset>& instance)
{
    TextElementResource resource;
    if (!instance)
    {
        return resource;
    }
    resource.asset = instance;
    resource.instanceId = instance->GetInstanceID();
    switch (instance->Kind())
    {
    case Platform::Engine::AssetKind::Font:
        resource.font = std::make_shared<Platform::Engine::Font>(instance->Name());
        break;
    case Platform::Engine::AssetKind::Sprite:
    case Platform::Engine::AssetKind::Texture:
        // Without a picture the sprite stays empty while asset and instanceId are set, so the
        // caller can still give the instance back.
        if (auto texture = PictureOf(key, *instance))
        {
            const float w = static_cast<float>(texture->Width());
            const float h = static_cast<float>(texture->Height());
            resource.sprite =
                Platform::Engine::Sprite::Create(std::move(texture), {0, 0, w, h}, {0.5f, 0.5f});
            resource.sprite->SetName(key);
        }
        break;
    default:
        break;
    }
    return resource;
}

ITextElementServices* TextElementServices()
{
    return ClassStatic<State>().services;
}

void SetTextElementServices(ITextElementServices* services)
{
    ClassStatic<State>().services = services;
}

// The config row's Value is the key under which the name is stored; without the row nothing is
// stored.
void StoreLinkName(UIElement& element, const std::string& name)
{
    if (const auto row = FrameworkGlobalConfigDataPool::Instance().Get("UrlTextParam"))
    {
        element.SetData(row->Value, name);
    }
}

void InstallTextElementServices()
{
    // Built on the first call and kept until the program ends, so the stored raw pointer stays
    // valid and a repeated call installs the same object.
    static ElementTextServices services;
    SetTextElementServices(&services);
}

} // namespace CorvaFramework
