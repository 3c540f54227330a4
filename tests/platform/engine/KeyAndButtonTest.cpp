// Keys held across frames against presses seen in one frame; immediate-mode buttons clicked by label and
// scroll views; the recorded target frame rate.

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/InputDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::InputDriver;

namespace CorvaTest
{
namespace
{

// Turns the key state seen by a behaviour's update into one short string per frame, so a test can
// compare a whole key sequence at once.
class KeyTest : public EngineTest
{
protected:
    KeyTest()
    {
        // Members are initialized before this body runs, so `reader` exists here although it is
        // declared further down.
        reader->onUpdate = [this]
        {
            std::string frame;
            for (const KeyCode key : {KeyCode::J, KeyCode::LeftShift})
            {
                // GetKeyDown is asked first because a key counts as held in the frame of its press
                // too; the other order would never give "D".
                frame += Input::GetKeyDown(key) ? "D" : (Input::GetKey(key) ? "H" : "-");
            }
            frames.push_back(frame);
        };
    }

    // Must stay above `reader`: members are initialized in declaration order and the reader's
    // initializer uses the journal.
    Journal journal;
    Recorder* reader = SceneObject::Create("reader")->AddComponent<Recorder>(journal, "r");
    // Per frame, J then Left Shift: D pressed this frame (and held), H held, - up.
    std::vector<std::string> frames;
};

TEST(KeyCodeTest, TheKeysCarryTheEnginesCodes)
{
    // Escape, Space, the letters and Delete equal their ASCII codes, the letters in lower case
    // ('j' is 106); the other keys lie above the ASCII range.
    const std::vector<std::pair<KeyCode, int>> codes = {
        {KeyCode::Escape, 27},     {KeyCode::Space, 32},        {KeyCode::I, 105},       {KeyCode::J, 106},
        {KeyCode::K, 107},         {KeyCode::Delete, 127},      {KeyCode::Insert, 277},  {KeyCode::F1, 282},
        {KeyCode::LeftShift, 304}, {KeyCode::LeftControl, 306}, {KeyCode::LeftAlt, 308},
    };
    for (const auto& [key, code] : codes)
    {
        EXPECT_EQ(static_cast<int>(key), code);
    }
}

TEST_F(KeyTest, AHeldKeyIsHeldEveryFrameAndDownOnlyInTheFirst)
{
    Step();
    frames.clear();
    // The driver steps the frames itself. A hold of 2 records four updates: the press, two held
    // frames and the release.
    InputDriver::HoldKey(KeyCode::J, 2);
    EXPECT_EQ(frames, (std::vector<std::string>{"D-", "H-", "H-", "--"}));
    frames.clear();
    // Shift held while J is pressed twice.
    Input::QueueKeyDown(KeyCode::LeftShift);
    // Each PressKey runs two frames, one with J down and one with it up. The queued Shift press is
    // applied in the first of them, which gives "DD", and Shift stays held through the next three.
    InputDriver::PressKey(KeyCode::J);
    InputDriver::PressKey(KeyCode::J);
    Input::QueueKeyUp(KeyCode::LeftShift);
    Step();
    EXPECT_EQ(frames, (std::vector<std::string>{"DD", "-H", "DH", "-H", "--"}));
}

TEST_F(KeyTest, PressesAndReleasesOfOneFrameApplyInOrder)
{
    Step();
    frames.clear();
    // Pressed and released within one frame: down (and so held) in it, up afterwards.
    Input::QueueKeyDown(KeyCode::J);
    Input::QueueKeyUp(KeyCode::J);
    Step(2);
    // Released, then pressed again, within one frame: still held.
    Input::QueueKeyDown(KeyCode::LeftShift);
    Step();
    Input::QueueKeyUp(KeyCode::LeftShift);
    // The release is applied before the new press, so the key counts as pressed again: the frame
    // shows a second "-D" and only the next one "-H".
    Input::QueueKeyDown(KeyCode::LeftShift);
    Step(2);
    EXPECT_EQ(frames, (std::vector<std::string>{"D-", "--", "-D", "-D", "-H"}));
}

// Draws two buttons, a scroll view holding a third, and counts the branches each button ran.
class ButtonPanel : public Behaviour
{
public:
    std::vector<std::string> ran;
    Vector2 scroll;
    Vector2 scrollAnswered;

protected:
    void OnGUI() override
    {
        // Button both draws and answers: it returns true in the pass that takes the click, so the
        // branch runs inside OnGUI.
        if (GUI::Button(Rect(10, 10, 80, 20), "Save"))
        {
            ran.push_back("save");
        }
        if (GUI::Button(Rect(10, 40, 80, 20), "Load"))
        {
            ran.push_back("load");
        }
        // 100 x 100 on the screen over 100 x 400 of content; "Deep" lies at 300..320 in the content.
        scrollAnswered = GUI::BeginScrollView(Rect(200, 0, 100, 100), scroll, Rect(0, 0, 100, 400));
        // The rectangle is in content coordinates. On the screen the button lies at x = 200 and y
        // = 300 - scroll.y.
        if (GUI::Button(Rect(0, 300, 80, 20), "Deep"))
        {
            ran.push_back("deep");
        }
        GUI::EndScrollView();
    }
};

class ImmediateButtonTest : public EngineTest
{
protected:
    ButtonPanel* panel = SceneObject::Create("panel")->AddComponent<ButtonPanel>();

    // Finds the first command of the last pass with this text. A missing label throws, which fails
    // the test with the label in the message, since a reference cannot stand for "not found".
    const GUIDrawCommand& Drawn(const std::string& label)
    {
        for (const auto& command : GUI::LastPass())
        {
            if (command.text == label)
            {
                return command;
            }
        }
        throw std::runtime_error("no button " + label);
    }
};

TEST_F(ImmediateButtonTest, AButtonClickedByLabelRunsItsBranchOnceInOnePass)
{
    // OnGUI now runs twice a frame, so a click answered in both passes would record "load" twice.
    GUI::SetPassesPerFrame(2);
    Step();
    // ClickButton runs the frames it needs, so the result can be checked without a Step. It
    // returns false when no button takes the click.
    EXPECT_TRUE(InputDriver::ClickButton("Load"));
    EXPECT_EQ(panel->ran, (std::vector<std::string>{"load"})) << "true in one pass of the two";
    Step(2);
    EXPECT_EQ(panel->ran, (std::vector<std::string>{"load"}));
    EXPECT_TRUE(InputDriver::ClickButton("Save"));
    EXPECT_FALSE(InputDriver::ClickButton("Quit"));
    EXPECT_EQ(panel->ran, (std::vector<std::string>{"load", "save"}));
    // Disabled behaviours draw nothing, so their buttons take no click.
    panel->SetEnabled(false);
    EXPECT_FALSE(InputDriver::ClickButton("Save"));
    EXPECT_EQ(panel->ran.size(), 2u);
}

TEST_F(ImmediateButtonTest, AScrollViewPlacesItsContentAndOnlyItsVisiblePartTakesClicks)
{
    Step();
    EXPECT_EQ(Drawn("Deep").position, Rect(200, 300, 80, 20));
    EXPECT_EQ(Drawn("Deep").clip, Rect(200, 0, 100, 100));
    EXPECT_FALSE(Drawn("Save").clip.has_value());
    // At scroll 0 the button lies at y 300 to 320, outside the clip's 0 to 100. Scrolling by 250
    // moves it to 50 to 70, where it can be clicked.
    EXPECT_FALSE(InputDriver::ClickButton("Deep")) << "scrolled out of view";
    panel->scroll = {0, 250};
    Step();
    EXPECT_EQ(Drawn("Deep").position, Rect(200, 50, 80, 20));
    EXPECT_TRUE(InputDriver::ClickButton("Deep"));
    EXPECT_EQ(panel->ran, (std::vector<std::string>{"deep"}));
    // The scroll position is kept inside the content: 400 - 100 at most, 0 at least.
    panel->scroll = {50, 1000};
    Step();
    // x becomes 0 because the content is exactly as wide as the view: 100 - 100 leaves nothing to
    // scroll.
    EXPECT_EQ(panel->scrollAnswered, Vector2(0, 300));
    panel->scroll = {-5, -5};
    Step();
    EXPECT_EQ(panel->scrollAnswered, Vector2(0, 0));
}

// Opens and closes a chosen number of scroll views, then draws a label whose clip shows whether a
// view was still open at that point.
class Unbalanced : public Behaviour
{
public:
    int begins = 1;
    int ends = 0;

protected:
    void OnGUI() override
    {
        for (int i = 0; i < begins; ++i)
        {
            GUI::BeginScrollView(Rect(0, 0, 10, 10), {}, Rect(0, 0, 10, 10));
        }
        for (int i = 0; i < ends; ++i)
        {
            GUI::EndScrollView();
        }
        GUIStyle style;
        GUI::Label(Rect(1, 2, 3, 4), "after", style);
    }
};

TEST_F(ImmediateButtonTest, UnbalancedAndTooDeepScrollViewsAreLoggedAndCloseWithTheirPass)
{
    // The panel opens a scroll view of its own; switched off, it adds neither commands nor log
    // lines to those of the drawer.
    panel->SetEnabled(false);
    auto* drawer = SceneObject::Create("drawer")->AddComponent<Unbalanced>();
    // The error speaks of the previous pass, so a second frame has to run before it can appear.
    Step(2);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "1 scroll view(s) left open by the previous pass"), 1u)
        << harness.Logs().Text();
    drawer->begins = 0;
    drawer->ends = 1;
    Step();
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "EndScrollView without an open scroll view"), 1u);
    // One view more than the limit, with matching ends. The refused begin still has to pair with
    // its end, or the last EndScrollView would log a second error and break the total of 1 below.
    drawer->begins = GUI::MaxScrollViewDepth + 1;
    drawer->ends = GUI::MaxScrollViewDepth + 1;
    // The total below counts errors of every kind, so those of the earlier steps must go first.
    harness.Logs().Clear();
    Step();
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "nest at most 16 deep"), 1u) << harness.Logs().Text();
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 1u) << harness.Logs().Text();
    // Every view was closed: the label sits on the screen unclipped.
    EXPECT_FALSE(GUI::LastPass().back().clip.has_value());
}

TEST(TargetFrameRateTest, RecordedAndStartingAfreshWithEachEngine)
{
    {
        EngineHarness harness;
        EXPECT_EQ(Application::TargetFrameRate(), -1);
        Application::SetTargetFrameRate(40);
        harness.Step();
        EXPECT_EQ(Application::TargetFrameRate(), 40);
    }
    // The first engine ended with the block above, so the -1 here shows that the 40 was not
    // carried over.
    EngineHarness next;
    EXPECT_EQ(Application::TargetFrameRate(), -1);
}

} // namespace
} // namespace CorvaTest
