#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Engine
{
class BaseRaycaster;
class Collider;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

// The ray casters and colliders of one engine that are active and enabled, in the order they became so
// (ties in a ray cast keep this order). Each adds itself when enabled and leaves when disabled or
// destroyed.
struct RaycastState
{
    std::vector<BaseRaycaster*> raycasters;
    std::vector<Collider*> colliders;
    // Colliders enabled so far: each takes the next count as its place in `colliders`.
    uint64_t colliderEnables = 0;
};

} // namespace Platform::Engine::detail
