#pragma once

namespace Platform::Engine
{

// Whitelists the mesh filter, the mesh renderer and the mesh collider for Instantiate (with their mesh,
// materials, enabled and trigger flags), registering them and the mesh and material classes in the type
// registry when nobody did. A copy shares the original's mesh and shared materials, as the engine's
// clones do. Idempotent; any thread.
void AllowMeshCloning();

} // namespace Platform::Engine
