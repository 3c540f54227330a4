/*
 * Builds a slider that reports being unlocked instead of a value, with a caption between its
 * background and its fill area. The shared base handles sprites and layout, while this code adds
 * the caption's text, colour, size and font. A stored font name is turned into a resource key,
 * loaded, and applied to the caption once OnResoure receives the font. The unlock signal runs from
 * the component's callback to a script event and stores nothing in the property bag.
 */
#include "framework/gui/controls/GUISliderLock.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Font.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;
using Platform::Engine::Text;

std::shared_ptr<GUISliderLock>
GUISliderLock::CreateSliderLock(const std::string& key, const std::string& handle, const std::string& fill,
                                const std::string& bg, int32_t x, int32_t y, int32_t w, int32_t h,
                                const ElementPtr& parent, bool interactable, eTransition transition,
                                int32_t dir, bool autoSize, bool autoDepth)
{
    // Sprite names are stored exactly as given, without the server selection swap that the value
    // slider applies.
    auto slider = UIElement::Create<GUISliderLock>(key, parent, x, y, w, h, autoDepth);
    slider->NormalSprite(handle);
    slider->FillImgName(fill);
    slider->BgImgName(bg);
    slider->Transition(transition);
    slider->Direction(dir);
    slider->IsAutoSize(autoSize);
    slider->Interactable(interactable);
    return slider;
}

// --- members ---

std::string GUISliderLock::TextString() const
{
    return GetMemberString(eUIMember::label_text).value_or("");
}
void GUISliderLock::TextString(const std::optional<std::string>& value)
{
    SetMember(eUIMember::label_text, SValue(value));
}
Platform::Engine::Color GUISliderLock::Label_Color() const
{
    return GetMember(eUIMember::btn_Label_Color).ToColor();
}
void GUISliderLock::Label_Color(Platform::Engine::Color value)
{
    SetMember(eUIMember::btn_Label_Color, SValue(value));
}
std::string GUISliderLock::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
void GUISliderLock::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}
int32_t GUISliderLock::FontSize() const
{
    return GetMember(eUIMember::font_size).ToInt32();
}
void GUISliderLock::FontSize(int32_t value)
{
    SetMember(eUIMember::font_size, SValue(value));
}

// --- scene parts ---

std::shared_ptr<CGameObject> GUISliderLock::Label() const
{
    return GetMemberObject<CGameObject>(Enum_Label);
}
Text* GUISliderLock::LabelText() const
{
    SceneObject* object = Slot(Enum_Label);
    // Null until OnCreate has added the caption, so members stored earlier change the bag but not
    // the text.
    return object != nullptr ? object->GetComponent<Text>() : nullptr;
}
SliderLock* GUISliderLock::m_Slider() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<SliderLock>() : nullptr;
}

void GUISliderLock::OnSliderUnlockHandle()
{
    // The event carries an empty payload: the unlock itself is the whole message.
    OnEvent(ULE::SliderUnlock, Boxed());
}

// --- element overrides ---

void GUISliderLock::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventMethod("OnSliderUnlock", [](const Boxed&, const BaseEventData*) { return true; });
    DeclareInteractableEvents({"OnPointerDown", "OnPointerUp"});
}

void GUISliderLock::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    const auto image = [](SceneObject* object, bool raycastTarget)
    { object->AddComponent<Image>()->SetRaycastTarget(raycastTarget); };
    // Background, caption and fill ignore raycasts and only the handle accepts them, so among
    // these parts a press has to land on the handle.
    image(AddPart("BackGround", Enum_Bg, main), false);
    SceneObject* caption = AddPart("Text", Enum_Label, main);
    auto* text = caption->AddComponent<Text>();
    text->SetAlignment(Platform::Engine::TextAnchor::MiddleCenter);
    text->SetHorizontalOverflow(Platform::Engine::HorizontalWrapMode::Wrap);
    text->SetVerticalOverflow(Platform::Engine::VerticalWrapMode::Truncate);
    text->SetRaycastTarget(false);
    // The caption is stretched once here, because ReSize does not touch it; its anchors then make
    // it follow the main object.
    Stretch(caption);
    SceneObject* fillArea = AddPart("FillArea", Enum_FillAreaRect, main);
    SceneObject* fill = AddPart("Fill", Enum_Fill, fillArea);
    image(fill, false);
    SceneObject* handleArea = AddPart("HandleSlideArea", Enum_HandleAreaRect, main);
    SceneObject* handle = AddPart("Handle", Enum_Handle, handleArea);
    image(handle, true);

    auto* slider = main->AddComponent<SliderLock>();
    ConnectSlider(*slider, fill, handle);
    // The start value is set before the callback is attached, so setting it cannot raise an unlock
    // event.
    slider->SetValue(0);
    slider->UnlockCallback = [this] { OnSliderUnlockHandle(); };
    ClearSliderSprite();
}

void GUISliderLock::OnDestroy()
{
    if (SliderLock* slider = m_Slider())
    {
        // The callback captures this element as a bare pointer and must be gone before the
        // teardown begins.
        slider->UnlockCallback = nullptr;
    }
    // Takes the steps of GUISliderBase::OnDestroy one by one so that the font can be released
    // between them. That is also why the last call goes straight to GUISelectable: going through
    // the base would release the slider parts twice.
    ReleaseSliderParts();
    UnLoadResource(m_Font);
    GUISelectable::OnDestroy();
}

bool GUISliderLock::OnSetMember(int32_t key, SValue& value)
{
    if (key == static_cast<int32_t>(eUIMember::font_name))
    {
        // The value is rewritten in place, so the bag holds the resource key rather than the name
        // the caller passed, and the comparison below is between two keys.
        value = SValue(GetFontResKey(value.ToString()));
        const std::string current = FontName();
        // Storing the same font again keeps it loaded. This matters because each new caption text
        // stores "system" once more.
        if (!current.empty() && current != value.ToString())
        {
            UnLoadResource(m_Font);
        }
    }
    return GUISliderBase::OnSetMember(key, value);
}

void GUISliderLock::OnChangedMember(int32_t key, const SValue& value)
{
    GUISliderBase::OnChangedMember(key, value);
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::label_text:
        // An empty caption text leaves the caption as it is.
        if (!value.ToString().empty())
        {
            if (SceneObject* caption = Slot(Enum_Label))
            {
                caption->SetActive(true);
            }
            // Each non-empty caption text selects the system font, so a caller who wants another
            // font has to store its name after the text.
            FontName("system");
            if (Text* text = LabelText())
            {
                text->SetText(value.ToString());
            }
        }
        break;
    case eUIMember::font_name:
        // A name that is empty or is not a font type stays in the bag, but no load is requested.
        if (!value.ToString().empty() && IsFontType(value.ToString()))
        {
            LoadResoure(value.ToString());
        }
        break;
    case eUIMember::font_size:
        if (Text* text = LabelText())
        {
            text->SetFontSize(value.ToInt32());
        }
        break;
    case eUIMember::btn_Label_Color:
        if (Text* text = LabelText())
        {
            text->SetColor(value.ToColor());
        }
        break;
    default:
        break;
    }
}

void GUISliderLock::OnResoure(const std::string& /*key*/, const EngineAsset& instance)
{
    // Anything that is not a font, including a failed load without an asset, leaves the current
    // font in place.
    if (!instance || instance->Kind() != Platform::Engine::AssetKind::Font)
    {
        return;
    }
    // Kept even when there is no caption, because OnSetMember and OnDestroy need this reference to
    // unload the font.
    m_Font = instance;
    if (Text* text = LabelText())
    {
        text->SetFont(std::make_shared<Platform::Engine::Font>(instance->Name()));
    }
}

} // namespace CorvaFramework
