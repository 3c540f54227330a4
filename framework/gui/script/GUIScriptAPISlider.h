#pragma once
// The "GUI" script table's slider creator and value, which windows with a value slider need. A null
// slider makes the setter do nothing and the getter answer 0. The GUI script API's registration calls
// Register with its table.

#include "framework/gui/controls/GUISlider.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Lua
{
class LuaTableBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

class GUIScriptAPISlider
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using SliderPtr = std::shared_ptr<GUISlider>;
    using eTransition = GUISelectable::eTransition;

    static SliderPtr CreateSlider(const std::string& key, const std::string& handle, const std::string& fill,
                                  const std::string& bg, int32_t x, int32_t y, int32_t w, int32_t h,
                                  const ElementPtr& parent, float value = 0.0f, bool interactable = false,
                                  eTransition transition = eTransition::None, float min = 0.0f,
                                  float max = 1.0f, int32_t dir = 0, bool autoSize = true,
                                  bool autoDepth = false);
    static void SetSliderValue(const SliderPtr& obj, float value);
    static float GetSliderValue(const SliderPtr& obj);

    static void Register(Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
