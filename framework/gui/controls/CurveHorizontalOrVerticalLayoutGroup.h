#pragma once
// Layout groups that line up their children in one row or one column like the ordinary layout groups,
// and bend the line: each child is moved across the line and scaled by two curves evaluated at its
// position along it (position / End; End 0 keeps the line straight and the sizes alone). They sit on
// objects of the GUI's object templates, which set their curves and values.
//
// The group carries the layout-group base it needs (padding, child alignment, the totals per axis, the
// start offset of a block, the placing of a child) and lays itself out in LateUpdate while marked for
// rebuilding: a changed property, a child added or removed, or a new size of its own rectangle.

#include "platform/engine/Behaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextGenerator.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector2.h"

#include <vector>

namespace CorvaFramework
{

class CurveHorizontalOrVerticalLayoutGroup : public Platform::Engine::Behaviour
{
public:
    using Vector2 = Platform::Engine::Vector2;
    using RectTransform = Platform::Engine::RectTransform;

    struct RectOffset
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int horizontal() const noexcept { return left + right; }
        int vertical() const noexcept { return top + bottom; }
    };

    // Set by the object templates.
    Vector2 childSize;
    float positionFrom = 0;
    float scaleFrom = 1;
    float positionTo = 0;
    float scaleTo = 1;
    float End = 0;
    Platform::Engine::AnimationCurve scaleCurve;
    Platform::Engine::AnimationCurve positionCurve;

    float spacing() const noexcept { return m_Spacing; }
    void spacing(float value) { SetProperty(m_Spacing, value); }
    bool childForceExpandWidth() const noexcept { return m_ChildForceExpandWidth; }
    void childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool childForceExpandHeight() const noexcept { return m_ChildForceExpandHeight; }
    void childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    bool childControlWidth() const noexcept { return m_ChildControlWidth; }
    void childControlWidth(bool value) { SetProperty(m_ChildControlWidth, value); }
    bool childControlHeight() const noexcept { return m_ChildControlHeight; }
    void childControlHeight(bool value) { SetProperty(m_ChildControlHeight, value); }

    // --- the layout-group base ---
    const RectOffset& padding() const noexcept { return m_Padding; }
    void padding(RectOffset value);
    Platform::Engine::TextAnchor childAlignment() const noexcept { return m_ChildAlignment; }
    void childAlignment(Platform::Engine::TextAnchor value) { SetProperty(m_ChildAlignment, value); }
    // The layout input of an axis, as the last input step set it.
    float GetTotalMinSize(int axis) const { return m_TotalMinSize[Axis(axis)]; }
    float GetTotalPreferredSize(int axis) const { return m_TotalPreferredSize[Axis(axis)]; }
    float GetTotalFlexibleSize(int axis) const { return m_TotalFlexibleSize[Axis(axis)]; }
    bool IsLayoutDirty() const noexcept { return m_Dirty; }
    void SetDirty() noexcept { m_Dirty = true; }
    // One layout pass, as the layout system runs it: horizontal input and placing, then vertical.
    void Rebuild();

    // The four calls of the layout system.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    bool UsesRectTransform() const noexcept override { return true; }
    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;
    void OnTransformChildrenChanged() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    // The base's own horizontal input step: gathers the children that take part in layout.
    void GatherRectChildren();
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& rect, int axis, float pos);
    RectTransform& rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const noexcept { return m_RectChildren; }

private:
    static int Axis(int axis) noexcept { return axis == 0 ? 0 : 1; }
    template <class T> void SetProperty(T& field, T value)
    {
        if (!(field == value))
        {
            field = value;
            SetDirty();
        }
    }

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    RectOffset m_Padding;
    Platform::Engine::TextAnchor m_ChildAlignment = Platform::Engine::TextAnchor::UpperLeft;
    float m_TotalMinSize[2] = {0, 0};
    float m_TotalPreferredSize[2] = {0, 0};
    float m_TotalFlexibleSize[2] = {0, 0};
    std::vector<RectTransform*> m_RectChildren;
    bool m_Dirty = true;
};

} // namespace CorvaFramework
