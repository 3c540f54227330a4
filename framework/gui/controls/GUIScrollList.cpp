/*
 * Lays children out in a single row or column inside a scrolling viewport. OnCreate builds the
 * scroll objects, CreateScrollList then adds the layout group for the chosen direction, and later
 * member changes reach that group and the scroll component through OnChangedMember.
 */
#include "framework/gui/controls/GUIScrollList.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::HorizontalLayoutGroup;
using Platform::Engine::HorizontalOrVerticalLayoutGroup;
using Platform::Engine::RectOffset;
using Platform::Engine::VerticalLayoutGroup;

std::shared_ptr<GUIScrollList> GUIScrollList::CreateScrollList(const std::string& key, int32_t x, int32_t y,
                                                               int32_t w, int32_t h, bool ishorizontal,
                                                               const ElementPtr& parent, UIAroundPivot childPivot,
                                                               UIAnchor childAnchor, bool autoDepth)
{
    auto list = UIElement::Create<GUIScrollList>(key, parent, x, y, w, h, autoDepth);
    // The two directions are set as opposites, so a new list scrolls along one axis only.
    list->Horizontal(ishorizontal);
    list->Vertical(!ishorizontal);
    if (auto* grid = list->GridObject())
    {
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (ishorizontal)
        {
            group = grid->AddComponent<HorizontalLayoutGroup>();
        }
        else
        {
            group = grid->AddComponent<VerticalLayoutGroup>();
        }
        list->FitContentAlongAxis(ishorizontal);
        // With child control and forced expansion off, the group only positions the children: they
        // keep their own width and height, and spare room is not shared out among them.
        list->ChildControlHeight(false);
        list->ChildControlWidth(false);
        group->SetChildForceExpandHeight(false);
        group->SetChildForceExpandWidth(false);
    }
    list->ChildAnchor(childAnchor);
    list->ChildPivot(childPivot);
    return list;
}

void GUIScrollList::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    // Comes first because the grid and the viewport slot wired up below have to exist. The grid is
    // the content that moves, the viewport the window it moves behind.
    BuildScrollObjects(false);
    auto* scroll = MainGo()->Go()->AddComponent<Platform::Engine::ScrollRect>();
    scroll->SetContent(GridObject()->GetRectTransform());
    scroll->SetViewport(Slot(Enum_Viewport)->GetRectTransform());
}

void GUIScrollList::OnDestroy() {}

int32_t GUIScrollList::GetPreferredWidth()
{
    // Axis 0 asks for the width; GetPreferredHeight passes 1 for the height.
    return PreferredOf(LineLayoutGroup(), 0);
}

int32_t GUIScrollList::GetPreferredHeight()
{
    return PreferredOf(LineLayoutGroup(), 1);
}

bool GUIScrollList::OnSetMember(int32_t key, SValue& value)
{
    return GUIScrollRect::OnSetMember(key, value);
}

void GUIScrollList::OnChangedMember(int32_t key, const SValue& value)
{
    const auto member = static_cast<eUIMember>(key);
    // No grid: cell size and spacing are stored and change nothing.
    if (member == eUIMember::scrollRect_ChildSize || member == eUIMember::scrollRect_ChildSpacing)
    {
        return;
    }
    GUIScrollRect::OnChangedMember(key, value);
    // Stored anchor and pivot are applied again after every change that gets this far, whichever
    // member it was, and so are the scroll directions below.
    if (HasMember(eUIMember::scrollRect_ChildAnchor))
    {
        ApplyChildAnchor(GetMember(eUIMember::scrollRect_ChildAnchor));
    }
    if (HasMember(eUIMember::scrollRect_ChildPivot))
    {
        ApplyChildPivot(GetMember(eUIMember::scrollRect_ChildPivot));
    }
    if (auto* scroll = ScrollRect())
    {
        scroll->SetHorizontal(Horizontal());
        scroll->SetVertical(Vertical());
    }
    auto* group = LineLayoutGroup();
    // CreateScrollList sets the directions before it adds the group, so a missing group is a
    // normal state here and there is no padding to change yet.
    if (group == nullptr)
    {
        return;
    }
    // Starts from the current padding so that changing one pair keeps the other. A horizontal
    // value of (8, 4) sets left 8 and right 4 and leaves top and bottom alone; for the vertical
    // member x is the top and y the bottom. Fractions are cut off.
    RectOffset padding = group->Padding();
    if (member == eUIMember::scrollRect_PaddingHorizontal)
    {
        padding.left = static_cast<int>(value.ToVector2().x);
        padding.right = static_cast<int>(value.ToVector2().y);
        group->SetPadding(padding);
    }
    else if (member == eUIMember::crollRect_PaddingVertical)
    {
        padding.top = static_cast<int>(value.ToVector2().x);
        padding.bottom = static_cast<int>(value.ToVector2().y);
        group->SetPadding(padding);
    }
}

} // namespace CorvaFramework
