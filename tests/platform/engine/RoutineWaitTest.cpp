/*
 * Checks in which frame, and at which point of it, a routine goes on after each kind of wait, and
 * what happens when a wait's predicate throws, destroys its host, is null or owns resources. A
 * table of small routines runs in a fresh engine per case, with a probe component that labels the
 * current phase; the condition tests that follow count calls and shared owners. The last tests
 * cover the millisecond tick of the manual clock and the one Time reports with and without an
 * engine.
 */
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// Labels where in the frame a routine goes on: its Update runs before the routine phase, its LateUpdate
// after it and before the end of the frame.
class PhaseProbe : public Platform::Engine::Behaviour
{
public:
    // This label holds until the first Update. After a frame has ended the text stays "end of
    // frame" until the next Update, so "between frames" means that no frame has run yet.
    std::string phase = "between frames";

protected:
    void Update() override { phase = "routines"; }
    void LateUpdate() override { phase = "end of frame"; }
};

struct Resumed
{
    std::int64_t frame = -1;
    std::string phase;
};

// The anonymous namespace keeps this type apart from the WaitCase in RoutineTest.cpp, which has
// other fields; in a shared named namespace the two definitions would clash.
struct WaitCase
{
    const char* name;
    float timeScale;
    // Makes the routine; it calls `done` where it goes on after the wait under test.
    std::function<Routine(std::function<void()> done)> routine;
    Resumed expected;
};

// Frames of 0.25 s on the manual clock; the routine starts between frames 0 and 1.
TEST(RoutineWaits, EveryWaitResumesInItsFrameAndPhase)
{
    // The lambdas capture nothing and take `done` by value, so what a routine needs after its wait
    // lies in its own frame and not in the closure.
    const WaitCase cases[] = {
        {"next frame",
         1.0f,
         [](auto done) -> Routine
         {
             co_await NextFrame{};
             done();
         },
         {1, "routines"}},
        {"0.5 s of game time: 2 frames",
         1.0f,
         [](auto done) -> Routine
         {
             co_await WaitForSeconds{0.5f};
             done();
         },
         {2, "routines"}},
        {"0.5 s of game time at scale 0.5: 4 frames",
         0.5f,
         [](auto done) -> Routine
         {
             // At scale 0.5 a frame adds 0.125 s of game time, so 0.5 s takes 4 frames.
             co_await WaitForSeconds{0.5f};
             done();
         },
         {4, "routines"}},
        {"0.75 s of real time at scale 0: 3 frames",
         0.0f,
         [](auto done) -> Routine
         {
             co_await WaitForSecondsRealtime{0.75f};
             done();
         },
         {3, "routines"}},
        {"end of frame, asked between frames: the next frame's end",
         1.0f,
         [](auto done) -> Routine
         {
             co_await WaitForEndOfFrame{};
             done();
         },
         {1, "end of frame"}},
        {"end of frame, asked in the routine phase: the same frame's end",
         1.0f,
         [](auto done) -> Routine
         {
             co_await NextFrame{};
             // The first await goes on in the routine phase of frame 1, which comes before that
             // frame's end, so this one is served in frame 1 too.
             co_await WaitForEndOfFrame{};
             done();
         },
         {1, "end of frame"}},
        {"end of frame twice: the second at the next frame's end",
         1.0f,
         [](auto done) -> Routine
         {
             co_await WaitForEndOfFrame{};
             // Asked while the end of frame 1 is being handled, so it must not be served in that
             // same pass.
             co_await WaitForEndOfFrame{};
             done();
         },
         {2, "end of frame"}},
        {"until, already true: no wait",
         1.0f,
         [](auto done) -> Routine
         {
             // The predicate is asked at the await itself. True at once means no suspension, so
             // done() runs inside StartRoutine, at frame 0.
             co_await WaitUntil{[] { return true; }};
             done();
         },
         {0, "between frames"}},
        {"until frame 3",
         1.0f,
         [](auto done) -> Routine
         {
             co_await WaitUntil{[] { return Time::FrameCount() >= 3; }};
             done();
         },
         {3, "routines"}},
        {"while before frame 2",
         1.0f,
         [](auto done) -> Routine
         {
             co_await WaitWhile{[] { return Time::FrameCount() < 2; }};
             done();
         },
         {2, "routines"}},
        {"while, already false: no wait",
         1.0f,
         [](auto done) -> Routine
         {
             co_await WaitWhile{[] { return false; }};
             done();
         },
         {0, "between frames"}},
        {"until the game time passes 1 s, at scale 2",
         2.0f,
         [](auto done) -> Routine
         {
             // At scale 2 a frame adds 0.5 s, so game time is 1.0 when the predicate is asked in
             // frame 2: the time moves on before the routine phase.
             co_await WaitUntil{[] { return Time::GameTime() >= 1.0; }};
             done();
         },
         {2, "routines"}},
    };
    for (const WaitCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        EngineHarness harness({.frameDelta = 0.25});
        auto* probe = SceneObject::Create("probe")->AddComponent<PhaseProbe>();
        Time::SetTimeScale(test.timeScale);
        Resumed resumed;
        // This outer lambda has no co_await and so is not a coroutine: it calls `make` and hands
        // on the routine it gets. The references in the inner lambda point at locals of the loop
        // body, which last through the Step below.
        probe->StartRoutine(
            [&, make = test.routine]() -> Routine
            {
                return make(
                    [&]
                    {
                        resumed.frame = Time::FrameCount();
                        resumed.phase = probe->phase;
                    });
            });
        harness.Step(8);
        EXPECT_EQ(resumed.frame, test.expected.frame);
        EXPECT_EQ(resumed.phase, test.expected.phase);
        EXPECT_EQ(harness.Logs().Count(LogType::Exception), 0u) << harness.Logs().Text();
    }
}

using RoutineConditionTest = EngineTest;

TEST_F(RoutineConditionTest, APredicateIsAskedOncePerRoutinePhaseAndItsExceptionReachesTheRoutine)
{
    Host& host = *SceneObject::Create("host")->AddComponent<Host>();
    int asked = 0;
    bool caught = false;
    host.StartRoutine(
        [&]() -> Routine
        {
            try
            {
                // Asked once inside StartRoutine and once per routine phase, the predicate throws
                // on its third call, in frame 2. The exception comes out of this co_await, where
                // the routine can catch it.
                co_await WaitUntil{[&]
                                   {
                                       if (++asked == 3)
                                       {
                                           throw std::runtime_error("predicate failed");
                                       }
                                       return false;
                                   }};
            }
            catch (const std::runtime_error& error)
            {
                caught = std::string(error.what()) == "predicate failed";
            }
        });
    EXPECT_EQ(asked, 1) << "asked at once";
    Step(2);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(caught);
    Step();
    EXPECT_EQ(asked, 3) << "the routine has ended";

    // Uncaught, it ends the routine and is logged like any escaping exception.
    RoutineHandle failing = host.StartRoutine(
        []() -> Routine
        {
            co_await WaitWhile{[]() -> bool
                               {
                                   // The counter is 3 when the routine starts, so the first call
                                   // returns true and the routine waits; the call in frame 4
                                   // throws.
                                   if (Time::FrameCount() > 3)
                                   {
                                       throw std::logic_error("while failed");
                                   }
                                   return true;
                               }};
        });
    Step();
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "while failed"), 1u);
}

TEST_F(RoutineConditionTest, APredicateThatDestroysItsHostEndsTheRoutineSafely)
{
    SceneObject* object = SceneObject::Create("host");
    Host& host = *object->AddComponent<Host>();
    bool frameFreed = false;
    bool resumed = false;
    RoutineHandle handle = host.StartRoutine(
        [&]() -> Routine
        {
            struct Guard
            {
                bool& freed;
                ~Guard() { freed = true; }
            } guard{frameFreed};
            co_await WaitUntil{[&]
                               {
                                   if (Time::FrameCount() == 2)
                                   {
                                       Object::DestroyImmediate(object);
                                       // The host is already gone when this answer arrives, so
                                       // true must not resume the routine. The calls at frames 0
                                       // and 1 returned false.
                                       return true;
                                   }
                                   return false;
                               }};
            resumed = true;
        });
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(resumed) << "a routine whose host died does not go on";
    EXPECT_TRUE(frameFreed);
    EXPECT_EQ(harness.Logs().Count(LogType::Exception), 0u) << harness.Logs().Text();
}

TEST_F(RoutineConditionTest, StoppingAnEndOfFrameWaitOrAConditionWaitFreesTheFrame)
{
    Host& host = *SceneObject::Create("host")->AddComponent<Host>();
    int resumed = 0;
    RoutineHandle endOfFrame = host.StartRoutine(
        [&]() -> Routine
        {
            co_await WaitForEndOfFrame{};
            ++resumed;
        });
    RoutineHandle condition = host.StartRoutine(
        [&]() -> Routine
        {
            co_await WaitUntil{[] { return Time::FrameCount() >= 1; }};
            ++resumed;
        });
    // Both routines are stopped before frame 1, in which either wait would have ended, so the two
    // frames below would show a resume.
    host.StopRoutine(endOfFrame);
    host.StopRoutine(condition);
    Step(2);
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(endOfFrame.IsRunning());
    EXPECT_FALSE(condition.IsRunning());
    // The null predicate fails in the first step, inside StartRoutine, so the handle is not
    // running even before another frame.
    RoutineHandle empty = host.StartRoutine([]() -> Routine { co_await WaitUntil{nullptr}; });
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "WaitUntil needs a predicate"), 1u);
}

// A predicate holding captures with destructors (a shared object, a heap string) is kept once and freed
// once: the shared object's count is exact while the routine waits and back to one after it has ended.
TEST_F(RoutineConditionTest, APredicateWithOwningCapturesIsFreedOnceWhenTheRoutineEnds)
{
    Host& host = *SceneObject::Create("host")->AddComponent<Host>();
    auto shared = std::make_shared<std::string>(64, 's');
    long waitingCount = 0;
    RoutineHandle handle = host.StartRoutine(
        [&]() -> Routine
        {
            // The callable gets a name because WaitUntil refuses a temporary with owning captures.
            // It stays in the routine's frame until the end, beside the copy that the wait holds.
            auto ready = [shared, label = std::string(48, 'l')]
            { return Time::FrameCount() >= 3 && !label.empty(); };
            co_await WaitUntil{ready};
            std::function<bool()> stopped = [shared] { return Time::FrameCount() < 5; };
            co_await WaitWhile{stopped};
            // Reached in frame 5: the first wait ends in frame 3 and the second when the counter
            // is no longer below 5. Both copies held by the waits are gone by now, while `ready`
            // and `stopped` still own a share each.
            waitingCount = shared.use_count();
        });
    Step(2);
    EXPECT_EQ(shared.use_count(), 3) << "the test's, the routine's predicate and its copy in the wait";
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(waitingCount, 3) << "the test's, the routine's two predicates";
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(harness.Logs().Count(LogType::Exception), 0u) << harness.Logs().Text();
}

// A callable made in the await itself that owns what it captured is refused at compile time: GCC 12
// destroys such temporaries of a co_await operand twice. Callables without destructors ([&], [this],
// plain values) and named ones are taken.
static_assert(!std::is_constructible_v<WaitUntil, decltype([s = std::string()] { return s.empty(); })>);
// A plain type in is_constructible stands for a temporary, so this one is refused; with the & on
// the next line it stands for a named object, which is taken.
static_assert(!std::is_constructible_v<WaitWhile, std::function<bool()>>);
static_assert(std::is_constructible_v<WaitUntil, std::function<bool()>&>);
// An int capture needs no destructor, so this callable is taken even as a temporary.
static_assert(std::is_constructible_v<WaitUntil, decltype([n = 1] { return n > 0; })>);

// The timer tick moves with the manual clock in whole milliseconds, without drifting.
TEST(ClockTick, TheManualTickCountsWholeMillisecondsOfTheTimePassed)
{
    // The fraction of a millisecond is cut off when the tick is read but kept in the sum: at 31.25
    // ms a frame the tick is 31 after one frame, 62 after two and 1000 after 32, where adding 31
    // each time would give 992. A start tick is added on top, as in 5000 + 4 x 250 = 6000.
    const struct
    {
        double frameDelta;
        std::int64_t startTick;
        int frames;
        std::int64_t expected;
    } cases[] = {
        {0.3, 0, 1, 300},          {0.3, 0, 10, 3000}, {1.0 / 32.0, 0, 1, 31}, // 31.25
        {1.0 / 32.0, 0, 2, 62},                                                // 62.5
        {1.0 / 32.0, 0, 32, 1000}, {0.1, 0, 7, 700}, // 0.1 summed seven times is below 0.7 as a double; the
                                                     // tick is not
        {0.25, 5000, 4, 6000},     {0.0, 42, 9, 42},
    };
    for (const auto& test : cases)
    {
        ManualClock clock(test.frameDelta, {2024, 1, 1, 0, 0, 0, 0}, test.startTick);
        for (int i = 0; i < test.frames; ++i)
        {
            clock.BeginFrame();
        }
        EXPECT_EQ(clock.TickMilliseconds(), test.expected) << test.frameDelta << " x " << test.frames;
    }
    ManualClock stalled;
    // No BeginFrame is called here, so the whole 2500 ms come from this call.
    stalled.AdvanceRealTime(2.5);
    EXPECT_EQ(stalled.TickMilliseconds(), 2500) << "a stall moves the tick too";
}

TEST(ClockTick, TimeReadsTheEnginesTickAndTheMachinesWithoutOne)
{
    {
        EngineHarness harness({.frameDelta = 0.125});
        EXPECT_EQ(Time::TickCount(), 0);
        harness.Step(3);
        EXPECT_EQ(Time::TickCount(), 375);
    }
    // The harness is gone by now, so Time::TickCount has to read the machine's clock. Real time
    // passes between the reads, which is why they are checked against a lower bound and not for
    // equality.
    SystemClock machine;
    const std::int64_t before = machine.TickMilliseconds();
    EXPECT_GE(Time::TickCount(), before);
    EXPECT_GE(machine.TickMilliseconds(), before);
}

} // namespace
} // namespace CorvaTest
