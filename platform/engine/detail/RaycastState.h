#pragma once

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
};

} // namespace Platform::Engine::detail
