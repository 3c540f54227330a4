/*
 * Turns a label into a rich text: the element's members are pushed into a RichTextComponent on its
 * main object, and the component's link callbacks come back as a stored link name. Setting the
 * text asks for the atlases that are not loaded yet; each answer arrives in OnResoure, which gives
 * the picture to the atlas graphic or hands it back when the current text no longer shows that
 * atlas. atlasName lists the keys asked for, while m_AtlasImages keeps the resource behind each
 * picture shown, so that it can be released on replacement or in OnDestroy.
 */
#include "framework/gui/GUIRichText.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/GUIRichTextSprites.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Random.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace CorvaFramework
{

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

struct SpriteSource
{
    const RichTextSprites* sprites = nullptr;
};

const RichTextSprites& Sprites()
{
    const RichTextSprites* chosen = ClassStatic<SpriteSource>().sprites;
    return chosen != nullptr ? *chosen : GUIRichTextSprites::Shared();
}

std::optional<uint64_t> ParseUInt64(const std::string& text)
{
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12" gives 12, "12a" stops before the end, "-1" has no
    // digit where one is needed and a value past 64 bits reports a range error; the last three
    // give nullopt.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

const Platform::Engine::PointerEventData* Pointer(const Platform::Engine::BaseEventData* data)
{
    // Pointer handlers are called with the pointer event of the click, press or release.
    return static_cast<const Platform::Engine::PointerEventData*>(data);
}
} // namespace

void GUIRichText::SetSpriteSource(const RichTextSprites* sprites)
{
    ClassStatic<SpriteSource>().sprites = sprites;
}

std::shared_ptr<GUIRichText> GUIRichText::CreateRichText(const std::string& key, const std::string& text,
                                                         int32_t x, int32_t y, const ElementPtr& parent,
                                                         int32_t w, int32_t h, const std::string& font_name,
                                                         bool autoDepth)
{
    auto element = Create<GUIRichText>(key, parent, x, y, w, h, autoDepth);
    element->IsRichText(true);
    element->SetMember(eUIMember::font_name, SValue(font_name));
    element->ShowUnderline(true);
    element->TextString(text);
    element->CacheAutoSize(false);
    // AutoSize runs here only if the label already has a font, since a text without one measures
    // nothing; otherwise the text is measured again when the font arrives in OnResoure.
    if (const Platform::Engine::Text* label = element->Label(); label != nullptr && label->GetFont())
    {
        element->AutoSize(false);
    }
    return element;
}

void GUIRichText::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    const auto go = CGameObject::Create(Key(), nullptr, true);
    MainGo(go);
    RichTextComponent* text = go->AddComponent<RichTextComponent>();
    if (text != nullptr)
    {
        RichText& model = text->Model();
        model.SetSpriteSource(&Sprites());
        model.SetRandom([](int32_t count) { return Platform::Engine::Random::Range(0, count); });
        // The callbacks live in a component of the element's own object, so a strong pointer in
        // them could keep the element alive; with the weak one, a callback that comes too late
        // does nothing.
        const std::weak_ptr<UIElement> weak = weak_from_this();
        const auto bound = [weak](const std::string& name)
        {
            if (const auto self = std::dynamic_pointer_cast<GUIRichText>(weak.lock()))
            {
                self->VoidOnUrlClick(name);
            }
        };
        // All three callbacks end in VoidOnUrlClick, so whichever fires last decides the stored
        // link name.
        model.onUrlClick = bound;
        model.onUrlDown = bound;
        model.onUrlUp = bound;
    }
    Alignment(Platform::Engine::TextAnchor::MiddleLeft);
    Pivot(UIAroundPivot::TopLeft);
    IsRaycastTarget(true);
    if (Services() != nullptr)
    {
        // Holds for the life of the element; OnDestroy takes it back with the same arguments.
        Services()->RegisterEvent(*this, UCE::PointerClick);
    }
}

void GUIRichText::CollectEventMethods()
{
    // Keeps the label's handlers and adds three more. Each captures this, so none of them may be
    // called once the element is gone.
    GUILabel::CollectEventMethods();
    // The element framework calls these by the event's handler name.
    DeclareEventMethod("OnPointerClick", [this](const Boxed& k, const Platform::Engine::BaseEventData* d)
                       { return OnPointerClick(k, d); });
    DeclareEventMethod("OnPointerDown", [this](const Boxed& k, const Platform::Engine::BaseEventData* d)
                       { return OnPointerDown(k, d); });
    DeclareEventMethod("OnPointerUp", [this](const Boxed& k, const Platform::Engine::BaseEventData* d)
                       { return OnPointerUp(k, d); });
}

// Looks the component up on each call instead of caching it. The result is null without a main
// object, a scene object or the component, so callers have to test it.
RichTextComponent* GUIRichText::mRichText() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<RichTextComponent>() : nullptr;
}

Platform::Engine::Color GUIRichText::LinkColor() const
{
    return GetMember(eUIMember::color0).ToColor();
}
// Writes only the member; OnChangedMember passes the colour on to the component. ShowUnderline
// works the same way.
void GUIRichText::LinkColor(Platform::Engine::Color value)
{
    SetMember(eUIMember::color0, SValue(value));
}
bool GUIRichText::ShowUnderline() const
{
    return GetMember(eUIMember::richLabel_ShowUnderline).ToBoolean();
}
void GUIRichText::ShowUnderline(bool value)
{
    SetMember(eUIMember::richLabel_ShowUnderline, SValue(value));
}

// The value is kept in the text model and not as an element member, so without the component both
// accessors throw, unlike PreferredWidth, which answers 0.
int32_t GUIRichText::SpriteMaxHeight() const
{
    const RichTextComponent* text = mRichText();
    if (text == nullptr)
    {
        throw std::logic_error("SpriteMaxHeight: the element has no rich text");
    }
    return text->Model().spriteMaxHeight;
}
void GUIRichText::SpriteMaxHeight(int32_t value)
{
    RichTextComponent* text = mRichText();
    if (text == nullptr)
    {
        throw std::logic_error("SpriteMaxHeight: the element has no rich text");
    }
    text->Model().spriteMaxHeight = value;
}

bool GUIRichText::PlayerTextOnly() const
{
    const RichTextComponent* text = mRichText();
    if (text == nullptr)
    {
        throw std::logic_error("PlayerTextOnly: the element has no rich text");
    }
    return text->PlayerTextOnly();
}
void GUIRichText::PlayerTextOnly(bool value)
{
    RichTextComponent* text = mRichText();
    if (text == nullptr)
    {
        throw std::logic_error("PlayerTextOnly: the element has no rich text");
    }
    text->PlayerTextOnly(value);
}

int32_t GUIRichText::PreferredWidth() const
{
    const RichTextComponent* text = mRichText();
    return text != nullptr ? text->Model().w : 0;
}
int32_t GUIRichText::PreferredHeight() const
{
    const RichTextComponent* text = mRichText();
    return text != nullptr ? text->Model().h : 0;
}

void GUIRichText::SetUrlColor(int32_t index, int32_t r, int32_t g, int32_t b, int32_t a)
{
    if (RichTextComponent* text = mRichText())
    {
        text->Model().SetUrlColor(index, r, g, b, a);
        // A colour changes no measurements, so only the vertices are marked for rebuilding and the
        // layout is kept.
        text->SetVerticesDirty();
    }
}

void GUIRichText::GetReCachePreferreSize()
{
    if (RichTextComponent* text = mRichText())
    {
        text->ReCachePreferreSize();
    }
}

bool GUIRichText::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData* eventData)
{
    RichTextComponent* text = mRichText();
    const auto* pointer = Pointer(eventData);
    // A missing component or null event data answers false; otherwise the component's own answer
    // is returned. Press and release follow the same pattern.
    return text != nullptr && pointer != nullptr && text->OnPointerClick(*pointer);
}
bool GUIRichText::OnPointerDown(const Boxed&, const Platform::Engine::BaseEventData* eventData)
{
    RichTextComponent* text = mRichText();
    const auto* pointer = Pointer(eventData);
    return text != nullptr && pointer != nullptr && text->OnPointerDown(*pointer);
}
bool GUIRichText::OnPointerUp(const Boxed&, const Platform::Engine::BaseEventData* eventData)
{
    RichTextComponent* text = mRichText();
    const auto* pointer = Pointer(eventData);
    return text != nullptr && pointer != nullptr && text->OnPointerUp(*pointer);
}

void GUIRichText::VoidOnUrlClick(const std::string& hefName)
{
    StoreLinkName(*this, hefName);
}

void GUIRichText::AddAtlas(const std::string& atlasKey)
{
    // A listed key is not requested again, however many texts name it. RemoveAtlas drops the key
    // and so makes a new request possible.
    if (std::find(atlasName.begin(), atlasName.end(), atlasKey) != atlasName.end())
    {
        return;
    }
    // Listed before the load starts, because OnResoure ignores an atlas name missing from this
    // list and would drop an answer that came at once.
    atlasName.push_back(atlasKey);
    if (Services() != nullptr)
    {
        Services()->LoadResoure(*this, atlasKey);
    }
}

void GUIRichText::RemoveAtlas(const std::string& atlasKey, const TextElementResource& resource)
{
    const auto found = std::find(atlasName.begin(), atlasName.end(), atlasKey);
    if (found != atlasName.end())
    {
        atlasName.erase(found);
    }
    // The resource is given back even if its key was not listed.
    if (Services() != nullptr)
    {
        Services()->UnLoadResource(*this, resource);
    }
}

void GUIRichText::OnResoure(const std::string& key, const EngineAsset& instance)
{
    OnResoure(key, TextElementResourceOf(key, instance));
}

void GUIRichText::OnResoure(const std::string& name, const TextElementResource& resource)
{
    // The font name is tested first; another name is treated as an atlas key in the decimal form
    // that OnChangedMember passes to AddAtlas.
    if (name != FontName())
    {
        if (std::find(atlasName.begin(), atlasName.end(), name) == atlasName.end())
        {
            return;
        }
        const auto atlas = ParseUInt64(name);
        if (!atlas)
        {
            return;
        }
        RichTextComponent* text = mRichText();
        SpriteGraphic* graphic = text != nullptr ? text->FindSpriteGraphic(*atlas) : nullptr;
        // Atlas graphics stay once made, so the current text decides whether the picture is wanted.
        bool shown = false;
        // Without a component or a graphic for this atlas, shown stays false and the resource is
        // given back below.
        if (graphic != nullptr)
        {
            for (const auto& [index, record] : text->Model().emojiDic)
            {
                (void)index;
                shown = shown || record->atlasName == *atlas;
            }
        }
        if (!shown)
        {
            // The text that wanted it has gone.
            RemoveAtlas(name, resource);
            return;
        }
        // When an atlas arrives again while its graphic still has a texture, the earlier resource
        // is released first, since the assignment below overwrites the map's record of it.
        const auto held = m_AtlasImages.find(*atlas);
        if (held != m_AtlasImages.end() && graphic->Texture() && Services() != nullptr)
        {
            Services()->UnLoadResource(*this, held->second);
        }
        m_AtlasImages[*atlas] = resource;
        graphic->Texture(resource.sprite);
        text->SetAllDirty();
        return;
    }
    if (resource.font)
    {
        // A text measured without a font measured nothing; the auto-size wish needs its real size.
        if (RichTextComponent* text = mRichText(); text != nullptr && Label() != nullptr)
        {
            // The order matters: first the font, then the measuring that needs it, and last the
            // label's own handling of the font.
            Label()->SetFont(resource.font);
            text->ReCachePreferreSize();
        }
        TakeFont(resource);
    }
}

bool GUIRichText::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::label_is_rich_text))
    {
        // The value is changed through the reference before the label sees it, so setting this
        // member to false still leaves the element a rich text.
        value = SValue(true);
    }
    return GUILabel::OnSetMember(key, value);
}

void GUIRichText::OnChangedMember(int32_t key, const SValue& value)
{
    // The label handles the change first, so the label_text case below reads the atlases and links
    // of the new text from the model.
    GUILabel::OnChangedMember(key, value);
    RichTextComponent* text = mRichText();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::pivot:
        if (text != nullptr)
        {
            text->SetPivot(UIUtility::GetPivot(Pivot()));
        }
        break;
    case eUIMember::color0:
        if (text != nullptr)
        {
            text->SetLinkColor(value.ToColor());
        }
        break;
    case eUIMember::label_text:
        if (text != nullptr)
        {
            for (const uint64_t atlas : text->Model().atlasName)
            {
                // Loaded keys are 32 bits wide, so only the low half of the atlas key is compared:
                // 7 stays 7, while 4294967295 becomes -1.
                const auto resourceKey = static_cast<int32_t>(static_cast<uint32_t>(atlas));
                bool loaded = false;
                for (const auto& [instance, loadedKey] : m_ResoureNames)
                {
                    (void)instance;
                    loaded = loaded || loadedKey == resourceKey;
                }
                if (!loaded)
                {
                    // The decimal text is what ParseUInt64 turns back into the same 64-bit key
                    // when the picture arrives.
                    AddAtlas(std::to_string(atlas));
                }
            }
            // Built anew for each text, so GetUrlInfo gives the links of the text just set, in the
            // model's order.
            urlName.clear();
            for (const RichText::UrlInfo& link : text->Model().GetAllUrlInfo())
            {
                urlName.push_back(link.name);
            }
        }
        break;
    case eUIMember::richLabel_ShowUnderline:
        if (text != nullptr)
        {
            text->showUnderline(value.ToBoolean());
        }
        break;
    default:
        break;
    }
}

void GUIRichText::FitSize()
{
    // Uses the size the model last measured; without the component both sides become 0.
    Width(PreferredWidth());
    Height(PreferredHeight());
}

void GUIRichText::OnDestroy()
{
    if (RichTextComponent* text = mRichText())
    {
        // The loop finds its atlases through the current text's model, so it has to run before the
        // text is replaced further down.
        for (const uint64_t atlas : text->Model().atlasName)
        {
            SpriteGraphic* graphic = text->FindSpriteGraphic(atlas);
            const auto held = m_AtlasImages.find(atlas);
            if (held != m_AtlasImages.end())
            {
                if (Services() != nullptr)
                {
                    Services()->UnLoadResource(*this, held->second);
                }
                // Erased together with the release, so an atlas listed twice is given back once.
                m_AtlasImages.erase(held);
            }
            if (graphic != nullptr)
            {
                // Taken off the graphic so that it does not go on pointing to a picture that was
                // given back.
                graphic->Texture(nullptr);
            }
        }
    }
    SetMember(eUIMember::font_name, SValue(std::string()));
    TextString(std::string());
    if (Services() != nullptr)
    {
        Services()->UnRegisterEvent(*this, UCE::PointerClick);
    }
}

} // namespace CorvaFramework
