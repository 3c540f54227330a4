/*
 * Runs coroutine routines in a test engine and checks in which frame they run, resume, end and
 * give their frames back. Small coroutines write frame numbers and counters through references
 * into locals of a test, which starts them on a Host component, moves the engine on with Step and
 * compares the locals. A first step runs inside StartRoutine, so a routine that waits one frame at
 * a time has run n + 1 steps after n frames. The cases go from timing through stopping, host
 * lifetime and exceptions to shutdown.
 */
#include "platform/engine/Routine.h"
#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

using Frames = std::vector<std::int64_t>;

// Sets a flag when the routine's frame is destroyed, so tests see that stopped frames are freed.
struct FrameGuard
{
    bool& destroyed;
    ~FrameGuard() { destroyed = true; }
};

// Records steps + 1 frame numbers, the last one as it ends: with steps = 2, started at frame 0, it
// pushes 0, 1 and 2 and is finished within frame 2.
Routine Ticker(Frames& frames, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        frames.push_back(Time::FrameCount());
        co_await NextFrame{};
    }
    frames.push_back(Time::FrameCount());
}

// Has no end of its own, so it must be stopped or lose its host. The guard is built when the body
// first runs, which is when the routine is started, not when this function is called.
Routine Forever(bool& destroyed, int& steps)
{
    FrameGuard guard{destroyed};
    for (;;)
    {
        ++steps;
        co_await NextFrame{};
    }
}

Routine Thrower(int afterFrames, const char* message)
{
    for (int i = 0; i < afterFrames; ++i)
    {
        co_await NextFrame{};
    }
    throw std::runtime_error(message);
}

class RoutineTest : public EngineTest
{
protected:
    Host& NewHost(const std::string& name = "host")
    {
        return *SceneObject::Create(name)->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOncePerFrame)
{
    Host& host = NewHost();
    Frames frames;
    RoutineHandle handle = host.StartRoutine(Ticker(frames, 2));
    EXPECT_EQ(frames, (Frames{0}));
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(frames, (Frames{0, 1}));
    Step();
    EXPECT_EQ(frames, (Frames{0, 1, 2}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine Child(Frames& frames, int steps)
{
    co_await Ticker(frames, steps);
}

Routine Parent(Frames& childFrames, std::int64_t& resumedAt)
{
    co_await Child(childFrames, 3);
    resumedAt = Time::FrameCount();
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsNestedChildEnds)
{
    Host& host = NewHost();
    Frames childFrames;
    std::int64_t resumedAt = -1;
    host.StartRoutine(Parent(childFrames, resumedAt));
    EXPECT_EQ(childFrames, (Frames{0})) << "the child's first step runs inside the parent's";
    // Ticker ends in frame 3, and Child and Parent finish in that same frame. If each level took
    // another frame to notice, resumedAt would be 5.
    Step(3);
    EXPECT_EQ(childFrames, (Frames{0, 1, 2, 3}));
    EXPECT_EQ(resumedAt, 3);
}

Routine WaitFor(RoutineHandle other, std::int64_t& resumedAt)
{
    co_await other;
    resumedAt = Time::FrameCount();
}

TEST_F(RoutineTest, WaitingOnAStartedRoutineResumesWhenItEnds)
{
    Host& host = NewHost();
    Frames frames;
    RoutineHandle worker = host.StartRoutine(Ticker(frames, 2));
    std::int64_t finishedWait = -1;
    host.StartRoutine(WaitFor(worker, finishedWait));
    Step(2);
    EXPECT_EQ(finishedWait, 2) << "same frame as the routine finished";

    // A stopped routine's waiters go on in the next routine phase.
    bool destroyed = false;
    int steps = 0;
    RoutineHandle endless = host.StartRoutine(Forever(destroyed, steps));
    std::int64_t stoppedWait = -1;
    host.StartRoutine(WaitFor(endless, stoppedWait));
    // The stop does not run the waiter inside this call, so stoppedWait is still -1 below. The
    // frame counter stands at 2 here, and the waiter goes on in frame 3.
    host.StopRoutine(endless);
    EXPECT_EQ(stoppedWait, -1);
    Step();
    EXPECT_EQ(stoppedWait, 3);

    // An ended routine is no reason to wait.
    std::int64_t endedWait = -1;
    // The worker ended in frame 2, so this await does not suspend: the routine runs to its end
    // inside StartRoutine, with the counter still at 3.
    host.StartRoutine(WaitFor(worker, endedWait));
    EXPECT_EQ(endedWait, 3);
}

struct WaitCase
{
    const char* name;
    float timeScale;
    bool realTime;
    float seconds;
    int expectedFrames; // -1: never within 64 frames
};

Routine WaitOnce(WaitCase wait, std::int64_t& resumedAt)
{
    if (wait.realTime)
    {
        co_await WaitForSecondsRealtime{wait.seconds};
    }
    else
    {
        co_await WaitForSeconds{wait.seconds};
    }
    resumedAt = Time::FrameCount();
}

TEST(RoutineWaits, SecondsFollowGameOrRealTime)
{
    // With frames of 0.25 s, game time moves by 0.25 times the scale: at scale 2 a frame adds 0.5
    // s and 1 s takes 2 frames, at scale 0.5 it takes 8. Real time ignores the scale and takes 4.
    // These values are exact in binary, so no rounding adds a frame.
    const WaitCase cases[] = {
        {"scaled, scale 1", 1.0f, false, 1.0f, 4},
        {"scaled, scale 2", 2.0f, false, 1.0f, 2},
        {"scaled, scale 0.5", 0.5f, false, 1.0f, 8},
        {"scaled, scale 0 never resumes", 0.0f, false, 1.0f, -1},
        {"real, scale 0", 0.0f, true, 1.0f, 4},
        {"real, scale 2", 2.0f, true, 1.0f, 4},
        {"zero seconds wait a frame", 1.0f, false, 0.0f, 1},
        {"negative seconds wait a frame", 1.0f, true, -3.0f, 1},
    };
    for (const WaitCase& wait : cases)
    {
        SCOPED_TRACE(wait.name);
        EngineHarness harness({.frameDelta = 0.25});
        Host& host = *SceneObject::Create("host")->AddComponent<Host>();
        Time::SetTimeScale(wait.timeScale);
        // Keeps -1 if the wait does not end within the 64 frames, so the scale 0 case compares
        // equal without a branch of its own.
        std::int64_t resumedAt = -1;
        host.StartRoutine(WaitOnce(wait, resumedAt));
        harness.Step(64);
        EXPECT_EQ(resumedAt, wait.expectedFrames);
    }
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutineAndFreesItsFrame)
{
    Host& host = NewHost();
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    int firstSteps = 0;
    int secondSteps = 0;
    RoutineHandle first = host.StartRoutine(Forever(firstDestroyed, firstSteps));
    RoutineHandle second = host.StartRoutine(Forever(secondDestroyed, secondSteps));
    Step();
    host.StopRoutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(firstDestroyed);
    Step(2);
    // The first ran at its start and in frame 1, then was stopped; the second ran in frames 2 and
    // 3 as well.
    EXPECT_EQ(firstSteps, 2);
    EXPECT_EQ(secondSteps, 4);
    EXPECT_TRUE(second.IsRunning());

    // A handle of another host's routine is left alone.
    Host& other = NewHost("other");
    other.StopRoutine(second);
    EXPECT_TRUE(second.IsRunning());
    // The routine must end while secondDestroyed still exists, because the guard in its frame
    // writes to that local when the frame is freed.
    host.StopAllRoutines();
    EXPECT_TRUE(secondDestroyed);
}

// Fills a frame-local block with its own mark across suspensions, so routines whose frames overlap
// see each other's marks.
template <std::size_t Words> Routine Marker(int mark, int frames, int& wrong, int& ended)
{
    // Used on both sides of a co_await, the block has to live in the coroutine frame, so Words
    // sets how large that frame is.
    std::array<int, Words> block{};
    block.fill(mark);
    for (int i = 0; i < frames; ++i)
    {
        co_await NextFrame{};
        for (int& word : block)
        {
            // The mark is written back after the check, so one overwrite is counted once and not
            // again in later frames.
            wrong += word != mark ? 1 : 0;
            word = mark;
        }
    }
    ++ended;
}

TEST_F(RoutineTest, ManyLiveRoutinesOfSeveralSizesKeepFramesApart)
{
    // Enough routines of each size that their frames span several pooled blocks of growing size.
    Host& host = NewHost();
    int wrong = 0;
    int ended = 0;
    constexpr int kEach = 1500;
    for (int i = 0; i < kEach; ++i)
    {
        // The marks run from 0 to 1499, 1500 to 2999 and 3000 to 4499 for the three sizes. No two
        // live routines share one, so an overlap shows as a wrong word.
        host.StartRoutine(Marker<2>(i, 2, wrong, ended));
        host.StartRoutine(Marker<40>(i + kEach, 3, wrong, ended));
        host.StartRoutine(Marker<200>(i + 2 * kEach, 2, wrong, ended));
    }
    Step(4);
    EXPECT_EQ(wrong, 0);
    // Without this count, wrong == 0 would also hold if no routine had ever been resumed.
    EXPECT_EQ(ended, 3 * kEach);

    // The frames given back are taken again without mixing.
    ended = 0;
    for (int i = 0; i < kEach; ++i)
    {
        host.StartRoutine(Marker<40>(i, 2, wrong, ended));
    }
    Step(3);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ended, kEach);
}

Routine StopsItself(Host& host, RoutineHandle& self, int& steps)
{
    ++steps;
    co_await NextFrame{};
    ++steps;
    host.StopRoutine(self);
    ++steps; // runs: the stop takes effect when the step ends
    co_await NextFrame{};
    ++steps;
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextSuspension)
{
    Host& host = NewHost();
    int steps = 0;
    RoutineHandle self;
    // The first step runs before StartRoutine returns, while self is still empty. The routine
    // therefore takes self by reference and suspends once before it reads it.
    self = host.StartRoutine(StopsItself(host, self, steps));
    Step(3);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(self.IsRunning());
}

TEST(RoutineHost, RoutineDiesWithItsHost)
{
    struct Case
    {
        const char* name;
        std::function<void(Host&)> act;
        bool stopsAtOnce;
        bool runsOn;
    };
    const Case cases[] = {
        {"host destroyed immediately", [](Host& h) { Object::DestroyImmediate(&h); }, true, false},
        {"object destroyed immediately", [](Host& h) { Object::DestroyImmediate(&h.GetSceneObject()); }, true,
         false},
        {"host destroyed at end of frame", [](Host& h) { Object::Destroy(&h); }, false, false},
        {"object deactivated", [](Host& h) { h.GetSceneObject().SetActive(false); }, true, false},
        {"parent deactivated",
         [](Host& h)
         {
             SceneObject* parent = SceneObject::Create("parent");
             h.GetSceneObject().SetParent(parent);
             parent->SetActive(false);
         },
         true, false},
        {"host disabled (routines go on)", [](Host& h) { h.SetEnabled(false); }, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        Host& host = *SceneObject::Create("host")->AddComponent<Host>();
        bool destroyed = false;
        int steps = 0;
        RoutineHandle handle = host.StartRoutine(Forever(destroyed, steps));
        // In the cases that destroy the host, the reference is dead after this call or after the
        // next frame, so the checks below go through the handle and the locals.
        c.act(host);
        EXPECT_EQ(destroyed, c.stopsAtOnce);
        harness.Step(2);
        EXPECT_EQ(handle.IsRunning(), c.runsOn);
        EXPECT_EQ(destroyed, !c.runsOn);
        // The start gives one step. Ended at once, the count stays 1; destroyed at the end of
        // frame 1, the routine still ran in that frame, which makes 2; left running, it ran in
        // frames 1 and 2, which makes 3.
        EXPECT_EQ(steps, c.runsOn ? 3 : c.stopsAtOnce ? 1 : 2);
    }
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedAndLogged)
{
    Host& host = NewHost("sleeper");
    host.GetSceneObject().SetActive(false);
    bool destroyed = false;
    int steps = 0;
    // The refusal comes before the body begins, so steps stays 0, and the caller gets a handle
    // that is not running rather than an exception.
    RoutineHandle handle = host.StartRoutine(Forever(destroyed, steps));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "scene object 'sleeper' is inactive"), 1u);
}

TEST_F(RoutineTest, UncaughtExceptionEndsOnlyThatRoutineAndIsLogged)
{
    Host& host = NewHost("thrower");
    bool destroyed = false;
    int steps = 0;
    RoutineHandle survivor = host.StartRoutine(Forever(destroyed, steps));
    RoutineHandle failing = host.StartRoutine(Thrower(2, "boom"));
    // Throws inside StartRoutine, which returns normally all the same. Its record therefore comes
    // before that of the routine started one line earlier, which throws in frame 2.
    RoutineHandle atOnce = host.StartRoutine(Thrower(0, "at once"));
    EXPECT_FALSE(atOnce.IsRunning());
    Step(3);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(survivor.IsRunning());
    EXPECT_EQ(steps, 4);
    const auto records = harness.Logs().Records();
    ASSERT_EQ(records.size(), 2u) << harness.Logs().Text();
    EXPECT_EQ(records[0].type, LogType::Exception);
    EXPECT_EQ(records[0].condition, "std::runtime_error: at once");
    EXPECT_EQ(records[1].condition, "std::runtime_error: boom");
    EXPECT_NE(records[1].stackTrace.find("scene object 'thrower'"), std::string::npos)
        << records[1].stackTrace;
    host.StopRoutine(survivor);
    EXPECT_TRUE(destroyed);
}

Routine CatchesChild(std::string& caught)
{
    try
    {
        co_await Thrower(1, "child failed");
    }
    catch (const std::runtime_error& error)
    {
        caught = error.what();
    }
    // C++ allows no co_await inside a catch handler, so the wait stands after it. It shows that a
    // parent can suspend again once a child has failed.
    co_await NextFrame{};
    caught += " and went on";
}

TEST_F(RoutineTest, NestedChildExceptionReachesTheParent)
{
    Host& host = NewHost();
    std::string caught;
    RoutineHandle handle = host.StartRoutine(CatchesChild(caught));
    Step(2);
    EXPECT_EQ(caught, "child failed and went on");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(harness.Logs().Count(LogType::Exception), 0u);
}

Routine PassesOn(int afterFrames, const char* message, int& steps)
{
    ++steps;
    co_await Thrower(afterFrames, message);
    ++steps; // never reached
}

Routine RootOfTwoLevels(int afterFrames, const char* message, int& steps)
{
    co_await PassesOn(afterFrames, message, steps);
    ++steps; // never reached
}

// Nested frames hand an exception to the frame that awaits them and the root frame to its routine:
// through two levels, whether the innermost throws in its first step or a later one.
TEST_F(RoutineTest, AnExceptionThroughNestedFramesEndsTheRoutineAndIsLogged)
{
    Host& host = NewHost("nested");
    int steps = 0;
    RoutineHandle atOnce = host.StartRoutine(RootOfTwoLevels(0, "inner at once", steps));
    EXPECT_FALSE(atOnce.IsRunning());
    RoutineHandle later = host.StartRoutine(RootOfTwoLevels(2, "inner later", steps));
    Step(1);
    EXPECT_TRUE(later.IsRunning());
    Step(1);
    EXPECT_FALSE(later.IsRunning());
    EXPECT_EQ(steps, 2);
    const auto records = harness.Logs().Records();
    ASSERT_EQ(records.size(), 2u) << harness.Logs().Text();
    EXPECT_EQ(records[0].condition, "std::runtime_error: inner at once");
    EXPECT_EQ(records[1].condition, "std::runtime_error: inner later");
    EXPECT_NE(records[1].stackTrace.find("scene object 'nested'"), std::string::npos) << records[1].stackTrace;
}

Routine WaitsOnItself(RoutineHandle& self)
{
    co_await NextFrame{};
    // This wait could never be met, since the routine would have to end first. The await throws
    // instead, and as nothing here catches it, the routine ends and the exception is logged.
    co_await self;
}

TEST_F(RoutineTest, WaitingOnItselfFailsInsteadOfHanging)
{
    Host& host = NewHost();
    RoutineHandle self;
    self = host.StartRoutine(WaitsOnItself(self));
    Step();
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "cannot wait for itself"), 1u);
}

Routine AwaitOperation(std::shared_ptr<AsyncOperation> operation, std::int64_t& resumedAt, float& progress)
{
    co_await operation;
    resumedAt = Time::FrameCount();
    progress = operation->Progress();
}

TEST_F(RoutineTest, WaitsForAnAsyncOperation)
{
    Host& host = NewHost();
    Step();
    auto unload = Application::UnloadUnusedAssets();
    EXPECT_FALSE(unload->IsDone());
    std::int64_t resumedAt = -1;
    float progress = 0;
    // Started at frame 1. The operation completes at the end of frame 2, after that frame's
    // routine phase, so the waiter goes on in frame 3.
    host.StartRoutine(AwaitOperation(unload, resumedAt, progress));
    EXPECT_EQ(resumedAt, -1) << "at least one frame, even for a quick operation";
    Step();
    EXPECT_TRUE(unload->IsDone()) << "completed at the end of the frame";
    EXPECT_EQ(resumedAt, -1);
    Step();
    EXPECT_EQ(resumedAt, 3);
    EXPECT_EQ(progress, 1.0f);

    // Completed by engine code between frames: resumes in the next routine phase.
    auto manual = std::make_shared<AsyncOperation>();
    std::int64_t manualAt = -1;
    host.StartRoutine(AwaitOperation(manual, manualAt, progress));
    manual->SetProgress(0.5f);
    Step();
    EXPECT_EQ(manualAt, -1);
    // Frame 4 has passed without a resume. Completing the operation now lets the waiter go on in
    // frame 5.
    manual->Complete();
    Step();
    EXPECT_EQ(manualAt, 5);
}

TEST_F(RoutineTest, CallableKeepsItsCapturesAliveWhileTheRoutineRuns)
{
    Host& host = NewHost();
    auto text = std::make_shared<std::string>("kept");
    std::vector<std::string> seen;
    // A lambda coroutine reaches its captures through the closure object, not through copies in
    // its frame. This closure is a temporary, so the text can be read in later frames only if the
    // callable is kept for as long as the routine runs.
    RoutineHandle handle = host.StartRoutine(
        [text, &seen]() -> Routine
        {
            for (int i = 0; i < 3; ++i)
            {
                seen.push_back(*text);
                co_await NextFrame{};
            }
        });
    text.reset();
    Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept", "kept", "kept"}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine StartsMore(Host& host, int depth, int& started)
{
    ++started;
    if (depth > 0)
    {
        // Each start runs the next routine's first step within it, so depth 3 makes four routines,
        // and started is 4 before the outermost StartRoutine returns.
        host.StartRoutine(StartsMore(host, depth - 1, started));
    }
    co_await NextFrame{};
    // The first of the four to resume destroys the host they share, in the middle of its own step.
    // The others must not be resumed after that, as they would reach this line with a host that is
    // gone.
    Object::DestroyImmediate(&host.GetSceneObject());
    co_await NextFrame{};
    ++started; // never reached: the host is gone
}

TEST_F(RoutineTest, RoutinesMayStartRoutinesAndDestroyTheirOwnHost)
{
    Host& host = NewHost();
    int started = 0;
    host.StartRoutine(StartsMore(host, 3, started));
    EXPECT_EQ(started, 4);
    Step(3);
    EXPECT_EQ(started, 4);
    EXPECT_TRUE(SceneManager::RootObjects().empty());
}

TEST(RoutineShutdown, SuspendedRoutinesAreFreedWhenTheEngineShutsDown)
{
    // Both flags are declared outside the block because the guards write to them while the harness
    // is being destroyed at its end.
    bool nestedDestroyed = false;
    bool rootDestroyed = false;
    {
        EngineHarness harness;
        Host& host = *SceneObject::Create("host")->AddComponent<Host>();
        int steps = 0;
        host.StartRoutine(
            [&]() -> Routine
            {
                FrameGuard guard{rootDestroyed};
                co_await Forever(nestedDestroyed, steps);
            });
        harness.Step(2);
        EXPECT_EQ(steps, 3);
    }
    EXPECT_TRUE(nestedDestroyed);
    EXPECT_TRUE(rootDestroyed);
}

} // namespace
} // namespace CorvaTest
