/*
 * Converts points and builds rays between world, viewport and screen space for one lens. Viewport
 * space is the hub: screen points become fractions of pixelRect and world points pass through view
 * space, so the screen-to-world methods are plain compositions of two steps. Screen's size is read
 * on each call, so results follow a resolution change. For points the two lens kinds differ only
 * in HalfHeightAt; ViewportPointToRay splits them itself.
 */
#include "platform/engine/CameraProjection.h"

#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Mathf.h"

#include <cmath>

namespace Platform::Engine
{

Rect CameraProjection::pixelRect() const
{
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    return {rect.x * width, rect.y * height, rect.width * width, rect.height * height};
}

float CameraProjection::aspect() const
{
    const Rect pixels = pixelRect();
    return pixels.width / pixels.height;
}

float CameraProjection::HalfHeightAt(float distance) const
{
    // A perspective view widens with depth: 60 degrees at distance 10 gives 10 * tan(30 degrees),
    // about 5.77 units. An orthographic one has the same half height at any distance.
    return orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 CameraProjection::ViewportToWorldPoint(Vector3 position) const
{
    const float halfHeight = HalfHeightAt(position.z);
    // Maps 0..1 to -1..1 around the view axis, so x = 0.75 lands half way from the centre to the
    // right edge.
    const Vector3 inView{(position.x * 2.0f - 1.0f) * halfHeight * aspect(),
                         (position.y * 2.0f - 1.0f) * halfHeight, position.z};
    if (m_view == nullptr)
    {
        return inView;
    }
    return m_view->Position() + m_view->TransformDirection(inView);
}

Vector3 CameraProjection::WorldToViewportPoint(Vector3 position) const
{
    const Vector3 inView =
        m_view != nullptr ? m_view->InverseTransformDirection(position - m_view->Position()) : position;
    const float halfHeight = HalfHeightAt(inView.z);
    return {(inView.x / (halfHeight * aspect()) + 1.0f) * 0.5f, (inView.y / halfHeight + 1.0f) * 0.5f,
            inView.z};
}

Vector3 CameraProjection::ScreenToViewportPoint(Vector3 position) const
{
    const Rect pixels = pixelRect();
    return {(position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z};
}

Vector3 CameraProjection::ViewportToScreenPoint(Vector3 position) const
{
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 CameraProjection::ScreenToWorldPoint(Vector3 position) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 CameraProjection::WorldToScreenPoint(Vector3 position) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Ray CameraProjection::ViewportPointToRay(Vector3 position) const
{
    if (orthographic)
    {
        const Vector3 forward =
            m_view != nullptr ? m_view->TransformDirection(Vector3::forward()) : Vector3::forward();
        // Orthographic rays are parallel: the viewport point moves the origin on the near plane,
        // not the direction.
        return {ViewportToWorldPoint({position.x, position.y, nearClipPlane}), forward};
    }
    // The direction comes from the lens, not from the near-plane point minus the eye: that difference
    // of two nearly equal far-from-origin points keeps few bits, and the ray misses by a tenth of a pixel
    // by the time it reaches a canvas.
    const float slope = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // At depth 1 the half height equals the slope. Because z is 1, multiplying by nearClipPlane
    // below reaches the near plane itself, not a point that far along a slanted ray.
    const Vector3 inView{(position.x * 2.0f - 1.0f) * slope * aspect(), (position.y * 2.0f - 1.0f) * slope,
                         1.0f};
    const Vector3 direction = m_view != nullptr ? m_view->TransformDirection(inView) : inView;
    const Vector3 eye = m_view != nullptr ? m_view->Position() : Vector3::zero();
    return {eye + direction * nearClipPlane, direction};
}

Ray CameraProjection::ScreenPointToRay(Vector3 position) const
{
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

} // namespace Platform::Engine
