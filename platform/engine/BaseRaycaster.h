#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector2.h"

#include <cstddef>
#include <vector>

namespace Platform::Engine
{

class Camera;

// A component that finds what a screen point hits through a camera, for the event system: the camera's
// ray caster into the colliders (ColliderRaycaster) and a world-space canvas's graphic ray caster
// (CanvasRaycaster). Those that are active and enabled take part in every ray cast of the event system,
// after the screen-space canvases (see RaycastAllCasters for the order).
class BaseRaycaster : public Behaviour
{
public:
    // A single cast keeps at most this many hits, the front ones.
    static constexpr std::size_t MaxHitsPerCast = 64;

    // The camera whose screen the points are on; nullptr: none, and no hits.
    virtual Camera* EventCamera() const = 0;
    // Appends the hits at the screen point, front first, each naming this ray caster as its module; at
    // most MaxHitsPerCast (the first cast that finds more logs one warning).
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& hits) = 0;

    // The hits of every active and enabled ray caster at the point, front first:
    //   1. the higher depth of the ray caster's camera (a camera that draws later is in front),
    //   2. then the higher sorting order (a world canvas's; a collider's hit has 0),
    //   3. then the nearer (distance along the ray; for a canvas's graphics the distance to the canvas),
    //   4. then the higher place in the draw order (graphics of one canvas),
    //   5. then the order of the ray casters (the order they were enabled in) and of their own hits.
    static std::vector<RaycastResult> RaycastAllCasters(Vector2 screenPosition);

protected:
    BaseRaycaster() = default;
    void OnEnable() override;
    void OnDisable() override;

    // The event camera's ray through a screen point inside its viewport, and how far along it the far
    // clip plane lies; false without a camera or outside the viewport.
    bool CameraRay(Vector2 screenPosition, Ray& ray, float& maxDistance) const;
    // Cuts the hits appended since `first` (sorted front first) to MaxHitsPerCast.
    void KeepFront(std::vector<RaycastResult>& hits, std::size_t first);

private:
    bool m_overflowLogged = false;
};

} // namespace Platform::Engine
