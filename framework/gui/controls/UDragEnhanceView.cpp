/*
 * Forwards drag movement and the end of a drag to the EnhanceScrollView it refers to, which comes
 * from its own object or from SetScrollView.
 */
#include "framework/gui/controls/UDragEnhanceView.h"

#include "framework/gui/controls/EnhanceScrollView.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

void UDragEnhanceView::Awake()
{
    if (auto* view = GetSceneObject().GetComponent<EnhanceScrollView>())
    {
        // Replaces a view set earlier; when the object has none, the earlier reference stays.
        enhanceScrollView = view;
    }
}

void UDragEnhanceView::SetScrollView(EnhanceScrollView* view)
{
    enhanceScrollView = view;
}

void UDragEnhanceView::OnBeginDrag(Platform::Engine::PointerEventData&) {}

void UDragEnhanceView::OnDrag(Platform::Engine::PointerEventData& eventData)
{
    // Without a view the event is dropped.
    if (EnhanceScrollView* view = enhanceScrollView.Get())
    {
        view->OnDragEnhanceViewMove(eventData.delta);
    }
}

void UDragEnhanceView::OnEndDrag(Platform::Engine::PointerEventData&)
{
    if (EnhanceScrollView* view = enhanceScrollView.Get())
    {
        view->OnDragEnhanceViewEnd();
    }
}

} // namespace CorvaFramework
