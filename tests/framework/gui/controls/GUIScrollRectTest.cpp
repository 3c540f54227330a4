/*
 * Checks how scroll areas and lists lay out, accept, move and refresh their children, using real
 * scene objects and layout components. A child added to a scroll area is placed under its grid,
 * which sits inside the viewport, and not under the area's own object. Sizes given by layout are
 * read after a Step, because adding a child or changing a cell size takes effect when layout runs.
 * The fixture supplies the canvas, and the log capture from its base is compared line by line
 * where children are refused.
 */
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIList.h"
#include "framework/gui/controls/GUIScrollList.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/UIElementTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::GridLayoutGroup;
using Platform::Engine::HorizontalOrVerticalLayoutGroup;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Testkit::UiDriver;

namespace CorvaTest
{
namespace
{

class GUIScrollRectTest : public UIElementTest
{
protected:
    // "Canvas/Bag", 200 by 100 at the canvas's top left.
    std::shared_ptr<GUIScrollRect> MakeScrollRect(bool horizontal, int32_t constraintCount, Vector2 childSize)
    {
        // The canvas is a bare scene object and not a UIElement, so it cannot be passed as the
        // parent here. The area is created without one and its scene object is moved under the
        // canvas afterwards. The constraint count means rows for a horizontal area and columns for
        // a vertical one.
        auto scroll = GUIScrollRect::CreateScrollRect("Bag", 0, 0, 200, 100, 0, horizontal, childSize,
                                                      nullptr, UIAroundPivot::TopLeft, UIAnchor::TopLeft,
                                                      constraintCount, false);
        scroll->MainGo()->Go()->SetParent(canvas);
        return scroll;
    }

    static SceneObject* Go(const std::shared_ptr<UIElement>& element) { return element->MainGo()->Go(); }

    static Platform::Engine::Rect RectOf(SceneObject* object)
    {
        return object->GetRectTransform()->GetRect();
    }

    // Created with the fixture object, so it is there before the test body runs.
    SceneObject* canvas = NewCanvas();
};

TEST_F(GUIScrollRectTest, AHorizontalGridHasFixedRowsAndWidensWithItsChildren)
{
    auto scroll = MakeScrollRect(true, 2, {80, 80});
    EXPECT_TRUE(scroll->ScrollRect()->Horizontal());
    EXPECT_FALSE(scroll->ScrollRect()->Vertical());
    SceneObject* grid = scroll->GridLayout()->Go();
    EXPECT_EQ(grid->Parent(), scroll->Viewport()->Go());
    float lastWidth = 0;
    for (int i = 0; i < 5; ++i)
    {
        auto child = Make<SceneElement>("Item" + std::to_string(i), scroll, false, 0, 0, 10, 10);
        EXPECT_EQ(Go(child)->Parent(), grid);
        Step();
        // The child was made 10 wide. The grid overrides that with its cell size.
        EXPECT_EQ(RectOf(Go(child)).width, 80);
        // With two rows, one to five children need 1, 1, 2, 2 and 3 columns, so the width may stay
        // the same from one child to the next but must not shrink.
        EXPECT_GE(RectOf(grid).width, lastWidth);
        lastWidth = RectOf(grid).width;
    }
    // Five children in two rows take three columns: 3 x 80 = 240 wide and 2 x 80 = 160 high.
    EXPECT_EQ(RectOf(grid).width, 240);
    EXPECT_EQ(RectOf(grid).height, 160);
    EXPECT_EQ(scroll->GetPreferredWidth(), 240);
    EXPECT_EQ(scroll->GetPreferredHeight(), 160);
}

TEST_F(GUIScrollRectTest, AZeroCellSizeStopsTheGridAndAnotherSizeResumesIt)
{
    auto scroll = MakeScrollRect(false, 2, {80, 80});
    auto a = Make<SceneElement>("A", scroll, false, 0, 0, 10, 10);
    auto b = Make<SceneElement>("B", scroll, false, 0, 0, 10, 10);
    Step();
    // Remembered while the grid is active, to show later that switching it off leaves the children
    // where they were.
    const Vector2 placed = Go(b)->GetRectTransform()->AnchoredPosition();
    scroll->ChildSize({0, 0});
    EXPECT_FALSE(scroll->GridLayout()->Go()->GetComponent<GridLayoutGroup>()->Enabled());
    // A running grid would set the width back to 80 in the next step, so a width that stays at 10
    // proves the grid has stopped.
    Go(b)->GetRectTransform()->SetSizeDelta({10, 10});
    Step();
    EXPECT_EQ(RectOf(Go(b)).width, 10);
    EXPECT_EQ(Go(b)->GetRectTransform()->AnchoredPosition(), placed);
    // A non-zero size switches the grid on again, and it then resizes both children, the one
    // changed by hand and the one left alone.
    scroll->ChildSize({50, 40});
    Step();
    EXPECT_EQ(RectOf(Go(b)).width, 50);
    EXPECT_EQ(RectOf(Go(a)).height, 40);
}

TEST_F(GUIScrollRectTest, SettingTheNormalizedPositionMovesTheViewEvenToTheStoredValue)
{
    auto scroll = MakeScrollRect(false, 1, {200, 50});
    for (int i = 0; i < 6; ++i)
    {
        Make<SceneElement>("Row" + std::to_string(i), scroll, false, 0, 0, 10, 10);
    }
    // Layout has to run first so that the content gets its height. Six rows of 50 make 300, which
    // in a viewport of 100 leaves 200 to scroll.
    Step();
    Platform::Engine::RectTransform* content = scroll->GridLayout()->Go()->GetRectTransform();
    // Vertical 0 is the end of the content, so it moves up by the whole 200.
    scroll->NormalizedPosition({0, 0});
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 0.01f);
    // Moves the content without going through the view, whose stored position is still (0, 0). A
    // setter that skipped equal values would leave the content at 20.
    content->SetAnchoredPosition({0, 20});
    scroll->NormalizedPosition({0, 0});
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 0.01f);

    // Read back turned over and clamped: the start (0, 1) reads (1, 0); past the end reads 0.
    scroll->NormalizedPosition({0, 1});
    EXPECT_EQ(scroll->GetNormalizedPosition(), (Vector2{1, 0}));
    // Each value is subtracted from 1 and then limited to 0 to 1: -0.2 gives 1.2 and reads 1,
    // while 1.2 gives -0.2 and reads 0.
    scroll->ScrollRect()->SetVerticalNormalizedPosition(-0.2f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1, 0.0001f);
    scroll->ScrollRect()->SetVerticalNormalizedPosition(1.2f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0, 0.0001f);
}

TEST_F(GUIScrollRectTest, ADraggedGridFollowsThePointerThroughTheViewport)
{
    auto scroll = MakeScrollRect(false, 1, {200, 50});
    for (int i = 0; i < 6; ++i)
    {
        Make<SceneElement>("Row" + std::to_string(i), scroll, false, 0, 0, 10, 10);
    }
    // With inertia the content could go on moving after the release, and the distance would no
    // longer equal the drag.
    scroll->ScrollRect()->SetInertia(false);
    Step();
    // A drag of 60 stays inside the 200 that can be scrolled, so no edge limits the movement.
    UiDriver::Drag("Canvas/Bag", {0, 60}, 4);
    EXPECT_NEAR(scroll->GridLayout()->Go()->GetRectTransform()->AnchoredPosition().y, 60, 0.01f);
}

TEST_F(GUIScrollRectTest, PaddingIsTruncatedAndOnlyReachesAGrid)
{
    auto scroll = MakeScrollRect(false, 1, {80, 80});
    // Fractions are cut towards zero: 0.6 gives 0, 3.9 gives 3, 2.9 gives 2 and -1.5 gives -1.
    // Rounding would give 4 for 3.9, and rounding down would give -2 for -1.5.
    scroll->PaddingHorizontal({0.6f, 3.9f});
    scroll->PaddingVertical({2.9f, -1.5f});
    const auto& padding = scroll->GridLayout()->Go()->GetComponent<GridLayoutGroup>()->Padding();
    EXPECT_EQ(padding.left, 0);
    EXPECT_EQ(padding.right, 3);
    EXPECT_EQ(padding.top, 2);
    EXPECT_EQ(padding.bottom, -1);
    // Child control flags need a row or column group; a grid has none.
    scroll->ChildControlWidth(true);
    // The view stores the flag itself, so it reads back as set although no component carries it.
    EXPECT_TRUE(scroll->ChildControlWidth());
}

TEST_F(GUIScrollRectTest, ARefusedChildIsDestroyedWithOneLogLine)
{
    struct Case
    {
        const char* name;
        // Builds the child with the scroll area as parent. The refusal happens during this call,
        // so the child comes back already destroyed.
        std::function<std::shared_ptr<UIElement>(const std::shared_ptr<UIElement>&)> make;
        const char* line;
    };
    const Case cases[] = {
        {"nested scroll rect",
         [](const std::shared_ptr<UIElement>& parent)
         {
             return GUIScrollRect::CreateScrollRect("Inner", 0, 0, 50, 50, 0, false, {10, 10}, parent,
                                                    UIAroundPivot::TopLeft, UIAnchor::TopLeft, 1, false);
         },
         "GUIScrollRect 不允许嵌套使用"},
        {"nested scroll list",
         [](const std::shared_ptr<UIElement>& parent)
         {
             return GUIScrollList::CreateScrollList("Inner", 0, 0, 50, 50, true, parent,
                                                    UIAroundPivot::TopLeft, UIAnchor::TopLeft, false);
         },
         "GUIScrollRect 不允许嵌套使用"},
        {"no main object",
         [](const std::shared_ptr<UIElement>& parent) { return Make<UIElement>("Bare", parent); },
         "child 没有实例化"},
    };
    auto scroll = MakeScrollRect(false, 1, {80, 80});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The check below compares the whole log, so lines from the previous case would make it
        // fail.
        logs.Clear();
        auto child = c.make(scroll);
        EXPECT_TRUE(child->IsDestroy());
        // Being marked as destroyed is not enough: the child must also leave the element registry,
        // or it could still be found by its Guid. The test's own pointer keeps the object readable
        // for these checks.
        EXPECT_EQ(UIElement::Elements().count(child->Guid()), 0u);
        EXPECT_EQ(scroll->GetChildCount(), 0);
        // Comparing the full list also catches a second line for the same refusal.
        EXPECT_EQ(logs.Texts(), std::vector<std::string>{c.line});
    }
}

// A scroll list arranges its children in a row or column group instead of a grid, so there is no
// cell size to override their own.
TEST_F(GUIScrollRectTest, AScrollListKeepsChildSizesAndIgnoresSpacing)
{
    auto list = GUIScrollList::CreateScrollList("Chat", 0, 0, 200, 100, false, nullptr,
                                                UIAroundPivot::TopLeft, UIAnchor::TopLeft, false);
    list->MainGo()->Go()->SetParent(canvas);
    auto a = Make<SceneElement>("A", list, false, 0, 0, 30, 20);
    auto b = Make<SceneElement>("B", list, false, 0, 0, 60, 35);
    Step();
    EXPECT_EQ(RectOf(Go(a)).width, 30);
    EXPECT_EQ(RectOf(Go(b)).height, 35);
    // The heights add up to 20 + 35 = 55.
    EXPECT_EQ(list->GetPreferredHeight(), 55);
    // The value is stored and read back, but the group's spacing stays 0.
    list->ChildSpacing({10, 10});
    EXPECT_EQ(list->ChildSpacing(), (Vector2{10, 10}));
    EXPECT_EQ(list->GridLayout()->Go()->GetComponent<HorizontalOrVerticalLayoutGroup>()->Spacing(), 0);
    list->PaddingVertical({5, 0});
    Step();
    // Only the top padding is added: 55 + 5 = 60. Had the spacing of 10 been applied, this would
    // be 70.
    EXPECT_EQ(list->GetPreferredHeight(), 60);
}

TEST_F(GUIScrollRectTest, AListFitsItselfOutsideAScrollAreaAndSpacesAlongItsAxis)
{
    auto scroll = GUIScrollList::CreateScrollList("Rows", 0, 0, 200, 100, false, nullptr,
                                                  UIAroundPivot::TopLeft, UIAnchor::TopLeft, false);
    struct Case
    {
        const char* name;
        bool horizontal;
        bool inScroll;
        // The value expected from ChildSpacing({8, 20}): a horizontal list takes x, a vertical one
        // y.
        float spacing;
    };
    const Case cases[] = {
        {"horizontal alone", true, false, 8},
        {"vertical alone", false, false, 20},
        {"vertical in a scroll list", false, true, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto list = GUIList::CreateList(std::string("List") + c.name, 0, 0, 100, 50, 0, c.horizontal,
                                        c.inScroll ? std::shared_ptr<UIElement>(scroll) : nullptr, false);
        SceneObject* main = Go(list);
        // A list on its own needs a ContentSizeFitter to follow its content. Inside a scroll list
        // it must have none, so the missing component has to match inScroll.
        EXPECT_EQ(main->GetComponent<Platform::Engine::ContentSizeFitter>() == nullptr, c.inScroll);
        list->ChildSpacing({8, 20});
        // Asking for the common base class finds the group for either direction.
        auto* group = main->GetComponent<HorizontalOrVerticalLayoutGroup>();
        EXPECT_EQ(group->Spacing(), c.spacing);
        EXPECT_FALSE(group->ChildControlWidth());
        list->PaddingHorizontal({2.9f, -1.5f});
        EXPECT_EQ(group->Padding().left, 2);
        EXPECT_EQ(group->Padding().right, -1);
    }
    // A list in a vertical row group lets the group size its height.
    EXPECT_TRUE(scroll->ChildControlHeight());
    EXPECT_FALSE(scroll->ChildControlWidth());
    // This list is made without CreateList, and its preferred width is simply 0.
    EXPECT_EQ(Make<GUIList>("Plain")->GetPreferredWidth(), 0);
}

// OnRefresh takes a child index and a boxed value. It changes the label only when the index names
// an existing child and the value holds a plain int.
TEST_F(GUIScrollRectTest, ARefreshWritesANumberIntoItsRowsLabelAndOtherDataNothing)
{
    auto scroll = MakeScrollRect(false, 1, {80, 20});
    auto row = Make<SceneElement>("Row", scroll, false, 0, 0, 80, 20);
    auto label = GUILabel::CreateText("Name", "old", 0, 0, row, 80, 20, "", false, false, false);
    scroll->SetMemberObject(22, UIElement::AsObject(row));

    // Text, a 64-bit integer, a floating point number and an empty value are ignored in turn. The
    // index is valid each time, so the type alone decides.
    for (const Platform::Runtime::Boxed& data :
         {Platform::Runtime::Boxed("43"), Platform::Runtime::Boxed(int64_t{43}),
          Platform::Runtime::Boxed(4.3), Platform::Runtime::Boxed()})
    {
        scroll->OnRefresh(0, data);
        EXPECT_EQ(label->TextString(), "old");
    }
    // There is one child, so 0 is the only valid index. The value would be accepted, which leaves
    // the index as the reason that nothing is written.
    scroll->OnRefresh(1, 43);
    EXPECT_EQ(label->TextString(), "old") << "an index equal to the number of children";
    // The same number was ignored above as text and as a 64-bit integer. As an int it is written
    // as "43".
    scroll->OnRefresh(0, 43);
    EXPECT_EQ(label->TextString(), "43");
}

} // namespace
} // namespace CorvaTest
