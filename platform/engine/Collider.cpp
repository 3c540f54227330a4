/*
 * Keeps the engine's list of enabled colliders and holds the ray tests that shapes share. Enabling
 * appends a collider under a rising count, so the list stays sorted by that count and disabling
 * can find the entry by binary search. Raycast checks the reach, hands the ray to the shape's own
 * RaycastShape and names the collider in a hit. RaycastLocalBox works in the box's own
 * coordinates, so rotation, scale and skew need no separate cases.
 */
#include "platform/engine/Collider.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/EngineState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Platform::Engine
{

namespace
{

// Below this, the box's axes span no volume worth casting against.
constexpr float FlatVolume = 1e-12f;

} // namespace

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    // Negated so that a NaN distance is refused along with zero and negative ones.
    if (!(maxDistance > 0.0f) || !RaycastShape(ray, hit, maxDistance))
    {
        return false;
    }
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::DumpState(ComponentDump& out) const
{
    if (m_isTrigger)
    {
        out.Value("isTrigger", true);
    }
}

void Collider::OnEnable()
{
    auto& raycasting = detail::State().raycasting;
    // The count rises before the push, so the newest entry carries the highest value and belongs
    // at the end.
    m_enabledAt = ++raycasting.colliderEnables;
    raycasting.colliders.push_back(this);
}

void Collider::OnDisable()
{
    auto& colliders = detail::State().raycasting.colliders;
    const auto place = std::lower_bound(colliders.begin(), colliders.end(), m_enabledAt,
                                        [](const Collider* collider, uint64_t enabledAt)
                                        { return collider->m_enabledAt < enabledAt; });
    if (place != colliders.end() && *place == this)
    {
        colliders.erase(place);
        return;
    }
    // Reached when the search did not land on this collider; the full scan removes it wherever it
    // is, and changes nothing if it is not listed.
    std::erase(colliders, this);
}

bool Collider::RaycastLocalBox(const Transform& transform, Vector3 centre, Vector3 size, const Ray& ray,
                               float maxDistance, RaycastHit& hit)
{
    // The box is the set of points centre + u.x * ax + u.y * ay + u.z * az with every |u| <= 1, its axes
    // the images of the local half extents; the ray is clipped against the three slabs in u.
    const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    const Vector3 worldCentre = transform.TransformPoint(centre);
    const std::array<Vector3, 3> axes{transform.TransformPoint(centre + Vector3(half.x, 0, 0)) - worldCentre,
                                      transform.TransformPoint(centre + Vector3(0, half.y, 0)) - worldCentre,
                                      transform.TransformPoint(centre + Vector3(0, 0, half.z)) - worldCentre};
    // The rows of the inverse of [ax ay az], times its determinant.
    const std::array<Vector3, 3> rows{Vector3::Cross(axes[1], axes[2]), Vector3::Cross(axes[2], axes[0]),
                                      Vector3::Cross(axes[0], axes[1])};
    const float determinant = Vector3::Dot(axes[0], rows[0]);
    if (!(std::fabs(determinant) > FlatVolume))
    {
        return false;
    }
    const Vector3 offset = ray.origin - worldCentre;
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    float entrySign = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const Vector3 row = rows[static_cast<std::size_t>(axis)];
        // Dividing by the determinant turns the scaled row into a true inverse row, so start and
        // speed are the ray's origin and direction in u, where the faces lie at -1 and 1.
        const float start = Vector3::Dot(row, offset) / determinant;
        const float speed = Vector3::Dot(row, ray.direction) / determinant;
        // A ray parallel to this slab either misses it for its whole length or is never limited by
        // it; handling that here also keeps the near-zero speed out of the divisions.
        if (std::fabs(speed) < 1e-12f)
        {
            if (start < -1.0f || start > 1.0f)
            {
                return false;
            }
            continue;
        }
        // For a box of size 2 at the world origin and a ray from x = -5 along +x, start is -5 and
        // speed 1: near is 4, far is 6, and the sign of -1 gives a normal towards -x.
        float near = (-1.0f - start) / speed;
        float far = (1.0f - start) / speed;
        float sign = -1.0f;
        if (near > far)
        {
            std::swap(near, far);
            sign = 1.0f;
        }
        if (near > entry)
        {
            entry = near;
            entryAxis = axis;
            entrySign = sign;
        }
        exit = std::min(exit, far);
    }
    // Starting inside (entry behind the origin) or missing: no hit.
    if (entryAxis < 0 || entry > exit || entry < 0.0f || entry > maxDistance)
    {
        return false;
    }
    hit.distance = entry;
    hit.point = ray.GetPoint(entry);
    // The row is perpendicular to the face even under skew, where the axis itself may not be. A
    // mirroring scale makes the determinant negative and flips the rows, so the sign is undone
    // here.
    const Vector3 gradient = rows[static_cast<std::size_t>(entryAxis)] * (determinant > 0.0f ? 1.0f : -1.0f);
    hit.normal = (gradient * entrySign).normalized();
    return true;
}

} // namespace Platform::Engine
