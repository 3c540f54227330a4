#pragma once
// The rich-text and link-text element tests: a recording stand-in of the element framework's resource
// and event services, a sprite table of two atlases, the link-name key row, and elements on a canvas so
// that the layout stage lays their texts out.

#include "tests/framework/gui/FontTestSupport.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIUrlText.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Font.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "tables/settings_framework.h"
#include "tests/framework/gui/UIElementTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{

class RecordingTextServices final : public CorvaFramework::ITextElementServices
{
public:
    std::vector<std::string> loads;
    std::vector<int32_t> unloads;
    std::vector<std::string> events;

    void LoadResoure(CorvaFramework::UIElement&, const std::string& name) override { loads.push_back(name); }
    void UnLoadResource(CorvaFramework::UIElement&,
                        const CorvaFramework::TextElementResource& resource) override
    {
        unloads.push_back(resource.instanceId);
    }
    void RegisterEvent(CorvaFramework::UIElement&, CorvaFramework::UCE evt) override
    {
        events.push_back("+" + std::to_string(static_cast<int>(evt)));
    }
    void UnRegisterEvent(CorvaFramework::UIElement&, CorvaFramework::UCE evt) override
    {
        events.push_back("-" + std::to_string(static_cast<int>(evt)));
    }
};

// Sprites 10300..10303 (faces, atlas 1, 20 by 20), 555 (atlas 2, 40 by 20), 777 (atlas 3, zero high).
class TableSprites final : public CorvaFramework::RichTextSprites
{
public:
    std::map<std::string, CorvaFramework::SpriteData> sprites;
    std::optional<Animation> animation;

    TableSprites()
    {
        const auto add = [this](const char* name, int32_t atlas, float x, float w, float h)
        {
            CorvaFramework::SpriteData data;
            data.atlasKey = atlas;
            data.name = name;
            data.rect = {x, 0, w, h};
            sprites[name] = data;
        };
        // Each face frame sits 20 pixels right of the one before in its atlas.
        add("10300", 1, 0, 20, 20);
        add("10301", 1, 20, 20, 20);
        add("10302", 1, 40, 20, 20);
        add("10303", 1, 60, 20, 20);
        add("555", 2, 0, 40, 20);
        add("777", 3, 0, 20, 0);
    }
    const CorvaFramework::SpriteData* FindSprite(std::string_view name) const override
    {
        const auto found = sprites.find(std::string(name));
        return found != sprites.end() ? &found->second : nullptr;
    }
    bool FindAtlasSize(int32_t, int32_t& w, int32_t& h) const override
    {
        w = 100;
        h = 100;
        return true;
    }
    std::optional<Animation> FindAnimation(int32_t atlasKey) const override
    {
        return atlasKey == 1 ? animation : std::nullopt;
    }
};

// Opens an element's protected user data and resource map (the element framework records each loaded
// resource there).
struct ElementInside : CorvaFramework::UIElement
{
    static auto& UserData(CorvaFramework::UIElement& element)
    {
        return element.*(&ElementInside::m_UserData);
    }
    static auto& Resources(CorvaFramework::UIElement& element)
    {
        return element.*(&ElementInside::m_ResoureNames);
    }
};

class GUITextElementTest : public UIElementTest
{
protected:
    static constexpr const char* kLinkKey = "UrlName";
    static constexpr const char* kFontKey = "9001";
    // The font table's row for kFontKey, and the bundle row that lists that key as a font.
    static constexpr const char* kFontName = "system";

    void SetUp() override
    {
        CorvaTest::AddFontRows(kFontName);
        CorvaFramework::SetTextElementServices(&services);
        CorvaFramework::GUIRichText::SetSpriteSource(&sprites);
        auto& config = FrameworkGlobalConfigDataPool::Instance();
        config.Clear();
        auto row = std::make_shared<FrameworkGlobalConfig>();
        row->ID = "UrlTextParam";
        row->Value = kLinkKey;
        config.Add(row->ID, row);
        canvas = NewCanvas();
    }
    void TearDown() override
    {
        CorvaTest::ClearFontRows();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        CorvaFramework::GUIRichText::SetSpriteSource(nullptr);
        CorvaFramework::SetTextElementServices(nullptr);
    }

    // On the canvas, with its font delivered.
    template <class T> void Show(const std::shared_ptr<T>& element)
    {
        element->MainGo()->Go()->SetParent(canvas);
        element->Label()->SetFontSize(20);
        CorvaFramework::TextElementResource font;
        font.font = std::make_shared<Platform::Engine::Font>("Test");
        font.instanceId = 1;
        element->OnResoure(kFontKey, font);
    }

    static CorvaFramework::TextElementResource Picture(int32_t instanceId)
    {
        CorvaFramework::TextElementResource picture;
        auto texture = std::make_shared<Platform::Engine::Texture2D>(
            100, 100, Platform::Engine::TextureFormat::RGBA32, false);
        picture.sprite = Platform::Engine::Sprite::Create(texture, {0, 0, 100, 100}, {0.5f, 0.5f});
        picture.instanceId = instanceId;
        return picture;
    }

    // A pointer event at a point of the text's own rectangle.
    static Platform::Engine::PointerEventData At(const Platform::Engine::Text& text,
                                                 Platform::Engine::Vector2 local)
    {
        Platform::Engine::PointerEventData data;
        const auto world = text.GetSceneObject().GetTransform().TransformPoint({local.x, local.y, 0});
        data.position = {world.x, world.y};
        return data;
    }

    static std::string Stored(CorvaFramework::UIElement& element)
    {
        const auto& data = ElementInside::UserData(element);
        const auto found = data.find(kLinkKey);
        return found != data.end() ? found->second : "<none>";
    }

    RecordingTextServices services;
    TableSprites sprites;
    Platform::Engine::SceneObject* canvas = nullptr;
};

} // namespace CorvaTest
