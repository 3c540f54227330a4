/*
 * Makes the mesh-related components cloneable by describing them to the type registry and then
 * allowing them for cloning. Each registered property pairs a getter with a setter, which lets a
 * value be read from one component and written to another without code specific to its class.
 * Meshes and materials travel as shared pointers, so what passes through a property is the
 * reference and not the geometry or the look. The single entry point does all the work on its
 * first call, and later calls do nothing.
 */
#include "platform/engine/MeshCloning.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/ComponentCloning.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteMeshComponent.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace Platform::Engine
{

namespace
{

using Runtime::DefineClass;

void RegisterMeshTypes()
{
    // Each class is looked up before it is defined, so a definition registered earlier stays in
    // force with whatever properties it was given. Mesh and Material are defined without
    // properties, since the components below only hold pointers to them.
    if (!IsRegisteredType<Mesh>())
    {
        DefineClass<Mesh>("Platform.Engine.Mesh").Register();
    }
    if (!IsRegisteredType<Material>())
    {
        DefineClass<Material>("Platform.Engine.Material").Register();
    }
    if (!IsRegisteredType<MeshFilter>())
    {
        DefineClass<MeshFilter>("Platform.Engine.MeshFilter")
            .Property<std::shared_ptr<Mesh>>(
                "sharedMesh", [](const MeshFilter& filter) { return filter.SharedMesh(); },
                [](MeshFilter& filter, std::shared_ptr<Mesh> mesh) { filter.SetSharedMesh(std::move(mesh)); })
            .Register();
    }
    // The material list goes across whole and in order, which matters because sub-mesh i is drawn
    // with material i.
    if (!IsRegisteredType<MeshRenderer>())
    {
        DefineClass<MeshRenderer>("Platform.Engine.MeshRenderer")
            .Property<bool>(
                "enabled", [](const MeshRenderer& renderer) { return renderer.Enabled(); },
                [](MeshRenderer& renderer, bool enabled) { renderer.SetEnabled(enabled); })
            .Property<int>(
                "sortingOrder", [](const MeshRenderer& renderer) { return renderer.SortingOrder(); },
                [](MeshRenderer& renderer, int order) { renderer.SetSortingOrder(order); })
            .Property<std::vector<std::shared_ptr<Material>>>(
                "sharedMaterials", [](const MeshRenderer& renderer) { return renderer.SharedMaterials(); },
                [](MeshRenderer& renderer, std::vector<std::shared_ptr<Material>> materials)
                { renderer.SetSharedMaterials(std::move(materials)); })
            .Register();
    }
    // Of this component's state only the materials are described here.
    if (!IsRegisteredType<SpriteMeshComponent>())
    {
        DefineClass<SpriteMeshComponent>("Platform.Engine.SpriteMeshComponent")
            .Property<std::vector<std::shared_ptr<Material>>>(
                "sharedMaterials", [](const SpriteMeshComponent& mesh) { return mesh.SharedMaterials(); },
                [](SpriteMeshComponent& mesh, std::vector<std::shared_ptr<Material>> materials)
                { mesh.SetSharedMaterials(std::move(materials)); })
            .Register();
    }
    if (!IsRegisteredType<MeshCollider>())
    {
        // The mesh is copied before the copy wakes, so a collider keeps its own mesh, not its filter's.
        DefineClass<MeshCollider>("Platform.Engine.MeshCollider")
            .Property<bool>(
                "isTrigger", [](const MeshCollider& collider) { return collider.IsTrigger(); },
                [](MeshCollider& collider, bool trigger) { collider.SetIsTrigger(trigger); })
            .Property<std::shared_ptr<Mesh>>(
                "sharedMesh", [](const MeshCollider& collider) { return collider.SharedMesh(); },
                [](MeshCollider& collider, std::shared_ptr<Mesh> mesh)
                { collider.SetSharedMesh(std::move(mesh)); })
            .Register();
    }
}

} // namespace

void AllowMeshCloning()
{
    // Threads that arrive during the first call wait until it has finished, so everyone returns
    // with the types allowed. If the first call throws, the flag stays unset and the next call
    // tries again; the lookups during registration then skip the classes already defined.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // Registration comes first, so each component has its definition in the
                       // registry by the time it is allowed.
                       RegisterMeshTypes();
                       ComponentCloning::Allow<MeshFilter>();
                       ComponentCloning::Allow<MeshRenderer>();
                       ComponentCloning::Allow<MeshCollider>();
                       ComponentCloning::Allow<SpriteMeshComponent>();
                   });
}

} // namespace Platform::Engine
