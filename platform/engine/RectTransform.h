#pragma once

#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <array>
#include <vector>

namespace Platform::Engine
{

class SceneObject;
class Transform;

namespace detail
{
class ObjectRegistry;
}

// The layout rectangle of a UI object, beside its transform (SceneObject::AddRectTransform): anchors in
// the parent's rectangle, a pivot, an anchored position and a size delta, as the mainstream engines define
// them:
//   size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot point   = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition,
//                   in the parent's local space; it is the transform's local x and y
//   rect          = (-pivot * size, size), in the object's own local space (around the pivot point)
//   offsetMin     = anchoredPosition - sizeDelta * pivot, offsetMax = anchoredPosition + sizeDelta * (1 -
//   pivot):
//                   the corners' distances from their anchors
// The parent rectangle is the parent's rect transform's rect; an object whose parent has none (or a root)
// measures against an empty rectangle at the parent's origin. A change is applied at once to the object
// and to the rect transforms below it, which keep their own anchored values; every rect transform it
// changed is marked dirty until the next layout stage has run, and those whose size changed hear of it
// (OnRectTransformDimensionsChange, active and enabled behaviours). Main thread only.
class RectTransform final
{
public:
    explicit RectTransform(SceneObject& owner);
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    SceneObject& GetSceneObject() const noexcept { return m_owner; }
    Transform& GetTransform() const noexcept;

    Vector2 Pivot() const noexcept { return m_pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 AnchorMin() const noexcept { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const noexcept { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 AnchoredPosition() const noexcept { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    // The anchored position with the transform's local z.
    Vector3 AnchoredPosition3D() const noexcept;
    void SetAnchoredPosition3D(Vector3 position);
    Vector2 SizeDelta() const noexcept { return m_sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    // Setting one moves that corner only: size delta and anchored position change together.
    Vector2 OffsetMin() const noexcept;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const noexcept;
    void SetOffsetMax(Vector2 offset);

    enum class Edge
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1,
    };
    // Anchors both ends of the edge's axis to that parent edge and places the rect `inset` in from it,
    // `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The size along one axis becomes `size` under the current anchors; the pivot stays where it is.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the object's own local space.
    Rect GetRect() const noexcept { return m_rect; }
    // Bottom-left, top-left, top-right, bottom-right, in local and in world space.
    std::array<Vector3, 4> GetLocalCorners() const noexcept;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether the ray into the screen at `point` (screen pixels, which are world units on a screen-space
    // canvas) meets the rectangle; the minimum edges belong to it, the maximum edges do not.
    bool ContainsScreenPoint(Vector2 point) const;

    // Marked when the rectangle or any value of it changed; cleared after each frame's layout stage.
    bool IsDirty() const noexcept { return m_dirty; }
    // The current engine's dirty rect transforms in the order they were marked (for layout systems).
    static std::vector<RectTransform*> DirtyRects();
    // After the layout stage (the engine calls it).
    static void ClearDirtyMarks();

private:
    friend class SceneObject;
    friend class Transform;
    friend class detail::ObjectRegistry;

    // The transform's local position was set: the anchored position follows it.
    void FollowLocalPosition();
    // Places this rect in its parent's and goes on into the rect transforms below it, then tells those
    // whose size changed.
    void Apply();
    // As Apply, telling nobody: the objects whose size changed, in tree order.
    std::vector<ObjectRef<SceneObject>> Place();
    void PlaceTree(std::vector<ObjectRef<SceneObject>>& resized);
    Rect ParentRect() const;
    void MarkDirty();

    SceneObject& m_owner;
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Rect m_rect;
    bool m_dirty = false;
};

} // namespace Platform::Engine
