/*
 * Measures the children of a curve layout group and places them along a bent line. CalcAlongAxis
 * adds up the children's sizes and stores totals per axis; SetChildrenAlongAxis reads those totals
 * back to share out the group's real size. Input for an axis must therefore run before placing on
 * it, and the children must be gathered before either. Both the line position and the cross
 * position of a child are set in the one placing step that runs along the line.
 */
#include "framework/gui/controls/CurveHorizontalOrVerticalLayoutGroup.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace CorvaFramework
{

using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;

namespace
{
float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
// Bounds as the runtime's clamp takes them: the lower one first, so a lower bound above the upper wins.
float Clamp(float value, float min, float max)
{
    if (value < min)
    {
        return min;
    }
    return value > max ? max : value;
}
float Lerp(float a, float b, float t)
{
    // The clamped t keeps the result between a and b, so a child never shrinks below its minimum
    // here.
    return a + (b - a) * Clamp01(t);
}
float Along(Platform::Engine::Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace

void CurveHorizontalOrVerticalLayoutGroup::Rebuild()
{
    // This step also refreshes the child list, so it has to stay first.
    CalculateLayoutInputHorizontal();
    SetLayoutHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutVertical();
}

void CurveHorizontalOrVerticalLayoutGroup::GatherRectChildren()
{
    // Replaces the whole list; the later steps of the pass reuse it without looking at the
    // children again.
    m_RectChildren = RectChildren();
}

void CurveHorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                         bool childForceExpand, float& min, float& preferred,
                                                         float& flexible) const
{
    if (!controlSize)
    {
        // A size the group does not control is fixed: minimum and preferred are both the child's
        // current size delta, so only flexible space can widen its slot.
        min = Along(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    }
    else
    {
        min = Platform::Engine::LayoutUtility::GetMinSize(child, axis);
        preferred = std::max(min, Platform::Engine::LayoutUtility::GetPreferredSize(child, axis));
        flexible = Platform::Engine::LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (childForceExpand)
    {
        // Forced expansion gives a child at least one share of spare space, while a larger
        // flexible size of its own is kept.
        flexible = std::max(flexible, 1.0f);
    }
}

void CurveHorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float combinedPadding =
        static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpandSize = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // True when this axis runs across the line: axis 1 for a row, axis 0 for a column. Across the
    // line the largest child decides the totals; along it the sizes add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : m_RectChildren)
    {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
        if (alongOtherAxis)
        {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !m_RectChildren.empty())
    {
        // The loop added a gap after every child, including the last. Three children with a
        // spacing of 10 added 30, and taking one back leaves the two real gaps. An empty group
        // added none, hence the test above.
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void CurveHorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    // Placing across the line is skipped, because the pass along the line sets both coordinates of
    // each child.
    if (isVertical ^ (axis == 1))
    {
        return;
    }
    RectTransform& rect = Rect();
    const float size = axis == 0 ? rect.GetRect().width : rect.GetRect().height;
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpandSize = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float alignmentOnAxis = AlignmentOnAxis(axis);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const int otherAxis = 1 - axis;

    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    if (GetTotalFlexibleSize(axis) == 0 && GetTotalPreferredSize(axis) < size)
    {
        // With room to spare and no child to take it, the block moves as a whole to where the
        // alignment puts it. The padding is taken out, since the total includes it.
        pos = StartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
    }
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    {
        // How far the children grow from minimum to preferred: totals of 100 and 200 in a group
        // 150 long give 0.5. Equal totals skip this, which avoids dividing by zero.
        minMaxLerp =
            Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    float itemFlexibleMultiplier = 0;
    if (size > GetTotalPreferredSize(axis) && GetTotalFlexibleSize(axis) > 0)
    {
        // Space beyond the preferred total, per unit of flexible size: 300 available, 200
        // preferred and 2 flexible units give 50 each.
        itemFlexibleMultiplier = (size - GetTotalPreferredSize(axis)) / GetTotalFlexibleSize(axis);
    }

    for (RectTransform* child : m_RectChildren)
    {
        float offset = 0;
        if (End != 0)
        {
            // The child's leading edge picks the point on the curves. With End 300 and pos 150, t
            // is 0.5; if the scale curve gives 0.5 there, scales from 1 to 1.5 yield 1.25, and a
            // childSize of 40 by 20 becomes 50 by 25.
            const float t = pos / End;
            const float scale = scaleFrom + scaleCurve.Evaluate(t) * (scaleTo - scaleFrom);
            // Must come before GetChildSizes, which reads this size delta when the group does not
            // control sizes.
            child->SetSizeDelta(Vector2(childSize.x * scale, childSize.y * scale));
            // Here positionTo is a factor on the curve, not an end value: 0.5 on the curve with
            // positionTo 50 and positionFrom 10 moves the child by 35.
            offset = positionCurve.Evaluate(t) * positionTo + positionFrom;
        }
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
        const float childSizeOnAxis = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;

        float min2 = 0;
        float preferred2 = 0;
        float flexible2 = 0;
        GetChildSizes(*child, otherAxis, controlSize, childForceExpandSize, min2, preferred2, flexible2);
        // The line's size and padding bound the cross size, as the groups have always done.
        const float required = Clamp(size - combinedPadding, min2, flexible2 > 0 ? size : preferred2);
        const float start = StartOffset(otherAxis, required);
        if (controlSize)
        {
            SetChildAlongAxis(*child, otherAxis, offset + start, required);
            SetChildAlongAxis(*child, axis, pos, childSizeOnAxis);
        }
        else
        {
            const float crossOffset = (required - Along(child->SizeDelta(), otherAxis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, otherAxis, offset + start + crossOffset,
                              Along(child->SizeDelta(), otherAxis));
            // The child keeps its own size and is aligned inside its slot: a 40 wide child in a 60
            // wide slot moves by 10 at an alignment of 0.5.
            const float lineOffset = (childSizeOnAxis - Along(child->SizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + lineOffset, Along(child->SizeDelta(), axis));
        }
        // Advances by the slot, not by the child's own size, so expanded slots keep their gaps.
        pos += childSizeOnAxis + m_Spacing;
    }
}

void CurveHorizontalOrVerticalLayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred,
                                                                 float totalFlexible, int axis)
{
    m_totalMin[Axis(axis)] = totalMin;
    m_totalPreferred[Axis(axis)] = totalPreferred;
    m_TotalFlexibleSize[Axis(axis)] = totalFlexible;
}

} // namespace CorvaFramework
