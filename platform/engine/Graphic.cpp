#include "platform/engine/Graphic.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"

namespace Platform::Engine
{

RectTransform& Graphic::GetRectTransform() const
{
    return GetSceneObject().AddRectTransform();
}

Canvas* Graphic::GetCanvas() const
{
    for (const SceneObject* object = &GetSceneObject(); object != nullptr; object = object->Parent())
    {
        if (auto* canvas = object->GetComponent<Canvas>())
        {
            return canvas;
        }
    }
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const
{
    return GetRectTransform().ContainsScreenPoint(screenPoint);
}

void Graphic::DumpState(ComponentDump& out) const
{
    if (!m_raycastTarget)
    {
        out.Value("raycastTarget", false);
    }
}

} // namespace Platform::Engine
