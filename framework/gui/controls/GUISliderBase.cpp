/*
 * Holds the sprite names, sizes and layout that both slider elements share, and carries changes
 * from the property bag to the scene parts. A new sprite name first gives back the old sprite in
 * OnSetMember, then OnChangedMember either requests the new one or hides the part. When the sprite
 * is delivered, OnResoureSprite puts it on each part whose current name matches, shows that part
 * and lays everything out again. The parts are found through their member slots at the time of
 * use, so most steps tolerate a part that does not exist.
 */
#include "framework/gui/controls/GUISliderBase.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace CorvaFramework
{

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
    // A sprite with a border is drawn sliced, so its edges keep their shape when the part is
    // stretched. A null sprite is put on the image too and counts as simple.
    image->SetType(sprite && sprite->HasBorder() ? Image::Type::Sliced : Image::Type::Simple);
}

void SetDelta(SceneObject* object, Platform::Engine::Vector2 delta)
{
    if (object != nullptr)
    {
        object->GetRectTransform()->SetSizeDelta(delta);
    }
}

void SetActive(SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}
} // namespace

// --- members ---

std::string GUISliderBase::FillImgName() const
{
    // A name that was never stored and one stored as empty both read as "", so callers need only
    // one test.
    return GetMemberString(eUIMember::slider_fillImgName).value_or("");
}
void GUISliderBase::FillImgName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::slider_fillImgName, SValue(value));
}
std::string GUISliderBase::BgImgName() const
{
    return GetMemberString(eUIMember::slider_bgImgName).value_or("");
}
void GUISliderBase::BgImgName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::slider_bgImgName, SValue(value));
}
int32_t GUISliderBase::Direction() const
{
    return GetMember(eUIMember::slider_direction).ToInt32();
}
void GUISliderBase::Direction(int32_t value)
{
    SetMember(eUIMember::slider_direction, SValue(value));
}
UIElement::Vector2 GUISliderBase::HandleSize() const
{
    return GetMember(eUIMember::slider_handleImgSize).ToVector2();
}
void GUISliderBase::HandleSize(Vector2 value)
{
    SetMember(eUIMember::slider_handleImgSize, SValue(value));
}
UIElement::Vector2 GUISliderBase::FillSize() const
{
    return GetMember(eUIMember::slider_fillImgSize).ToVector2();
}
void GUISliderBase::FillSize(Vector2 value)
{
    SetMember(eUIMember::slider_fillImgSize, SValue(value));
}
UIElement::Vector2 GUISliderBase::BgSize() const
{
    return GetMember(eUIMember::slider_bgImgSize).ToVector2();
}
void GUISliderBase::BgSize(Vector2 value)
{
    SetMember(eUIMember::slider_bgImgSize, SValue(value));
}
bool GUISliderBase::IsAutoSize() const
{
    return GetMember(eUIMember::autoSize).ToBoolean();
}
void GUISliderBase::IsAutoSize(bool value)
{
    SetMember(eUIMember::autoSize, SValue(value));
}
// The pivot is kept under the scroll rectangle's child pivot key, so a change arrives in
// OnChangedMember under that key.
UIAroundPivot GUISliderBase::HandlePivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::scrollRect_ChildPivot));
}
void GUISliderBase::HandlePivot(UIAroundPivot value)
{
    SetMemberEnum(eUIMember::scrollRect_ChildPivot, static_cast<int32_t>(value));
}

// --- scene parts ---

SceneObject* GUISliderBase::Slot(int32_t key) const
{
    const auto wrapper = GetMemberObject<CGameObject>(key);
    // Null covers both an empty slot and a wrapper that has no scene object; the helpers that take
    // the result check for it.
    return wrapper ? wrapper->Go() : nullptr;
}
Image* GUISliderBase::ImageOf(int32_t key) const
{
    SceneObject* object = Slot(key);
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}
std::shared_ptr<CGameObject> GUISliderBase::Handle() const
{
    return GetMemberObject<CGameObject>(Enum_Handle);
}
std::shared_ptr<CGameObject> GUISliderBase::Fill() const
{
    return GetMemberObject<CGameObject>(Enum_Fill);
}
std::shared_ptr<CGameObject> GUISliderBase::Bg() const
{
    return GetMemberObject<CGameObject>(Enum_Bg);
}
Image* GUISliderBase::HandleImg() const
{
    return ImageOf(Enum_Handle);
}
Image* GUISliderBase::FillImg() const
{
    return ImageOf(Enum_Fill);
}
Image* GUISliderBase::BgImg() const
{
    return ImageOf(Enum_Bg);
}
Platform::Engine::RectTransform* GUISliderBase::HandleAreaRect() const
{
    SceneObject* object = Slot(Enum_HandleAreaRect);
    return object != nullptr ? object->GetRectTransform() : nullptr;
}
Platform::Engine::RectTransform* GUISliderBase::FillAreaRect() const
{
    SceneObject* object = Slot(Enum_FillAreaRect);
    return object != nullptr ? object->GetRectTransform() : nullptr;
}
Platform::Engine::RectTransform* GUISliderBase::BgRect() const
{
    SceneObject* object = Slot(Enum_Bg);
    return object != nullptr ? object->GetRectTransform() : nullptr;
}
Platform::Engine::Slider* GUISliderBase::SliderComponent() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    // The lookup asks for the base slider type, which lets the shared code drive the component of
    // either element.
    return object != nullptr ? object->GetComponent<Platform::Engine::Slider>() : nullptr;
}

void GUISliderBase::Stretch(SceneObject* object)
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

SceneObject* GUISliderBase::AddPart(const char* name, int32_t slot, SceneObject* parent)
{
    auto wrapper = CGameObject::Create(name, nullptr, true);
    // The slot key is the only link later code has to the part: Slot, ImageOf and the rectangle
    // getters all start from it.
    SetMemberObject(slot, AsObject(wrapper));
    wrapper->Go()->SetParent(parent);
    return wrapper->Go();
}

void GUISliderBase::ConnectSlider(Platform::Engine::Slider& slider, SceneObject* fill, SceneObject* handle)
{
    // The handle's Image becomes the graphic of the selectable component, so it must be added
    // before this call. The fill only contributes its rectangle here.
    SetUpComponent(slider, handle->GetComponent<Image>(),
                   Platform::Engine::Selectable::NavigationMode::Automatic);
    slider.SetFillRect(fill->GetRectTransform());
    slider.SetHandleRect(handle->GetRectTransform());
}

std::string GUISliderBase::GetSpriteName(int32_t key) const
{
    // State sprite names are asked for first; only a key that is not one of them falls through to
    // the fill and background names.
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

void GUISliderBase::ClearSliderSprite()
{
    ClearStateSprites();
}

// --- element overrides ---

void GUISliderBase::ReleaseSliderParts()
{
    if (Platform::Engine::Slider* slider = SliderComponent())
    {
        slider->SetSpriteState(CleanTransition(slider->GetSpriteState()));
    }
    // Emptying the names through their setters takes the same path as any other change, so
    // OnSetMember can give the old sprites back. This has to happen while the element is still
    // intact, before GUISelectable::OnDestroy.
    BgImgName("");
    FillImgName("");
}

void GUISliderBase::OnDestroy()
{
    ReleaseSliderParts();
    GUISelectable::OnDestroy();
}

void GUISliderBase::OnSize(int32_t, int32_t)
{
    ReSize();
}

// Starts by stretching the background and both areas over their parents, then corrects them with
// size deltas. On a stretched part a delta is the difference from the parent's size, not the size
// itself. Everything is recomputed from the stored members, so the method can be called again at
// any time and in any order with the setters.
void GUISliderBase::ReSize()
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
    // Directions 0 and 1 run along the width, 2 and 3 along the height. With any other number the
    // handle keeps the delta it had.
    const bool horizontal = direction == 0 || direction == 1;
    const bool vertical = direction == 2 || direction == 3;
    if (IsAutoSize())
    {
        SetDelta(Slot(Enum_Fill), {0, 0});
        if (horizontal)
        {
            // Along the sliding axis the handle takes the slider's thickness, and across it adds
            // nothing to its area: a slider 200 wide and 20 high gets {20, 0}, a square handle.
            SetDelta(handle, {h, 0});
        }
        else if (vertical)
        {
            SetDelta(handle, {0, w});
        }
        return;
    }
    // Turns the wanted size into a difference from the slider's size. For a slider of 200 by 20
    // and a background of 180 by 10 the delta is {-20, -10}.
    SetDelta(bg, {BgSize().x - w, BgSize().y - h});
    SetDelta(fillArea, {FillSize().x - w, FillSize().y - h});
    SetDelta(Slot(Enum_Fill), {0, 0});
    if (horizontal)
    {
        // Only the axis across the movement is taken relative to the slider. A handle of 30 by 30
        // on a horizontal slider 20 high gets {30, 10}: 30 wide, and 10 taller than its area.
        SetDelta(handle, {HandleSize().x, HandleSize().y - h});
    }
    else if (vertical)
    {
        SetDelta(handle, {HandleSize().x - w, HandleSize().y});
    }
}

bool GUISliderBase::isInitializeCheck() const
{
    // Only the fill sprite decides readiness; the handle and background may still be on their way.
    return SpriteArrived(FillImg(), FillImgName());
}

bool GUISliderBase::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName) || key == Id(eUIMember::slider_fillImgName) ||
        key == Id(eUIMember::slider_bgImgName))
    {
        // Must run before the new name is stored, since GetSpriteName reads the bag and would
        // otherwise return the new name instead of the one to release.
        ReleaseReplacedSprite(GetSpriteName(key), value);
    }
    return GUISelectable::OnSetMember(key, value);
}

void GUISliderBase::OnChangedMember(int32_t key, const SValue& value)
{
    // The parent class sees the change first; the component may be null below, and each case that
    // uses it checks.
    GUISelectable::OnChangedMember(key, value);
    Platform::Engine::Slider* slider = SliderComponent();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
    case eUIMember::slider_fillImgName:
    case eUIMember::slider_bgImgName:
    {
        const std::string name = value.ToString();
        if (name.empty())
        {
            // The element's normal sprite belongs to the handle, so spriteName maps to the handle
            // slot.
            const int32_t slot = key == Id(eUIMember::spriteName)           ? Enum_Handle
                                 : key == Id(eUIMember::slider_fillImgName) ? Enum_Fill
                                                                            : Enum_Bg;
            SetActive(Slot(slot), false);
        }
        else
        {
            // The part is left as it is while the sprite loads. A hidden part becomes visible
            // again in OnResoureSprite, not here.
            LoadSprite(name);
        }
        break;
    }
    case eUIMember::slider_direction:
        if (slider != nullptr)
        {
            slider->SetDirection(static_cast<Platform::Engine::Slider::Direction>(value.ToInt32()));
        }
        // The direction decides which side of the handle is absolute, so a change of axis needs a
        // new layout even when no size changed.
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
    default:
        // Keys of the value range or the caption also pass through here, because the derived
        // elements call this method before their own switch.
        ApplySelectableMember(key, value, [this] { ClearSliderSprite(); });
        break;
    }
}

void GUISliderBase::OnResoureSprite(const std::string& name,
                                    const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    // The comparisons are separate rather than a chain, because one sprite may serve several
    // parts: if handle and fill share a name, a single delivery fills both. A sprite whose name
    // has been replaced in the meantime matches no part.
    if (name == NormalSprite())
    {
        SetImageSprite(HandleImg(), sprite);
        SetActive(Slot(Enum_Handle), true);
    }
    PutStateSprite(name, sprite);
    if (name == FillImgName())
    {
        SetImageSprite(FillImg(), sprite);
        SetActive(Slot(Enum_Fill), true);
        // Set for a null sprite as well, so a fill that failed to load does not keep the element
        // waiting.
        IsInitialize(true);
    }
    if (name == BgImgName())
    {
        SetImageSprite(BgImg(), sprite);
        SetActive(Slot(Enum_Bg), true);
    }
    ReSize();
}

} // namespace CorvaFramework
