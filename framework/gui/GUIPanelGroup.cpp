/*
 * Builds the scene object for one layer of windows, with a canvas group on it, and places it under
 * the GUI root. Layer changes and the raycast switch are passed on from the element's members to
 * that object, and Group() gives null while there is no object to ask.
 */
#include "framework/gui/GUIPanelGroup.h"

#include "framework/gui/GUIModule.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"

namespace CorvaFramework
{

Platform::Engine::CanvasGroup* GUIPanelGroup::Group() const
{
    const std::shared_ptr<CGameObject> go = MainGo();
    return go && go->Go() != nullptr ? go->Go()->GetComponent<Platform::Engine::CanvasGroup>() : nullptr;
}

// Matches by address. The copy in held is needed because child refers into the list and removal
// could invalidate it; returning at once also avoids stepping a loop whose list has changed.
void GUIPanelGroup::RemoveWnd(const UIElement& wnd)
{
    for (const ElementPtr& child : m_Childrens.Items())
    {
        if (child.get() == &wnd)
        {
            const ElementPtr held = child;
            m_Childrens.Remove(held);
            return;
        }
    }
}

void GUIPanelGroup::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    std::shared_ptr<CGameObject> go = CGameObject::Create(Key());
    MainGo(go);
    go->AddComponent<Platform::Engine::CanvasGroup>();
    // The group's rectangle is a point at the screen's origin, so that the window canvases below it are
    // placed on the screen by their own rectangles alone.
    if (Platform::Engine::RectTransform* rect = go->Go()->GetRectTransform())
    {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (GUIModule* gui = Modules::GUI(); gui != nullptr && gui->RootObject())
    {
        go->SetParent(gui->RootObject());
    }
}

void GUIPanelGroup::OnLayerChange()
{
    if (const std::shared_ptr<CGameObject> go = MainGo())
    {
        go->Layer(static_cast<int32_t>(Layer()));
    }
}

// One switch covers the layer: a canvas group that does not block raycasts lets them pass through
// the elements below it too.
void GUIPanelGroup::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    if (key == static_cast<int32_t>(eUIMember::is_raycastTarget))
    {
        if (Platform::Engine::CanvasGroup* group = Group())
        {
            group->SetBlocksRaycasts(value.ToBoolean());
        }
    }
}

} // namespace CorvaFramework
