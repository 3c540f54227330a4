/*
 * Writes the filter's mesh name, vertex count and sub-mesh count to a component dump, or nothing
 * without a mesh.
 */
#include "platform/engine/MeshFilter.h"

#include "platform/engine/ComponentDump.h"

namespace Platform::Engine
{

void MeshFilter::DumpState(ComponentDump& out) const
{
    if (m_mesh)
    {
        out.Text("mesh", m_mesh->Name());
        out.Value("vertices", static_cast<int>(m_mesh->Vertices().size()));
        out.Value("subMeshes", m_mesh->SubMeshCount());
    }
}

} // namespace Platform::Engine
