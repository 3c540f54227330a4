/*
 * Shows a text element through a scene Text component and keeps that component in step with the
 * element's member table. Property setters only write a member; OnSetMember may rewrite the value,
 * and OnChangedMember pushes it onto the component. A new font name makes the services load the
 * font, and the answer comes in through OnResoure, which takes it or gives it back. No size can be
 * measured without a font, so the wish for auto size waits in CacheAutoSize until TakeFont applies
 * it. FitSize then writes the measured size to the element's width and height.
 */
#include "framework/gui/GUILabel.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextCloning.h"
#include "platform/runtime/NumberText.h"

#include <cmath>

namespace CorvaFramework
{

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// Spaces become no-break spaces, so that the layout breaks lines only where the text says.
std::string NoBreakSpaces(const std::string& text)
{
    // Going byte by byte is enough for UTF-8, where 0x20 never occurs inside a longer sequence.
    // Each space grows from one byte to two, so "a b" goes from three bytes to four and the
    // reserved size is only a lower bound.
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c == ' ')
        {
            out += "\xC2\xA0";
        }
        else
        {
            out += c;
        }
    }
    return out;
}
// The template every plain label after the first is cloned from; it outlives scene changes. A handle, so
// a torn-down engine leaves none behind and the next label makes a new one.
Platform::Engine::ObjectRef<Platform::Engine::SceneObject>& instanceGo()
{
    static Platform::Engine::ObjectRef<Platform::Engine::SceneObject> go;
    return go;
}

// The measured size in whole units: cut towards zero, plus one.
int32_t Units(float preferred, float pixelsPerUnit)
{
    // A preferred 121 at 2 pixels per unit gives 60 + 1 = 61, and exactly 120 gives 61 as well.
    // The result is thus larger than the text itself, and rounding cannot make the box too narrow
    // for it.
    return static_cast<int32_t>(preferred / pixelsPerUnit) + 1;
}
} // namespace

std::shared_ptr<GUILabel> GUILabel::CreateText(const std::string& key, const std::string& text, int32_t x,
                                               int32_t y, const ElementPtr& parent, int32_t w, int32_t h,
                                               const std::string& font_name, bool isRich, bool autoDepth,
                                               bool autoSize)
{
    auto label = Create<GUILabel>(key, parent, x, y, w, h, autoDepth);
    label->LabelType(GUILabelType::Free);
    label->TextString(text);
    label->FontName(font_name);
    label->IsRichText(isRich);
    label->CacheAutoSize(autoSize);
    // A font that arrived during FontName() above was taken before CacheAutoSize was set, so the
    // wish is applied here. If the font comes later, TakeFont does it.
    if (const Platform::Engine::Text* component = label->Label();
        component != nullptr && component->GetFont())
    {
        label->AutoSize(label->CacheAutoSize());
    }
    return label;
}

void GUILabel::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    Platform::Engine::SceneObject* original = instanceGo().Get();
    if (original == nullptr)
    {
        const auto go = CGameObject::Create(Key(), nullptr, true);
        go->AddComponent<Platform::Engine::Text>();
        MainGo(go);
        // Has to come before Instantiate, otherwise the copy is made without its Text component.
        Platform::Engine::AllowTextCloning();
        // Copied before this label gets its text, font or alignment, so the template carries
        // nothing of the first label's content.
        Platform::Engine::SceneObject* clone = Platform::Engine::Instantiate(go->Go());
        if (clone != nullptr)
        {
            Platform::Engine::Object::DontDestroyOnLoad(clone);
            clone->SetActive(false);
            instanceGo() = clone;
        }
    }
    else
    {
        Platform::Engine::SceneObject* clone = Platform::Engine::Instantiate(original);
        // The copy comes with the template's name and its inactive state, so both are set anew.
        clone->SetName(Key());
        clone->SetActive(true);
        const auto go = CGameObject::Create(Key(), clone, true);
        MainGo(go);
        // A template made before texts were whitelisted for cloning has none.
        if (go->GetComponent<Platform::Engine::Text>() == nullptr)
        {
            go->AddComponent<Platform::Engine::Text>();
        }
    }
    // Both paths end here, so built and cloned labels start with the same alignment, and neither
    // catches the pointer.
    Alignment(Platform::Engine::TextAnchor::MiddleLeft);
    IsRaycastTarget(false);
}

void GUILabel::OnDestroy()
{
    // Goes through the setter so that OnSetMember sees the change of key and gives the held font
    // back.
    FontName(std::string());
    TextString(std::string());
}

void GUILabel::OnVisible(bool value)
{
    UIElement::OnVisible(value);
    if (Platform::Engine::Text* label = Label())
    {
        label->SetEnabled(value);
        if (value)
        {
            // The font's glyph texture may have been rebuilt while the text was disabled, so the
            // text is refreshed when it is shown again.
            label->FontTextureChanged();
        }
    }
}

void GUILabel::SetAutoSize(bool autoSize)
{
    CacheAutoSize(autoSize);
    // Without a font there is nothing to measure: the wish stays stored, and TakeFont applies it
    // when the font arrives.
    if (const Platform::Engine::Text* label = Label(); label != nullptr && label->GetFont())
    {
        AutoSize(CacheAutoSize());
    }
}

void GUILabel::SetFontSizeBestFit()
{
    if (Platform::Engine::Text* label = Label())
    {
        // Goes straight to the component, past the member table, so IsBestFit() still reports the
        // stored value.
        label->SetResizeTextForBestFit(true);
    }
}

// Rounds up the component's own figure without the extra unit that Units() adds: 80.0 gives 80
// here, but 81 there at one pixel per unit. Without a text component the result is 0.
int32_t GUILabel::PreferWidth() const
{
    const Platform::Engine::Text* label = Label();
    return label != nullptr ? static_cast<int32_t>(std::ceil(label->PreferredWidth())) : 0;
}

int32_t GUILabel::PreferHeight() const
{
    const Platform::Engine::Text* label = Label();
    return label != nullptr ? static_cast<int32_t>(std::ceil(label->PreferredHeight())) : 0;
}

bool GUILabel::GOActive() const
{
    const auto go = MainGo();
    const Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    // Also false when the label itself is active but one of its parents is not.
    return object != nullptr && object->ActiveInHierarchy();
}

// This getter and the other property getters below read the member table, not the component, so
// they also answer while there is no text component.
GUILabelType GUILabel::LabelType() const
{
    return static_cast<GUILabelType>(GetMemberEnum(eUIMember::label_type));
}
void GUILabel::LabelType(GUILabelType value)
{
    SetMemberEnum(eUIMember::label_type, static_cast<int32_t>(value));
}
Platform::Engine::FontStyle GUILabel::Style() const
{
    return static_cast<Platform::Engine::FontStyle>(GetMemberEnum(eUIMember::font_style));
}
void GUILabel::Style(Platform::Engine::FontStyle value)
{
    SetMemberEnum(eUIMember::font_style, static_cast<int32_t>(value));
}
int32_t GUILabel::FontSize() const
{
    return GetMember(eUIMember::font_size).ToInt32();
}
void GUILabel::FontSize(int32_t value)
{
    SetMember(eUIMember::font_size, SValue(value));
}
float GUILabel::LineSpacing() const
{
    return GetMember(eUIMember::label_line_spacing).ToSingle();
}
void GUILabel::LineSpacing(float value)
{
    SetMember(eUIMember::label_line_spacing, SValue(value));
}
bool GUILabel::IsAlignByGeometry() const
{
    return GetMember(eUIMember::label_is_alignByGeometry).ToBoolean();
}
void GUILabel::IsAlignByGeometry(bool value)
{
    SetMember(eUIMember::label_is_alignByGeometry, SValue(value));
}
Platform::Engine::HorizontalWrapMode GUILabel::HorizontalOverflow() const
{
    return static_cast<Platform::Engine::HorizontalWrapMode>(
        GetMemberEnum(eUIMember::label_horizontalOverflow));
}
void GUILabel::HorizontalOverflow(Platform::Engine::HorizontalWrapMode value)
{
    SetMemberEnum(eUIMember::label_horizontalOverflow, static_cast<int32_t>(value));
}
Platform::Engine::VerticalWrapMode GUILabel::VerticalOverflow() const
{
    return static_cast<Platform::Engine::VerticalWrapMode>(GetMemberEnum(eUIMember::label_verticalOverflow));
}
void GUILabel::VerticalOverflow(Platform::Engine::VerticalWrapMode value)
{
    SetMemberEnum(eUIMember::label_verticalOverflow, static_cast<int32_t>(value));
}
bool GUILabel::IsBestFit() const
{
    return GetMember(eUIMember::label_resizeTextForBestFit).ToBoolean();
}
void GUILabel::IsBestFit(bool value)
{
    SetMember(eUIMember::label_resizeTextForBestFit, SValue(value));
}
int32_t GUILabel::BestFitMaxSize() const
{
    return GetMember(eUIMember::label_resizeTextMaxSize).ToInt32();
}
void GUILabel::BestFitMaxSize(int32_t value)
{
    SetMember(eUIMember::label_resizeTextMaxSize, SValue(value));
}
int32_t GUILabel::BestFitMinSize() const
{
    return GetMember(eUIMember::label_resizeTextMinSize).ToInt32();
}
void GUILabel::BestFitMinSize(int32_t value)
{
    SetMember(eUIMember::label_resizeTextMinSize, SValue(value));
}

Platform::Engine::Text* GUILabel::Label() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Text>() : nullptr;
}

// Gives the resource key that OnSetMember stored in place of the name handed to the setter, so the
// two can differ. A missing value reads as an empty string.
std::string GUILabel::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
void GUILabel::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}
// Returns the text with its ordinary spaces; only the component's copy has no-break spaces.
std::string GUILabel::TextString() const
{
    return GetMemberString(eUIMember::label_text).value_or("");
}
void GUILabel::TextString(const std::optional<std::string>& value)
{
    SetMember(eUIMember::label_text, SValue(value));
}
bool GUILabel::IsRichText() const
{
    return GetMember(eUIMember::label_is_rich_text).ToBoolean();
}
void GUILabel::IsRichText(bool value)
{
    SetMember(eUIMember::label_is_rich_text, SValue(value));
}
// Only the wish: OnChangedMember has no case for this member, so storing it measures nothing.
// AutoSize() is the active switch that makes changes of text, type and font size fit the label
// again.
bool GUILabel::CacheAutoSize() const
{
    return GetMember(eUIMember::label_cache_auto_size).ToBoolean();
}
void GUILabel::CacheAutoSize(bool value)
{
    SetMember(eUIMember::label_cache_auto_size, SValue(value));
}
bool GUILabel::AutoSize() const
{
    return GetMember(eUIMember::label_auto_size).ToBoolean();
}
void GUILabel::AutoSize(bool value)
{
    SetMember(eUIMember::label_auto_size, SValue(value));
}
Platform::Engine::TextAnchor GUILabel::Alignment() const
{
    return static_cast<Platform::Engine::TextAnchor>(GetMemberEnum(eUIMember::label_alignment));
}
void GUILabel::Alignment(Platform::Engine::TextAnchor value)
{
    SetMemberEnum(eUIMember::label_alignment, static_cast<int32_t>(value));
}

// A text component alone is not enough; the label counts as ready once a font is on it.
bool GUILabel::isInitializeCheck() const
{
    const Platform::Engine::Text* label = Label();
    return label != nullptr && label->GetFont() != nullptr;
}

bool GUILabel::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::font_name))
    {
        // The name is turned into its key before the base class gets the value, so the stored
        // name, the load request and the comparisons in OnResoure all use the same form.
        const std::string resKey = GetFontResKey(value.ToString());
        value = SValue(resKey);
        const std::string old = FontName();
        // FontName() still gives the previous key here. The old font is given back before the new
        // one is asked for, while setting the same key again keeps it.
        if (!old.empty() && old != resKey)
        {
            ReleaseFont();
        }
    }
    return UIElement::OnSetMember(key, value);
}

// No guard for a failed text generation: the engine's text layout never fails part-way, so there is no
// state to recover on a later frame.
void GUILabel::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    // Null while there is no scene object or no Text on it. The values then just stay in the
    // member table; only the font_name case acts without a component.
    Platform::Engine::Text* label = Label();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::label_text:
        if (label != nullptr)
        {
            // Read through TextString() and not from value, so that a null text becomes an empty
            // string. The text has to be on the component before FitSize, which measures it there.
            label->SetText(NoBreakSpaces(TextString()));
            if (AutoSize())
            {
                FitSize();
            }
            label->FontTextureChanged();
        }
        break;
    case eUIMember::label_type:
        // The type decides which sides are fitted, so an auto-sized label is measured again when
        // it changes.
        if (label != nullptr && AutoSize())
        {
            FitSize();
        }
        break;
    case eUIMember::font_style:
        if (label != nullptr)
        {
            label->SetFontStyle(static_cast<Platform::Engine::FontStyle>(value.ToInt32()));
        }
        break;
    case eUIMember::label_line_spacing:
        if (label != nullptr)
        {
            label->SetLineSpacing(value.ToSingle());
        }
        break;
    case eUIMember::label_is_alignByGeometry:
        if (label != nullptr)
        {
            label->SetAlignByGeometry(value.ToBoolean());
        }
        break;
    case eUIMember::label_horizontalOverflow:
        if (label != nullptr)
        {
            label->SetHorizontalOverflow(static_cast<Platform::Engine::HorizontalWrapMode>(value.ToInt32()));
        }
        break;
    case eUIMember::label_verticalOverflow:
        if (label != nullptr)
        {
            label->SetVerticalOverflow(static_cast<Platform::Engine::VerticalWrapMode>(value.ToInt32()));
        }
        break;
    case eUIMember::label_resizeTextForBestFit:
        if (label != nullptr)
        {
            label->SetResizeTextForBestFit(value.ToBoolean());
        }
        break;
    case eUIMember::label_resizeTextMaxSize:
        if (label != nullptr)
        {
            label->SetResizeTextMaxSize(value.ToInt32());
        }
        break;
    case eUIMember::label_resizeTextMinSize:
        if (label != nullptr)
        {
            label->SetResizeTextMinSize(value.ToInt32());
        }
        break;
    case eUIMember::font_name:
        // The answer comes back through OnResoure, possibly after the name has changed again,
        // which is why the name is compared there.
        if (!FontName().empty() && IsFontType(FontName()) && Services() != nullptr)
        {
            Services()->LoadResoure(*this, FontName());
        }
        break;
    case eUIMember::label_is_rich_text:
        if (label != nullptr)
        {
            label->SetSupportRichText(value.ToBoolean());
        }
        break;
    case eUIMember::label_alignment:
        if (label != nullptr)
        {
            label->SetAlignment(static_cast<Platform::Engine::TextAnchor>(value.ToInt32()));
        }
        break;
    case eUIMember::font_size:
        if (label != nullptr)
        {
            // Set before the fit, so that the measurement uses the new size.
            label->SetFontSize(value.ToInt32());
            if (AutoSize())
            {
                FitSize();
            }
        }
        break;
    case eUIMember::label_auto_size:
        // Switching auto size off measures nothing and leaves the last fitted width and height in
        // place.
        if (label != nullptr && value.ToBoolean())
        {
            FitSize();
        }
        break;
    default:
        break;
    }
}

// Measures the text on the component and writes the result to the element's size. ConstW writes
// only the width, ConstH only the height and Free both. Without a font it leaves the size alone.
void GUILabel::FitSize()
{
    Platform::Engine::Text* label = Label();
    if (label == nullptr || !label->GetFont())
    {
        return;
    }
    Platform::Engine::TextGenerator& generator = label->CachedTextGeneratorForLayout();
    const std::string& text = label->GetText();
    const float ppu = label->PixelsPerUnit();
    // A lambda, so that each use reads the rectangle afresh; the Free case below depends on this.
    const auto rect = [label]
    {
        const Platform::Engine::RectTransform* transform = label->GetSceneObject().GetRectTransform();
        return transform != nullptr ? transform->GetRect() : Platform::Engine::Rect();
    };
    switch (LabelType())
    {
    case GUILabelType::ConstW:
        // The generator's result is divided by the pixels per unit to get the element's units. The
        // measured side is passed as 0, the other one as the rectangle has it.
        Width(Units(generator.GetPreferredWidth(text, label->GetGenerationSettings({0.0f, rect().height})),
                    ppu));
        break;
    case GUILabelType::ConstH:
        Height(Units(generator.GetPreferredHeight(text, label->GetGenerationSettings({rect().width, 0.0f})),
                     ppu));
        break;
    case GUILabelType::Free:
        // The width is written first, because the height is then measured against the rectangle's
        // width as read afterwards. In the other order the lines would be counted at the old
        // width.
        Width(Units(generator.GetPreferredWidth(text, label->GetGenerationSettings({0.0f, 0.0f})), ppu));
        Height(Units(generator.GetPreferredHeight(text, label->GetGenerationSettings({rect().width, 0.0f})),
                     ppu));
        break;
    }
}

void GUILabel::OnResoure(const std::string& name, const TextElementResource& resource)
{
    int32_t key = 0;
    // Only a numeric name of a font type is accepted. The parsed number serves just for this test.
    if (!Platform::Runtime::TryParse(name, key) || !IsFontType(name))
    {
        return;
    }
    // A font asked for under an earlier name serves until the current name's font arrives. Once that one
    // is on the text, a late answer would put the old font back over it, so it is given back at once.
    if (name != FontName() && m_HoldsFont && m_FontKey == FontName())
    {
        if (Services() != nullptr)
        {
            Services()->UnLoadResource(*this, resource);
        }
        return;
    }
    TakeFont(resource);
    m_FontKey = name;
}

void GUILabel::OnResoure(const std::string& key, const EngineAsset& instance)
{
    // Wraps the asset and takes the same path, so the checks for late and foreign answers hold for
    // it too.
    OnResoure(key, TextElementResourceOf(key, instance));
}

void GUILabel::TakeFont(const TextElementResource& resource)
{
    // m_Font is overwritten next, so an earlier font must go back first, or its load would never
    // be matched by an unload.
    ReleaseFont();
    // Held also without a text component, so that it is given back with the next font or at destruction.
    m_Font = resource;
    m_HoldsFont = true;
    m_FontKey = FontName();
    Platform::Engine::Text* label = Label();
    if (label == nullptr)
    {
        return;
    }
    // An instance of another kind under a font key leaves the text without a font.
    label->SetFont(resource.font);
    if (label->GetFont())
    {
        // Now that there is something to measure with, the waiting wish becomes the active
        // setting. The label is marked as initialized only when a font really is in place.
        AutoSize(CacheAutoSize());
        IsInitialize(true);
    }
}

void GUILabel::ReleaseFont()
{
    if (!m_HoldsFont)
    {
        return;
    }
    // The state is cleared before the services are called, so a call that leads back here finds
    // nothing held and cannot give the same font back twice. The local copy keeps the resource at
    // hand for the unload.
    m_HoldsFont = false;
    const TextElementResource held = m_Font;
    m_Font = {};
    m_FontKey.clear();
    if (Services() != nullptr)
    {
        Services()->UnLoadResource(*this, held);
    }
}

} // namespace CorvaFramework
