/*
 * Runs the shared curve layout with the line along axis 0. The horizontal input step must come
 * first, because it gathers the children the other three steps walk.
 */
#include "framework/gui/controls/CurveHorizontalLayoutGroup.h"

namespace CorvaFramework
{

namespace
{
constexpr bool isVertical = false;
}

void CurveHorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    GatherRectChildren();
    CalcAlongAxis(0, isVertical);
}

void CurveHorizontalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1, isVertical);
}

void CurveHorizontalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0, isVertical);
}

void CurveHorizontalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1, isVertical);
}

} // namespace CorvaFramework
