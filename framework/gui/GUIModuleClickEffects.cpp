/*
 * Shows particle effects at the point of a click, keeping one per resource key in m_ClickObj for
 * reuse until ClearPlayClickEffect destroys them.
 */
#include "framework/gui/GUIModule.h"
#include "framework/model/ParticleCGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

// Does nothing without event data or a camera. The cast below is unchecked, so callers must pass
// pointer event data.
void GUIModule::PlayClickEffect(int32_t resKey, const Platform::Engine::BaseEventData* eventData)
{
    Platform::Engine::Camera* camera = Camera();
    if (eventData == nullptr || camera == nullptr)
    {
        return;
    }
    // Clicks carry pointer data.
    const auto& pointer = *static_cast<const Platform::Engine::PointerEventData*>(eventData);
    const Platform::Engine::Vector3 at = camera->ScreenToWorldPoint(Platform::Engine::Vector3(
        pointer.pressPosition.x, pointer.pressPosition.y, static_cast<float>(CanvasPlaneDistance)));
    if (const auto found = m_ClickObj.find(resKey); found != m_ClickObj.end() && found->second)
    {
        // Switching it off and on again restarts the effect.
        found->second->Active(false);
        // Moved while switched off, so the restart begins at the new point.
        found->second->Position(at);
        found->second->Active(true);
        return;
    }
    const std::string key = std::to_string(resKey);
    auto effect = ParticleCGameObject::CreateParticle("uiclick" + key, key, m_CameraObject);
    if (!effect)
    {
        return;
    }
    // Stored only after creation succeeded, so a failed effect is tried again on the next click.
    m_ClickObj[resKey] = effect;
    effect->Position(at);
    effect->OrderInLayer(CanvasGroupDefine::GetMinDepth(eCanvasGroup::Cursor));
}

void GUIModule::ClearPlayClickEffect()
{
    for (auto& [key, effect] : m_ClickObj)
    {
        if (effect)
        {
            effect->Destroy();
        }
    }
    // Clearing the map lets a later click create its effect afresh.
    m_ClickObj.clear();
}

} // namespace CorvaFramework
