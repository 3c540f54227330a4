/*
 * Collects one material per renderer and one mesh with its world matrix per filter, then builds a
 * single mesh from them and puts both on the target object. Source objects are switched off as
 * they are read, and the target is switched on only after that loop.
 */
#include "framework/model/CombineMeshUtility.h"

#include <memory>

#include "platform/engine/Mesh.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaFramework
{

using namespace Platform::Engine;

void CombineMeshUtility::Combine(SceneObject* gameObject, const std::vector<MeshRenderer*>& meshRenders,
                                 const std::vector<MeshFilter*>& meshFilters)
{
    if (!ObjectRef<SceneObject>(gameObject))
    {
        return;
    }
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(meshRenders.size());
    for (MeshRenderer* renderer : meshRenders)
    {
        // A null is pushed for a missing renderer to hold its slot: with the second of three gone,
        // the third material stays at index 2.
        materials.push_back(ObjectRef<MeshRenderer>(renderer) ? renderer->SharedMaterial() : nullptr);
    }
    std::vector<CombineInstance> combine(meshFilters.size());
    for (std::size_t i = 0; i < meshFilters.size(); ++i)
    {
        MeshFilter* filter = ObjectRef<MeshFilter>(meshFilters[i]).Get();
        if (filter == nullptr)
        {
            continue;
        }
        combine[i].mesh = filter->SharedMesh();
        combine[i].transform = LocalToWorldMatrix(filter->GetSceneObject().GetTransform());
        filter->GetSceneObject().SetActive(false);
    }
    // Kept when already there, so a second combine on the same object replaces the first.
    MeshRenderer* renderer = gameObject->GetOrAddComponent<MeshRenderer>();
    MeshFilter* target = gameObject->GetOrAddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>();
    // The false keeps a sub-mesh per entry, which the material list relies on; the true applies
    // the matrices set above.
    mesh->CombineMeshes(combine, false, true);
    if (target != nullptr)
    {
        target->SetSharedMesh(std::move(mesh));
    }
    // Must follow the loop, since the target may itself own one of the source filters and have
    // been deactivated there.
    gameObject->SetActive(true);
    if (renderer != nullptr)
    {
        renderer->SetSharedMaterials(std::move(materials));
    }
}

} // namespace CorvaFramework
