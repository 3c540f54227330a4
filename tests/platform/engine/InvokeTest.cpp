/*
 * Schedules named one-off and repeating calls on a behaviour and checks in which frames they fire.
 * The engine runs at 0.25 s of game time a frame, so a call due after 1 s fires in frame 4.
 * Callbacks from Record() append the current frame number to `frames`; the tests schedule calls,
 * step the engine and compare the list with frame numbers worked out from the delays.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

using Frames = std::vector<std::int64_t>;

class InvokeTest : public EngineTest
{
protected:
    InvokeTest() : EngineTest({.frameDelta = 0.25}) {}

    // Base classes are built before members, so the EngineTest constructor has already run when
    // this initializer creates the object.
    Host& host = *SceneObject::Create("host")->AddComponent<Host>();
    Frames frames;
    std::function<void()> Record()
    {
        return [this] { frames.push_back(Time::FrameCount()); };
    }
};

TEST_F(InvokeTest, RepeatsInGameTimeUntilCancelled)
{
    host.InvokeRepeating("OnOneSecond", Record(), 1.0f, 1.0f);
    EXPECT_TRUE(host.IsInvoking("OnOneSecond"));
    EXPECT_FALSE(host.IsInvoking("Other"));
    Step(12);
    EXPECT_EQ(frames, (Frames{4, 8, 12}));
    host.CancelInvoke("OnOneSecond");
    EXPECT_FALSE(host.IsInvoking());
    Step(8);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(InvokeTest, InvokeOnceCallsOnce)
{
    host.Invoke("Later", Record(), 0.5f);
    // Scheduled second but due first: frame 1 against 0.5 / 0.25 = frame 2.
    host.Invoke("Soon", Record(), 0.0f);
    Step(8);
    EXPECT_EQ(frames, (Frames{1, 2})) << "a zero delay still waits for the next frame";
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(InvokeTest, TimeScaleStretchesTheIntervals)
{
    host.InvokeRepeating("Tick", Record(), 0.5f, 0.5f);
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_TRUE(frames.empty());
    // The ten frames at scale 0 added no game time. At scale 2 a frame adds 0.5 s, so the 0.5 s
    // interval comes due in every frame from 11 on.
    Time::SetTimeScale(2.0f);
    Step(4);
    EXPECT_EQ(frames, (Frames{11, 12, 13, 14}));
}

TEST_F(InvokeTest, ALateCallIsMadeUpOncePerFrame)
{
    harness.Clock().SetFrameDelta(2.5);
    host.InvokeRepeating("Tick", Record(), 1.0f, 1.0f);
    Step(2);
    // With a delta of 0 no new call comes due, so frames 3 to 5 only work off the backlog.
    harness.Clock().SetFrameDelta(0.0);
    Step(4);
    // Due at 1, 2, 3, 4, 5; game time is 5 from frame 2 on.
    EXPECT_EQ(frames, (Frames{1, 2, 3, 4, 5}));
}

TEST_F(InvokeTest, RefusesIntervalsThatAreNotPositive)
{
    host.InvokeRepeating("Zero", Record(), 1.0f, 0.0f);
    host.InvokeRepeating("Negative", Record(), 1.0f, -1.0f);
    EXPECT_FALSE(host.IsInvoking());
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "interval must be greater than 0"), 2u);
}

TEST_F(InvokeTest, AThrowingCallbackIsLoggedAndKeepsRepeating)
{
    int calls = 0;
    host.InvokeRepeating(
        "Fails",
        [&]
        {
            ++calls;
            throw std::runtime_error("tick failed");
        },
        0.25f, 0.25f);
    Step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "std::runtime_error: tick failed"), 3u);
}

TEST_F(InvokeTest, RunsWhileDisabledAndStopsWithTheHost)
{
    host.InvokeRepeating("Tick", Record(), 0.25f, 0.25f);
    host.SetEnabled(false);
    host.GetSceneObject().SetActive(false);
    Step(2);
    EXPECT_EQ(frames, (Frames{1, 2}));
    // Destruction takes effect after the frame's calls: frame 3 still fires, frames 4 and 5 do
    // not.
    Object::Destroy(&host);
    Step(3);
    EXPECT_EQ(frames, (Frames{1, 2, 3}));
}

TEST_F(InvokeTest, CallbacksMayCancelThemselvesAndAddMore)
{
    host.InvokeRepeating(
        "Self",
        [this]
        {
            frames.push_back(Time::FrameCount());
            // The cancel has to hold although the call is running; if "Self" were rearmed
            // afterwards, frames 2 to 4 would record more entries.
            host.CancelInvoke("Self");
            host.Invoke("Next", Record(), 0.25f);
        },
        0.25f, 0.25f);
    Step(4);
    EXPECT_EQ(frames, (Frames{1, 2}));
}

} // namespace
} // namespace CorvaTest
