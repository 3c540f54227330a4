/*
 * Checks when keyed timers fire, in what order one sweep visits them and which additions are
 * refused, then what the stopwatch helpers return. Callbacks append their key to a list, Advance
 * moves the engine's clock, and the list is compared afterwards, so both the moment and the order
 * of firing show. AddTimer takes seconds while Advance takes milliseconds: a period of 3 fires
 * three times in Advance(9000).
 */
#include "framework/kernel/Modules.h"
#include "framework/kernel/SimpleTimerModule.h"
#include "framework/kernel/TimeWatchUtility.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
using namespace CorvaFramework;

class TimerSimpleTest : public CorvaTest::EngineTest
{
protected:
    SimpleTimerModule& timers() { return *Modules::SimpleTimer(); }
    // The callback holds the fixture's this pointer, so it may only be called while the test is
    // alive.
    SimpleTimerModule::CallBack Record()
    {
        return [this](int key) { fired.push_back(key); };
    }
    std::vector<int> fired;
};

TEST_F(TimerSimpleTest, AOnceTimerFiresAtTheNinthSweepAndCanBeAddedAgainFromItsCallback)
{
    ASSERT_EQ(Modules::SimpleTimer(), SimpleTimerModule::Instance());
    ASSERT_TRUE(timers().AddTimer(
        999999999,
        [this](int key)
        {
            fired.push_back(key);
            // This add succeeds while the key's own timer is firing, so a Once timer has to
            // release its key before its callback runs; a key still in use is refused.
            EXPECT_TRUE(timers().AddTimer(key, Record(), 2, TimerEventType::Once));
        },
        9, TimerEventType::Once));
    Advance(8960); // the last frame before 9 s
    EXPECT_TRUE(fired.empty());
    Advance(40);
    EXPECT_EQ(fired, (std::vector<int>{999999999}));
    EXPECT_TRUE(timers().HasTimer(999999999));
    // The new period counts from the sweep at 9 s, so the second firing is due at 11 s.
    Advance(2000);
    EXPECT_EQ(fired, (std::vector<int>{999999999, 999999999}));
    EXPECT_FALSE(timers().HasTimer(999999999));
}

TEST_F(TimerSimpleTest, TheSweepVisitsLastFirstAndSurvivesCallbacksThatDeleteTimers)
{
    std::vector<int> order;
    // 4 deletes 2 and 3 (the next ones it would visit) and itself; 1 still fires, and a timer added during
    // the sweep is first counted at the next one.
    ASSERT_TRUE(timers().AddTimer(
        1, [&](int key) { order.push_back(key); }, 1, TimerEventType::Repeat));
    ASSERT_TRUE(timers().AddTimer(
        2, [&](int key) { order.push_back(key); }, 1, TimerEventType::Repeat));
    ASSERT_TRUE(timers().AddTimer(
        3, [&](int key) { order.push_back(key); }, 1, TimerEventType::Repeat));
    ASSERT_TRUE(timers().AddTimer(
        4,
        [&](int key)
        {
            order.push_back(key);
            timers().DelTimer(2);
            timers().DelTimer(3);
            timers().DelTimer(4);
            timers().AddTimer(
                5, [&](int k) { order.push_back(k); }, 1, TimerEventType::Once);
        },
        1, TimerEventType::Repeat));
    Advance(1000);
    EXPECT_EQ(order, (std::vector<int>{4, 1}));
    // Timer 5 was added last, so this sweep visits it before 1 and the list grows by 5, 1.
    Advance(1000);
    EXPECT_EQ(order, (std::vector<int>{4, 1, 5, 1}));
}

TEST_F(TimerSimpleTest, ARepeatingTimerFiresEveryPeriod)
{
    ASSERT_TRUE(timers().AddTimer(7, Record(), 3, TimerEventType::Repeat));
    Advance(9000);
    EXPECT_EQ(fired, (std::vector<int>{7, 7, 7}));
    timers().DelTimer(7);
    timers().DelTimer(7); // gone: nothing
    // One more whole period of 3 s: a timer still stored would fire a fourth time.
    Advance(3000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerSimpleTest, RefusedAdditions)
{
    const int kMax = std::numeric_limits<int>::max();
    ASSERT_TRUE(timers().AddTimer(3, Record(), 1, TimerEventType::Once));
    // The first timer 3 is still waiting, so its key is taken.
    EXPECT_FALSE(timers().AddTimer(3, Record(), 1, TimerEventType::Once));
    for (int key : {0, -1})
    {
        EXPECT_FALSE(timers().AddTimer(key, Record(), 1, TimerEventType::Once));
    }
    // The largest int is itself outside the accepted range, like zero and the negative times.
    for (int time : {kMax, 0, -5})
    {
        EXPECT_FALSE(timers().AddTimer(4, Record(), time, TimerEventType::Once));
    }
    EXPECT_FALSE(timers().AddTimer(4, nullptr, 1, TimerEventType::Once));
    EXPECT_FALSE(timers().AddTimer(4, Record(), 1, TimerEventType::None));
    timers().DelTimer(0);
    EXPECT_TRUE(timers().HasTimer(3));
}

class TimerWatchTest : public CorvaTest::EngineTest
{
};

TEST_F(TimerWatchTest, StopwatchesMeasureTheWallClock)
{
    // A key that was never started reads as zero.
    EXPECT_EQ(TimeWatchUtility::Stop_SimpleStopwatch(42), TimeSpan::zero());
    const TimeSpan start = TimeWatchUtility::Start_Stopwatch();
    TimeWatchUtility::Start_SimpleStopwatch(1);
    Advance(500);
    EXPECT_EQ(TimeWatchUtility::Stop_Stopwatch(start), std::chrono::milliseconds(500));
    EXPECT_EQ(TimeWatchUtility::Stop_SimpleStopwatch(1), std::chrono::milliseconds(500));
    // The start stays stored; a span in the future still reads as a positive difference.
    Advance(500);
    // Measured again from the same start: 500 ms and another 500 ms make 1 s.
    EXPECT_EQ(TimeWatchUtility::Stop_SimpleStopwatch(1), std::chrono::seconds(1));
    EXPECT_EQ(TimeWatchUtility::Stop_Stopwatch(TimeWatchUtility::Start_Stopwatch() + std::chrono::seconds(2)),
              std::chrono::seconds(2));
}

} // namespace
