// The touch screen: fingers queued by the device become the next frame's touch table, phase by phase,
// and the mouse position a touch screen simulates.

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/testkit/InputDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::InputDriver;

namespace CorvaTest
{
namespace
{

// "id:Phase@x,y+dx,dy" for each touch of the frame, space separated; "-" without touches.
std::string TouchTable()
{
    std::string text;
    for (int i = 0; i < Input::TouchCount(); ++i)
    {
        const Touch touch = Input::GetTouch(i);
        text.append(text.empty() ? "" : " ")
            .append(std::to_string(touch.fingerId) + ":" + ToString(touch.phase) + "@" +
                    std::to_string(static_cast<int>(touch.position.x)) + "," +
                    std::to_string(static_cast<int>(touch.position.y)) + "+" +
                    std::to_string(static_cast<int>(touch.deltaPosition.x)) + "," +
                    std::to_string(static_cast<int>(touch.deltaPosition.y)));
    }
    return text.empty() ? "-" : text;
}

class TouchInputTest : public EngineTest
{
protected:
    TouchInputTest()
    {
        reader->onUpdate = [this] { frames.push_back(TouchTable()); };
    }

    Journal journal;
    Recorder* reader = SceneObject::Create("reader")->AddComponent<Recorder>(journal, "r");
    std::vector<std::string> frames;
};

struct Phase
{
    int fingerId;
    Vector2 position;
    TouchPhase phase;
};

// One row a frame: the phases queued before it, and the touch table its behaviours see.
struct Row
{
    std::vector<Phase> queued;
    std::string table;
};

TEST_F(TouchInputTest, QueuedPhasesMakeTheNextFramesTouchTable)
{
    const std::vector<Row> rows = {
        {{{0, {100, 200}, TouchPhase::Began}}, "0:Began@100,200+0,0"},
        // Held: nothing queued, the finger stands still.
        {{}, "0:Stationary@100,200+0,0"},
        {{}, "0:Stationary@100,200+0,0"},
        {{{0, {130, 190}, TouchPhase::Moved}}, "0:Moved@130,190+30,-10"},
        // A second finger joins while the first stays.
        {{{1, {400, 50}, TouchPhase::Began}}, "0:Stationary@130,190+0,0 1:Began@400,50+0,0"},
        {{{0, {135, 190}, TouchPhase::Ended}}, "0:Ended@135,190+5,0 1:Stationary@400,50+0,0"},
        {{{1, {400, 50}, TouchPhase::Canceled}}, "1:Canceled@400,50+0,0"},
        {{}, "-"},
        // Two fingers beginning in one frame, in the order queued.
        {{{7, {10, 10}, TouchPhase::Began}, {3, {20, 20}, TouchPhase::Began}},
         "7:Began@10,10+0,0 3:Began@20,20+0,0"},
        // A finger's second phase of a frame waits for the next frame, in order.
        {{{7, {15, 10}, TouchPhase::Moved},
          {7, {15, 10}, TouchPhase::Ended},
          {3, {20, 20}, TouchPhase::Ended}},
         "7:Moved@15,10+5,0 3:Ended@20,20+0,0"},
        {{}, "7:Ended@15,10+0,0"},
        {{}, "-"},
    };
    Step();
    frames.clear();
    for (const Row& row : rows)
    {
        for (const Phase& phase : row.queued)
        {
            InputDriver::QueueTouch(phase.fingerId, phase.position, phase.phase);
        }
        Step();
    }
    ASSERT_EQ(frames.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(frames[i], rows[i].table) << "frame " << i;
    }
    EXPECT_EQ(harness.Logs().Count(LogType::Warning), 0u) << harness.Logs().Text();
}

// A phase queued inside a frame (a behaviour's Update) is not seen by the rest of that frame.
TEST_F(TouchInputTest, APhaseQueuedInsideAFrameIsSeenByTheNextOne)
{
    auto* poster = SceneObject::Create("poster")->AddComponent<Recorder>(journal, "p");
    poster->onUpdate = [&]
    {
        if (Time::FrameCount() == 2)
        {
            Input::QueueTouch(0, {5, 5}, TouchPhase::Began);
        }
    };
    Step(3);
    EXPECT_EQ(frames, (std::vector<std::string>{"-", "-", "0:Began@5,5+0,0"}));
}

TEST_F(TouchInputTest, AtMostTenFingersAFrameTheRestDroppedWithOneLogLine)
{
    for (int finger = 0; finger < 12; ++finger)
    {
        InputDriver::QueueTouch(finger, {static_cast<float>(finger), 0}, TouchPhase::Began);
    }
    Step();
    EXPECT_EQ(Input::TouchCount(), 10);
    EXPECT_EQ(Input::GetTouch(9).fingerId, 9);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "at most 10 fingers"), 1u) << harness.Logs().Text();
    // The dropped fingers' later phases go with them, and end them: the same finger may come back.
    InputDriver::QueueTouch(11, {11, 5}, TouchPhase::Moved);
    InputDriver::QueueTouch(10, {10, 5}, TouchPhase::Ended);
    InputDriver::QueueTouch(0, {0, 0}, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 10);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "at most 10 fingers"), 2u);
    InputDriver::QueueTouch(10, {10, 9}, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 10);
    EXPECT_EQ(Input::GetTouch(9).fingerId, 10);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "at most 10 fingers"), 2u);
    EXPECT_THROW(Input::GetTouch(10), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(TouchInputTest, PhasesThatFitNoFingerAreDroppedAndLogged)
{
    InputDriver::QueueTouch(-1, {1, 1}, TouchPhase::Began);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "touch finger id -1 refused"), 1u);
    InputDriver::QueueTouch(4, {1, 1}, TouchPhase::Moved);
    InputDriver::QueueTouch(5, {1, 1}, TouchPhase::Began);
    Step();
    InputDriver::QueueTouch(5, {2, 2}, TouchPhase::Began);
    Step();
    EXPECT_EQ(frames, (std::vector<std::string>{"5:Began@1,1+0,0", "5:Stationary@1,1+0,0"}));
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "touch 4 Moved while it was not down"), 1u);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "touch 5 began while it was down"), 1u);
}

TEST_F(TouchInputTest, TheMousePositionFollowsTheFirstFingerAndStaysWhereItLeft)
{
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 0, 0));
    InputDriver::Touch(2, {30, 40}, TouchPhase::Began);
    InputDriver::Touch(1, {90, 90}, TouchPhase::Began);
    EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
    InputDriver::Touch(2, {35, 45}, TouchPhase::Ended);
    InputDriver::Touch(1, {95, 95}, TouchPhase::Moved);
    EXPECT_EQ(Input::MousePosition(), Vector3(95, 95, 0));
    InputDriver::Touch(1, {99, 98}, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Vector3(99, 98, 0));
}

} // namespace
} // namespace CorvaTest
