#include "platform/engine/CanvasUpdateRegistry.h"

#include "platform/engine/EventSystem.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <string>

namespace Platform::Engine
{

void CanvasUpdateRegistry::RunStage(FrameStage stage)
{
    if (stage != FrameStage::Layout)
    {
        return;
    }
    auto& state = detail::State();
    const auto& order = EventSystem::Current().DrawOrder();
    // No graphic of the order can be dirty while none was marked, no rectangle changed and the order is
    // the one the last pass went through.
    if (m_passed && m_orderChanges == state.drawOrderChanges && m_marks == state.graphicMarks &&
        state.dirtyRects.empty())
    {
        return;
    }
    m_passed = true;
    m_orderChanges = state.drawOrderChanges;
    m_marks = state.graphicMarks;
    // The order as the pass begins; destroyed graphics keep their memory while the stage runs.
    const std::vector<Graphic*> graphics = order;
    for (Graphic* graphic : graphics)
    {
        if (!graphic->IsAlive() || !(graphic->IsDirty() || graphic->GetRectTransform().IsDirty()))
        {
            continue;
        }
        detail::RunGuarded(
            state, [&] { graphic->Rebuild(); },
            [&] {
                return "in the rebuild of " + detail::TypeNameOf(*graphic) + " on '" + graphic->Name() + "'";
            });
    }
}

} // namespace Platform::Engine
