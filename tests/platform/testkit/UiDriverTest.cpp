/*
 * Builds a small canvas, acts on it by element path through UiDriver and reads back which
 * components the event system reached. The fixture's members build the tree afresh for each test,
 * so counters start from their initial values and frames from 0. Sibling order decides what lies
 * on top: the cover hides the button's centre until a test moves the button to the end of its
 * siblings. The driver calls advance frames themselves, so the results can be checked directly
 * after the call.
 */
#include "platform/testkit/UiDriver.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;
using Platform::Testkit::UiPathError;
using testing::HasSubstr;
using testing::Not;

namespace CorvaTest
{
namespace
{

// Canvas (the screen)
//   Window      (0, 0)     600 x 400
//     Button    (100, 100) 200 x 80, centre (200, 140)
//       Caption (110, 110) 100 x 40, a label without handlers
//     Cover     (150, 120) 200 x 80: a later sibling over the button's centre
//     Field     (300, 250) 200 x 40
//     Secret    (300, 300) 200 x 40, a password field
//     List      (400, 20)  150 x 150, takes drags and scrolls
//       Row     (410, 30)  100 x 40, a button
class UiDriverTest : public EngineTest
{
protected:
    // Puts a Panel next to the control on the same object. The controls are not graphics
    // themselves, so the Panel is what a ray cast can hit, and switching off its raycast target
    // lets the pointer through.
    template <class T>
    T* Control(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size)
    {
        SceneObject* object = Element(name, parent, position, size);
        object->AddComponent<Panel>();
        return object->AddComponent<T>();
    }

    // Members are initialised in declaration order, so a parent has to stand above its children
    // here; moved below them, its pointer would be read before it is set.
    SceneObject* canvas = NewCanvas();
    SceneObject* window = Element("Window", canvas, {0, 0}, {600, 400});
    Panel* windowPanel = window->AddComponent<Panel>();
    Button* button = Control<Button>("Button", window, {100, 100}, {200, 80});
    // Positions are relative to the parent: {10, 10} inside the button at (100, 100) gives (110,
    // 110) on the screen. The caption reaches to (210, 150), so it contains the button's centre.
    Label* caption =
        Element("Caption", &button->GetSceneObject(), {10, 10}, {100, 40})->AddComponent<Label>();
    // Spans x 150 to 350 and y 120 to 200, which includes the button's centre (200, 140).
    Button* cover = Control<Button>("Cover", window, {150, 120}, {200, 80});
    TextField* field = Control<TextField>("Field", window, {300, 250}, {200, 40});
    TextField* secret = Control<TextField>("Secret", window, {300, 300}, {200, 40});
    DragReceiver* list = Control<DragReceiver>("List", window, {400, 20}, {150, 150});
    Button* row = Control<Button>("Row", &list->GetSceneObject(), {10, 10}, {100, 40});
};

TEST_F(UiDriverTest, AClickByPathReachesTheTopmostElementUnderThePointNotACoveredOne)
{
    // The point is the centre of the rect, 100 + 200 / 2 and 100 + 80 / 2, and is the same whether
    // or not something covers it.
    EXPECT_EQ(UiDriver::ScreenPoint("Canvas/Window/Button"), Vector2(200, 140));
    auto hit = UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(hit.topmost.Get(), &cover->GetSceneObject());
    // False because the cover is a sibling of the button, not the button or something inside it.
    // The caption below is a child, so there the same check is true.
    EXPECT_FALSE(hit.ReachedElement());
    EXPECT_EQ(cover->clicks, 1);
    EXPECT_EQ(button->clicks, 0) << "covered";

    // Brought to the front, the button's caption is on top: the click bubbles up to the button.
    button->GetSceneObject().GetTransform().SetAsLastSibling();
    hit = UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(hit.topmost.Get(), &caption->GetSceneObject());
    EXPECT_TRUE(hit.ReachedElement());
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(cover->clicks, 1);
    EXPECT_EQ(button->lastPointerId, -1) << "the mouse";

    // A cover that is not interactable still takes the click and ignores it.
    cover->GetSceneObject().GetTransform().SetAsLastSibling();
    cover->SetInteractable(false);
    UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(cover->clicks, 1);
    // Two of the three clicks so far landed on the cover: the first one and this one. The press is
    // counted even while the button is not interactable; the click is not.
    EXPECT_EQ(cover->pressesSeen, 2);
    // One that ray casts pass through does not.
    cover->GetSceneObject().GetComponent<Panel>()->SetRaycastTarget(false);
    hit = UiDriver::Click("Canvas/Window/Button");
    EXPECT_TRUE(hit.ReachedElement());
    EXPECT_EQ(button->clicks, 2);
}

TEST_F(UiDriverTest, ATapIsATouchPressedAndReleasedInTwoFrames)
{
    button->GetSceneObject().GetTransform().SetAsLastSibling();
    const std::int64_t before = Time::FrameCount();
    UiDriver::Tap("Canvas/Window/Button");
    // The press takes one frame and the release the next, hence two.
    EXPECT_EQ(Time::FrameCount(), before + 2);
    EXPECT_EQ(button->clicks, 1);
    // The first finger has id 0, where the mouse has -1.
    EXPECT_EQ(button->lastPointerId, 0);
}

TEST_F(UiDriverTest, ASecondClickSoonAfterOnTheSameButtonIsADoubleClick)
{
    button->GetSceneObject().GetTransform().SetAsLastSibling();
    UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(button->lastClickCount, 1);
    UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(button->lastClickCount, 2) << "one frame (1/32 s) later";
    Advance(500);
    UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(button->lastClickCount, 1) << "half a second later";
    // The press on the field ends the run of clicks, so the next click counts as 1 although little
    // time has passed.
    UiDriver::Click("Canvas/Window/Field");
    UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(button->lastClickCount, 1) << "another element pressed in between";
}

TEST_F(UiDriverTest, ADragGoesToTheNearestDragHandlerAndCancelsThePressedButtonsClick)
{
    // The row has no drag handler, so the drag goes to its parent, the list. Three moves make up
    // the 60 pixels; the first already passes the threshold, so "begin" and the first "drag" come
    // from the same move.
    UiDriver::Drag("Canvas/Window/List/Row", {60, 0}, 3);
    EXPECT_EQ(list->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(list->dragged, Vector2(60, 0));
    EXPECT_EQ(row->pressesSeen, 1);
    EXPECT_EQ(row->clicks, 0) << "the list took the pointer over";

    // Moves below the drag threshold are no drag: the press stays a click.
    list->events.clear();
    // The whole way is about 5.7 pixels, so no drag begins and the release still clicks the row.
    UiDriver::Drag("Canvas/Window/List/Row", {4, 4}, 2);
    EXPECT_TRUE(list->events.empty());
    EXPECT_EQ(row->clicks, 1);

    // The row does not handle scrolling either, so the event bubbles up to the list.
    UiDriver::Scroll("Canvas/Window/List/Row", {0, -3});
    EXPECT_EQ(list->events, (std::vector<std::string>{"scroll"}));
    EXPECT_EQ(list->scrolled, Vector2(0, -3));
}

TEST_F(UiDriverTest, TypingSelectsTheFieldAndAPressElsewhereLetsItGo)
{
    UiDriver::Type("Canvas/Window/Field", "hello");
    EXPECT_EQ(field->text, "hello");
    EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), &field->GetSceneObject());
    UiDriver::Type("Canvas/Window/Field", " world");
    EXPECT_EQ(field->text, "hello world");
    EXPECT_EQ(field->selects, 1) << "already selected";
    // The press lands at (300, 200), the window's centre, on the upper edge of the cover's rect; a
    // taller cover would take it instead. The window has only a Panel, nothing that can be
    // selected, so the selection is cleared.
    UiDriver::Click("Canvas/Window");
    EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(field->deselects, 1);
    Input::QueueText("lost");
    Step();
    EXPECT_EQ(field->text, "hello world") << "typing reaches only the selected field";
}

TEST_F(UiDriverTest, TheUiDumpShowsRectsAndStatesAndMasksAPassword)
{
    secret->password = true;
    UiDriver::Type("Canvas/Window/Secret", "hunter2");
    caption->text = "Buy \"now\"";
    // Shows that the field really holds the password; without this the checks for its absence
    // would pass on an empty field as well.
    ASSERT_EQ(secret->text, "hunter2");
    const std::string dump = UiDriver::Dump();
    EXPECT_THAT(
        dump,
        HasSubstr("  Window (x:0.00, y:0.00, width:600.00, height:400.00) [active] CorvaTest::Panel\n"));
    EXPECT_THAT(dump, HasSubstr("    Button (x:100.00, y:100.00, width:200.00, height:80.00) [active] "
                                "CorvaTest::Panel, CorvaTest::Button {interactable=True}\n"));
    EXPECT_THAT(dump, HasSubstr("      Caption (x:110.00, y:110.00, width:100.00, height:40.00) [active] "
                                "CorvaTest::Label {text=\"Buy \\\"now\\\"\"}\n"));
    // The mask has eight asterisks for a password of seven characters, so it does not follow the
    // length.
    EXPECT_THAT(
        dump, HasSubstr("Secret (x:300.00, y:300.00, width:200.00, height:40.00) [active] CorvaTest::Panel, "
                        "CorvaTest::TextField {interactable=True, text=\"********\"}"));
    EXPECT_THAT(dump, Not(HasSubstr("hunter2")));
    EXPECT_THAT(SceneManager::Dump(), HasSubstr("text=\"********\""));
    EXPECT_THAT(SceneManager::Dump(), Not(HasSubstr("hunter2")));
    EXPECT_THAT(harness.Logs().Text(), Not(HasSubstr("hunter2")));
}

TEST_F(UiDriverTest, PathsThatNameNoUsableElementAreRefusedWithTheDump)
{
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it names the
    // path and carries the dump.
    try
    {
        UiDriver::Click("Canvas/Window/Missing");
        FAIL() << "no such element";
    }
    catch (const UiPathError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("no UI element at 'Canvas/Window/Missing'"));
        EXPECT_THAT(error.what(), HasSubstr("  Window (x:0.00"));
    }
    // Three more refusals: an inactive element, an object without a rect outside a canvas, and a
    // path whose root does not exist.
    field->GetSceneObject().SetActive(false);
    EXPECT_THROW(UiDriver::Click("Canvas/Window/Field"), UiPathError);
    SceneObject::Create("Plain");
    EXPECT_THROW(UiDriver::Click("Plain"), UiPathError);
    EXPECT_THROW(UiDriver::Click("Nowhere/Window"), UiPathError);
    // Still 0 after four refused clicks, so the path is checked before a frame runs.
    EXPECT_EQ(Time::FrameCount(), 0) << "nothing was sent";
}

TEST_F(UiDriverTest, ClicksFollowTheScreenSize)
{
    button->GetSceneObject().GetTransform().SetAsLastSibling();
    // The button's anchors sit at the corner (0, 0), so a new screen size leaves its point alone;
    // a centred anchor would move it.
    Screen::SetResolution(640, 480);
    EXPECT_EQ(UiDriver::ScreenPoint("Canvas/Window/Button"), Vector2(200, 140)) << "anchored bottom-left";
    UiDriver::Click("Canvas/Window/Button");
    EXPECT_EQ(button->clicks, 1);
}

} // namespace
} // namespace CorvaTest
