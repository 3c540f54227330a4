/*
 * Builds a ready-made scene object with mesh, material and collider; each call makes its own mesh
 * and material, so changing one object's does not affect another.
 */
#include "platform/engine/Primitive.h"

#include <memory>

#include "platform/engine/Material.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

namespace Platform::Engine
{

namespace
{

std::shared_ptr<Mesh> QuadMesh()
{
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-0.5F, -0.5F, 0.0F}, {0.5F, -0.5F, 0.0F}, {-0.5F, 0.5F, 0.0F}, {0.5F, 0.5F, 0.0F}});
    // Both triangles run clockwise with x to the right and y up: bottom left, top right, bottom
    // right, then top right, bottom left, top left.
    mesh->SetTriangles({0, 3, 1, 3, 0, 2}, 0);
    return mesh;
}

} // namespace

SceneObject* CreatePrimitive(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Quad:
    {
        SceneObject* object = SceneObject::Create("Quad");
        std::shared_ptr<Mesh> mesh = QuadMesh();
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Material>("Default-Material", "Standard"));
        object->AddComponent<MeshCollider>(); // takes the filter's mesh
        return object;
    }
    }
    // Reached only by a value cast from outside the enumeration.
    return nullptr;
}

} // namespace Platform::Engine
