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
    std::vector<ObjectRef<Graphic>> graphics;
    for (Graphic* graphic : EventSystem::Current().GraphicsInDrawOrder())
    {
        graphics.emplace_back(graphic);
    }
    auto& state = detail::State();
    for (const auto& held : graphics)
    {
        Graphic* graphic = held.Get();
        if (graphic == nullptr || !(graphic->IsDirty() || graphic->GetRectTransform().IsDirty()))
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
