#pragma once
// Fits a window's "SafeArea" child into the device's safe area, so that window content avoids the
// screen's cut-outs. The first helper alive watches the screen once a frame and refits every helper when
// the safe area moves. Main thread.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{
class Camera;
class Canvas;
class CanvasScaler;
class RectTransform;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CanvasHelper : public Platform::Engine::Behaviour
{
public:
    static constexpr Platform::Engine::Vector2 DefaultReferenceResolution{1280.0f, 720.0f};

    // The scaler reference resolution of every helper, 1280 x 720 unless changed.
    static Platform::Engine::Vector2 GetReferenceResolution();
    // For helpers created from now on.
    static void SetReferenceResolution(Platform::Engine::Vector2 resolution);
    // The camera a helper created from now on gives its canvas when that has none; none by default.
    static Platform::Engine::Camera* WantedCanvasCamera();
    static void SetWantedCanvasCamera(Platform::Engine::Camera* camera);
    // Every live helper, in creation order.
    static const std::vector<CanvasHelper*>& Helpers();
    // The device's safe area trimmed to the sides, computed once and kept until the orientation changes.
    static Platform::Engine::Rect GetSafeArea();

    // Anchors the "SafeArea" child to the safe area; nothing without the child.
    void ApplySafeArea();

    Platform::Engine::Canvas* canvas = nullptr;
    Platform::Engine::CanvasScaler* scaler = nullptr;
    Platform::Engine::RectTransform* rectTransform = nullptr;
    Platform::Engine::RectTransform* safeAreaTransform = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The first helper compares the screen with what it recorded last.
    static void WatchScreen();
};

} // namespace CorvaFramework
