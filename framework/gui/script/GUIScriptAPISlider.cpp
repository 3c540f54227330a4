/*
 * Creates value sliders and unlock sliders for scripts and sets their texts and image names. The
 * creators pass everything on to GUISlider or GUISliderLock without a check, a null parent
 * included. The setters skip a null slider and replace an absent text with an empty one, so the
 * control's member receives a real string.
 */
#include "framework/gui/script/GUIScriptAPISlider.h"

namespace CorvaFramework
{

namespace
{

using Api = GUIScriptAPISlider;
using SliderPtr = Api::SliderPtr;
using LockPtr = Api::LockPtr;
using Vector2 = Api::Vector2;
using Color = Api::Color;
using Text = Api::Text;

} // namespace

GUIScriptAPISlider::SliderPtr GUIScriptAPISlider::CreateSlider(
    const std::string& key, const std::string& handle, const std::string& fill, const std::string& bg,
    int32_t x, int32_t y, int32_t w, int32_t h, const ElementPtr& parent, float value, bool interactable,
    eTransition transition, float min, float max, int32_t dir, bool autoSize, bool autoDepth)
{
    // Order matters here: value comes before interactable, while min and max come after
    // transition. Numbers and bool convert implicitly, so a misplaced argument may still compile.
    // Whether value lies between min and max is not checked.
    return GUISlider::CreateSlider(key, handle, fill, bg, x, y, w, h, parent, value, interactable, transition,
                                   min, max, dir, autoSize, autoDepth);
}

GUIScriptAPISlider::LockPtr
GUIScriptAPISlider::CreateSliderLock(const std::string& key, const std::string& handle,
                                     const std::string& fill, const std::string& bg, int32_t x, int32_t y,
                                     int32_t w, int32_t h, const ElementPtr& parent, bool interactable,
                                     eTransition transition, int32_t dir, bool autoSize, bool autoDepth)
{
    // An unlock slider takes no value, min or max, so transition is followed directly by dir.
    return GUISliderLock::CreateSliderLock(key, handle, fill, bg, x, y, w, h, parent, interactable,
                                           transition, dir, autoSize, autoDepth);
}

// ---- value sliders -------------------------------------------------------------------------------

void GUIScriptAPISlider::SetSliderFillImgName(const SliderPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->FillImgName(value.value_or(""));
    }
}
void GUIScriptAPISlider::SetSliderBgImgName(const SliderPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->BgImgName(value.value_or(""));
    }
}
// ---- unlock sliders ------------------------------------------------------------------------------

void GUIScriptAPISlider::SetSliderLockText(const LockPtr& obj, const Text& value)
{
    if (obj)
    {
        // Sets the caption through TextString, whereas the two setters above set image names.
        obj->TextString(value.value_or(""));
    }
}

} // namespace CorvaFramework
