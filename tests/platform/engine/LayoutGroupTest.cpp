/*
 * Builds boxes of child rectangles under a canvas, lets layout components arrange them and checks
 * the resulting places and sizes. Box() creates the tree, a test adds and configures a group, and
 * a layout pass runs through Step() or an immediate rebuild. Place() then reads the result as a
 * distance from the box's top-left corner, so expected values grow to the right and downwards.
 */
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// Supplies the box to lay out and the measure for its children; the layout components themselves
// are added by the tests.
class LayoutGroupTest : public EngineTest
{
protected:
    // A top-left anchored box with `count` children of the given sizes.
    SceneObject* Box(const std::vector<Vector2>& sizes)
    {
        SceneObject* canvas = NewCanvas();
        SceneObject* box = Element("Box", canvas, {0, 0}, {500, 500});
        RectTransform* rect = box->GetRectTransform();
        // Anchors and pivot all sit at the top-left corner, so a box resized by a fitter keeps
        // that corner and grows right and down.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        int i = 0;
        for (Vector2 size : sizes)
        {
            Element("C" + std::to_string(i++), box, {0, 0}, size);
        }
        return box;
    }

    // Left and top of a child inside the box, measured inwards from the box's top-left corner.
    static Vector2 Place(SceneObject* box, int index)
    {
        RectTransform* child = box->Child(static_cast<std::size_t>(index))->GetRectTransform();
        const auto corners = child->GetWorldCorners();
        const auto boxCorners = box->GetRectTransform()->GetWorldCorners();
        // Corner 1 is the top-left one. World y points up, so the y difference is taken the other
        // way round to make downward distances positive.
        return {corners[1].x - boxCorners[1].x, boxCorners[1].y - corners[1].y};
    }
};

TEST_F(LayoutGroupTest, AVerticalGroupStacksChildrenAtTheirOwnSizesAndTheFitterWrapsThem)
{
    SceneObject* box = Box({{40, 10}, {60, 20}, {30, 30}});
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    // With control and forced expansion off, the group only positions the children; their own
    // sizes stay as Box() set them.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(5);
    // The order is left, right, top, bottom: the first child lands at x = 2, y = 4.
    group->SetPadding({2, 3, 4, 6});
    auto* fitter = box->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_EQ(Place(box, 0), (Vector2{2, 4}));
    EXPECT_EQ(Place(box, 1), (Vector2{2, 19}));
    // 4 + 10 + 5 = 19 for the second child, 19 + 20 + 5 = 44 for the third.
    EXPECT_EQ(Place(box, 2), (Vector2{2, 44}));
    // 4 + 10 + 5 + 20 + 5 + 30 + 6 high, 2 + 60 + 3 wide.
    EXPECT_EQ(box->GetRectTransform()->GetRect().height, 80);
    EXPECT_EQ(box->GetRectTransform()->GetRect().width, 65);
}

TEST_F(LayoutGroupTest, AGroupThatControlsSizesGivesChildrenTheirPreferredSize)
{
    SceneObject* box = Box({{40, 10}, {60, 20}});
    // The preferred height of 33 has to win over the child's own height of 10.
    box->Child(0)->AddComponent<LayoutElement>()->SetPreferredHeight(33);
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    // Otherwise the spare height of the 500 high box would be shared out among the children and
    // hide their preferred sizes.
    group->SetChildForceExpandHeight(false);
    group->SetChildControlWidth(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*box->GetRectTransform());
    EXPECT_EQ(box->Child(0)->GetRectTransform()->GetRect().height, 33);
    // No layout element: a controlled child has no preferred size of its own.
    EXPECT_EQ(box->Child(1)->GetRectTransform()->GetRect().height, 0);
    EXPECT_EQ(Place(box, 1).y, 33);
}

TEST_F(LayoutGroupTest, AGridFillsRowsOrColumnsByItsConstraint)
{
    struct Case
    {
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Axis start;
        Vector2 third; // place of the third of five cells
        Vector2 preferred;
    };
    // Cells repeat every 80 + 10 = 90. Five cells with a count of 2 need three lines in the other
    // direction, so the preferred size is 2 * 80 + 10 = 170 by 3 * 80 + 2 * 10 = 260. With two
    // rows, the third cell is third in the top row (x = 180) when filling rows first, but tops the
    // second column (x = 90) when filling columns first.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::FixedColumnCount, GridLayoutGroup::Axis::Horizontal, {0, 90}, {170, 260}},
        {GridLayoutGroup::Constraint::FixedRowCount, GridLayoutGroup::Axis::Horizontal, {180, 0}, {260, 170}},
        {GridLayoutGroup::Constraint::FixedRowCount, GridLayoutGroup::Axis::Vertical, {90, 0}, {260, 170}},
    };
    for (const Case& c : cases)
    {
        SceneObject* box = Box(std::vector<Vector2>(5, Vector2{10, 10}));
        auto* grid = box->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({80, 80});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(2);
        grid->SetStartAxis(c.start);
        Step();
        EXPECT_EQ(Place(box, 2), c.third) << static_cast<int>(c.constraint);
        EXPECT_EQ(box->Child(3)->GetRectTransform()->GetRect().width, 80);
        grid->CalculateLayoutInputHorizontal();
        grid->CalculateLayoutInputVertical();
        EXPECT_EQ((Vector2{grid->PreferredWidth(), grid->PreferredHeight()}), c.preferred);
        // Removes the whole tree from the canvas down, so the next case starts with a canvas of
        // its own.
        Object::DestroyImmediate(&box->Root());
    }
}

} // namespace
} // namespace CorvaTest
