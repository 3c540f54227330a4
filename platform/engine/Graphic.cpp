#include "platform/engine/Graphic.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

void Graphic::SetColor(Color color)
{
    Change(m_color, color);
}

RectTransform& Graphic::GetRectTransform() const
{
    return GetSceneObject().AddRectTransform();
}

Canvas* Graphic::GetCanvas() const
{
    for (const SceneObject* object = &GetSceneObject(); object != nullptr; object = object->Parent())
    {
        if (!object->HasCanvas())
        {
            continue;
        }
        if (auto* canvas = object->GetComponent<Canvas>())
        {
            return canvas;
        }
    }
    return nullptr;
}

void Graphic::SetVerticesDirty() noexcept
{
    m_dirty = true;
    detail::GraphicMarked();
}

bool Graphic::Raycast(Vector2 screenPoint) const
{
    return GetRectTransform().ContainsScreenPoint(screenPoint);
}

bool Graphic::RaycastFiltersAllow(Vector2 screenPoint) const
{
    bool ignoreParentGroups = false;
    for (const SceneObject* object = &GetSceneObject(); object != nullptr; object = object->Parent())
    {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i)
        {
            const Component* component = object->ComponentAt(i);
            const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component);
            const auto* behaviour = dynamic_cast<const Behaviour*>(component);
            if (filter == nullptr || (behaviour != nullptr && !behaviour->IsActiveAndEnabled()))
            {
                continue;
            }
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component))
            {
                if (ignoreParentGroups)
                {
                    continue;
                }
                ignoreParentGroups = group->IgnoreParentGroups();
            }
            if (!filter->IsRaycastLocationValid(screenPoint))
            {
                return false;
            }
        }
    }
    return true;
}

void Graphic::Rebuild()
{
    m_dirty = false;
    OnRebuild();
}

void Graphic::OnEnable()
{
    SetVerticesDirty();
}

void Graphic::DumpState(ComponentDump& out) const
{
    if (!m_raycastTarget)
    {
        out.Value("raycastTarget", false);
    }
    if (!(m_color == Color::white()))
    {
        out.Value("color", m_color.ToString());
    }
}

} // namespace Platform::Engine
