#include "platform/engine/Toggle.h"

#include "platform/engine/ComponentDump.h"

namespace Platform::Engine
{

void Toggle::SetIsOn(bool isOn)
{
    const bool changed = isOn != m_isOn;
    m_isOn = isOn;
    ShowCheck();
    if (changed)
    {
        onValueChanged.Invoke(m_isOn);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic)
{
    m_graphic = ObjectRef<Graphic>(graphic);
    ShowCheck();
}

void Toggle::ShowCheck()
{
    if (Graphic* graphic = m_graphic.Get())
    {
        graphic->SetEnabled(m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left && IsInteractable())
    {
        SetIsOn(!m_isOn);
    }
}

void Toggle::DumpState(ComponentDump& out) const
{
    Selectable::DumpState(out);
    out.Value("isOn", m_isOn);
}

} // namespace Platform::Engine
