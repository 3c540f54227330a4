#pragma once
// The value slider of the windows: a background, a fill inside a fill area and a handle inside a slide
// area, over the hooked engine slider. Scripts hear a value change only when it starts at the slider
// (a drag), never for a value they store themselves. The element is ready once its fill sprite has
// arrived or failed.

#include "framework/gui/controls/ExtSlider.h"
#include "framework/gui/controls/GUISliderBase.h"
#include "platform/engine/RectTransform.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISlider : public GUISliderBase
{
public:
    // The members' keys under the slider's names.
    static constexpr int32_t Enum_FillImgName = static_cast<int32_t>(eUIMember::slider_fillImgName);
    static constexpr int32_t Enum_BgImgName = static_cast<int32_t>(eUIMember::slider_bgImgName);
    static constexpr int32_t Enum_Direction = static_cast<int32_t>(eUIMember::slider_direction);
    static constexpr int32_t Enum_Value = static_cast<int32_t>(eUIMember::slider_value);
    static constexpr int32_t Enum_Max = static_cast<int32_t>(eUIMember::slider_max);
    static constexpr int32_t Enum_Min = static_cast<int32_t>(eUIMember::slider_min);
    static constexpr int32_t Enum_HandleImgSize = static_cast<int32_t>(eUIMember::slider_handleImgSize);
    static constexpr int32_t Enum_FillImgSize = static_cast<int32_t>(eUIMember::slider_fillImgSize);
    static constexpr int32_t Enum_BgImgSize = static_cast<int32_t>(eUIMember::slider_bgImgSize);
    static constexpr int32_t Enum_Interactable = static_cast<int32_t>(eUIMember::interactable);
    static constexpr int32_t Enum_HandlePivot = static_cast<int32_t>(eUIMember::scrollRect_ChildPivot);

    static std::shared_ptr<GUISlider> CreateSlider(const std::string& key, const std::string& handle,
                                                   const std::string& fill, const std::string& bg, int32_t x,
                                                   int32_t y, int32_t w, int32_t h, const ElementPtr& parent,
                                                   float value, bool interactable, eTransition transition,
                                                   float min, float max, int32_t dir, bool autoSize,
                                                   bool autoDepth);

    float Value() const;
    void Value(float value);
    float Max() const;
    float Min() const;
    ExtSlider* m_Slider() const;

    void OnSliderValueChange(float value);

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;

protected:
    void Max(float value);
    void Min(float value);
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;
};

} // namespace CorvaFramework
