#pragma once
// Merges the static meshes of several objects into one mesh on a given object, one sub-mesh per source
// so that each keeps its own material. Main thread.

#include <vector>

#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

class CombineMeshUtility
{
public:
    // Renderer i gives the material of sub-mesh i; filter i gives sub-mesh i, placed in world space,
    // and its object is deactivated. The arrays are paired by index as given: a missing (or destroyed)
    // renderer gives no material and a missing filter an empty sub-mesh, so the pairs behind it stay.
    // `gameObject` gets (or keeps) a mesh renderer and filter and is activated; none does nothing.
    static void Combine(Platform::Engine::SceneObject* gameObject,
                        const std::vector<Platform::Engine::MeshRenderer*>& meshRenders,
                        const std::vector<Platform::Engine::MeshFilter*>& meshFilters);

    CombineMeshUtility() = delete;
};

} // namespace CorvaFramework
