#pragma once
// A window: an element whose scene object carries its own canvas, canvas scaler and graphic ray caster,
// on the layer canvas of its eCanvasGroup. Its depth is its canvas sorting order. Hiding completes in the
// window's next update, so a window hidden and shown again within one frame stays shown.
// The engine stand-in's event system casts into screen-space canvases itself; the window's ray caster
// (the canvas's graphic ray caster) adds hits only for a canvas in world space.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/gui/UIElement.h"

namespace Platform::Engine
{
class Canvas;
class CanvasRaycaster;
class CanvasScaler;
} // namespace Platform::Engine

namespace CorvaFramework
{

class GUIPanel : public UIElement
{
public:
    static constexpr Vector2 ReferenceResolution{1280.0f, 720.0f};

    // The live window of the script name, or a new one registered under the key. A window of that name
    // released and not yet destroyed is ended at once and a new one made. Any failure (a taken key or
    // script name) is logged, the half-made window destroyed, and none is answered. Width and height 0
    // cover the screen.
    static std::shared_ptr<GUIPanel> CreateWnd(const std::string& key, const std::string& scriptName,
                                               int32_t x, int32_t y, eCanvasGroup group, bool autoDepth,
                                               int32_t width, int32_t height);

    // Gives the window a "SafeArea" child fitted to the device's safe area; children added later go below
    // it.
    void CreateSafeArea();
    // The size of the safe-area child's rectangle, or of the window's own without one.
    Vector2 GetSafeArea() const;

    bool IgnoreChild_OnVisible() const;
    void IgnoreChild_OnVisible(bool value);
    bool Wnd_Auto_Depth_ByVisable() const;
    void Wnd_Auto_Depth_ByVisable(bool value);
    bool IsTempDepth() const;
    void IsTempDepth(bool value);
    int32_t TempDepth() const;
    void TempDepth(int32_t value);
    // Reads the temporary depth while IsTempDepth; writes always go to the window's own depth.
    int32_t Depth() const override;
    void Depth(int32_t value) override;
    virtual std::shared_ptr<CGameObject> Safe() const;
    virtual void Safe(const std::shared_ptr<CGameObject>& value);

    Platform::Engine::Canvas* PanelUI() const;
    Platform::Engine::CanvasScaler* Scaler() const;
    Platform::Engine::CanvasRaycaster* Raycaster() const;

    void AddChild(const ElementPtr& child) override;

protected:
    void OnChangedMember(int32_t key, const SValue& value) override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnRelease() override {}
    void OnDestroy() override;
    void OnUpdate() override;
    void Identity() override {}
    void OnVisible(bool value) override;
    void OnSize(int32_t, int32_t) override {}
    void OnSetPosition(int32_t, int32_t) override {}
    void OnUnregisterWindow() override;

private:
    // The visible part of showing and hiding: object, canvas, children, depth.
    void ApplyVisible(bool value);
    // A window canvas drives its own rectangle: it covers the screen whatever the placement members say.
    void KeepCanvasOnScreen();
};

} // namespace CorvaFramework
