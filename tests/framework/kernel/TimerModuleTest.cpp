#include "framework/kernel/TimerModule.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/TimerTickSource.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace CorvaFramework;

class TimerModuleTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        auto source = std::make_unique<ManualTickSource>();
        ticks = source.get();
        timer = std::make_unique<TimerModule>(std::move(source));
        timer->Initialization();
        CoroutineUtility::Instance()->StartRoutine([this]() -> Platform::Routine
                                                   { co_await timer->Start(); });
        Step();
    }

    TimerModule::CallBack Record()
    {
        return [this](const std::string& key) { fired.push_back(key); };
    }

    ManualTickSource* ticks = nullptr;
    std::unique_ptr<TimerModule> timer;
    std::vector<std::string> fired;
};

TEST_F(TimerModuleTest, AOnceTimerIsDueAtTheTickThatReachesItsDelay)
{
    ASSERT_TRUE(timer->IsRunning());
    ASSERT_TRUE(ticks->IsStarted());
    EXPECT_EQ(ticks->Period(), 100);
    bool addedAgain = true;
    ASSERT_TRUE(timer->AddTimer(
        "fade",
        [&](const std::string& key)
        {
            fired.push_back(key);
            addedAgain = timer->AddTimer("fade", Record(), 100, TimerEventType::Once);
        },
        250, TimerEventType::Once));
    ticks->Tick(2);
    timer->Update();
    EXPECT_TRUE(fired.empty());
    ticks->Tick();              // 300 ms counted
    EXPECT_TRUE(fired.empty()); // the tick only marks
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"fade"}));
    EXPECT_FALSE(addedAgain); // still registered until the finished list is processed
    EXPECT_FALSE(timer->HasTimer("fade"));
    ticks->Tick(5);
    timer->Update();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(timer->AddTimer("fade", Record(), 100, TimerEventType::Once));
}

TEST_F(TimerModuleTest, RefusedAdditions)
{
    const int kMax = std::numeric_limits<int>::max();
    ASSERT_TRUE(timer->AddTimer("taken", Record(), 100, TimerEventType::Once));
    struct Case
    {
        std::string key;
        bool callback;
        int time;
        TimerEventType type;
    };
    for (const Case& c :
         {Case{"a", true, kMax, TimerEventType::Once}, Case{"a", true, 0, TimerEventType::Once},
          Case{"a", true, -5, TimerEventType::Repeat}, Case{"a", false, 100, TimerEventType::Once},
          Case{"a", true, 100, TimerEventType::None}, Case{"", true, 100, TimerEventType::Once},
          Case{"taken", true, 100, TimerEventType::Repeat}})
    {
        EXPECT_FALSE(timer->AddTimer(c.key, c.callback ? Record() : nullptr, c.time, c.type))
            << c.key << " " << c.time;
    }
    timer->DelTimer("");
    timer->DelTimer("never");
    EXPECT_TRUE(timer->HasTimer("taken"));
}

TEST_F(TimerModuleTest, ARepeatingTimerCountsNothingWhileItWaitsForItsCallback)
{
    ASSERT_TRUE(timer->AddTimer("tick", Record(), 1000, TimerEventType::Repeat));
    ticks->Tick(10);
    ticks->Tick(3); // ignored: the timer is due and waits for the frame update
    timer->Update();
    EXPECT_EQ(fired.size(), 1u);
    ticks->Tick(9);
    timer->Update();
    EXPECT_EQ(fired.size(), 1u);
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(timer->HasTimer("tick"));
}

TEST_F(TimerModuleTest, StaleMarksNeverReachATimerAddedAgainUnderTheSameKey)
{
    // Re-added between the tick that made it due and the frame update.
    ASSERT_TRUE(timer->AddTimer("k", Record(), 100, TimerEventType::Once));
    ticks->Tick();
    timer->DelTimer("k");
    ASSERT_TRUE(timer->AddTimer("k", Record(), 500, TimerEventType::Once));
    timer->Update();
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(timer->HasTimer("k"));
    ticks->Tick(5);
    timer->Update();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(timer->HasTimer("k"));

    // Deleted and re-added by its own callback: the old finished mark spares the new timer.
    fired.clear();
    ASSERT_TRUE(timer->AddTimer(
        "self",
        [&](const std::string& key)
        {
            fired.push_back(key);
            timer->DelTimer(key);
            EXPECT_TRUE(timer->AddTimer(key, Record(), 200, TimerEventType::Once));
        },
        100, TimerEventType::Once));
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(timer->HasTimer("self"));
    ticks->Tick(2);
    timer->Update();
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerModuleTest, DueTimersFireNewestMarkFirstAndThoseLeftAfterAFailureStayDue)
{
    bool failOnce = true;
    for (const char* key : {"a", "b", "c"})
    {
        ASSERT_TRUE(timer->AddTimer(
            key,
            [&](const std::string& k)
            {
                fired.push_back(k);
                if (k == "b" && failOnce)
                {
                    failOnce = false;
                    throw std::runtime_error("callback broke");
                }
            },
            100, TimerEventType::Once));
    }
    ticks->Tick();
    EXPECT_THROW(timer->Update(), std::runtime_error);
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "b"}));
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "b", "b", "a"}));
    timer->Update();
    EXPECT_FALSE(timer->HasTimer("a"));
    EXPECT_FALSE(timer->HasTimer("b"));
    EXPECT_FALSE(timer->HasTimer("c"));
}

TEST_F(TimerModuleTest, ATimerMarkedFinishedBeforeItsCallbackRanStillFires)
{
    // A tick that lands between the update's take of the due list and its take of the finished list
    // (here from a callback, on a worker thread in the client) must not delete a timer unfired.
    ASSERT_TRUE(timer->AddTimer(
        "a",
        [&](const std::string& key)
        {
            fired.push_back(key);
            ticks->Tick();
        },
        100, TimerEventType::Once));
    ASSERT_TRUE(timer->AddTimer("b", Record(), 200, TimerEventType::Once));
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(timer->HasTimer("b"));
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(timer->HasTimer("b"));
}

TEST_F(TimerModuleTest, PeriodStopAndRelease)
{
    timer->SetPeriod(50);
    EXPECT_EQ(ticks->Starts(), 2); // re-armed
    EXPECT_EQ(ticks->Period(), 50);
    ASSERT_TRUE(timer->AddTimer("t", Record(), 100, TimerEventType::Once));
    ticks->Tick();
    timer->Update();
    EXPECT_TRUE(fired.empty());
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired.size(), 1u);

    CorvaTest::CDebugCapture log;
    CDebug::IsTestState = true;
    ASSERT_TRUE(timer->AddTimer("kept", Record(), 100, TimerEventType::Repeat));
    timer->Stop();
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(ticks->IsStarted());
    EXPECT_TRUE(log.Contains("关闭定时器线程"));
    EXPECT_TRUE(timer->HasTimer("kept")); // stopping keeps the table
    timer->SetPeriod(100);
    EXPECT_FALSE(ticks->IsStarted()); // not re-armed while stopped

    CoroutineUtility::Instance()->StartRoutine([this]() -> Platform::Routine { co_await timer->Start(); });
    EXPECT_TRUE(ticks->IsStarted());
    timer->Release();
    EXPECT_FALSE(timer->HasTimer("kept"));
}

// The tick source sleeps until the tick that can make a timer due; ticks that pass meanwhile are counted
// before any change to the table, so each timer is due on the tick it would be with a tick every period.
TEST_F(TimerModuleTest, TheTickSleepsUntilATimerCanBeDueAndCountsTheTicksSkipped)
{
    ASSERT_TRUE(timer->AddTimer("slow", Record(), 1000, TimerEventType::Repeat));
    EXPECT_EQ(ticks->WakeTicks(), 10);
    ticks->Pass(6);
    // Added mid-sleep: the six ticks passed count for "slow" only.
    ASSERT_TRUE(timer->AddTimer("quick", Record(), 300, TimerEventType::Once));
    EXPECT_EQ(ticks->WakeTicks(), 3);
    ticks->Tick(3);
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"quick"}));
    timer->Update();
    EXPECT_FALSE(timer->HasTimer("quick"));
    EXPECT_EQ(ticks->WakeTicks(), 1);
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"quick", "slow"}));
    EXPECT_EQ(ticks->WakeTicks(), 10) << "re-armed";

    // Deleted mid-sleep: the wake moves out to the timer left.
    fired.clear();
    ASSERT_TRUE(timer->AddTimer("soon", Record(), 500, TimerEventType::Once));
    ticks->Pass(2);
    timer->DelTimer("soon");
    EXPECT_EQ(ticks->WakeTicks(), 8);
    ticks->Tick(7);
    timer->Update();
    EXPECT_TRUE(fired.empty());
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"slow"}));
    timer->DelTimer("slow");
    EXPECT_EQ(ticks->WakeTicks(), ITimerTickSource::NoTick);
}

TEST_F(TimerModuleTest, ARepeatingTimerReArmedAfterALongSleepCountsFromItsCallback)
{
    ASSERT_TRUE(timer->AddTimer("r", Record(), 300, TimerEventType::Repeat));
    ASSERT_TRUE(timer->AddTimer("o", Record(), 1000, TimerEventType::Once));
    ticks->Tick(3);
    EXPECT_EQ(ticks->WakeTicks(), 7) << "only \"o\" counts while \"r\" waits for its callback";
    ticks->Pass(4);
    timer->Update(); // "r" fires and counts from here; "o" has 700 ms
    EXPECT_EQ(ticks->WakeTicks(), 3);
    ticks->Tick(3);
    timer->Update();
    // Due on the same tick: the newest mark, "o" (later in the table), fires first.
    EXPECT_EQ(fired, (std::vector<std::string>{"r", "o", "r"}));
}

TEST_F(TimerModuleTest, TimersDueWithinOneBatchAreMarkedInTickOrder)
{
    for (const auto& [key, delay] : {std::pair{"a", 500}, std::pair{"b", 200}, std::pair{"c", 300}})
    {
        ASSERT_TRUE(timer->AddTimer(key, Record(), delay, TimerEventType::Once));
    }
    ticks->Tick(9);
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "c", "b"})) << "newest mark first";
}

TEST_F(TimerModuleTest, APeriodChangeCountsTheTicksSkippedAtTheOldPeriod)
{
    ASSERT_TRUE(timer->AddTimer("p", Record(), 1000, TimerEventType::Once));
    ticks->Pass(4); // 400 ms at 100 ms a tick
    timer->SetPeriod(250);
    ticks->Tick(); // the new period's first tick, at once: 650 ms
    EXPECT_EQ(ticks->WakeTicks(), 2);
    ticks->Tick();
    timer->Update();
    EXPECT_TRUE(fired.empty());
    ticks->Tick();
    timer->Update();
    EXPECT_EQ(fired, (std::vector<std::string>{"p"}));
}

TEST_F(TimerModuleTest, TicksOnAnotherThreadMeetMainThreadChanges)
{
    std::atomic<bool> done{false};
    std::thread tickThread(
        [&]
        {
            while (!done.load())
            {
                ticks->Tick();
            }
        });
    int fires = 0; // how many depends on the threads' interleaving
    for (int round = 0; round < 200; ++round)
    {
        const std::string key = "k" + std::to_string(round % 7);
        timer->AddTimer(
            key, [&](const std::string&) { ++fires; }, 100 * (1 + round % 3),
            round % 2 ? TimerEventType::Repeat : TimerEventType::Once);
        if (round % 5 == 0)
        {
            timer->DelTimer("k" + std::to_string((round + 3) % 7));
        }
        timer->Update();
    }
    // The tick thread keeps counting while the main thread waits for a callback of its own.
    // Only a hang reaches the bound; the tick thread is joined on every path.
    bool last = false;
    const bool added = timer->AddTimer(
        "last", [&](const std::string&) { last = true; }, 100, TimerEventType::Once);
    if (added)
    {
        CorvaTest::PollUntil(
            [&]
            {
                timer->Update();
                return last;
            });
    }
    done = true;
    tickThread.join();
    ASSERT_TRUE(added);
    EXPECT_TRUE(last) << "the main thread's own timer never fired";
}

TEST(ThreadTickSourceTest, TicksAtOnceThenPeriodicallyUntilStopped)
{
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;
    std::thread::id tickThread;
    // Declared after what its thread touches, so that a failed wait stops the thread before those go.
    ThreadTickSource source;
    source.Start(1,
                 [&]
                 {
                     std::lock_guard guard(lock);
                     ++count;
                     tickThread = std::this_thread::get_id();
                     changed.notify_all();
                 });
    {
        std::unique_lock guard(lock);
        // Only a hang reaches the bound.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(60), [&] { return count >= 3; }))
            << "three ticks never came; ticks so far: " << count;
        EXPECT_NE(tickThread, std::this_thread::get_id());
    }
    source.Stop();
    int stoppedAt = 0;
    {
        std::lock_guard guard(lock);
        stoppedAt = count;
    }
    source.Stop(); // idempotent
    std::lock_guard guard(lock);
    EXPECT_EQ(count, stoppedAt);
}

} // namespace
