#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"

namespace Platform::Engine
{

// The base of the controls a player can use (buttons, toggles, sliders, input fields): an interactable
// flag, and selection by a press. Ray casts hit the object's graphic, not the selectable itself. The
// client derives its controls from it; an override of OnPointerDown calls this one.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
public:
    bool Interactable() const noexcept { return m_interactable; }
    void SetInteractable(bool interactable) noexcept { m_interactable = interactable; }
    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    // Makes this object the event system's selected one.
    void Select();

    // A left press on an interactable selectable selects it.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void DumpState(ComponentDump& out) const override;

protected:
    Selectable() = default;
    bool UsesRectTransform() const noexcept override { return true; }

private:
    bool m_interactable = true;
};

} // namespace Platform::Engine
