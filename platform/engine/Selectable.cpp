/*
 * Lets a left press select the object only while it can be used, and leaves the record of what is
 * selected to the current event system.
 */
#include "platform/engine/Selectable.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/EventSystem.h"

namespace Platform::Engine
{

bool Selectable::IsInteractable() const
{
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetSceneObject());
}

void Selectable::Select()
{
    EventSystem::Current().SetSelectedGameObject(&GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    // IsInteractable, not the bare flag: a disabled component or a canvas group that forbids
    // interaction also stops the selection.
    if (eventData.button == PointerButton::Left && IsInteractable())
    {
        Select();
    }
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {}

void Selectable::DumpState(ComponentDump& out) const
{
    out.Value("interactable", m_interactable);
}

} // namespace Platform::Engine
