/*
 * Runs the shared curve layout with the line along axis 1. Children are still gathered in the
 * horizontal input step, since that one comes first for columns too.
 */
#include "framework/gui/controls/CurveVerticalLayoutGroup.h"

namespace CorvaFramework
{

namespace
{
constexpr bool isVertical = true;
}

void CurveVerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    GatherRectChildren();
    CalcAlongAxis(0, isVertical);
}

void CurveVerticalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1, isVertical);
}

void CurveVerticalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0, isVertical);
}

void CurveVerticalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1, isVertical);
}

} // namespace CorvaFramework
