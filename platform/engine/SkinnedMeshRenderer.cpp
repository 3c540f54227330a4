/*
 * Adds the mesh name and the off-screen flag to the base renderer's dump, leaving out the name
 * when no mesh is set.
 */
#include "platform/engine/SkinnedMeshRenderer.h"

#include "platform/engine/ComponentDump.h"

namespace Platform::Engine
{

void SkinnedMeshRenderer::DumpState(ComponentDump& out) const
{
    Renderer::DumpState(out);
    if (m_mesh)
    {
        out.Text("mesh", m_mesh->Name());
    }
    out.Value("updateWhenOffscreen", m_updateWhenOffscreen);
}

} // namespace Platform::Engine
