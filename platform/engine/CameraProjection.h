#pragma once

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

class Transform;

// What a camera sees: its lens (perspective or orthographic, clip planes, normalised viewport) and the
// transform it looks from, along that transform's forward (+z) axis. Converts points between world
// space, viewport space (0..1 across the camera's viewport, z the distance in front of the camera) and
// screen space (pixels of Screen, z likewise). The camera component keeps one of these.
class CameraProjection
{
public:
    bool orthographic = false;
    // Half the viewport's height in world units, for an orthographic camera.
    float orthographicSize = 5.0f;
    // Vertical, in degrees, for a perspective camera.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The viewport as fractions of the screen.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    CameraProjection() = default;
    // `view` must outlive this projection; nullptr looks from the origin along +z.
    explicit CameraProjection(const Transform* view) noexcept : m_view(view) {}
    const Transform* ViewTransform() const noexcept { return m_view; }
    void SetViewTransform(const Transform* view) noexcept { m_view = view; }

    // The viewport in screen pixels.
    Rect pixelRect() const;
    // Width over height of the viewport in pixels.
    float aspect() const;

    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;

    // The ray from the near clip plane through the point (z ignored) and on into the scene: away from the
    // camera's position for a perspective camera (every point along it shows at that screen point),
    // along its forward axis for an orthographic one.
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;

private:
    // Half the viewport's height in world units at `distance` in front of the camera.
    float HalfHeightAt(float distance) const;

    const Transform* m_view = nullptr;
};

} // namespace Platform::Engine
