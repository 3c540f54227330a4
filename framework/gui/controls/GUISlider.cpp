#include "framework/gui/controls/GUISlider.h"

#include "framework/gui/controls/GUISliderHooks.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::Image;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;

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

std::shared_ptr<GUISlider> GUISlider::CreateSlider(const std::string& key, const std::string& handle,
                                                   const std::string& fill, const std::string& bg, int32_t x,
                                                   int32_t y, int32_t w, int32_t h, const ElementPtr& parent,
                                                   float value, bool interactable, eTransition transition,
                                                   float min, float max, int32_t dir, bool autoSize,
                                                   bool autoDepth)
{
    std::string fillName = fill;
    std::string bgName = bg;
    SelectServerSliderSprites(fillName, bgName);
    auto slider = UIElement::Create<GUISlider>(key, parent, x, y, w, h, autoDepth);
    slider->NormalSprite(handle);
    slider->FillImgName(fillName);
    slider->BgImgName(bgName);
    slider->Transition(transition);
    slider->Direction(dir);
    slider->Max(max);
    slider->Min(min);
    slider->Value(value);
    slider->IsAutoSize(autoSize);
    slider->Interactable(interactable);
    return slider;
}

// --- members ---

std::string GUISlider::FillImgName() const
{
    return GetMemberString(eUIMember::slider_fillImgName).value_or("");
}
void GUISlider::FillImgName(const std::string& value)
{
    SetMember(eUIMember::slider_fillImgName, SValue(value));
}
std::string GUISlider::BgImgName() const
{
    return GetMemberString(eUIMember::slider_bgImgName).value_or("");
}
void GUISlider::BgImgName(const std::string& value)
{
    SetMember(eUIMember::slider_bgImgName, SValue(value));
}
int32_t GUISlider::Direction() const
{
    return GetMember(eUIMember::slider_direction).ToInt32();
}
void GUISlider::Direction(int32_t value)
{
    SetMember(eUIMember::slider_direction, SValue(value));
}
float GUISlider::Value() const
{
    return GetMember(eUIMember::slider_value).ToSingle();
}
void GUISlider::Value(float value)
{
    SetMember(eUIMember::slider_value, SValue(value));
}
float GUISlider::Max() const
{
    return GetMember(eUIMember::slider_max).ToSingle();
}
void GUISlider::Max(float value)
{
    SetMember(eUIMember::slider_max, SValue(value));
}
float GUISlider::Min() const
{
    return GetMember(eUIMember::slider_min).ToSingle();
}
void GUISlider::Min(float value)
{
    SetMember(eUIMember::slider_min, SValue(value));
}
UIElement::Vector2 GUISlider::HandleSize() const
{
    return GetMember(eUIMember::slider_handleImgSize).ToVector2();
}
void GUISlider::HandleSize(Vector2 value)
{
    SetMember(eUIMember::slider_handleImgSize, SValue(value));
}
UIElement::Vector2 GUISlider::FillSize() const
{
    return GetMember(eUIMember::slider_fillImgSize).ToVector2();
}
void GUISlider::FillSize(Vector2 value)
{
    SetMember(eUIMember::slider_fillImgSize, SValue(value));
}
UIElement::Vector2 GUISlider::BgSize() const
{
    return GetMember(eUIMember::slider_bgImgSize).ToVector2();
}
void GUISlider::BgSize(Vector2 value)
{
    SetMember(eUIMember::slider_bgImgSize, SValue(value));
}
bool GUISlider::Interactable() const
{
    return GetMember(eUIMember::interactable).ToBoolean();
}
void GUISlider::Interactable(bool value)
{
    SetMember(eUIMember::interactable, SValue(value));
}
bool GUISlider::IsAutoSize() const
{
    return GetMember(eUIMember::autoSize).ToBoolean();
}
void GUISlider::IsAutoSize(bool value)
{
    SetMember(eUIMember::autoSize, SValue(value));
}
UIAroundPivot GUISlider::HandlePivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::scrollRect_ChildPivot));
}
void GUISlider::HandlePivot(UIAroundPivot value)
{
    SetMemberEnum(eUIMember::scrollRect_ChildPivot, static_cast<int32_t>(value));
}

// --- scene parts ---

SceneObject* GUISlider::Slot(int32_t key) const
{
    const auto wrapper = GetMemberObject<CGameObject>(key);
    return wrapper ? wrapper->Go() : nullptr;
}
Image* GUISlider::ImageOf(int32_t key) const
{
    SceneObject* object = Slot(key);
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}
std::shared_ptr<CGameObject> GUISlider::Handle() const
{
    return GetMemberObject<CGameObject>(Enum_Handle);
}
std::shared_ptr<CGameObject> GUISlider::Fill() const
{
    return GetMemberObject<CGameObject>(Enum_Fill);
}
std::shared_ptr<CGameObject> GUISlider::Bg() const
{
    return GetMemberObject<CGameObject>(Enum_Bg);
}
Image* GUISlider::HandleImg() const
{
    return ImageOf(Enum_Handle);
}
Image* GUISlider::FillImg() const
{
    return ImageOf(Enum_Fill);
}
Image* GUISlider::BgImg() const
{
    return ImageOf(Enum_Bg);
}
ExtSlider* GUISlider::m_Slider() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<ExtSlider>() : nullptr;
}

std::string GUISlider::GetSpriteName(int32_t key) const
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

void GUISlider::ClearSliderSprite()
{
    ClearStateSprites();
}

void GUISlider::OnSliderValueChange(float value)
{
    if (Value() == value)
    {
        return;
    }
    OnEvent(ULE::ValueChange, Boxed(value));
    Value(value);
}

// --- element overrides ---

void GUISlider::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventMethod("OnValueChange", [](const Boxed&, const BaseEventData*) { return true; });
}

void GUISlider::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    const auto child = [this](const char* name, int32_t slot, SceneObject* parent, bool image)
    {
        auto wrapper = CGameObject::Create(name, nullptr, true);
        SetMemberObject(slot, AsObject(wrapper));
        wrapper->Go()->SetParent(parent);
        if (image)
        {
            wrapper->Go()->AddComponent<Image>();
        }
        return wrapper->Go();
    };
    child("bg", Enum_Bg, main, true);
    SceneObject* fillArea = child("FillArea", Enum_FillAreaRect, main, false);
    SceneObject* fill = child("Fill", Enum_Fill, fillArea, true);
    SceneObject* handleArea = child("HandleSlideArea", Enum_HandleAreaRect, main, false);
    SceneObject* handle = child("Handle", Enum_Handle, handleArea, true);

    auto* slider = main->AddComponent<ExtSlider>();
    slider->SetTargetGraphic(handle->GetComponent<Image>());
    slider->SetFillRect(fill->GetRectTransform());
    slider->SetHandleRect(handle->GetRectTransform());
    slider->SetSpriteState({});
    slider->SetNavigationMode(Platform::Engine::Selectable::NavigationMode::Automatic);
    slider->call = [this](float value) { OnSliderValueChange(value); };
    ClearSliderSprite();
}

void GUISlider::OnDestroy()
{
    if (ExtSlider* slider = m_Slider())
    {
        slider->call = nullptr;
        slider->SetSpriteState(CleanTransition(slider->GetSpriteState()));
    }
    BgImgName("");
    FillImgName("");
    GUISelectable::OnDestroy();
}

void GUISlider::OnSize(int32_t, int32_t)
{
    ReSize();
}

void GUISlider::ReSize()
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

bool GUISlider::isInitializeCheck() const
{
    const Image* fill = FillImg();
    return fill != nullptr &&
           (fill->GetSprite() != nullptr || m_SpriteLoadErrorNames.count(FillImgName()) > 0);
}

bool GUISlider::OnSetMember(int32_t key, SValue& value)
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
    return GUISelectable::OnSetMember(key, value);
}

void GUISlider::OnChangedMember(int32_t key, const SValue& value)
{
    GUISelectable::OnChangedMember(key, value);
    ExtSlider* slider = m_Slider();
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
    case eUIMember::slider_value:
        if (slider != nullptr)
        {
            slider->SetValue(Value());
        }
        break;
    case eUIMember::slider_max:
        if (slider != nullptr)
        {
            slider->SetMaxValue(Max());
        }
        break;
    case eUIMember::slider_min:
        if (slider != nullptr)
        {
            slider->SetMinValue(Min());
        }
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
    default:
        break;
    }
}

void GUISlider::OnResoureSprite(const std::string& name,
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
