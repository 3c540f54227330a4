#pragma once

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

class Camera;
class RectTransform;

// Points of UI rectangles between world space and the screen.
class RectTransformUtility
{
public:
    // The screen point of a world point seen through the camera; without one (a screen-space canvas,
    // whose world units are pixels), the point's x and y.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    // The camera an element is seen through: its root canvas's world camera when that canvas is in
    // world space, otherwise none.
    static Camera* EventCameraOf(const RectTransform& element);
    // The screen point of the centre of an element's rectangle, through EventCameraOf.
    static Vector2 ScreenPointOf(const RectTransform& element);
    // Where the ray crosses the rectangle's plane: the distance along the ray, or a negative value when
    // it runs along the plane or crosses it behind its origin. `local` gets the crossing in the
    // rectangle's local space.
    static float RayToPlane(const RectTransform& rect, const Ray& ray, Vector3& local);
    // The pointer's ray: through the camera (its ScreenPointToRay); without one (a screen-space canvas,
    // whose world units are pixels), along +z through the point's x and y.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // Where the pointer's ray meets the rectangle's plane, in world space or in the rectangle's local
    // space; false when it misses the plane (runs along it, or the plane lies behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // The ray crosses the rectangle itself; `distance` gets how far along it.
    static bool RayHitsRectangle(const RectTransform& rect, const Ray& ray, float& distance);

    RectTransformUtility() = delete;
};

} // namespace Platform::Engine
