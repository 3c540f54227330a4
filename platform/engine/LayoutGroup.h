#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextGenerator.h"
#include "platform/engine/math/Vector2.h"

#include <vector>

namespace Platform::Engine
{

struct RectOffset
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const noexcept { return left + right; }
    int Vertical() const noexcept { return top + bottom; }
};

// What a layout component computes of itself for its parent's layout (-1: no opinion).
class ILayoutElement
{
public:
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;

protected:
    ~ILayoutElement() = default;
};

// Sizes an object asks of the layout group that places it; a negative size is not set. An object with
// ignoreLayout is left where it is.
class LayoutElement final : public Behaviour, public ILayoutElement
{
public:
    float MinWidth() const override { return m_minWidth; }
    float PreferredWidth() const override { return m_preferredWidth; }
    float MinHeight() const override { return m_minHeight; }
    float PreferredHeight() const override { return m_preferredHeight; }
    void SetMinWidth(float value) noexcept { m_minWidth = value; }
    void SetPreferredWidth(float value) noexcept { m_preferredWidth = value; }
    void SetMinHeight(float value) noexcept { m_minHeight = value; }
    void SetPreferredHeight(float value) noexcept { m_preferredHeight = value; }
    // The share of spare room the object asks for; negative: not set.
    float FlexibleWidth() const noexcept { return m_flexibleWidth; }
    float FlexibleHeight() const noexcept { return m_flexibleHeight; }
    void SetFlexibleWidth(float value) noexcept { m_flexibleWidth = value; }
    void SetFlexibleHeight(float value) noexcept { m_flexibleHeight = value; }
    bool IgnoreLayout() const noexcept { return m_ignoreLayout; }
    void SetIgnoreLayout(bool value) noexcept { m_ignoreLayout = value; }

protected:
    bool UsesRectTransform() const noexcept override { return true; }

private:
    float m_minWidth = -1;
    float m_preferredWidth = -1;
    float m_minHeight = -1;
    float m_preferredHeight = -1;
    float m_flexibleWidth = -1;
    float m_flexibleHeight = -1;
    bool m_ignoreLayout = false;
};

// The sizes layout reads off an object: its layout element's where set, else its layout group's, else
// (preferred only) its image's, else 0.
struct LayoutUtility
{
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

// Places the active children of its object inside its rectangle less the padding. The sizes it
// computes (CalculateLayoutInput*) are what a content-size fitter on the same object and a layout group
// above read. Laid out in the layout stage of every frame, and at once by LayoutRebuilder.
class LayoutGroup : public Behaviour, public ILayoutElement
{
public:
    const RectOffset& Padding() const noexcept { return m_padding; }
    void SetPadding(RectOffset padding) noexcept { m_padding = padding; }
    TextAnchor ChildAlignment() const noexcept { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment) noexcept { m_childAlignment = alignment; }

    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    void OnEnable() override;

    float MinWidth() const override { return m_totalMin[0]; }
    float PreferredWidth() const override { return m_totalPreferred[0]; }
    float MinHeight() const override { return m_totalMin[1]; }
    float PreferredHeight() const override { return m_totalPreferred[1]; }
    // The share of spare room the group asks of the group above: none for the ordinary groups, which
    // never share out spare room themselves.
    virtual float FlexibleWidth() const { return 0; }
    virtual float FlexibleHeight() const { return 0; }

protected:
    bool UsesRectTransform() const noexcept override { return true; }
    // The active children with a rect transform that do not ignore layout, in order.
    std::vector<RectTransform*> RectChildren() const;
    RectTransform& Rect() const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    float m_totalMin[2] = {0, 0};
    float m_totalPreferred[2] = {0, 0};
};

// One row (horizontal) or one column (vertical). Children keep their own size along an axis unless the
// group controls it, in which case they get their preferred size (or the inner size across the group
// when expanded).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float Spacing() const noexcept { return m_spacing; }
    void SetSpacing(float spacing) noexcept { m_spacing = spacing; }
    bool ChildControlWidth() const noexcept { return m_childControlWidth; }
    void SetChildControlWidth(bool value) noexcept { m_childControlWidth = value; }
    bool ChildControlHeight() const noexcept { return m_childControlHeight; }
    void SetChildControlHeight(bool value) noexcept { m_childControlHeight = value; }
    bool ChildForceExpandWidth() const noexcept { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) noexcept { m_childForceExpandWidth = value; }
    bool ChildForceExpandHeight() const noexcept { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) noexcept { m_childForceExpandHeight = value; }

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
    void DumpState(ComponentDump& out) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_isVertical(vertical) {}

private:
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred) const;
    bool Controls(int axis) const noexcept { return axis == 0 ? m_childControlWidth : m_childControlHeight; }
    bool Expands(int axis) const noexcept
    {
        return axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    }
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    bool m_isVertical;
    float m_spacing = 0;
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = true;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup
{
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup
{
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Equal cells, filled row by row (start axis horizontal) or column by column (vertical) from the top
// left; the constraint fixes the number of columns or rows.
class GridLayoutGroup final : public LayoutGroup
{
public:
    enum class Constraint : int
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2,
    };
    enum class Axis : int
    {
        Horizontal = 0,
        Vertical = 1,
    };

    Vector2 CellSize() const noexcept { return m_cellSize; }
    void SetCellSize(Vector2 size) noexcept { m_cellSize = size; }
    Vector2 Spacing() const noexcept { return m_spacing; }
    void SetSpacing(Vector2 spacing) noexcept { m_spacing = spacing; }
    Constraint GetConstraint() const noexcept { return m_constraint; }
    void SetConstraint(Constraint constraint) noexcept { m_constraint = constraint; }
    // At least 1.
    int ConstraintCount() const noexcept { return m_constraintCount; }
    void SetConstraintCount(int count) noexcept { m_constraintCount = count < 1 ? 1 : count; }
    Axis StartAxis() const noexcept { return m_startAxis; }
    void SetStartAxis(Axis axis) noexcept { m_startAxis = axis; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    void DumpState(ComponentDump& out) const override;

private:
    void CellCounts(int childCount, int& countX, int& countY) const;
    void SetCellsAlongAxis(int axis);

    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing{0, 0};
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
    Axis m_startAxis = Axis::Horizontal;
};

// Sizes its own object to the minimum or preferred size of the layout group on it, per axis.
class ContentSizeFitter final : public Behaviour
{
public:
    enum class FitMode : int
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2,
    };
    FitMode HorizontalFit() const noexcept { return m_fit[0]; }
    void SetHorizontalFit(FitMode mode) noexcept { m_fit[0] = mode; }
    FitMode VerticalFit() const noexcept { return m_fit[1]; }
    void SetVerticalFit(FitMode mode) noexcept { m_fit[1] = mode; }

    void SetLayout(int axis);
    void OnEnable() override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }

private:
    FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// The layout part of the layout stage, built into every engine: each tree of layout components (layout
// groups and content-size fitters whose parents carry none) is laid out, sizes computed bottom-up and
// applied top-down, horizontal before vertical. Runs before the canvases rebuild their graphics.
class LayoutRebuilder final : public EngineSystem
{
public:
    void RunStage(FrameStage stage) override;
    // Lays out the tree of layout components that `rect` belongs to, at once.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

} // namespace Platform::Engine
