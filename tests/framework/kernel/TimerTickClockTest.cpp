#include "framework/kernel/TimerTickSource.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace CorvaTest
{
namespace
{

// Only a hang reaches it: a tick that never comes fails the case instead of stopping the run.
constexpr auto kHangLimit = std::chrono::seconds(60);

// The tick thread times its periods by the engine's timer clock: on a manual clock a tick comes only once
// the frames have moved that clock past it, however much real time passes.
TEST(ThreadTickSourceClock, TicksWaitForTheEnginesTimerClock)
{
    EngineHarness harness({.frameDelta = 1.0 / 32.0});
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::int64_t> tickedAt;
    // Declared after what its thread touches, so that a failed wait stops the thread before those go.
    CorvaFramework::ThreadTickSource source;
    source.Start(50,
                 [&]
                 {
                     std::lock_guard guard(lock);
                     tickedAt.push_back(Platform::Engine::Time::TickCount());
                     changed.notify_all();
                 });
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, kHangLimit, [&] { return !tickedAt.empty(); }))
            << "the first tick never came";
    }
    harness.Step(4); // 125 ms on the engine's clock: the ticks due at 50 and 100 ms
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, kHangLimit, [&] { return tickedAt.size() >= 3; }))
            << "the ticks due at 50 and 100 ms never came; ticks so far: " << tickedAt.size();
    }
    source.Stop();
    std::lock_guard guard(lock);
    EXPECT_EQ(tickedAt[0], 0) << "the first tick at once";
    for (std::size_t i = 1; i < tickedAt.size(); ++i)
    {
        EXPECT_GE(tickedAt[i], static_cast<std::int64_t>(i) * 50) << "tick " << i;
    }
}

// A tick that names no next tick sleeps until told; the ticks passed meanwhile come in one take.
TEST(ThreadTickSourceClock, SkippedTicksComeInOneTakeWhenAWakeIsNamed)
{
    EngineHarness harness({.frameDelta = 1.0 / 32.0});
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::int64_t> taken;
    // Declared after what its thread touches, so that a failed wait stops the thread before those go.
    CorvaFramework::ThreadTickSource source;
    source.Start(50,
                 [&]
                 {
                     const std::int64_t count = source.TakeTicks();
                     source.WakeAfter(CorvaFramework::ITimerTickSource::NoTick);
                     std::lock_guard guard(lock);
                     taken.push_back(count);
                     changed.notify_all();
                 });
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, kHangLimit, [&] { return !taken.empty(); }))
            << "the first tick never came";
    }
    harness.Step(10); // 312 ms: six more ticks pass while the thread sleeps
    EXPECT_EQ(source.TakeTicks(), 6) << "taken by another thread";
    harness.Step(4); // 437 ms: two more
    source.WakeAfter(1);
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, kHangLimit, [&] { return taken.size() >= 2; }))
            << "the named wake never came";
    }
    source.Stop();
    EXPECT_EQ(source.TakeTicks(), 0) << "stopped";
    std::lock_guard guard(lock);
    EXPECT_EQ(taken, (std::vector<std::int64_t>{1, 2}));
}

} // namespace
} // namespace CorvaTest
