#include "framework/gui/script/GUIScriptAPISlider.h"

#include "platform/lua/LuaBinder.h"

namespace CorvaFramework
{

GUIScriptAPISlider::SliderPtr GUIScriptAPISlider::CreateSlider(
    const std::string& key, const std::string& handle, const std::string& fill, const std::string& bg,
    int32_t x, int32_t y, int32_t w, int32_t h, const ElementPtr& parent, float value, bool interactable,
    eTransition transition, float min, float max, int32_t dir, bool autoSize, bool autoDepth)
{
    return GUISlider::CreateSlider(key, handle, fill, bg, x, y, w, h, parent, value, interactable, transition,
                                   min, max, dir, autoSize, autoDepth);
}

void GUIScriptAPISlider::SetSliderValue(const SliderPtr& obj, float value)
{
    if (obj)
    {
        obj->Value(value);
    }
}

float GUIScriptAPISlider::GetSliderValue(const SliderPtr& obj)
{
    return obj ? obj->Value() : 0.0f;
}

void GUIScriptAPISlider::Register(Platform::Lua::LuaTableBinder& gui)
{
    using Api = GUIScriptAPISlider;
    using Key = const std::string&;
    using Parent = const ElementPtr&;
    using T = eTransition;
    // One form per count of trailing arguments left out.
    gui.Function(
        "CreateSlider",
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p)
        { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v)
        { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v, bool i)
        { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v, i); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v, bool i,
           T t) { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v, i, t); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v, bool i,
           T t, float mn) { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v, i, t, mn); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v, bool i,
           T t, float mn, float mx)
        { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v, i, t, mn, mx); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v, bool i,
           T t, float mn, float mx, int32_t d)
        { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v, i, t, mn, mx, d); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, float v, bool i,
           T t, float mn, float mx, int32_t d, bool a)
        { return Api::CreateSlider(k, hd, f, b, x, y, w, h, p, v, i, t, mn, mx, d, a); },
        &Api::CreateSlider);
    gui.Function<&Api::SetSliderValue>("SetSliderValue");
    gui.Function<&Api::GetSliderValue>("GetSliderValue");
}

} // namespace CorvaFramework
