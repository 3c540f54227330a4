/*
 * Turns a left click or a submit into one call of the click listeners; both go through Press,
 * which checks IsInteractable at that moment.
 */
#include "platform/engine/Button.h"

#include "platform/engine/ComponentDump.h"

namespace Platform::Engine
{

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
    {
        Press();
    }
}

void Button::OnSubmit(BaseEventData& /*eventData*/)
{
    Press();
}

void Button::Press()
{
    if (IsInteractable())
    {
        onClick.Invoke();
    }
}

void Button::DumpState(ComponentDump& out) const
{
    Selectable::DumpState(out);
    out.Value("listeners", onClick.Count());
}

} // namespace Platform::Engine
