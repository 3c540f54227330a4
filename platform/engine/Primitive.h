#pragma once

namespace Platform::Engine
{

class SceneObject;

enum class PrimitiveType : int
{
    Quad = 5,
};

// The engine's built-in shapes, made as new active root objects. A quad is a unit square in its XY
// plane facing -Z (named "Quad"): a mesh filter with its four-vertex mesh, a mesh renderer with the
// default material, and a collider of that mesh.
SceneObject* CreatePrimitive(PrimitiveType type);

} // namespace Platform::Engine
