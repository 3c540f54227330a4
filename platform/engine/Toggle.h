#pragma once

#include "platform/engine/EventHandlers.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Selectable.h"
#include "platform/runtime/Event.h"

namespace Platform::Engine
{

// An on/off switch: a left click on an interactable toggle flips it; its check graphic is shown only
// while it is on. onValueChanged hears each change of the state, a written one included.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    bool IsOn() const noexcept { return m_isOn; }
    void SetIsOn(bool isOn);
    Graphic* CheckGraphic() const noexcept { return m_graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    Runtime::Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void DumpState(ComponentDump& out) const override;

private:
    void ShowCheck();

    bool m_isOn = false;
    ObjectRef<Graphic> m_graphic;
};

} // namespace Platform::Engine
