/*
 * Builds a slider out of scene objects and keeps its value and range in step between the property
 * bag and the engine component. A stored value, maximum or minimum reaches the component through
 * OnChangedMember. A movement on the component comes back through its callback into
 * OnSliderValueChange, which raises the script event and then stores the number. The component can
 * be reached only after OnCreate has run, and OnDestroy cuts the callback before the shared
 * teardown starts.
 */
#include "framework/gui/controls/GUISlider.h"

#include "framework/gui/controls/GUISliderHooks.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;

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
    // The range goes in before the value, so the component already has its limits when the value
    // reaches it.
    slider->Max(max);
    slider->Min(min);
    slider->Value(value);
    slider->IsAutoSize(autoSize);
    slider->Interactable(interactable);
    return slider;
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

ExtSlider* GUISlider::m_Slider() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<ExtSlider>() : nullptr;
}

void GUISlider::OnSliderValueChange(float value)
{
    // The bag tells a drag from an echo: a report equal to the stored value is dropped, so a
    // script that stores 0.5 gets no event when the component reports 0.5 back.
    if (Value() == value)
    {
        return;
    }
    // The event goes out before the store. On a drag from 0.3 to 0.5 the handler receives 0.5
    // while Value() still answers 0.3.
    OnEvent(ULE::ValueChange, Boxed(value));
    Value(value);
}

void GUISlider::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventMethod("OnValueChange", [](const Boxed&, const BaseEventData*) { return true; });
}

void GUISlider::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    AddPart("bg", Enum_Bg, main)->AddComponent<Image>();
    SceneObject* fillArea = AddPart("FillArea", Enum_FillAreaRect, main);
    SceneObject* fill = AddPart("Fill", Enum_Fill, fillArea);
    fill->AddComponent<Image>();
    SceneObject* handleArea = AddPart("HandleSlideArea", Enum_HandleAreaRect, main);
    SceneObject* handle = AddPart("Handle", Enum_Handle, handleArea);
    handle->AddComponent<Image>();

    auto* slider = main->AddComponent<ExtSlider>();
    // Needs the handle's Image in place, because ConnectSlider looks it up on the handle object.
    ConnectSlider(*slider, fill, handle);
    // The callback holds a bare pointer to this element, which is why OnDestroy has to empty it.
    slider->call = [this](float value) { OnSliderValueChange(value); };
    ClearSliderSprite();
}

void GUISlider::OnDestroy()
{
    if (ExtSlider* slider = m_Slider())
    {
        slider->call = nullptr;
    }
    GUISliderBase::OnDestroy();
}

void GUISlider::OnChangedMember(int32_t key, const SValue& value)
{
    GUISliderBase::OnChangedMember(key, value);
    ExtSlider* slider = m_Slider();
    // Without a main scene object or its component the number just stays in the bag.
    if (slider == nullptr)
    {
        return;
    }
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::slider_value:
        slider->SetValue(Value());
        break;
    case eUIMember::slider_max:
        slider->SetMaxValue(Max());
        break;
    case eUIMember::slider_min:
        slider->SetMinValue(Min());
        break;
    default:
        break;
    }
}

} // namespace CorvaFramework
