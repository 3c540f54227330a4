/*
 * Declares the row form of the curve layout group, overriding the four layout steps that the
 * base's Rebuild calls in order.
 */
#pragma once
// One bent row.

#include "framework/gui/controls/CurveHorizontalOrVerticalLayoutGroup.h"

namespace CorvaFramework
{

class CurveHorizontalLayoutGroup : public CurveHorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace CorvaFramework
