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
    return a + (b - a) * Clamp01(t);
}
float Along(Platform::Engine::Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace

void CurveHorizontalOrVerticalLayoutGroup::padding(RectOffset value)
{
    const RectOffset& p = m_Padding;
    if (p.left != value.left || p.right != value.right || p.top != value.top || p.bottom != value.bottom)
    {
        m_Padding = value;
        SetDirty();
    }
}

void CurveHorizontalOrVerticalLayoutGroup::Rebuild()
{
    m_Dirty = false;
    CalculateLayoutInputHorizontal();
    SetLayoutHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutVertical();
}

void CurveHorizontalOrVerticalLayoutGroup::LateUpdate()
{
    if (m_Dirty)
    {
        Rebuild();
    }
}

RectTransform& CurveHorizontalOrVerticalLayoutGroup::rectTransform() const
{
    SceneObject& owner = GetSceneObject();
    return owner.AddRectTransform();
}

void CurveHorizontalOrVerticalLayoutGroup::GatherRectChildren()
{
    m_RectChildren.clear();
    const SceneObject& owner = GetSceneObject();
    for (std::size_t i = 0; i < owner.ChildCount(); ++i)
    {
        SceneObject* child = owner.Child(i);
        if (child != nullptr && child->ActiveInHierarchy() && child->GetRectTransform() != nullptr)
        {
            m_RectChildren.push_back(child->GetRectTransform());
        }
    }
}

void CurveHorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                         bool childForceExpand, float& min, float& preferred,
                                                         float& flexible) const
{
    if (!controlSize)
    {
        min = Along(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    }
    else
    {
        // A plain object asks for nothing; a nested curve group for the totals it computed.
        min = 0;
        preferred = 0;
        flexible = 0;
        if (const auto* nested = child.GetSceneObject().GetComponent<CurveHorizontalOrVerticalLayoutGroup>())
        {
            min = nested->GetTotalMinSize(axis);
            preferred = std::max(min, nested->GetTotalPreferredSize(axis));
            flexible = nested->GetTotalFlexibleSize(axis);
        }
    }
    if (childForceExpand)
    {
        flexible = std::max(flexible, 1.0f);
    }
}

void CurveHorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpandSize = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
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
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void CurveHorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    if (isVertical ^ (axis == 1))
    {
        return;
    }
    RectTransform& rect = rectTransform();
    const float size = axis == 0 ? rect.GetRect().width : rect.GetRect().height;
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpandSize = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const int otherAxis = 1 - axis;

    float pos = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    if (GetTotalFlexibleSize(axis) == 0 && GetTotalPreferredSize(axis) < size)
    {
        pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
    }
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    {
        minMaxLerp =
            Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    float itemFlexibleMultiplier = 0;
    if (size > GetTotalPreferredSize(axis) && GetTotalFlexibleSize(axis) > 0)
    {
        itemFlexibleMultiplier = (size - GetTotalPreferredSize(axis)) / GetTotalFlexibleSize(axis);
    }

    for (RectTransform* child : m_RectChildren)
    {
        float offset = 0;
        if (End != 0)
        {
            const float t = pos / End;
            const float scale = scaleFrom + scaleCurve.Evaluate(t) * (scaleTo - scaleFrom);
            child->SetSizeDelta(Vector2(childSize.x * scale, childSize.y * scale));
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
        const float start = GetStartOffset(otherAxis, required);
        if (controlSize)
        {
            SetChildAlongAxis(*child, otherAxis, offset + start, required);
            SetChildAlongAxis(*child, axis, pos, childSizeOnAxis);
        }
        else
        {
            const float crossOffset = (required - Along(child->SizeDelta(), otherAxis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, otherAxis, offset + start + crossOffset);
            const float lineOffset = (childSizeOnAxis - Along(child->SizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + lineOffset);
        }
        pos += childSizeOnAxis + m_Spacing;
    }
}

void CurveHorizontalOrVerticalLayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred,
                                                                 float totalFlexible, int axis)
{
    m_TotalMinSize[Axis(axis)] = totalMin;
    m_TotalPreferredSize[Axis(axis)] = totalPreferred;
    m_TotalFlexibleSize[Axis(axis)] = totalFlexible;
}

float CurveHorizontalOrVerticalLayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const RectTransform& rect = rectTransform();
    const float availableSpace = axis == 0 ? rect.GetRect().width : rect.GetRect().height;
    const float surplusSpace = availableSpace - requiredSpace;
    return static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top) + surplusSpace * GetAlignmentOnAxis(axis);
}

float CurveHorizontalOrVerticalLayoutGroup::GetAlignmentOnAxis(int axis) const
{
    const int alignment = static_cast<int>(m_ChildAlignment);
    return axis == 0 ? static_cast<float>(alignment % 3) * 0.5f : static_cast<float>(alignment / 3) * 0.5f;
}

void CurveHorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size)
{
    rect.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void CurveHorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos)
{
    SetChildAlongAxis(rect, axis, pos, Along(rect.SizeDelta(), axis));
}

} // namespace CorvaFramework
