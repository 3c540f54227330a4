/*
 * Keeps the list of enabled ray casters in the shared engine state and merges their hits at one
 * screen point into a single list, front first. Enabling appends a caster and disabling removes
 * it, so the list's order is the enabling order that settles the last ties. RaycastAllCasters lets
 * each caster append its hits, sorts small keys that point at them, and then moves the hits out in
 * that order. CameraRay and KeepFront are helpers for a derived caster's own Raycast.
 */
#include "platform/engine/BaseRaycaster.h"

#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform::Engine
{

namespace
{

// What the order compares, read once per hit.
struct HitKey
{
    float cameraDepth;
    int sortingOrder;
    float distance;
    int depth;
};

// Equal keys give false both ways, as the sort requires. Each field decides only when those before
// it are equal: with the same camera depth and sorting order, distance 3 beats distance 5 whatever
// the two depths are.
bool InFront(const HitKey& a, const HitKey& b)
{
    if (a.cameraDepth != b.cameraDepth)
    {
        return a.cameraDepth > b.cameraDepth;
    }
    if (a.sortingOrder != b.sortingOrder)
    {
        return a.sortingOrder > b.sortingOrder;
    }
    if (a.distance != b.distance)
    {
        return a.distance < b.distance;
    }
    return a.depth > b.depth;
}

} // namespace

void BaseRaycaster::OnEnable()
{
    detail::State().raycasting.raycasters.push_back(this);
}

void BaseRaycaster::OnDisable()
{
    std::erase(detail::State().raycasting.raycasters, this);
}

bool BaseRaycaster::CameraRay(Vector2 screenPosition, Ray& ray, float& maxDistance) const
{
    const Camera* camera = EventCamera();
    if (camera == nullptr || !camera->pixelRect().Contains(screenPosition))
    {
        return false;
    }
    ray = camera->ScreenPointToRay(Vector3(screenPosition));
    // The clip planes bound the camera's depth; along a slanting ray that is farther.
    const float slant =
        std::fabs(Vector3::Dot(ray.direction, camera->GetSceneObject().GetTransform().forward()));
    // Written as a negation so that a NaN slant fails too. A ray almost parallel to the clip
    // planes is refused because the division below would give a huge length.
    if (!(slant > 1e-6f))
    {
        return false;
    }
    // With planes at 1 and 101 and a ray 60 degrees off forward, slant is 0.5 and the ray may run
    // 100 / 0.5 = 200.
    maxDistance = (camera->farClipPlane - camera->nearClipPlane) / slant;
    return maxDistance > 0.0f;
}

// `first` must not exceed the size, since the subtraction is unsigned. Hits before it belong to
// earlier casters and stay: with first 10 and 100 hits, 90 are new and the list is cut to 74.
void BaseRaycaster::KeepFront(std::vector<RaycastResult>& hits, std::size_t first)
{
    if (hits.size() - first <= MaxHitsPerCast)
    {
        return;
    }
    if (!m_overflowLogged)
    {
        m_overflowLogged = true;
        EngineLog::LogWarning(detail::Describe(*this) + ": a ray cast met " +
                              std::to_string(hits.size() - first) + " objects; only the front " +
                              std::to_string(MaxHitsPerCast) + " are kept");
    }
    hits.resize(first + MaxHitsPerCast);
}

std::vector<RaycastResult> BaseRaycaster::RaycastAllCasters(Vector2 screenPosition)
{
    auto& state = detail::State();
    // A ray caster's own code may enable or disable others: cast with those there when the cast began.
    std::vector<ObjectRef<BaseRaycaster>> casters(state.raycasting.raycasters.begin(),
                                                  state.raycasting.raycasters.end());
    std::vector<RaycastResult> hits;
    std::vector<std::pair<HitKey, std::size_t>> keys;
    for (const auto& held : casters)
    {
        BaseRaycaster* caster = held.Get();
        if (caster == nullptr || !caster->IsActiveAndEnabled())
        {
            continue;
        }
        const std::size_t first = hits.size();
        detail::RunGuarded(
            state, [&] { caster->Raycast(screenPosition, hits); },
            [&] { return "in Raycast of " + detail::Describe(*caster); });
        const Camera* camera = caster->EventCamera();
        const float cameraDepth = camera != nullptr ? camera->Depth() : 0.0f;
        for (std::size_t i = first; i < hits.size(); ++i)
        {
            const RaycastResult& hit = hits[i];
            // An index stays valid when later casters make `hits` grow, where a pointer or
            // reference might not.
            keys.push_back({{cameraDepth, hit.sortingOrder, hit.distance, hit.depth}, i});
        }
    }
    // A key that does not compare (NaN) would break the order: such hits are left out.
    std::erase_if(keys,
                  [](const auto& entry) {
                      return !std::isfinite(entry.first.cameraDepth) || !std::isfinite(entry.first.distance);
                  });
    // Stable, so hits with equal keys stay in the order they were appended.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return InFront(a.first, b.first); });
    std::vector<RaycastResult> sorted;
    sorted.reserve(keys.size());
    for (const auto& entry : keys)
    {
        // Each index occurs in one key only, so no hit is moved from twice.
        sorted.push_back(std::move(hits[entry.second]));
    }
    return sorted;
}

} // namespace Platform::Engine
