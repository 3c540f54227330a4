/*
 * Converts between screen points, world points and a rect transform's local space, and tests rays
 * against rectangles. A null camera stands throughout for a view where screen pixels equal world
 * units and rays run along +z. EventCameraOf finds the camera for an element, and its result can
 * be passed straight to the conversions. The plane tests share one formula but differ in which
 * distances they accept.
 */
#include "platform/engine/RectTransformUtility.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <cmath>

namespace Platform::Engine
{

namespace
{

// The nearest active and enabled canvas from the object up.
const Canvas* CanvasAbove(const SceneObject& object)
{
    // The search starts at the object itself, and an inactive or disabled canvas does not end it.
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent())
    {
        if (!at->HasCanvas())
        {
            continue;
        }
        for (const Canvas* canvas : at->GetComponents<Canvas>())
        {
            if (canvas->IsActiveAndEnabled())
            {
                return canvas;
            }
        }
    }
    return nullptr;
}

} // namespace

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint)
{
    if (camera == nullptr)
    {
        return {worldPoint.x, worldPoint.y};
    }
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

Camera* RectTransformUtility::EventCameraOf(const RectTransform& element)
{
    const Canvas* canvas = CanvasAbove(element.GetSceneObject());
    if (canvas == nullptr)
    {
        return nullptr;
    }
    const Canvas* root = canvas->RootCanvas();
    // The root canvas decides, not the nearest one. Null is returned both without a canvas and for
    // other render modes, and the conversions here then use plain pixel coordinates.
    return root->GetRenderMode() == Canvas::RenderMode::WorldSpace ? root->WorldCamera() : nullptr;
}

Vector2 RectTransformUtility::ScreenPointOf(const RectTransform& element)
{
    // The rect's centre differs from the transform's position unless the pivot is in the middle: a
    // 100 by 40 rect with pivot (0, 0) has its centre at (50, 20).
    const Vector3 centre = element.GetTransform().TransformPoint(Vector3(element.GetRect().center()));
    return WorldToScreenPoint(EventCameraOf(element), centre);
}

// Returns the distance along the ray to the rect's plane, ignoring the rect's bounds. A result of
// -1 means the ray is parallel to the plane or points away from it, and local is then left
// untouched.
float RectTransformUtility::RayToPlane(const RectTransform& rect, const Ray& ray, Vector3& local)
{
    const Transform& transform = rect.GetTransform();
    const Vector3 normal = transform.TransformDirection(Vector3::forward());
    const float facing = Vector3::Dot(normal, ray.direction);
    if (std::fabs(facing) < 1e-6f)
    {
        return -1.0f;
    }
    // The facing side does not matter, as the signs cancel: for a plane 5 ahead, a normal along
    // the ray gives 5 / 1 and the opposite normal gives -5 / -1.
    const float distance = Vector3::Dot(normal, transform.Position() - ray.origin) / facing;
    if (distance < 0.0f)
    {
        return -1.0f;
    }
    local = transform.InverseTransformPoint(ray.GetPoint(distance));
    return distance;
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint)
{
    if (camera != nullptr)
    {
        return camera->ScreenPointToRay(Vector3(screenPoint));
    }
    return {{screenPoint.x, screenPoint.y, 0.0f}, Vector3::forward()};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint)
{
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const Transform& transform = rect.GetTransform();
    const Vector3 normal = transform.TransformDirection(Vector3::forward());
    const float facing = Vector3::Dot(normal, ray.direction);
    if (std::fabs(facing) < 1e-6f)
    {
        return false;
    }
    // Not delegated to RayToPlane, which rejects negative distances even where there is no camera.
    const float distance = Vector3::Dot(normal, transform.Position() - ray.origin) / facing;
    // A screen-space canvas has no eye: every depth shows at the point. A camera sees only ahead.
    if ((camera != nullptr && distance < 0.0f) || !std::isfinite(distance))
    {
        return false;
    }
    // Written before the final check, so worldPoint may hold non-finite values when the answer is
    // false.
    worldPoint = ray.GetPoint(distance);
    return std::isfinite(worldPoint.x) && std::isfinite(worldPoint.y) && std::isfinite(worldPoint.z);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
    {
        return false;
    }
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    // A finite world point can still give non-finite local coordinates, so they are checked again;
    // localPoint is written only on success.
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
    {
        return false;
    }
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RayHitsRectangle(const RectTransform& rect, const Ray& ray, float& distance)
{
    Vector3 local;
    distance = RayToPlane(rect, ray, local);
    // The distance test comes first because local is only filled in on a plane hit. When the plane
    // is met outside the rectangle, the answer is false although distance is not negative, so
    // callers must go by the return value.
    return distance >= 0.0f && rect.GetRect().Contains({local.x, local.y});
}

} // namespace Platform::Engine
