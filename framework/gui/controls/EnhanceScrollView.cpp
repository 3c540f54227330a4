/*
 * Drives a carousel from one scroll value. Each item has a fixed centre offset, and the sum of the
 * two is looked up in the curves for position, scale, sideways shift and depth; an item is centred
 * where the sum is 0.5. SetTargetItemIndex with an index hands out the offsets, so it has to run
 * before drags and clicks mean anything. A drag changes the scroll value directly, while a click
 * or the end of a drag sets a target that Update moves towards. OnTweenOver then tells the old and
 * new centre items.
 */
#include "framework/gui/controls/EnhanceScrollView.h"

#include "framework/gui/controls/EnhanceItem.h"
#include "framework/gui/controls/UDragEnhanceView.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace CorvaFramework
{

using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::WrapMode;

namespace
{
// Positions in a strict weak order even when a curve gives NaN: NaN sorts last.
float SortKey(float value)
{
    return std::isnan(value) ? std::numeric_limits<float>::infinity() : value;
}
} // namespace

void EnhanceScrollView::Awake()
{
    // The scroll value has no bounds, so the curves must repeat beyond their ends. These modes
    // replace whatever the curves were set up with.
    for (auto* curve : {&positionCurve, &offsetPositionCurve, &depthCurve})
    {
        curve->preWrapMode = WrapMode::Loop;
        curve->postWrapMode = WrapMode::Loop;
    }
    scaleCurve.preWrapMode = WrapMode::PingPong;
    scaleCurve.postWrapMode = WrapMode::PingPong;
    listEnhanceItems.clear();
    listSortedItems.clear();
    const SceneObject& self = GetSceneObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
    {
        if (SceneObject* child = self.Child(i))
        {
            // Hidden children are cached too; Counts leaves them out when the list is read, so
            // showing one later needs no new caching.
            CacheEnhanceItem(child->GetComponent<EnhanceItem>());
        }
    }
}

bool EnhanceScrollView::Counts(const EnhanceItem* item) const
{
    return item != nullptr && (includeHideItem || item->GetSceneObject().ActiveSelf());
}

// Built afresh from the cache on each call, so an index refers to the counted items only. With A,
// B and C cached and B hidden, index 1 is C unless includeHideItem is set.
std::vector<EnhanceItem*> EnhanceScrollView::ListEnhanceItems() const
{
    std::vector<EnhanceItem*> items;
    items.reserve(listEnhanceItems.size());
    for (const auto& cached : listEnhanceItems)
    {
        if (EnhanceItem* item = cached.Get(); Counts(item))
        {
            items.push_back(item);
        }
    }
    return items;
}

EnhanceItem* EnhanceScrollView::GetEnhanceItem(int32_t index) const
{
    const std::vector<EnhanceItem*> items = ListEnhanceItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    {
        return nullptr;
    }
    return items[static_cast<std::size_t>(index)];
}

void EnhanceScrollView::CacheEnhanceItem(EnhanceItem* item)
{
    // Null and items already cached are ignored, so calling this twice for an item does no harm.
    if (item == nullptr ||
        std::any_of(listEnhanceItems.begin(), listEnhanceItems.end(),
                    [item](const ObjectRef<EnhanceItem>& cached) { return cached.Get() == item; }))
    {
        return;
    }
    SceneObject& object = item->GetSceneObject();
    if (object.GetTransform().Parent() != &GetSceneObject().GetTransform())
    {
        // Only a warning: the item is cached all the same.
        Platform::Engine::EngineLog::LogWarning(object.Name() +
                                                ":CacheEnhanceItem parent is not EnhanceScrollView");
    }
    if (auto* drag = object.GetComponent<UDragEnhanceView>())
    {
        drag->SetScrollView(this);
    }
    listEnhanceItems.emplace_back(item);
    listSortedItems.emplace_back(item);
    // Holds a reference that is checked on each click instead of a bare `this`, since the item may
    // outlive the view. Any earlier onClick handler is replaced.
    item->onClick = [view = ObjectRef<EnhanceScrollView>(this)](EnhanceItem* clicked)
    {
        if (EnhanceScrollView* live = view.Get())
        {
            live->SetTargetItemIndex(clicked);
        }
    };
}

void EnhanceScrollView::SetTargetItemIndex(int32_t index)
{
    startCenterIndex = index;
    canChangeItem = true;
    const std::vector<EnhanceItem*> items = ListEnhanceItems();
    const auto n = static_cast<int32_t>(items.size());
    // An empty view fails this test for every index, which also keeps the division by n below from
    // seeing zero.
    if (index < 0 || index >= n)
    {
        Platform::Engine::EngineLog::LogWarning(
            "## startCenterIndex < 0 || startCenterIndex >= listEnhanceItems.Count  out of index ##");
        return;
    }
    // Rounded to a whole ten-thousandth, halves to the even neighbour.
    dFactor = std::nearbyint(10000.0f / static_cast<float>(n)) * 0.0001f;
    // The middle place, the left one of two when n is even: 2 for five items, 1 for four.
    mCenterIndex = n / 2 + n % 2 - 1;
    for (int32_t k = n - 1; k >= 0; --k)
    {
        EnhanceItem* item = items[static_cast<std::size_t>(k)];
        // A select-state callback may destroy items; their memory lasts until the frame ends.
        if (!item->IsAlive())
        {
            continue;
        }
        item->CurveOffSetIndex(k);
        // Five items get a dFactor of 0.2 and offsets of -0.4, -0.2, 0, 0.2 and 0.4.
        item->CenterOffSet(dFactor * static_cast<float>(k - (n - 1 - mCenterIndex)));
        item->SetSelectState(false);
    }
    totalSize = static_cast<float>(n) * (isHorizontal ? cellSize.x : cellSize.y);
    EnhanceItem* centre = items[static_cast<std::size_t>(index)];
    if (!centre->IsAlive())
    {
        return;
    }
    curCenterItem = centre;
    preCenterItem = centre;
    // Brings the chosen item to 0.5 on the curves: an offset of 0.2 gives a scroll value of 0.3.
    // Making the origin equal leaves no distance to tween.
    curDragOffValue = 0.5f - centre->CenterOffSet();
    originDragOffValue = curDragOffValue;
    UpdateEnhanceScrollView(curDragOffValue);
    OnTweenOver();
    enableLerpTween = false;
}

void EnhanceScrollView::UpdateEnhanceScrollView(float fValue)
{
    const std::vector<EnhanceItem*> items = ListEnhanceItems();
    const auto count = static_cast<float>(items.size());
    for (EnhanceItem* item : items)
    {
        const float t = fValue + item->CenterOffSet();
        const float position = positionCurve.Evaluate(t) * totalSize;
        const float scale = scaleCurve.Evaluate(t);
        // The negated absolute value keeps the shift to one side, whatever the signs of the curve
        // and FixedPositionValue.
        const float side = -std::fabs(offsetPositionCurve.Evaluate(t) * FixedPositionValue);
        item->SetItemDepth(depthCurve.Evaluate(t), depthFactor, count);
        Platform::Engine::Transform& transform = item->GetSceneObject().GetTransform();
        transform.SetLocalPosition(isHorizontal ? Vector3(position, side, 1) : Vector3(side, position, 1));
        transform.SetLocalScale(Vector3(scale, scale, 1));
    }
}

void EnhanceScrollView::OnDragEnhanceViewMove(Vector2 delta)
{
    const float d = isHorizontal ? delta.x : delta.y;
    if (d == 0.0f)
    {
        return;
    }
    curDragOffValue += d * factor;
    originDragOffValue = curDragOffValue;
    UpdateEnhanceScrollView(curDragOffValue);
    OnTweenOver();
    // Stops a running tween, which would otherwise overwrite the dragged position in the next
    // Update.
    enableLerpTween = false;
}

void EnhanceScrollView::OnDragEnhanceViewEnd()
{
    // Finds the item closest to the centre and the scroll value that centres it. With offsets 0.2
    // apart and c at 1.34, h is 0.5 and f is 0.34; the item at 0.2 differs by only 0.04, and the
    // target becomes 1 + 0.3 = 1.3. Negative values mirror this with h at -0.5: -0.34 picks the
    // item at -0.2 and goes to -0.3.
    const float c = curDragOffValue;
    const float h = c < 0.0f ? -0.5f : 0.5f;
    const float f = std::fabs(c - std::trunc(c));
    EnhanceItem* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (EnhanceItem* item : ListEnhanceItems())
    {
        const float distance = std::fabs(f - std::fabs(h - item->CenterOffSet()));
        // The first item is taken whatever its distance; on a tie the earlier one stays.
        if (nearest == nullptr || distance < best)
        {
            nearest = item;
            best = distance;
        }
    }
    if (nearest == nullptr)
    {
        return;
    }
    originDragOffValue = c;
    preCenterItem = curCenterItem;
    curCenterItem = nearest;
    curDragOffValue = std::trunc(c) + (h - nearest->CenterOffSet());
    mCurrentDuration = 0;
    enableLerpTween = true;
    // Clicks are ignored until Update finishes the tween and sets this again.
    canChangeItem = false;
}

void EnhanceScrollView::SetTargetItemIndex(EnhanceItem* item)
{
    if (!canChangeItem || item == nullptr || item == curCenterItem.Get())
    {
        return;
    }
    canChangeItem = false;
    preCenterItem = curCenterItem;
    curCenterItem = item;
    const float middle = positionCurve.Evaluate(0.5f) * totalSize;
    const Vector3 local = item->GetSceneObject().GetTransform().LocalPosition();
    const float at = isHorizontal ? local.x : local.y;
    // Refreshes the on-screen ranks that the step count below is taken from.
    SortEnhanceItem();
    const EnhanceItem* previous = preCenterItem.Get();
    const int32_t count =
        previous != nullptr ? std::abs(std::abs(item->RealIndex()) - std::abs(previous->RealIndex())) : 0;
    // One dFactor per place between the two items. An item two places beyond the middle, with a
    // dFactor of 0.2, gives -0.4: the scroll value has to fall to bring it back.
    float delta = dFactor * static_cast<float>(count);
    if (at > middle)
    {
        delta = -delta;
    }
    originDragOffValue = curDragOffValue;
    curDragOffValue += delta;
    mCurrentDuration = 0;
    enableLerpTween = true;
}

void EnhanceScrollView::SortEnhanceItem()
{
    std::vector<EnhanceItem*> sorted;
    for (const auto& cached : listSortedItems)
    {
        if (EnhanceItem* item = cached.Get(); Counts(item))
        {
            sorted.push_back(item);
        }
    }
    const bool horizontal = isHorizontal;
    // Stable, so items at the same position keep their cached order. Only the ranks are written;
    // listSortedItems itself is not reordered.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [horizontal](const EnhanceItem* a, const EnhanceItem* b)
                     {
                         const Vector3 pa = a->GetSceneObject().GetTransform().LocalPosition();
                         const Vector3 pb = b->GetSceneObject().GetTransform().LocalPosition();
                         return SortKey(horizontal ? pa.x : pa.y) < SortKey(horizontal ? pb.x : pb.y);
                     });
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        sorted[i]->RealIndex(static_cast<int32_t>(i));
    }
}

void EnhanceScrollView::Update()
{
    if (!enableLerpTween)
    {
        return;
    }
    // Capped at the duration, so the last step has a percent of exactly 1 and lands on the target.
    // A quarter of the way from 0.3 to 0.7 gives 0.4. A duration of zero finishes in the first
    // update.
    mCurrentDuration = std::min(mCurrentDuration + Platform::Engine::Time::DeltaTime(), lerpDuration);
    const float percent = lerpDuration > 0.0f ? mCurrentDuration / lerpDuration : 1.0f;
    UpdateEnhanceScrollView(originDragOffValue + (curDragOffValue - originDragOffValue) * percent);
    if (mCurrentDuration >= lerpDuration)
    {
        // Both flags are set before the callbacks run, so a callback that picks a new item can
        // start its own tween without having it cancelled here.
        canChangeItem = true;
        enableLerpTween = false;
        OnTweenOver();
    }
}

void EnhanceScrollView::OnTweenOver()
{
    // The old centre goes first because both references may name the same item, which must end up
    // selected. The new centre is looked up only afterwards, as the first callback may destroy
    // items.
    if (EnhanceItem* previous = preCenterItem.Get())
    {
        previous->SetSelectState(false);
    }
    if (EnhanceItem* centre = curCenterItem.Get())
    {
        centre->SetSelectState(true);
    }
}

} // namespace CorvaFramework
