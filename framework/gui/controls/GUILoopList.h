#pragma once
// The recycling line list: one row or column in which each cell takes its own preferred size. Every
// drag on it reaches its script with the drag delta.

#include "framework/gui/controls/GUILoopScrollRect.h"

namespace CorvaFramework
{

class GUILoopList : public GUILoopScrollRect
{
public:
    // `constraintCount` is ignored.
    static std::shared_ptr<GUILoopList> CreateLoopList(const std::string& key, int32_t x, int32_t y,
                                                       int32_t w, int32_t h, int32_t Max, bool ishorizontal,
                                                       Vector2 childSize, const ElementPtr& parent,
                                                       UIAroundPivot childPivot, UIAnchor childAnchor,
                                                       int32_t constraintCount, bool autoDepth);

    int32_t GetPreferredWidth() override;
    int32_t GetPreferredHeight() override;

protected:
    bool UsesGrid() const override { return false; }
    bool IsCell(const UIElement& element) const override;
    void LayoutContent(bool ishorizontal, int32_t constraintCount) override;
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    // The horizontal group when Horizontal is set, else the vertical one; null without it.
    Platform::Engine::HorizontalOrVerticalLayoutGroup* AxisLayoutGroup() const;
};

} // namespace CorvaFramework
