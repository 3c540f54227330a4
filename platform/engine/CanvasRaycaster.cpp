/*
 * Casts the world camera's ray for a screen point at a world-space canvas and collects the
 * graphics it hits, topmost first. Raycast needs an active world-space canvas, a camera ray and a
 * root plane in front of it; without one of them `hits` stays as it came. Each graphic is then
 * tested, ending with the walk through its filters, and hits are appended behind those already in
 * the list. KeepFront is told where this call's hits begin.
 */
#include "platform/engine/CanvasRaycaster.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"

namespace Platform::Engine
{

namespace
{

// The ray crosses a mask's rectangle (an object without one clips nothing).
bool InsideMask(const SceneObject& object, const Ray& ray)
{
    const RectTransform* rect = object.GetRectTransform();
    float distance = 0.0f;
    // The distance is only an output the call demands; a mask needs just the yes or no.
    return rect == nullptr || RectTransformUtility::RayHitsRectangle(*rect, ray, distance);
}

// The masks and canvas groups from the graphic up, as Graphic::RaycastFiltersAllow asks them on the
// screen, with the masks' rectangles met by the ray; other filters are asked at the screen point.
bool FiltersAllow(const Graphic& graphic, const Ray& ray, Vector2 screenPosition)
{
    bool ignoreParentGroups = false;
    for (const SceneObject* object = &graphic.GetSceneObject(); object != nullptr; object = object->Parent())
    {
        for (const ICanvasRaycastFilter* filter : object->GetComponents<ICanvasRaycastFilter>())
        {
            const auto* behaviour = dynamic_cast<const Behaviour*>(filter);
            // A filter that is not a Behaviour has no enabled state, so it is always asked.
            if (behaviour != nullptr && !behaviour->IsActiveAndEnabled())
            {
                continue;
            }
            bool allowed = true;
            if (const auto* group = dynamic_cast<const CanvasGroup*>(filter))
            {
                // Only groups are skipped above an ignoring one. Masks and other filters higher up
                // still apply, so the walk continues to the top.
                if (ignoreParentGroups)
                {
                    continue;
                }
                ignoreParentGroups = group->IgnoreParentGroups();
                allowed = group->BlocksRaycasts();
            }
            else if (const auto* mask = dynamic_cast<const Mask*>(filter))
            {
                // A mask that is switched off clips nothing, even while its component is enabled.
                allowed = !mask->MaskEnabled() || InsideMask(*object, ray);
            }
            else if (dynamic_cast<const RectMask2D*>(filter) != nullptr)
            {
                allowed = InsideMask(*object, ray);
            }
            else
            {
                allowed = filter->IsRaycastLocationValid(screenPosition);
            }
            if (!allowed)
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

Canvas* CanvasRaycaster::WorldCanvas() const
{
    Canvas* canvas = GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->InWorldSpace() ? canvas : nullptr;
}

Camera* CanvasRaycaster::EventCamera() const
{
    const Canvas* canvas = WorldCanvas();
    // The camera comes from the root canvas, so one set on a nested canvas is not used here.
    return canvas != nullptr ? canvas->RootCanvas()->WorldCamera() : nullptr;
}

void CanvasRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& hits)
{
    Canvas* canvas = WorldCanvas();
    Ray ray;
    float maxDistance = 0.0f;
    if (canvas == nullptr || !CameraRay(screenPosition, ray, maxDistance))
    {
        return;
    }
    Vector3 local;
    // Measured once, to the root's plane, and given to every hit below, so graphics of one canvas
    // do not sort by their own depth or tilt.
    const float canvasDistance = RectTransformUtility::RayToPlane(
        canvas->RootCanvas()->GetSceneObject().AddRectTransform(), ray, local);
    if (canvasDistance < 0.0f)
    {
        return;
    }
    const std::vector<Graphic*> graphics = EventSystem::Current().GraphicsInDrawOrder(*canvas);
    const std::size_t first = hits.size();
    // Walks from the last drawn to the first. The test comes before the decrement, so three
    // graphics give i = 2, 1, 0 and an empty list gives no pass, without the unsigned index
    // wrapping inside the loop.
    for (std::size_t i = graphics.size(); i-- > 0;)
    {
        const Graphic& graphic = *graphics[i];
        float distance = 0.0f;
        // The order matters: RayHitsRectangle fills in the distance that the next test compares,
        // and the filter walk up the hierarchy comes last.
        if (!graphic.RaycastTarget() ||
            !RectTransformUtility::RayHitsRectangle(graphic.GetRectTransform(), ray, distance) ||
            distance > maxDistance || !FiltersAllow(graphic, ray, screenPosition))
        {
            continue;
        }
        RaycastResult result;
        result.sceneObject = &graphic.GetSceneObject();
        result.graphic = graphics[i];
        result.screenPosition = screenPosition;
        const Canvas* own = graphic.GetCanvas();
        result.sortingOrder = own != nullptr ? own->SortingOrder() : 0;
        result.depth = static_cast<int>(i);
        result.module = this;
        result.distance = canvasDistance;
        result.worldPosition = ray.GetPoint(distance);
        const Vector3 normal = graphic.GetSceneObject().GetTransform().forward();
        // A positive dot product means the forward axis points along the ray, so it is flipped to
        // face back towards the camera.
        result.worldNormal = Vector3::Dot(normal, ray.direction) > 0.0f ? -normal : normal;
        hits.push_back(std::move(result));
    }
    KeepFront(hits, first);
}

void CanvasRaycaster::DumpState(ComponentDump& out) const
{
    const Camera* camera = EventCamera();
    out.Text("camera", camera != nullptr ? camera->Name() : std::string_view("none"));
}

} // namespace Platform::Engine
