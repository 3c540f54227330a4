/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and the transform's
 * local x and y. The setters store their value, mark the object dirty and call Apply, which
 * recomputes this rect and, where it changed, the rects below, then notifies the resized objects.
 * FollowLocalPosition runs the other way, from a position set on the transform back to the
 * anchored position. Dirty marks live twice, as a flag here and as an entry in the engine state's
 * list, and the two must be cleared together.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/EngineState.h"

#include <cmath>

namespace Platform::Engine
{

namespace
{

Vector2 Scale(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

// Exact comparison: any change at all is a change to report.
bool Same(Vector2 a, Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

RectTransform::RectTransform(SceneObject& owner) : m_owner(owner)
{
    const Vector3 local = GetTransform().LocalPosition();
    const Rect parent = ParentRect();
    // Solves PlaceTree's pivot point formula for the anchored position, so that attaching a rect
    // leaves the object where it is. With a parent rect from (-100, -50) sized 200 by 100, centred
    // anchors and local x 10, this gives 10 + 100 - 200 * 0.5 = 10. The rect itself stays empty
    // until the first placement.
    m_anchoredPosition = Vector2(local.x, local.y) - parent.min() -
                         Scale(parent.size(), m_anchorMin + Scale(m_anchorMax - m_anchorMin, m_pivot));
}

Transform& RectTransform::GetTransform() const noexcept
{
    return m_owner.GetTransform();
}

void RectTransform::SetPivot(Vector2 pivot)
{
    m_pivot = pivot;
    MarkDirty();
    Apply();
}

void RectTransform::SetAnchorMin(Vector2 anchor)
{
    m_anchorMin = anchor;
    MarkDirty();
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 anchor)
{
    m_anchorMax = anchor;
    MarkDirty();
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    m_anchoredPosition = position;
    MarkDirty();
    Apply();
}

Vector3 RectTransform::AnchoredPosition3D() const noexcept
{
    return {m_anchoredPosition.x, m_anchoredPosition.y, GetTransform().m_localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position)
{
    GetTransform().m_localPosition.z = position.z;
    // Reported here because PlaceTree looks only at x and y and would miss a change of z alone.
    detail::GeometryChanged();
    SetAnchoredPosition({position.x, position.y});
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta)
{
    m_sizeDelta = sizeDelta;
    MarkDirty();
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    // Picks the x or y component by reference, so the assignments below touch one axis and leave
    // the other alone.
    auto part = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    part(m_anchorMin) = anchor;
    part(m_anchorMax) = anchor;
    part(m_sizeDelta) = size;
    const float pivot = part(m_pivot);
    // The anchored position locates the pivot, not the edge. For the right edge with inset 10,
    // size 100 and pivot 0.5 it is -10 - 50 = -60, so the rect spans -110 to -10 from that edge.
    part(m_anchoredPosition) = farEdge ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    MarkDirty();
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal)
    {
        // The anchors already contribute their share of the parent. With a parent 200 wide,
        // anchors 0 and 1 and a wanted size of 150, the delta is -50.
        m_sizeDelta.x = size - parent.width * (m_anchorMax.x - m_anchorMin.x);
    }
    else
    {
        m_sizeDelta.y = size - parent.height * (m_anchorMax.y - m_anchorMin.y);
    }
    MarkDirty();
    Apply();
}

Vector2 RectTransform::OffsetMin() const noexcept
{
    return m_anchoredPosition - Scale(m_sizeDelta, m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    // Moving the minimum corner inwards shrinks the size, and the pivot shifts by the part of the
    // change that keeps the maximum corner still. With size delta 100, pivot 0.5 and position 0,
    // going from -50 to -30 gives size delta 80 and position 10, and the maximum offset remains 10
    // + 40 = 50.
    const Vector2 change = offset - OffsetMin();
    m_sizeDelta -= change;
    m_anchoredPosition += Scale(change, Vector2::one() - m_pivot);
    MarkDirty();
    Apply();
}

Vector2 RectTransform::OffsetMax() const noexcept
{
    return m_anchoredPosition + Scale(m_sizeDelta, Vector2::one() - m_pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    // Mirrors SetOffsetMin: growth is added to the size, and the pivot moves by its own fraction,
    // so the minimum corner stays.
    const Vector2 change = offset - OffsetMax();
    m_sizeDelta += change;
    m_anchoredPosition += Scale(change, m_pivot);
    MarkDirty();
    Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const noexcept
{
    const Rect r = m_rect;
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform& transform = GetTransform();
    for (Vector3& corner : corners)
    {
        corner = transform.TransformPoint(corner);
    }
    return corners;
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const
{
    // The ray runs along +z from the screen point; it meets the rectangle's plane where the plane's
    // normal says.
    const Transform& transform = GetTransform();
    const Vector3 normal = transform.TransformDirection(Vector3::forward());
    const Vector3 origin{point.x, point.y, 0.0f};
    const float facing = normal.z;
    // A plane seen edge-on has no usable meeting point, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f)
    {
        return false;
    }
    // The sign is not tested, so a rectangle at negative depth is met as well.
    const float distance = Vector3::Dot(normal, transform.Position() - origin) / facing;
    const Vector3 local = transform.InverseTransformPoint(origin + Vector3::forward() * distance);
    return m_rect.Contains({local.x, local.y});
}

std::vector<RectTransform*> RectTransform::DirtyRects()
{
    std::vector<RectTransform*> dirty;
    for (const auto& entry : detail::State().dirtyRects)
    {
        SceneObject* object = entry.Get();
        // An entry may no longer lead to an object or to a rect transform, so both are checked
        // before use.
        RectTransform* rect = object != nullptr ? object->GetRectTransform() : nullptr;
        if (rect != nullptr && rect->m_dirty)
        {
            dirty.push_back(rect);
        }
    }
    return dirty;
}

void RectTransform::ClearDirtyMarks()
{
    auto& state = detail::State();
    for (const auto& entry : state.dirtyRects)
    {
        if (SceneObject* object = entry.Get())
        {
            if (RectTransform* rect = object->GetRectTransform())
            {
                // The flag has to go along with the list entry: MarkDirty skips a flagged rect, so
                // one left set would never be listed again.
                rect->m_dirty = false;
            }
        }
    }
    state.dirtyRects.clear();
}

void RectTransform::FollowLocalPosition()
{
    const Vector3 local = GetTransform().m_localPosition;
    const Rect parent = ParentRect();
    m_anchoredPosition = Vector2(local.x, local.y) - parent.min() -
                         Scale(parent.size(), m_anchorMin + Scale(m_anchorMax - m_anchorMin, m_pivot));
    // No Apply is needed: the rect depends on size and pivot, not on position, and the rects below
    // measure against that rect in local space.
    MarkDirty();
}

void RectTransform::Apply()
{
    // The whole subtree is placed before anyone is told, so listeners see finished rectangles.
    const auto resized = Place();
    if (!resized.empty())
    {
        detail::State().objects.Notify(resized, detail::HierarchyNotice::DimensionsChanged);
    }
}

std::vector<ObjectRef<SceneObject>> RectTransform::Place()
{
    std::vector<ObjectRef<SceneObject>> resized;
    PlaceTree(resized);
    return resized;
}

void RectTransform::PlaceTree(std::vector<ObjectRef<SceneObject>>& resized)
{
    const Rect parent = ParentRect();
    const Vector2 size = Scale(parent.size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    const Vector2 pivotPoint = parent.min() +
                               Scale(parent.size(), m_anchorMin + Scale(m_anchorMax - m_anchorMin, m_pivot)) +
                               m_anchoredPosition;
    // Bound by reference and written directly, which is why GeometryChanged is called by hand.
    Vector3& local = GetTransform().m_localPosition;
    if (local.x != pivotPoint.x || local.y != pivotPoint.y)
    {
        local.x = pivotPoint.x;
        local.y = pivotPoint.y;
        detail::GeometryChanged();
        MarkDirty();
    }
    const Rect rect(-Scale(m_pivot, size), size);
    // Rects below depend only on this rect, so if it is unchanged the recursion can stop, even
    // when the object itself has moved.
    if (rect == m_rect)
    {
        return;
    }
    // A pivot change moves the rect without resizing it: at size 100, going from pivot 0.5 to 0
    // moves the minimum from -50 to 0. The children are then placed again, but this object gets no
    // size notice.
    const bool sized = !Same(rect.size(), m_rect.size());
    m_rect = rect;
    detail::GeometryChanged();
    MarkDirty();
    if (sized)
    {
        // Added before the children are visited, so parents precede their descendants in the list.
        resized.emplace_back(&m_owner);
    }
    for (std::size_t i = 0; i < m_owner.ChildCount(); ++i)
    {
        if (RectTransform* child = m_owner.Child(i)->GetRectTransform())
        {
            child->PlaceTree(resized);
        }
    }
}

Rect RectTransform::ParentRect() const
{
    const SceneObject* parent = m_owner.Parent();
    const RectTransform* rect = parent != nullptr ? parent->GetRectTransform() : nullptr;
    // With the empty rect the anchors have no effect: the size is the size delta and the pivot
    // point is the anchored position.
    return rect != nullptr ? rect->m_rect : Rect();
}

void RectTransform::MarkDirty()
{
    // The flag keeps each rect to one list entry between two clears.
    if (m_dirty)
    {
        return;
    }
    m_dirty = true;
    detail::State().dirtyRects.emplace_back(&m_owner);
}

} // namespace Platform::Engine
