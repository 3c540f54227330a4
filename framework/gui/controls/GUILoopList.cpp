/*
 * Specialises the recycling scroll list for a single line of cells with differing sizes. Creation,
 * pooling and data supply stay in GUILoopScrollRect, whose shared creation routine calls
 * LayoutContent here to put a line layout group on the content object instead of a grid. Because
 * cells are measured one by one, a common child size has no meaning, and OnChangedMember filters
 * that member out, handles spacing itself and passes the rest on. The scroll axis decides which
 * group is looked up, so the Horizontal and Vertical members must agree with the group that
 * LayoutContent added.
 */
#include "framework/gui/controls/GUILoopList.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::ContentSizeFitter;
using Platform::Engine::HorizontalLayoutGroup;
using Platform::Engine::HorizontalOrVerticalLayoutGroup;
using Platform::Engine::RectOffset;
using Platform::Engine::SceneObject;
using Platform::Engine::VerticalLayoutGroup;
using FitMode = Platform::Engine::ContentSizeFitter::FitMode;

std::shared_ptr<GUILoopList> GUILoopList::CreateLoopList(const std::string& key, int32_t x, int32_t y,
                                                         int32_t w, int32_t h, int32_t Max, bool ishorizontal,
                                                         Vector2 childSize, const ElementPtr& parent,
                                                         UIAroundPivot childPivot, UIAnchor childAnchor,
                                                         int32_t constraintCount, bool autoDepth)
{
    return CreateLoop<GUILoopList>(key, x, y, w, h, Max, ishorizontal, childSize, parent, childPivot,
                                   childAnchor, constraintCount, autoDepth);
}

// Stricter than the base test: createInstantiate destroys a scripted element that is not a
// GUILoopListChild, since the line layout depends on the preferred size such a cell reports.
bool GUILoopList::IsCell(const UIElement& element) const
{
    return dynamic_cast<const GUILoopListChild*>(&element) != nullptr;
}

// Runs once the axis members are set and before the content object is handed to the scroll
// component. The unnamed count is unused, as a line has no rows or columns to fix.
void GUILoopList::LayoutContent(bool ishorizontal, int32_t)
{
    auto* grid = GridObject();
    if (grid == nullptr)
    {
        return;
    }
    HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (ishorizontal)
    {
        group = grid->AddComponent<HorizontalLayoutGroup>();
    }
    else
    {
        group = grid->AddComponent<VerticalLayoutGroup>();
    }
    if (auto* fitter = grid->GetComponent<ContentSizeFitter>())
    {
        fitter->SetHorizontalFit(FitMode::PreferredSize);
        fitter->SetVerticalFit(FitMode::PreferredSize);
    }
    // The group sizes each cell from its preferred size.
    ChildControlHeight(true);
    ChildControlWidth(true);
    // Without forced expansion a cell keeps exactly its preferred size, even when the content has
    // room to spare.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
}

HorizontalOrVerticalLayoutGroup* GUILoopList::AxisLayoutGroup() const
{
    // The group of the axis the list scrolls on now: one made for the other axis does not answer.
    SceneObject* grid = GridObject();
    if (grid == nullptr)
    {
        return nullptr;
    }
    if (Horizontal())
    {
        return grid->GetComponent<HorizontalLayoutGroup>();
    }
    return grid->GetComponent<VerticalLayoutGroup>();
}

int32_t GUILoopList::GetPreferredWidth()
{
    return PreferredOf(AxisLayoutGroup(), 0);
}

int32_t GUILoopList::GetPreferredHeight()
{
    return PreferredOf(AxisLayoutGroup(), 1);
}

void GUILoopList::CollectEventMethods()
{
    GUILoopScrollRect::CollectEventMethods();
    DeclareEventMethod("OnDrag", [](const Boxed&, const BaseEventData*) { return true; });
}

bool GUILoopList::OnSetMember(int32_t key, SValue& value)
{
    return GUILoopScrollRect::OnSetMember(key, value);
}

void GUILoopList::OnChangedMember(int32_t key, const SValue& value)
{
    const auto member = static_cast<eUIMember>(key);
    // Swallowed before the base class sees it: a fixed cell size would compete with the preferred
    // size of each cell. CreateLoop still writes this member for every list, so the case does
    // occur.
    if (member == eUIMember::scrollRect_ChildSize)
    {
        return;
    }
    // Spacing also stops here. Only the component along the scroll axis is used, so (6, 10) gives
    // 6 between the cells of a horizontal list and 10 between those of a vertical one; with
    // neither axis set nothing changes.
    if (member == eUIMember::scrollRect_ChildSpacing)
    {
        auto* grid = GridObject();
        if (grid == nullptr)
        {
            return;
        }
        if (Horizontal())
        {
            if (auto* group = grid->GetComponent<HorizontalLayoutGroup>())
            {
                group->SetSpacing(value.ToVector2().x);
            }
        }
        else if (Vertical())
        {
            if (auto* group = grid->GetComponent<VerticalLayoutGroup>())
            {
                group->SetSpacing(value.ToVector2().y);
            }
        }
        return;
    }
    // The base class goes first, which covers the total count and the axis flags. Only the two
    // padding members need the extra step below, on the line group.
    GUILoopScrollRect::OnChangedMember(key, value);
    if (member != eUIMember::scrollRect_PaddingHorizontal && member != eUIMember::crollRect_PaddingVertical)
    {
        return;
    }
    auto* group = LineLayoutGroup();
    if (group == nullptr)
    {
        return;
    }
    RectOffset padding = group->Padding();
    const Vector2 vector = value.ToVector2();
    if (member == eUIMember::scrollRect_PaddingHorizontal)
    {
        // As a horizontal padding, (5, 15) is 5 left and 15 right; as a vertical one it is 5 top
        // and 15 bottom. The pair not named by the member keeps its value.
        padding.left = static_cast<int>(vector.x);
        padding.right = static_cast<int>(vector.y);
    }
    else
    {
        padding.top = static_cast<int>(vector.x);
        padding.bottom = static_cast<int>(vector.y);
    }
    group->SetPadding(padding);
}

} // namespace CorvaFramework
