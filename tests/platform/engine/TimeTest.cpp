/*
 * Checks the clocks that Time answers from: scaled and unscaled frame time, real time and the
 * local wall clock. The fixture tests run on a manual clock that moves a fixed amount a frame, so
 * their results are exact. The later tests need no fixture: they cover the tick conversion, the
 * machine's clock, and which clock a thread reads while engines start and end.
 */
#include "platform/engine/Time.h"
#include "platform/engine/Clock.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class TimeTest : public EngineTest
{
protected:
    // A quarter second is exact in binary, so sums of frames compare without a tolerance. The
    // start lies half a second before midnight on the eve of a leap day, so two frames cross into
    // 29 February.
    TimeTest() : EngineTest({.frameDelta = 0.25, .start = {2024, 2, 28, 23, 59, 59, 500}}) {}
};

TEST_F(TimeTest, FrameClockHonoursTheTimeScale)
{
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    Step(2);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_EQ(Time::DeltaTime(), 0.25f);
    Time::SetTimeScale(2.0f);
    Step();
    EXPECT_EQ(Time::DeltaTime(), 0.5f);
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    Time::SetTimeScale(0.0f);
    Step();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // Game time adds up the scaled deltas, 0.25 + 0.25 + 0.5 + 0 = 1, and unscaled time four
    // frames of 0.25, also 1.
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 1.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);

    // A negative or NaN scale is refused with an error in the log, and the scale of 0 set before
    // stays.
    Time::SetTimeScale(-1.0f);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "time scale"), 2u);
}

TEST_F(TimeTest, RealAndWallClocksMoveWithTheFramesAndWithStalls)
{
    EXPECT_EQ(Time::LocalNow(), (LocalDateTime{2024, 2, 28, 23, 59, 59, 500}));
    Step(2);
    EXPECT_EQ(Time::LocalNow(), (LocalDateTime{2024, 2, 29, 0, 0, 0, 0}));
    harness.Clock().AdvanceRealTime(60.0);
    // Two frames of 0.25 plus the stall of 60 seconds.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 60.5);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.5) << "a stall is no game time";
    EXPECT_EQ(Time::LocalNow(), (LocalDateTime{2024, 2, 29, 0, 1, 0, 0}));
    EXPECT_THROW(harness.Clock().SetFrameDelta(-0.1), std::invalid_argument);
    EXPECT_THROW(harness.Clock().AdvanceRealTime(std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
}

// A tick is 100 nanoseconds, counted from the start of year 1, so a millisecond is 10,000 ticks:
// 789 ms end the fourth value in 7'890'000. The rows around the end of February cover 1900, no
// leap year, and 2000, which is one.
TEST(LocalDateTime, ConvertsToAndFromTicks)
{
    const struct
    {
        LocalDateTime time;
        std::int64_t ticks;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
        {{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000},
        {{2000, 2, 29, 12, 34, 56, 789}, 630'874'244'967'890'000},
        {{1900, 3, 1, 0, 0, 0, 0}, 599'317'056'000'000'000},
        {{9999, 12, 31, 23, 59, 59, 999}, 3'155'378'975'999'990'000},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.time.ToTicks(), test.ticks) << test.time.year;
        EXPECT_EQ(LocalDateTime::FromTicks(test.ticks), test.time) << test.time.year;
    }
    // Ticks before year 1 have no date and are clamped to the first one.
    EXPECT_EQ(LocalDateTime::FromTicks(-5), (LocalDateTime{1, 1, 1, 0, 0, 0, 0}));
}

// Real clocks give no fixed values, so only bounds are checked: time does not run backwards, and a
// frame's delta stays within the 0.5 passed to the constructor.
TEST(SystemClock, ReadsTheMachineClocks)
{
    SystemClock clock(0.5);
    const double first = clock.RealtimeSeconds();
    EXPECT_GE(clock.RealtimeSeconds(), first);
    const double delta = clock.BeginFrame();
    EXPECT_GE(delta, 0.0);
    EXPECT_LE(delta, 0.5);
    EXPECT_GE(LocalDateTime::FromTicks(clock.LocalNowTicks()).year, 2020);
}

TEST(TimeWithoutEngine, ClocksStillAnswerOtherThreadsFrameStateDoesNot)
{
    // The rest means something only while no engine runs, so an engine left over by another test
    // stops it here.
    ASSERT_EQ(EngineInstance::Current(), nullptr);
    EXPECT_GE(Time::LocalNow().year, 2020);
    EXPECT_GE(Time::RealtimeSinceStartup(), 0.0);
    EXPECT_THROW(Time::FrameCount(), std::logic_error);
}

// The engine's own thread reads its clock without the shared lock; every thread must still read the
// engine that runs now, also after an engine was ended on another thread and a new one started there.
TEST(TimeAcrossEngines, EveryThreadReadsTheCurrentEnginesClock)
{
    // Each engine gets its own start time, so the ticks read tell which engine's clock answered.
    const auto engineAt = [](LocalDateTime start)
    {
        EngineOptions options;
        options.clock = std::make_unique<ManualClock>(0.25, start);
        return std::make_unique<EngineInstance>(std::move(options));
    };
    const LocalDateTime first{2021, 3, 4, 5, 6, 7, 0};
    const LocalDateTime second{2022, 8, 9, 10, 11, 12, 0};
    auto engine = engineAt(first);
    std::int64_t fromWorker = 0;
    // Joining before the checks makes the worker's write visible to this thread.
    std::thread([&] { fromWorker = Time::LocalNowTicks(); }).join();
    EXPECT_EQ(Time::LocalNowTicks(), first.ToTicks());
    EXPECT_EQ(fromWorker, first.ToTicks());

    std::int64_t fromNewEngine = 0;
    std::thread(
        [&]
        {
            // Assigning alone would build the second engine while the first still exists; the
            // reset ends the first beforehand.
            engine.reset();
            engine = engineAt(second);
            fromNewEngine = Time::LocalNowTicks();
        })
        .join();
    EXPECT_EQ(fromNewEngine, second.ToTicks());
    EXPECT_EQ(Time::LocalNowTicks(), second.ToTicks()) << "the first engine's thread reads the new engine";
    std::thread([&] { engine.reset(); }).join();
    EXPECT_NE(Time::LocalNowTicks(), second.ToTicks()) << "the machine clock once no engine runs";
}

} // namespace
} // namespace CorvaTest
