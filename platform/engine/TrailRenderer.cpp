#include "platform/engine/TrailRenderer.h"

#include <cmath>

#include "platform/engine/ComponentDump.h"
#include "platform/engine/SceneObject.h"

namespace Platform::Engine
{

Bounds TrailRenderer::GetBounds() const
{
    const float half = std::fabs(m_startWidth) * 0.5F;
    return {GetSceneObject().GetTransform().Position(), Vector3{half, half, half}};
}

void TrailRenderer::DumpState(ComponentDump& out) const
{
    Renderer::DumpState(out);
    out.Value("time", m_time);
    out.Value("startWidth", m_startWidth);
    out.Value("endWidth", m_endWidth);
    out.Value("emitting", m_emitting);
}

} // namespace Platform::Engine
