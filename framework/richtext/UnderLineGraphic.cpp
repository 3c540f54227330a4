/*
 * Polls the underline model in each late update and asks for a redraw when its span list was
 * replaced since the last poll.
 */
#include "framework/richtext/UnderLineGraphic.h"

#include "platform/engine/ComponentDump.h"

namespace CorvaFramework
{

void UnderLineGraphic::LateUpdate()
{
    if (m_Model.LateUpdate())
    {
        SetVerticesDirty();
    }
}

void UnderLineGraphic::DumpState(Platform::Engine::ComponentDump& out) const
{
    Image::DumpState(out);
    out.Value("spans", static_cast<int>(m_Mesh.size() / 4));
}

} // namespace CorvaFramework
