// Touches reach the UI as the event system's pointers 0 and up: the element under the finger answers
// pointer-over and takes the press, drag, release and click as it does the mouse's.

#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/testkit/InputDriver.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::InputDriver;
using Platform::Testkit::UiDriver;

namespace CorvaTest
{
namespace
{

// Canvas (the screen)
//   Window    (0, 0)     600 x 400
//     Left    (100, 100) 100 x 50, centre (150, 125)
//     Right   (300, 100) 100 x 50, centre (350, 125)
//     List    (100, 250) 200 x 100, takes drags
class TouchUiTest : public EngineTest
{
protected:
    TouchUiTest()
    {
        watcher->onUpdate = [this]
        {
            over.push_back(std::string(EventSystem::Current().IsPointerOverUI(0) ? "0" : "-") +
                           (EventSystem::Current().IsPointerOverUI(1) ? "1" : "-"));
        };
    }

    template <class T> T* Control(const std::string& name, Vector2 position, Vector2 size)
    {
        SceneObject* object = Element(name, window, position, size);
        object->AddComponent<Panel>();
        return object->AddComponent<T>();
    }

    SceneObject* canvas = NewCanvas();
    SceneObject* window = Element("Window", canvas, {0, 0}, {600, 400});
    Button* left = Control<Button>("Left", {100, 100}, {100, 50});
    Button* right = Control<Button>("Right", {300, 100}, {100, 50});
    DragReceiver* list = Control<DragReceiver>("List", {100, 250}, {200, 100});
    Journal journal;
    Recorder* watcher = SceneObject::Create("watcher")->AddComponent<Recorder>(journal, "w");
    // Per frame, from Update: which of fingers 0 and 1 the event system has over a UI element.
    std::vector<std::string> over;
};

TEST_F(TouchUiTest, AHeldFingerIsOverTheElementUnderItWhichTakesTheTouchOnce)
{
    const auto hit = InputDriver::HoldElement("Canvas/Window/Left", 2);
    EXPECT_TRUE(hit.ReachedElement());
    EXPECT_EQ(left->pressesSeen, 1);
    EXPECT_EQ(left->clicks, 1);
    EXPECT_EQ(left->lastPointerId, 0);
    EXPECT_EQ(right->clicks, 0);
    // Began, two frames held, lifted: over while down, nothing once lifted.
    EXPECT_EQ(over, (std::vector<std::string>{"0-", "0-", "0-", "--"}));
}

TEST_F(TouchUiTest, AFingerOverNoElementIsOverNothingUntilItMovesOntoOne)
{
    InputDriver::Touch(0, {590, 390}, TouchPhase::Began);
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI(0));
    InputDriver::Touch(0, UiDriver::ScreenPoint("Canvas/Window/Left"), TouchPhase::Moved);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI(0));
    InputDriver::Touch(0, UiDriver::ScreenPoint("Canvas/Window/Left"), TouchPhase::Ended);
    // The press found nothing, so the release over the button is no click.
    EXPECT_EQ(left->pressesSeen + left->clicks, 0);
    EXPECT_EQ(over, (std::vector<std::string>{"--", "0-", "--"}));
}

TEST_F(TouchUiTest, TwoFingersInOneFramePressTwoElementsAsTheirOwnPointers)
{
    const Vector2 leftPoint = UiDriver::ScreenPoint("Canvas/Window/Left");
    const Vector2 rightPoint = UiDriver::ScreenPoint("Canvas/Window/Right");
    InputDriver::QueueTouch(0, leftPoint, TouchPhase::Began);
    InputDriver::QueueTouch(1, rightPoint, TouchPhase::Began);
    Step();
    EXPECT_EQ(left->pressesSeen, 1);
    EXPECT_EQ(right->pressesSeen, 1);
    InputDriver::Touch(1, rightPoint, TouchPhase::Ended);
    EXPECT_EQ(right->clicks, 1);
    EXPECT_EQ(right->lastPointerId, 1);
    EXPECT_EQ(left->clicks, 0) << "finger 0 is still down";
    InputDriver::Touch(0, leftPoint, TouchPhase::Ended);
    EXPECT_EQ(left->clicks, 1);
    EXPECT_EQ(left->lastPointerId, 0);
    EXPECT_EQ(over, (std::vector<std::string>{"01", "0-", "--"}));
}

TEST_F(TouchUiTest, AMovingFingerDragsAndALiftedOneClicksNothingItLeft)
{
    const Vector2 start = UiDriver::ScreenPoint("Canvas/Window/List");
    InputDriver::Touch(0, start, TouchPhase::Began);
    InputDriver::Touch(0, start + Vector2(30, 0), TouchPhase::Moved);
    InputDriver::Touch(0, start + Vector2(50, 5), TouchPhase::Moved);
    InputDriver::Touch(0, start + Vector2(50, 5), TouchPhase::Ended);
    EXPECT_EQ(list->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(list->dragged, Vector2(50, 5));
    // Pressed on one button, lifted on the other: no click.
    InputDriver::Touch(0, UiDriver::ScreenPoint("Canvas/Window/Left"), TouchPhase::Began);
    InputDriver::Touch(0, UiDriver::ScreenPoint("Canvas/Window/Right"), TouchPhase::Canceled);
    EXPECT_EQ(left->pressesSeen, 1);
    EXPECT_EQ(left->clicks + right->clicks, 0);
}

TEST_F(TouchUiTest, TheMousePositionIsWhereTheEventSystemLastTookTheMouse)
{
    InputDriver::TapElement("Canvas/Window/Right");
    EXPECT_EQ(Input::MousePosition(), Vector3(350, 125, 0));
    EXPECT_EQ(right->clicks, 1);
    UiDriver::Click("Canvas/Window/Left");
    EXPECT_EQ(Input::MousePosition(), Vector3(150, 125, 0));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI(0));
}

} // namespace
} // namespace CorvaTest
