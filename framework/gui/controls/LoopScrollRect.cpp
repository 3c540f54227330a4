/*
 * Keeps the item range from m_itemTypeStart up to, but not including, m_itemTypeEnd in step with
 * the children of the content: child i stands for item m_itemTypeStart + i, so cells and range
 * have to change together. RefillCells builds the range anew from an offset by adding up row
 * sizes, while UpdateItems corrects it at both edges, after a move and on LateUpdate, by comparing
 * the outer cells with the view. Both work in whole rows through AddRow, and UpdateItems drops
 * rows through RemoveRow. Sizes and places come from laid-out rects, so a relayout has to follow
 * each change before the next measurement.
 */
#include "framework/gui/controls/LoopScrollRect.h"

#include "framework/gui/controls/LoopScrollDataSource.h"
#include "framework/log/CDebug.h"
#include "framework/resource/GameObjectStaticPool.h"
#include "platform/engine/Application.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace CorvaFramework
{

using Platform::Engine::GridLayoutGroup;
using Platform::Engine::HorizontalOrVerticalLayoutGroup;
using Platform::Engine::LayoutRebuilder;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;

namespace
{
// Far more than a screen of rows; a safety net against content that never covers the view.
constexpr int kMaxUpdateSteps = 4096;
} // namespace

// Cells per row, used as step and divisor in the row arithmetic. Without content, without a grid,
// or with a Flexible grid, which fixes no count, a row is one cell.
int32_t LoopScrollRect::ConstraintCount() const
{
    RectTransform* content = Content();
    const auto* grid = content != nullptr ? content->GetSceneObject().GetComponent<GridLayoutGroup>() : nullptr;
    if (grid == nullptr || grid->GetConstraint() == GridLayoutGroup::Constraint::Flexible)
    {
        return 1;
    }
    return grid->ConstraintCount();
}

// The gap along the scroll axis. A grid has a gap for each axis, so m_axis picks one; a line
// layout has a single value; with neither it is 0.
float LoopScrollRect::Spacing() const
{
    RectTransform* content = Content();
    if (content == nullptr)
    {
        return 0;
    }
    if (const auto* grid = content->GetSceneObject().GetComponent<GridLayoutGroup>())
    {
        return m_axis == 0 ? grid->Spacing().x : grid->Spacing().y;
    }
    if (const auto* line = content->GetSceneObject().GetComponent<HorizontalOrVerticalLayoutGroup>())
    {
        return line->Spacing();
    }
    return 0;
}

// Every child of the content counts as a cell, so another object parented there would upset the
// match between child index and item.
int32_t LoopScrollRect::CellCount() const
{
    RectTransform* content = Content();
    return content != nullptr ? static_cast<int32_t>(content->GetSceneObject().ChildCount()) : 0;
}

// Callers keep the index within 0 to CellCount() - 1; a negative one would become a huge value in
// the cast.
SceneObject* LoopScrollRect::ContentChild(int32_t index) const
{
    RectTransform* content = Content();
    return content != nullptr ? content->GetSceneObject().Child(static_cast<std::size_t>(index)) : nullptr;
}

// Local y grows upward, so the vertical case negates it and swaps the edges: a lower edge at y =
// -150 with height 50 gives -(-150 + 50) = 100 to 150. Adding the local positions presumes a
// content that is neither scaled nor rotated.
LoopScrollRect::Extent LoopScrollRect::CellExtent(SceneObject& cell) const
{
    RectTransform* rect = cell.GetRectTransform();
    if (rect == nullptr || Content() == nullptr)
    {
        return {};
    }
    const auto contentPosition = Content()->GetTransform().LocalPosition();
    const auto cellPosition = cell.GetTransform().LocalPosition();
    const auto r = rect->GetRect();
    const float minX = contentPosition.x + cellPosition.x + r.x;
    const float minY = contentPosition.y + cellPosition.y + r.y;
    if (m_axis == 0)
    {
        return {minX, minX + r.width};
    }
    return {-(minY + r.height), -minY};
}

LoopScrollRect::Extent LoopScrollRect::ViewExtent() const
{
    const Bounds view = ViewBounds();
    if (m_axis == 0)
    {
        return {view.min.x, view.max.x};
    }
    // The same flip as in CellExtent: a view from y = -300 to 0 becomes 0 to 300.
    return {-view.max.y, -view.min.y};
}

// CellExtent reads the places set by the last layout, so the rebuild has to happen at once and
// can't wait for the end of the frame.
void LoopScrollRect::Relayout()
{
    if (RectTransform* content = Content())
    {
        LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    }
}

// Needs a pool and a content; UpdateItems and RefillCells check both before they get here. False
// means that the pool gave no cell, and then nothing has changed.
bool LoopScrollRect::AddCell(int32_t item, bool atStart)
{
    SceneObject* cell = m_pool->Instantiate();
    if (cell == nullptr)
    {
        return false;
    }
    // The parent comes first, because the sibling order set next is an order under the current
    // parent, and it has to match the item order.
    cell->SetParent(&Content()->GetSceneObject());
    if (atStart)
    {
        cell->GetTransform().SetAsFirstSibling();
    }
    else
    {
        cell->GetTransform().SetAsLastSibling();
    }
    cell->SetActive(true);
    if (dataSource != nullptr)
    {
        dataSource->ProvideData(cell->GetTransform(), item);
    }
    return true;
}

void LoopScrollRect::ReturnCell(SceneObject* cell)
{
    if (cell != nullptr)
    {
        m_pool->Recovery(cell);
    }
}

bool LoopScrollRect::AddRow(bool atStart)
{
    const int32_t c = ConstraintCount();
    int32_t added = 0;
    if (atStart)
    {
        // The row before the first shown item ends at the row start before it.
        const int32_t count = m_itemTypeStart % c == 0 ? c : m_itemTypeStart % c;
        // A start past totalCount adds nothing, so no item at or beyond the count is asked for.
        for (int32_t i = 0; i < count && m_itemTypeStart > 0 && m_itemTypeStart <= totalCount; ++i)
        {
            // Items are taken in falling order and each goes to the front, so the children end up
            // rising: with c = 3, start 6 brings in 5, 4, 3. Start 7 gives a count of 7 % 3 = 1,
            // and item 6 alone puts the start back on a multiple of 3.
            if (!AddCell(m_itemTypeStart - 1, true))
            {
                break;
            }
            // Moved only once the cell exists, so a pool that gives out in the middle of a row
            // leaves range and children in step.
            --m_itemTypeStart;
            ++added;
        }
    }
    else
    {
        for (int32_t i = 0; i < c && m_itemTypeEnd < totalCount; ++i)
        {
            if (!AddCell(m_itemTypeEnd, false))
            {
                break;
            }
            ++m_itemTypeEnd;
            ++added;
        }
    }
    if (added == 0)
    {
        return false;
    }
    Relayout();
    SceneObject* edge = atStart ? ContentChild(0) : ContentChild(CellCount() - 1);
    const Extent extent = edge != nullptr ? CellExtent(*edge) : Extent{};
    // Also false for a row with no size along the axis. Its cells stay, but the caller stops,
    // since rows of no size would not bring the edge closer.
    return extent.end - extent.start > 0;
}

void LoopScrollRect::RemoveRow(bool atStart)
{
    const int32_t c = ConstraintCount();
    const int32_t n = CellCount();
    if (atStart)
    {
        const int32_t count = std::min(c, n);
        for (int32_t i = 0; i < count; ++i)
        {
            // Index 0 is read again on each turn, which relies on the pool moving a recovered cell
            // out of the content.
            ReturnCell(ContentChild(0));
        }
        m_itemTypeStart += count;
    }
    else
    {
        // The last row may be short: with 10 items shown and c = 4, 10 % 4 = 2 cells go and two
        // full rows stay. A remainder of 0 means a full row, so c cells go.
        const int32_t partial = (m_itemTypeEnd - m_itemTypeStart) % c;
        const int32_t count = std::min(partial == 0 ? c : partial, n);
        for (int32_t i = 0; i < count; ++i)
        {
            ReturnCell(ContentChild(CellCount() - 1));
        }
        m_itemTypeEnd -= count;
    }
    Relayout();
}

// Vertical example: a row 50 high with spacing 10 put in front pushes the reference from 0 to 60,
// so moved is 60 and the content goes up by y = +60. Horizontally, forward is +x, so the shift has
// the opposite sign.
template <class Change> void LoopScrollRect::KeepInPlace(SceneObject* reference, Change&& change)
{
    const float before = reference != nullptr ? CellExtent(*reference).start : 0;
    change();
    // The change may have sent the reference back to the pool; its position then says nothing
    // about the content, so no shift is made.
    if (reference == nullptr || !reference->IsAlive() || reference->Parent() != &Content()->GetSceneObject())
    {
        return;
    }
    const float after = CellExtent(*reference).start;
    const float moved = after - before;
    if (moved != 0)
    {
        ShiftContent(m_axis == 0 ? Vector2{-moved, 0} : Vector2{0, moved});
    }
}

// Changes one row per step and measures again, because each change can move the outer cells. The
// end of the view is handled before the start, and the pass stops when no test applies.
void LoopScrollRect::UpdateItems()
{
    // A call that comes back in through OnContentMoved during a pass ends here.
    if (m_updating || m_pool == nullptr || Content() == nullptr)
    {
        return;
    }
    m_updating = true;
    Relayout();
    const float spacing = Spacing();
    const int32_t c = ConstraintCount();
    for (int step = 0; step < kMaxUpdateSteps; ++step)
    {
        const int32_t n = CellCount();
        const Extent view = ViewExtent();
        if (n == 0)
        {
            // With no cell to measure from, the list continues after the range or, when that has
            // reached the count, before it.
            const bool filled = m_itemTypeEnd < totalCount ? AddRow(false) : m_itemTypeStart > 0 && AddRow(true);
            if (!filled)
            {
                break;
            }
            continue;
        }
        SceneObject* first = ContentChild(0);
        SceneObject* last = ContentChild(n - 1);
        const Extent head = CellExtent(*first);
        const Extent tail = CellExtent(*last);
        // Rounded up so that a short row counts: 7 cells with c = 3 make 3 rows. The rows > 1
        // tests keep one row as an anchor to measure from.
        const int32_t rows = (n + c - 1) / c;
        // Each side keeps the spacing after (before) its outer row, so an added row is never dropped
        // again at once.
        if (tail.end < view.end && m_itemTypeEnd < totalCount)
        {
            // With the view ending at 300, rows of 50 and spacing 10, a last row ending at 290
            // brings in one from 300 to 350. That row is dropped only once its start is past 310,
            // so the two tests don't undo each other.
            bool sized = false;
            KeepInPlace(first, [&] { sized = AddRow(false); });
            if (!sized)
            {
                break;
            }
        }
        else if (rows > 1 && tail.start - spacing > view.end)
        {
            KeepInPlace(first, [&] { RemoveRow(false); });
        }
        else if (head.start > view.start && m_itemTypeStart > 0)
        {
            bool sized = false;
            KeepInPlace(first, [&] { sized = AddRow(true); });
            if (!sized)
            {
                break;
            }
        }
        else if (rows > 1 && head.end + spacing < view.start)
        {
            // The first row is about to go, so the reference is child c, the first cell of the
            // second row, which survives.
            KeepInPlace(ContentChild(std::min(c, n - 1)), [&] { RemoveRow(true); });
        }
        else
        {
            break;
        }
    }
    m_updating = false;
}

void LoopScrollRect::RefillCells(int offset)
{
    if (!Platform::Engine::Application::IsPlaying() || m_pool == nullptr || Content() == nullptr)
    {
        return;
    }
    StopMovement();
    offset = std::max(0, offset);
    // Starts as an empty range that AddRow grows. An offset equal to totalCount adds nothing here;
    // UpdateItems then fills backwards from the end of the list.
    m_itemTypeStart = m_itemTypeEnd = offset;
    if (totalCount >= 0 && offset % ConstraintCount() != 0)
    {
        CDebug::LogWarning("Grid will become strange since we can't fill items in the first line");
    }
    for (int32_t i = CellCount(); i > 0; --i)
    {
        // Going down from the last child leaves the remaining indexes unchanged.
        ReturnCell(ContentChild(i - 1));
    }
    m_updating = true;
    // Only the length of the view is used, not its place: the content keeps its old scroll
    // position until the fill is done, so comparing positions would mislead.
    const float viewSize = ViewExtent().end - ViewExtent().start;
    float filled = 0;
    const float spacing = Spacing();
    while (filled < viewSize && m_itemTypeEnd < totalCount)
    {
        if (!AddRow(false))
        {
            break;
        }
        SceneObject* edge = ContentChild(CellCount() - 1);
        const Extent extent = CellExtent(*edge);
        // With a view of 300, rows of 50 and spacing 10, the sum runs 60, 120 and so on, and stops
        // at 300 after five rows. A gap left at the edge is closed by UpdateItems on the next
        // LateUpdate.
        filled += extent.end - extent.start + spacing;
    }
    m_updating = false;
    RectTransform* content = Content();
    Vector2 position = content->AnchoredPosition();
    (m_axis == 0 ? position.x : position.y) = 0;
    content->SetAnchoredPosition(position);
    Relayout();
}

// Reuses the cells in place and adds none; a larger count is picked up by UpdateItems. With start
// 5, six cells and totalCount 8, the first three cells get items 5, 6 and 7, the other three go
// back, and the end becomes 8.
void LoopScrollRect::RefreshCells()
{
    if (!Platform::Engine::Application::IsPlaying() || !IsActiveAndEnabled() || Content() == nullptr ||
        dataSource == nullptr || m_pool == nullptr)
    {
        return;
    }
    m_itemTypeEnd = m_itemTypeStart;
    // Collected first and returned after the walk, because returning a cell during it would shift
    // the child indexes still to be visited.
    std::vector<SceneObject*> surplus;
    for (int32_t i = 0; i < CellCount(); ++i)
    {
        SceneObject* cell = ContentChild(i);
        if (m_itemTypeEnd < totalCount)
        {
            dataSource->ProvideData(cell->GetTransform(), m_itemTypeEnd);
            ++m_itemTypeEnd;
        }
        else
        {
            surplus.push_back(cell);
        }
    }
    for (SceneObject* cell : surplus)
    {
        ReturnCell(cell);
    }
    Relayout();
}

Vector2 LoopScrollRect::NormalizedPosition()
{
    if (m_itemTypeStart <= 0 && m_itemTypeEnd >= totalCount)
    {
        return ScrollRect::NormalizedPosition();
    }
    const int32_t hidden = totalCount - (m_itemTypeEnd - m_itemTypeStart);
    // The share of the hidden items that lie before the range: with 100 items and 20 to 29 shown,
    // 90 are hidden and 20 / 90 is about 0.22. Vertically this is turned round to about 0.78, as 1
    // is the top there.
    const float share =
        hidden > 0 ? std::clamp(static_cast<float>(m_itemTypeStart) / static_cast<float>(hidden), 0.0f, 1.0f) : 0.0f;
    return m_axis == 0 ? Vector2{share, 0} : Vector2{0, 1 - share};
}

void LoopScrollRect::OnContentMoved()
{
    UpdateItems();
}

// The base step goes first, so that rows are matched to where it leaves the content. Running on
// each LateUpdate also picks up a changed totalCount when nothing has moved.
void LoopScrollRect::LateUpdate()
{
    ScrollRect::LateUpdate();
    UpdateItems();
}

} // namespace CorvaFramework
