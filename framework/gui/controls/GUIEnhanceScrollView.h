#pragma once
// The carousel element: its main object carries the layout behaviour, the drag forwarder and a clear
// picture that catches the pointer. Items added to it sit along the view's curves; which item is the
// centre reaches the window scripts as a UI message. It reuses member ids of other controls for its own
// values, and stays hidden until a script sets a real centre index. Its pivot and anchor stay centred.

#include "framework/gui/UIElement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class EnhanceScrollView;

class GUIEnhanceScrollView : public UIElement
{
public:
    static constexpr int32_t DepthCurveEnum = static_cast<int32_t>(eUIMember::slider_value);
    static constexpr int32_t ScaleCurveEnum = static_cast<int32_t>(eUIMember::slider_handleImgSize);
    static constexpr int32_t PositionCurveEnum = static_cast<int32_t>(eUIMember::slider_fillImgSize);
    static constexpr int32_t OffsetPositionCurveEnum = static_cast<int32_t>(eUIMember::slider_bgImgSize);
    static constexpr int32_t CenterIndexEnum = static_cast<int32_t>(eUIMember::scrollRect_ChildAnchor);
    static constexpr int32_t IncludeHideItemEnum = static_cast<int32_t>(eUIMember::scrollRect_ChildPivot);
    static constexpr int32_t OffsetPosEnum = static_cast<int32_t>(eUIMember::scrollRect_ChildSpacing);
    // The centre index of a view not placed yet.
    static constexpr int32_t faultCenterIndex = -1;

    static std::shared_ptr<GUIEnhanceScrollView> CreateEnhanceScrollView(const std::string& key, int32_t x,
                                                                         int32_t y, int32_t w, int32_t h,
                                                                         bool ishorizontal, Vector2 childSize,
                                                                         const ElementPtr& parent,
                                                                         int32_t offsetPos, bool autoDepth);

    // The curves as curve text.
    std::optional<std::string> DepthCurve() const;
    void DepthCurve(const std::optional<std::string>& value);
    std::optional<std::string> ScaleCurve() const;
    void ScaleCurve(const std::optional<std::string>& value);
    std::optional<std::string> PositionCurve() const;
    void PositionCurve(const std::optional<std::string>& value);
    std::optional<std::string> OffsetPositionCurve() const;
    void OffsetPositionCurve(const std::optional<std::string>& value);
    // Every write centres the view on the index at once, also on the index stored already.
    int32_t CenterIndex() const;
    void CenterIndex(int32_t value);
    bool IncludeHideItem() const;
    void IncludeHideItem(bool value);
    Vector2 ChildSize() const;
    void ChildSize(Vector2 value);
    int32_t OffsetPos() const;
    void OffsetPos(int32_t value);
    // The layout behaviour on the main object; null without one.
    EnhanceScrollView* ScrollRect() const;

    // Writes are refused: the view stays centred.
    UIAroundPivot Pivot() const override;
    void Pivot(UIAroundPivot value) override;
    UIAnchor Anchor() const override;
    void Anchor(UIAnchor value) override;

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    // Makes the child an item of the view; a child without a main scene object is destroyed.
    void AddChild(const ElementPtr& child) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;

private:
    void OnSelectStateChange(bool isCenter, int32_t index);
    void ApplyCurve(int32_t key);
};

} // namespace CorvaFramework
