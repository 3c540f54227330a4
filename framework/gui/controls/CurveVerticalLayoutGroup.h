/*
 * Declares the column form of the curve layout group, overriding the four layout steps that the
 * base's Rebuild calls in order.
 */
#pragma once
// One bent column.

#include "framework/gui/controls/CurveHorizontalOrVerticalLayoutGroup.h"

namespace CorvaFramework
{

class CurveVerticalLayoutGroup : public CurveHorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace CorvaFramework
