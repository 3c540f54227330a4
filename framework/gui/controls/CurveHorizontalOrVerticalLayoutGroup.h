#pragma once
// Layout groups that line up their children in one row or one column like the ordinary layout groups,
// and bend the line: each child is moved across the line and scaled by two curves evaluated at its
// position along it (position / End; End 0 keeps the line straight and the sizes alone). They sit on
// objects of the GUI's object templates, which set their curves and values.
//
// The group carries the layout-group base it needs (padding, child alignment, the totals per axis, the
// start offset of a block, the placing of a child); the engine's layout stage lays it out every frame,
// and LayoutRebuilder at once.

#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector2.h"

#include <vector>

namespace CorvaFramework
{

class CurveHorizontalOrVerticalLayoutGroup : public Platform::Engine::LayoutGroup
{
public:
    using Vector2 = Platform::Engine::Vector2;
    using RectTransform = Platform::Engine::RectTransform;

    // Set by the object templates.
    Vector2 childSize;
    float positionFrom = 0;
    float scaleFrom = 1;
    float positionTo = 0;
    float scaleTo = 1;
    float End = 0;
    Platform::Engine::AnimationCurve scaleCurve;
    Platform::Engine::AnimationCurve positionCurve;

    // The engine lays every group out each frame, so a stored change takes effect in the next pass.
    float spacing() const noexcept { return m_Spacing; }
    void spacing(float value) { m_Spacing = value; }
    bool childForceExpandWidth() const noexcept { return m_ChildForceExpandWidth; }
    void childForceExpandWidth(bool value) { m_ChildForceExpandWidth = value; }
    bool childForceExpandHeight() const noexcept { return m_ChildForceExpandHeight; }
    void childForceExpandHeight(bool value) { m_ChildForceExpandHeight = value; }
    bool childControlWidth() const noexcept { return m_ChildControlWidth; }
    void childControlWidth(bool value) { m_ChildControlWidth = value; }
    bool childControlHeight() const noexcept { return m_ChildControlHeight; }
    void childControlHeight(bool value) { m_ChildControlHeight = value; }

    // The layout input of an axis, as the last input step set it.
    float GetTotalMinSize(int axis) const { return m_totalMin[Axis(axis)]; }
    float GetTotalPreferredSize(int axis) const { return m_totalPreferred[Axis(axis)]; }
    float GetTotalFlexibleSize(int axis) const { return m_TotalFlexibleSize[Axis(axis)]; }
    // What a group above reads of this one through the layout utility.
    float FlexibleWidth() const override { return m_TotalFlexibleSize[0]; }
    float FlexibleHeight() const override { return m_TotalFlexibleSize[1]; }
    // One layout pass of this group alone: horizontal input and placing, then vertical.
    void Rebuild();

protected:
    // The base's own horizontal input step: gathers the children that take part in layout.
    void GatherRectChildren();
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

private:
    static int Axis(int axis) noexcept { return axis == 0 ? 0 : 1; }

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    float m_TotalFlexibleSize[2] = {0, 0};
    std::vector<RectTransform*> m_RectChildren;
};

} // namespace CorvaFramework
