#pragma once
// The "GUI" script table's value sliders and unlock sliders: what is more than a member call (GUI.bind
// binds the rest, nil-guarded): the creators and the text setters, which take a nil text as empty. A
// null slider makes a setter do nothing and a getter answer null.

#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "platform/engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIScriptAPISlider
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using SliderPtr = std::shared_ptr<GUISlider>;
    using LockPtr = std::shared_ptr<GUISliderLock>;
    using eTransition = GUISelectable::eTransition;
    using Vector2 = Platform::Engine::Vector2;
    using Color = Platform::Engine::Color;
    using Text = std::optional<std::string>;

    static SliderPtr CreateSlider(const std::string& key, const std::string& handle, const std::string& fill,
                                  const std::string& bg, int32_t x, int32_t y, int32_t w, int32_t h,
                                  const ElementPtr& parent, float value = 0.0f, bool interactable = false,
                                  eTransition transition = eTransition::None, float min = 0.0f,
                                  float max = 1.0f, int32_t dir = 0, bool autoSize = true,
                                  bool autoDepth = false);
    static LockPtr CreateSliderLock(const std::string& key, const std::string& handle,
                                    const std::string& fill, const std::string& bg, int32_t x, int32_t y,
                                    int32_t w, int32_t h, const ElementPtr& parent, bool interactable = false,
                                    eTransition transition = eTransition::None, int32_t dir = 0,
                                    bool autoSize = true, bool autoDepth = false);

    static void SetSliderFillImgName(const SliderPtr& obj, const Text& value);
    static void SetSliderBgImgName(const SliderPtr& obj, const Text& value);

    static void SetSliderLockText(const LockPtr& obj, const Text& value);
};

} // namespace CorvaFramework
