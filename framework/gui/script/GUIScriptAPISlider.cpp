#include "framework/gui/script/GUIScriptAPISlider.h"

#include "framework/gui/script/GUIScriptNilGuard.h"
#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaEngineValues.h"

namespace CorvaFramework
{

namespace
{

using GUIScriptNilGuard::Write_;
using GUIScriptNilGuard::Read_;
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
    return GUISlider::CreateSlider(key, handle, fill, bg, x, y, w, h, parent, value, interactable, transition,
                                   min, max, dir, autoSize, autoDepth);
}

GUIScriptAPISlider::LockPtr
GUIScriptAPISlider::CreateSliderLock(const std::string& key, const std::string& handle,
                                     const std::string& fill, const std::string& bg, int32_t x, int32_t y,
                                     int32_t w, int32_t h, const ElementPtr& parent, bool interactable,
                                     eTransition transition, int32_t dir, bool autoSize, bool autoDepth)
{
    return GUISliderLock::CreateSliderLock(key, handle, fill, bg, x, y, w, h, parent, interactable,
                                           transition, dir, autoSize, autoDepth);
}

// ---- value sliders -------------------------------------------------------------------------------

void GUIScriptAPISlider::SetSliderHandlePivot(const SliderPtr& obj, UIAroundPivot value)
{
    Write_(obj, [&](GUISlider& s) { s.HandlePivot(value); });
}
UIAroundPivot GUIScriptAPISlider::GetSliderHandlePivot(const SliderPtr& obj)
{
    return Read_(obj, UIAroundPivot::TopLeft, [](const GUISlider& s) { return s.HandlePivot(); });
}
void GUIScriptAPISlider::SetSliderValue(const SliderPtr& obj, float value)
{
    Write_(obj, [&](GUISlider& s) { s.Value(value); });
}
float GUIScriptAPISlider::GetSliderValue(const SliderPtr& obj)
{
    return Read_(obj, 0.0f, [](const GUISlider& s) { return s.Value(); });
}
void GUIScriptAPISlider::SetSliderHandleSize(const SliderPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUISlider& s) { s.HandleSize(value); });
}
Vector2 GUIScriptAPISlider::GetSliderHandleSize(const SliderPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUISlider& s) { return s.HandleSize(); });
}
void GUIScriptAPISlider::SetSliderFillImgName(const SliderPtr& obj, const Text& value)
{
    Write_(obj, [&](GUISlider& s) { s.FillImgName(value.value_or("")); });
}
Text GUIScriptAPISlider::GetSliderFillImgName(const SliderPtr& obj)
{
    return Read_(obj, Text(), [](const GUISlider& s) { return s.FillImgName(); });
}
void GUIScriptAPISlider::SetSliderFillSize(const SliderPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUISlider& s) { s.FillSize(value); });
}
Vector2 GUIScriptAPISlider::GetSliderFillSize(const SliderPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUISlider& s) { return s.FillSize(); });
}
void GUIScriptAPISlider::SetSliderBgImgName(const SliderPtr& obj, const Text& value)
{
    Write_(obj, [&](GUISlider& s) { s.BgImgName(value.value_or("")); });
}
Text GUIScriptAPISlider::GetSliderBgImgName(const SliderPtr& obj)
{
    return Read_(obj, Text(), [](const GUISlider& s) { return s.BgImgName(); });
}
void GUIScriptAPISlider::SetSliderBgSize(const SliderPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUISlider& s) { s.BgSize(value); });
}
Vector2 GUIScriptAPISlider::GetSliderBgSize(const SliderPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUISlider& s) { return s.BgSize(); });
}

// ---- unlock sliders ------------------------------------------------------------------------------

void GUIScriptAPISlider::SetSliderLockHandlePivot(const LockPtr& obj, UIAroundPivot value)
{
    Write_(obj, [&](GUISliderLock& s) { s.HandlePivot(value); });
}
UIAroundPivot GUIScriptAPISlider::GetSliderLockHandlePivot(const LockPtr& obj)
{
    return Read_(obj, UIAroundPivot::TopLeft, [](const GUISliderLock& s) { return s.HandlePivot(); });
}
void GUIScriptAPISlider::SetSliderLockHandleSize(const LockPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUISliderLock& s) { s.HandleSize(value); });
}
Vector2 GUIScriptAPISlider::GetSliderLockHandleSize(const LockPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUISliderLock& s) { return s.HandleSize(); });
}
void GUIScriptAPISlider::SetSliderLockFillSize(const LockPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUISliderLock& s) { s.FillSize(value); });
}
Vector2 GUIScriptAPISlider::GetSliderLockFillSize(const LockPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUISliderLock& s) { return s.FillSize(); });
}
void GUIScriptAPISlider::SetSliderLockBgSize(const LockPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUISliderLock& s) { s.BgSize(value); });
}
Vector2 GUIScriptAPISlider::GetSliderLockBgSize(const LockPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUISliderLock& s) { return s.BgSize(); });
}
void GUIScriptAPISlider::SetSliderLockText(const LockPtr& obj, const Text& value)
{
    Write_(obj, [&](GUISliderLock& s) { s.TextString(value.value_or("")); });
}
Text GUIScriptAPISlider::GetSliderLockText(const LockPtr& obj)
{
    return Read_(obj, Text(), [](const GUISliderLock& s) { return s.TextString(); });
}
void GUIScriptAPISlider::SetSliderLockFontSize(const LockPtr& obj, int32_t value)
{
    Write_(obj, [&](GUISliderLock& s) { s.FontSize(value); });
}
int32_t GUIScriptAPISlider::GetSliderLockFontSize(const LockPtr& obj)
{
    return Read_(obj, 0, [](const GUISliderLock& s) { return s.FontSize(); });
}
void GUIScriptAPISlider::SetSliderLockLabel_Color(const LockPtr& obj, Color value)
{
    Write_(obj, [&](GUISliderLock& s) { s.Label_Color(value); });
}
Color GUIScriptAPISlider::GetSliderLockLabel_Color(const LockPtr& obj)
{
    return Read_(obj, Color::white(), [](const GUISliderLock& s) { return s.Label_Color(); });
}

// ---- registration --------------------------------------------------------------------------------

void GUIScriptAPISlider::BindClasses(Platform::Lua::LuaBinder& binder)
{
    binder.Class<GUISliderLock, GUISelectable>("GUISliderLock");
}

void GUIScriptAPISlider::Register(Platform::Lua::LuaTableBinder& gui)
{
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
    gui.Function(
        "CreateSliderLock",
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p)
        { return Api::CreateSliderLock(k, hd, f, b, x, y, w, h, p); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, bool i)
        { return Api::CreateSliderLock(k, hd, f, b, x, y, w, h, p, i); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, bool i, T t)
        { return Api::CreateSliderLock(k, hd, f, b, x, y, w, h, p, i, t); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, bool i, T t,
           int32_t d) { return Api::CreateSliderLock(k, hd, f, b, x, y, w, h, p, i, t, d); },
        [](Key k, Key hd, Key f, Key b, int32_t x, int32_t y, int32_t w, int32_t h, Parent p, bool i, T t,
           int32_t d, bool a) { return Api::CreateSliderLock(k, hd, f, b, x, y, w, h, p, i, t, d, a); },
        &Api::CreateSliderLock);

    gui.Function<&Api::SetSliderHandlePivot>("SetSliderHandlePivot");
    gui.Function<&Api::GetSliderHandlePivot>("GetSliderHandlePivot");
    gui.Function<&Api::SetSliderValue>("SetSliderValue");
    gui.Function<&Api::GetSliderValue>("GetSliderValue");
    gui.Function<&Api::SetSliderHandleSize>("SetSliderHandleSize");
    gui.Function<&Api::GetSliderHandleSize>("GetSliderHandleSize");
    gui.Function<&Api::SetSliderFillImgName>("SetSliderFillImgName");
    gui.Function<&Api::GetSliderFillImgName>("GetSliderFillImgName");
    gui.Function<&Api::SetSliderFillSize>("SetSliderFillSize");
    gui.Function<&Api::GetSliderFillSize>("GetSliderFillSize");
    gui.Function<&Api::SetSliderBgImgName>("SetSliderBgImgName");
    gui.Function<&Api::GetSliderBgImgName>("GetSliderBgImgName");
    gui.Function<&Api::SetSliderBgSize>("SetSliderBgSize");
    gui.Function<&Api::GetSliderBgSize>("GetSliderBgSize");

    gui.Function<&Api::SetSliderLockHandlePivot>("SetSliderLockHandlePivot");
    gui.Function<&Api::GetSliderLockHandlePivot>("GetSliderLockHandlePivot");
    gui.Function<&Api::SetSliderLockHandleSize>("SetSliderLockHandleSize");
    gui.Function<&Api::GetSliderLockHandleSize>("GetSliderLockHandleSize");
    gui.Function<&Api::SetSliderLockFillSize>("SetSliderLockFillSize");
    gui.Function<&Api::GetSliderLockFillSize>("GetSliderLockFillSize");
    gui.Function<&Api::SetSliderLockBgSize>("SetSliderLockBgSize");
    gui.Function<&Api::GetSliderLockBgSize>("GetSliderLockBgSize");
    gui.Function<&Api::SetSliderLockText>("SetSliderLockText");
    gui.Function<&Api::GetSliderLockText>("GetSliderLockText");
    gui.Function<&Api::SetSliderLockFontSize>("SetSliderLockFontSize");
    gui.Function<&Api::GetSliderLockFontSize>("GetSliderLockFontSize");
    gui.Function<&Api::SetSliderLockLabel_Color>("SetSliderLockLabel_Color");
    gui.Function<&Api::GetSliderLockLabel_Color>("GetSliderLockLabel_Color");
}

} // namespace CorvaFramework
