#include "framework/gui/controls/GUISliderLock.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Font.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::Image;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Text;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

void SetImageSprite(Image* image, const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (image == nullptr)
    {
        return;
    }
    image->SetSprite(sprite);
    image->SetType(sprite && sprite->HasBorder() ? Image::Type::Sliced : Image::Type::Simple);
}

void Stretch(SceneObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    RectTransform* rect = object->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

void SetDelta(SceneObject* object, Platform::Engine::Vector2 delta)
{
    if (object != nullptr)
    {
        object->GetRectTransform()->SetSizeDelta(delta);
    }
}
} // namespace

std::shared_ptr<GUISliderLock> GUISliderLock::CreateSliderLock(const std::string& key, const std::string& handle,
                                                               const std::string& fill, const std::string& bg,
                                                               int32_t x, int32_t y, int32_t w, int32_t h,
                                                               const ElementPtr& parent, bool interactable,
                                                               eTransition transition, int32_t dir, bool autoSize,
                                                               bool autoDepth)
{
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

std::string GUISliderLock::FillImgName() const
{
    return GetMemberString(eUIMember::slider_fillImgName).value_or("");
}
void GUISliderLock::FillImgName(const std::string& value)
{
    SetMember(eUIMember::slider_fillImgName, SValue(value));
}
std::string GUISliderLock::BgImgName() const
{
    return GetMemberString(eUIMember::slider_bgImgName).value_or("");
}
void GUISliderLock::BgImgName(const std::string& value)
{
    SetMember(eUIMember::slider_bgImgName, SValue(value));
}
int32_t GUISliderLock::Direction() const
{
    return GetMember(eUIMember::slider_direction).ToInt32();
}
void GUISliderLock::Direction(int32_t value)
{
    SetMember(eUIMember::slider_direction, SValue(value));
}
UIElement::Vector2 GUISliderLock::HandleSize() const
{
    return GetMember(eUIMember::slider_handleImgSize).ToVector2();
}
void GUISliderLock::HandleSize(Vector2 value)
{
    SetMember(eUIMember::slider_handleImgSize, SValue(value));
}
UIElement::Vector2 GUISliderLock::FillSize() const
{
    return GetMember(eUIMember::slider_fillImgSize).ToVector2();
}
void GUISliderLock::FillSize(Vector2 value)
{
    SetMember(eUIMember::slider_fillImgSize, SValue(value));
}
UIElement::Vector2 GUISliderLock::BgSize() const
{
    return GetMember(eUIMember::slider_bgImgSize).ToVector2();
}
void GUISliderLock::BgSize(Vector2 value)
{
    SetMember(eUIMember::slider_bgImgSize, SValue(value));
}
bool GUISliderLock::Interactable() const
{
    return GetMember(eUIMember::interactable).ToBoolean();
}
void GUISliderLock::Interactable(bool value)
{
    SetMember(eUIMember::interactable, SValue(value));
}
bool GUISliderLock::IsAutoSize() const
{
    return GetMember(eUIMember::autoSize).ToBoolean();
}
void GUISliderLock::IsAutoSize(bool value)
{
    SetMember(eUIMember::autoSize, SValue(value));
}
UIAroundPivot GUISliderLock::HandlePivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::scrollRect_ChildPivot));
}
void GUISliderLock::HandlePivot(UIAroundPivot value)
{
    SetMemberEnum(eUIMember::scrollRect_ChildPivot, static_cast<int32_t>(value));
}
std::string GUISliderLock::TextString() const
{
    return GetMemberString(eUIMember::label_text).value_or("");
}
void GUISliderLock::TextString(const std::string& value)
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

SceneObject* GUISliderLock::Slot(int32_t key) const
{
    const auto wrapper = GetMemberObject<CGameObject>(key);
    return wrapper ? wrapper->Go() : nullptr;
}
Image* GUISliderLock::ImageOf(int32_t key) const
{
    SceneObject* object = Slot(key);
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}
std::shared_ptr<CGameObject> GUISliderLock::Handle() const
{
    return GetMemberObject<CGameObject>(Enum_Handle);
}
std::shared_ptr<CGameObject> GUISliderLock::Fill() const
{
    return GetMemberObject<CGameObject>(Enum_Fill);
}
std::shared_ptr<CGameObject> GUISliderLock::Bg() const
{
    return GetMemberObject<CGameObject>(Enum_Bg);
}
std::shared_ptr<CGameObject> GUISliderLock::Label() const
{
    return GetMemberObject<CGameObject>(Enum_Label);
}
Text* GUISliderLock::LabelText() const
{
    SceneObject* object = Slot(Enum_Label);
    return object != nullptr ? object->GetComponent<Text>() : nullptr;
}
Image* GUISliderLock::HandleImg() const
{
    return ImageOf(Enum_Handle);
}
Image* GUISliderLock::FillImg() const
{
    return ImageOf(Enum_Fill);
}
Image* GUISliderLock::BgImg() const
{
    return ImageOf(Enum_Bg);
}
SliderLock* GUISliderLock::m_Slider() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<SliderLock>() : nullptr;
}

std::string GUISliderLock::GetSpriteName(int32_t key) const
{
    if (std::string name; StateSpriteName(key, name))
    {
        return name;
    }
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::slider_fillImgName:
        return FillImgName();
    case eUIMember::slider_bgImgName:
        return BgImgName();
    default:
        return {};
    }
}

void GUISliderLock::ClearSliderSprite()
{
    ClearStateSprites();
}

void GUISliderLock::OnSliderUnlockHandle()
{
    OnEvent(ULE::SliderUnlock, Boxed());
}

// --- element overrides ---

void GUISliderLock::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventMethod("OnSliderUnlock", [](const Boxed&, const BaseEventData*) { return true; });
    DeclareEventMethod("OnPointerDown", [this](const Boxed&, const BaseEventData*) { return Interactable(); });
    DeclareEventMethod("OnPointerUp", [this](const Boxed&, const BaseEventData*) { return Interactable(); });
}

void GUISliderLock::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    const auto child = [this](const char* name, int32_t slot, SceneObject* parent)
    {
        auto wrapper = CGameObject::Create(name, nullptr, true);
        SetMemberObject(slot, AsObject(wrapper));
        wrapper->Go()->SetParent(parent);
        return wrapper->Go();
    };
    const auto image = [](SceneObject* object, bool raycastTarget)
    { object->AddComponent<Image>()->SetRaycastTarget(raycastTarget); };
    image(child("BackGround", Enum_Bg, main), false);
    SceneObject* caption = child("Text", Enum_Label, main);
    auto* text = caption->AddComponent<Text>();
    text->SetAlignment(Platform::Engine::TextAnchor::MiddleCenter);
    text->SetHorizontalOverflow(Platform::Engine::HorizontalWrapMode::Wrap);
    text->SetVerticalOverflow(Platform::Engine::VerticalWrapMode::Truncate);
    text->SetRaycastTarget(false);
    Stretch(caption);
    SceneObject* fillArea = child("FillArea", Enum_FillAreaRect, main);
    SceneObject* fill = child("Fill", Enum_Fill, fillArea);
    image(fill, false);
    SceneObject* handleArea = child("HandleSlideArea", Enum_HandleAreaRect, main);
    SceneObject* handle = child("Handle", Enum_Handle, handleArea);
    image(handle, true);

    auto* slider = main->AddComponent<SliderLock>();
    slider->SetTargetGraphic(handle->GetComponent<Image>());
    slider->SetFillRect(fill->GetRectTransform());
    slider->SetHandleRect(handle->GetRectTransform());
    slider->SetSpriteState({});
    slider->SetNavigationMode(Platform::Engine::Selectable::NavigationMode::Automatic);
    slider->SetValue(0);
    slider->UnlockCallback = [this] { OnSliderUnlockHandle(); };
    ClearSliderSprite();
}

void GUISliderLock::OnDestroy()
{
    if (SliderLock* slider = m_Slider())
    {
        slider->UnlockCallback = nullptr;
        slider->SetSpriteState(CleanTransition(slider->GetSpriteState()));
    }
    BgImgName("");
    FillImgName("");
    UnLoadResource(m_Font);
    GUISelectable::OnDestroy();
}

void GUISliderLock::OnSize(int32_t, int32_t)
{
    ReSize();
}

void GUISliderLock::ReSize()
{
    const float w = static_cast<float>(Width());
    const float h = static_cast<float>(Height());
    SceneObject* bg = Slot(Enum_Bg);
    SceneObject* fillArea = Slot(Enum_FillAreaRect);
    SceneObject* handle = Slot(Enum_Handle);
    Stretch(bg);
    Stretch(fillArea);
    Stretch(Slot(Enum_HandleAreaRect));
    const int32_t direction = Direction();
    const bool horizontal = direction == 0 || direction == 1;
    const bool vertical = direction == 2 || direction == 3;
    if (IsAutoSize())
    {
        SetDelta(Slot(Enum_Fill), {0, 0});
        if (horizontal)
        {
            SetDelta(handle, {h, 0});
        }
        else if (vertical)
        {
            SetDelta(handle, {0, w});
        }
        return;
    }
    SetDelta(bg, {BgSize().x - w, BgSize().y - h});
    SetDelta(fillArea, {FillSize().x - w, FillSize().y - h});
    SetDelta(Slot(Enum_Fill), {0, 0});
    if (horizontal)
    {
        SetDelta(handle, {HandleSize().x, HandleSize().y - h});
    }
    else if (vertical)
    {
        SetDelta(handle, {HandleSize().x - w, HandleSize().y});
    }
}

bool GUISliderLock::isInitializeCheck() const
{
    const Image* fill = FillImg();
    return fill != nullptr &&
           (fill->GetSprite() != nullptr || m_SpriteLoadErrorNames.count(FillImgName()) > 0);
}

bool GUISliderLock::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName) || key == Id(eUIMember::slider_fillImgName) ||
        key == Id(eUIMember::slider_bgImgName))
    {
        const std::string current = GetSpriteName(key);
        if (!current.empty() && current != value.ToString())
        {
            UnLoadSprite(current);
        }
    }
    else if (key == Id(eUIMember::font_name))
    {
        value = SValue(GetFontResKey(value.ToString()));
        const std::string current = FontName();
        if (!current.empty() && current != value.ToString())
        {
            UnLoadResource(m_Font);
        }
    }
    return GUISelectable::OnSetMember(key, value);
}

void GUISliderLock::OnChangedMember(int32_t key, const SValue& value)
{
    GUISelectable::OnChangedMember(key, value);
    SliderLock* slider = m_Slider();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
    case eUIMember::slider_fillImgName:
    case eUIMember::slider_bgImgName:
    {
        const std::string name = value.ToString();
        if (name.empty())
        {
            const int32_t slot = key == Id(eUIMember::spriteName)           ? Enum_Handle
                                 : key == Id(eUIMember::slider_fillImgName) ? Enum_Fill
                                                                            : Enum_Bg;
            if (SceneObject* object = Slot(slot))
            {
                object->SetActive(false);
            }
        }
        else
        {
            LoadSprite(name);
        }
        break;
    }
    case eUIMember::spriteName1:
    case eUIMember::spriteName2:
    case eUIMember::spriteName3:
        LoadStateSprite(key, value);
        break;
    case eUIMember::selectableTransition:
        ApplyTransition(value, [this] { ClearSliderSprite(); });
        break;
    case eUIMember::slider_direction:
        if (slider != nullptr)
        {
            slider->SetDirection(static_cast<Platform::Engine::Slider::Direction>(value.ToInt32()));
        }
        ReSize();
        break;
    case eUIMember::slider_handleImgSize:
    case eUIMember::slider_fillImgSize:
    case eUIMember::slider_bgImgSize:
        ReSize();
        break;
    case eUIMember::interactable:
        if (slider != nullptr)
        {
            slider->SetInteractable(value.ToBoolean());
        }
        break;
    case eUIMember::scrollRect_ChildPivot:
        if (SceneObject* handle = Slot(Enum_Handle))
        {
            handle->GetRectTransform()->SetPivot(
                UIUtility::GetPivot(static_cast<UIAroundPivot>(value.ToInt32())));
        }
        break;
    case eUIMember::label_text:
        // An empty caption text leaves the caption as it is.
        if (!value.ToString().empty())
        {
            if (SceneObject* caption = Slot(Enum_Label))
            {
                caption->SetActive(true);
            }
            FontName("system");
            if (Text* text = LabelText())
            {
                text->SetText(value.ToString());
            }
        }
        break;
    case eUIMember::font_name:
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
    if (!instance || instance->Kind() != Platform::Engine::AssetKind::Font)
    {
        return;
    }
    m_Font = instance;
    if (Text* text = LabelText())
    {
        text->SetFont(std::make_shared<Platform::Engine::Font>(instance->Name()));
    }
}

void GUISliderLock::OnResoureSprite(const std::string& name,
                                const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (name == NormalSprite())
    {
        SetImageSprite(HandleImg(), sprite);
        if (SceneObject* handle = Slot(Enum_Handle))
        {
            handle->SetActive(true);
        }
    }
    PutStateSprite(name, sprite);
    if (name == FillImgName())
    {
        SetImageSprite(FillImg(), sprite);
        if (SceneObject* fill = Slot(Enum_Fill))
        {
            fill->SetActive(true);
        }
        IsInitialize(true);
    }
    if (name == BgImgName())
    {
        SetImageSprite(BgImg(), sprite);
        if (SceneObject* bg = Slot(Enum_Bg))
        {
            bg->SetActive(true);
        }
    }
    ReSize();
}

} // namespace CorvaFramework
