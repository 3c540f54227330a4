#pragma once
// The "GUI" script table's value sliders and unlock sliders: their creators, value, part sprites and
// sizes, and the unlock slider's caption. A null slider makes a setter do nothing and a getter answer 0,
// null, the zero vector or opaque white. The GUI script API's registration calls BindClasses, then
// Register with its table.

#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "platform/engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Lua
{
class LuaBinder;
class LuaTableBinder;
} // namespace Platform::Lua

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

    // ---- value sliders ---------------------------------------------------------------------------
    static void SetSliderHandlePivot(const SliderPtr& obj, UIAroundPivot value);
    static UIAroundPivot GetSliderHandlePivot(const SliderPtr& obj);
    static void SetSliderValue(const SliderPtr& obj, float value);
    static float GetSliderValue(const SliderPtr& obj);
    static void SetSliderHandleSize(const SliderPtr& obj, Vector2 value);
    static Vector2 GetSliderHandleSize(const SliderPtr& obj);
    static void SetSliderFillImgName(const SliderPtr& obj, const Text& value);
    static Text GetSliderFillImgName(const SliderPtr& obj);
    static void SetSliderFillSize(const SliderPtr& obj, Vector2 value);
    static Vector2 GetSliderFillSize(const SliderPtr& obj);
    static void SetSliderBgImgName(const SliderPtr& obj, const Text& value);
    static Text GetSliderBgImgName(const SliderPtr& obj);
    static void SetSliderBgSize(const SliderPtr& obj, Vector2 value);
    static Vector2 GetSliderBgSize(const SliderPtr& obj);

    // ---- unlock sliders --------------------------------------------------------------------------
    static void SetSliderLockHandlePivot(const LockPtr& obj, UIAroundPivot value);
    static UIAroundPivot GetSliderLockHandlePivot(const LockPtr& obj);
    static void SetSliderLockHandleSize(const LockPtr& obj, Vector2 value);
    static Vector2 GetSliderLockHandleSize(const LockPtr& obj);
    static void SetSliderLockFillSize(const LockPtr& obj, Vector2 value);
    static Vector2 GetSliderLockFillSize(const LockPtr& obj);
    static void SetSliderLockBgSize(const LockPtr& obj, Vector2 value);
    static Vector2 GetSliderLockBgSize(const LockPtr& obj);
    static void SetSliderLockText(const LockPtr& obj, const Text& value);
    static Text GetSliderLockText(const LockPtr& obj);
    static void SetSliderLockFontSize(const LockPtr& obj, int32_t value);
    static int32_t GetSliderLockFontSize(const LockPtr& obj);
    static void SetSliderLockLabel_Color(const LockPtr& obj, Color value);
    static Color GetSliderLockLabel_Color(const LockPtr& obj);

    static void BindClasses(Platform::Lua::LuaBinder& binder);
    static void Register(Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
