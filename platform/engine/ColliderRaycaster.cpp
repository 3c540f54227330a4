/*
 * Turns a screen point into a run of hits appended to the caller's list. Raycast takes the ray and
 * its reach from CameraRay, tests the enabled colliders whose layer passes the combined mask, then
 * sorts what it added and hands that part to KeepFront. Without a camera the combined mask is 0,
 * so no layer passes.
 */
#include "platform/engine/ColliderRaycaster.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/detail/EngineState.h"

#include <algorithm>

namespace Platform::Engine
{

int ColliderRaycaster::FinalEventMask() const
{
    const Camera* camera = EventCamera();
    // A layer must be set in both masks: 6 (layers 1 and 2) with 3 (layers 0 and 1) leaves 2,
    // layer 1 alone.
    return camera != nullptr ? camera->CullingMask() & m_eventMask : 0;
}

Camera* ColliderRaycaster::EventCamera() const
{
    return GetComponent<Camera>();
}

void ColliderRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& hits)
{
    Ray ray;
    float maxDistance = 0.0f;
    if (!CameraRay(screenPosition, ray, maxDistance))
    {
        return;
    }
    const auto mask = static_cast<unsigned>(FinalEventMask());
    // Entries before this index were in the list already; sorting starts here so that they keep
    // their places.
    const std::size_t first = hits.size();
    // By index, so that a list changed by a collider class of the client's is still read safely.
    const auto& colliders = detail::State().raycasting.colliders;
    for (std::size_t i = 0; i < colliders.size(); ++i)
    {
        const Collider* collider = colliders[i];
        const int layer = collider->GetSceneObject().Layer();
        RaycastHit hit;
        if ((mask & (1u << static_cast<unsigned>(layer))) == 0 || !collider->Raycast(ray, hit, maxDistance))
        {
            continue;
        }
        RaycastResult result;
        result.sceneObject = &collider->GetSceneObject();
        result.screenPosition = screenPosition;
        result.module = this;
        result.distance = hit.distance;
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        hits.push_back(std::move(result));
    }
    // Stable, so hits at equal distance stay in collider list order, which is the order of
    // enabling.
    std::stable_sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
    KeepFront(hits, first);
}

void ColliderRaycaster::DumpState(ComponentDump& out) const
{
    out.Value("eventMask", m_eventMask);
}

} // namespace Platform::Engine
