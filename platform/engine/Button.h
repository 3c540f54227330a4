#pragma once

#include "platform/engine/EventHandlers.h"
#include "platform/engine/Selectable.h"
#include "platform/runtime/Event.h"

namespace Platform::Engine
{

// A selectable that reports a left click (or a submit while selected) to its click listeners, while it
// is interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
    Button() = default;

    // Listeners are added and removed by (receiver, method) or by token.
    Runtime::Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void DumpState(ComponentDump& out) const override;

private:
    void Press();
};

} // namespace Platform::Engine
