/*
 * Connects the link-text model to an engine text object. Changing the text or the link colour goes
 * through Refresh, which rebuilds the model's output text and marks both graphics for redraw; the
 * rebuild then lays out that output and lets the model compute link boxes and underline spans. A
 * click is converted to local space and tested against those boxes, so it depends on the last
 * rebuild.
 */
#include "framework/richtext/UrlTextComponent.h"

#include "platform/engine/EventHandlers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

#include <vector>

namespace CorvaFramework
{

namespace
{
// The first underline on the object or below it, breadth first.
UnderLineGraphic* FindUnderline(Platform::Engine::SceneObject& root)
{
    std::vector<Platform::Engine::SceneObject*> queue{&root};
    // Walked by index because push_back may move the vector's storage and would break iterators.
    for (std::size_t i = 0; i < queue.size(); ++i)
    {
        if (auto* found = queue[i]->GetComponent<UnderLineGraphic>())
        {
            return found;
        }
        for (std::size_t c = 0; c < queue[i]->ChildCount(); ++c)
        {
            queue.push_back(queue[i]->Child(c));
        }
    }
    return nullptr;
}
} // namespace

void UrlTextComponent::SetText(std::string text)
{
    Text::SetText(std::move(text));
    Refresh();
}

void UrlTextComponent::SetLinkColor(Platform::Engine::Color color)
{
    m_Model.linkcolor = color;
    Refresh();
}

void UrlTextComponent::Underline(UnderLineGraphic* underline)
{
    m_Underline = underline;
}

void UrlTextComponent::Refresh()
{
    SetVerticesDirty();
    m_Model.SetVerticesDirty(GetText());
    if (UnderLineGraphic* underline = m_Underline.Get())
    {
        underline->SetVerticesDirty();
    }
}

void UrlTextComponent::Start()
{
    // An underline assigned before the start is kept; the search only fills a gap.
    if (!m_Underline)
    {
        m_Underline = FindUnderline(GetSceneObject());
    }
    StartRoutine(
        [this]() -> Platform::Routine
        {
            co_await Platform::NextFrame{};
            Refresh();
        });
}

void UrlTextComponent::OnRebuild()
{
    // Without a font there is no layout, and the model keeps its previous mesh and boxes.
    if (!GetFont())
    {
        return;
    }
    UnderLineGraphic* underline = m_Underline.Get();
    // The plain pointer is lent for this one rebuild and cleared at its end, so the model never
    // holds on to an underline that is destroyed later.
    m_Model.Underline = underline != nullptr ? &underline->Model() : nullptr;
    const Platform::Engine::Rect rect = GetRectTransform().GetRect();
    // The model's output is laid out rather than the raw text, because the link's vertex range
    // counts its characters.
    m_MeshGenerator.Populate(m_Model.OutputText(), GetGenerationSettings({rect.width, rect.height}));
    m_Model.OnPopulateMesh(m_MeshGenerator, PixelsPerUnit(), FontSize());
    m_Model.Underline = nullptr;
}

bool UrlTextComponent::OnPointerClick(const Platform::Engine::PointerEventData& eventData) const
{
    // Through the camera of the press: under a perspective camera the screen point is a ray, met with
    // the text's plane.
    Platform::Engine::Vector2 local;
    if (!Platform::Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            GetRectTransform(), eventData.position, eventData.pressEventCamera(), local))
    {
        return false;
    }
    return m_Model.OnPointerClick(local);
}

} // namespace CorvaFramework
