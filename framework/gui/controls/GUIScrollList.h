#pragma once
// A scroll area whose content lays its children in one row or one column, each at its own size.
// Cell size and spacing have no effect; padding goes to the row or column.

#include "framework/gui/controls/GUIScrollRect.h"

namespace CorvaFramework
{

class GUIScrollList : public GUIScrollRect
{
public:
    static std::shared_ptr<GUIScrollList> CreateScrollList(const std::string& key, int32_t x, int32_t y, int32_t w,
                                                           int32_t h, bool ishorizontal, const ElementPtr& parent,
                                                           UIAroundPivot childPivot, UIAnchor childAnchor,
                                                           bool autoDepth);

    int32_t GetPreferredWidth() override;
    int32_t GetPreferredHeight() override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
};

} // namespace CorvaFramework
