/*
 * Checks how work moves between worker threads and the main thread: callbacks queued from anywhere
 * run in the next Step, and tasks started with RunAsyncParameter run at most three at a time.
 * Threads are lined up with Signal rather than with sleeps, so each case controls which side goes
 * first. Tasks capture the locals of their case by reference, so they must have ended before those
 * locals go. The last case covers the counter that wakes a thread waiting for queued callbacks.
 */
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <source_location>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace CorvaFramework;

// Only a hang reaches it: a wait that would never end fails the case instead of stopping the run.
constexpr auto kHangLimit = std::chrono::seconds(60);

// A flag other threads can wait for.
class Signal
{
public:
    void Set()
    {
        // Notifying under the lock keeps a waiter from returning, and letting a local Signal go,
        // while notify_all is still using the condition variable.
        std::lock_guard guard(m_Lock);
        m_Set = true;
        m_Changed.notify_all();
    }
    // Fails the case (from any thread) when the flag is not set within the bound.
    void Wait(std::source_location where = std::source_location::current())
    {
        std::unique_lock guard(m_Lock);
        // The predicate covers a Set that came before the wait as well as spurious wake-ups.
        if (!m_Changed.wait_for(guard, kHangLimit, [this] { return m_Set; }))
        {
            // The default argument is evaluated at the call, so the failure points to the waiting
            // line of the case and not to this one.
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the signal was never set";
        }
    }
    bool IsSet()
    {
        std::lock_guard guard(m_Lock);
        return m_Set;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Set = false;
};

class LoomUtilityTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override { LoomUtility::Initialize(); }
    void TearDown() override
    {
        // Every task of the case has ended before the next case resets the count.
        WaitForTasks();
        CorvaTest::EngineTest::TearDown();
    }

    static void WaitForTasks()
    {
        EXPECT_TRUE(CorvaTest::PollUntil([] { return LoomUtility::NumThreads() == 0; }, kHangLimit))
            << "tasks still running";
    }

    CorvaTest::CDebugCapture log;
};

TEST_F(LoomUtilityTest, OneHiddenPersistentInstance)
{
    LoomUtility* current = LoomUtility::Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(LoomUtility::Current(), current);
    EXPECT_EQ(current->GetSceneObject().Name(), "LoomUtility");
    EXPECT_EQ(static_cast<int>(current->GetSceneObject().GetHideFlags()), 53);
    // A repeated Initialize must not add a second instance.
    LoomUtility::Initialize();
    EXPECT_EQ(Platform::Engine::Object::FindObjectsOfType<LoomUtility>(true).size(), 1u);
}

TEST_F(LoomUtilityTest, PlainCallbacksRunBeforeParameterCallbacksInQueuingOrder)
{
    std::vector<std::string> order;
    const auto param = [&](const std::any& value)
    { order.push_back("p" + std::any_cast<std::string>(value)); };
    // Queued before any plain callback, yet p1 has to come after a1 and a2.
    LoomUtility::QueueOnMainThreadParameters(std::string("1"), param);
    LoomUtility::QueueOnMainThread(
        [&]
        {
            order.push_back("a1");
            LoomUtility::QueueOnMainThread([&] { order.push_back("a3"); });    // next frame
            LoomUtility::QueueOnMainThreadParameters(std::string("2"), param); // this frame
        });
    LoomUtility::QueueOnMainThread([&] { order.push_back("a2"); });
    Step();
    // p2 is queued while the plain callbacks run, but the parameter callbacks are taken after
    // those, so it still makes this frame. a3 joins the plain queue, whose batch is already under
    // way, and waits for the next Step.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "p1", "p2"}));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "p1", "p2", "a3"}));
}

TEST_F(LoomUtilityTest, WorkFromAnotherThreadRunsOnTheMainThread)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    // A default id belongs to no thread, so a callback that never ran fails the comparison too.
    std::thread::id ranOn;
    Signal queued;
    LoomUtility::RunAsync(
        [&]
        {
            LoomUtility::QueueOnMainThread([&] { ranOn = std::this_thread::get_id(); });
            queued.Set();
        });
    // Without this wait the Step could come before the worker has queued its callback, and nothing
    // would run.
    queued.Wait();
    Step();
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(LoomUtilityTest, AThrowingCallbackIsLoggedAndTheDrainGoesOn)
{
    std::vector<int> ran;
    LoomUtility::QueueOnMainThread([] { throw std::runtime_error("callback broke"); });
    LoomUtility::QueueOnMainThread([&] { ran.push_back(1); });
    LoomUtility::QueueOnMainThreadParameters(5, [&](const std::any& value)
                                             { ran.push_back(std::any_cast<int>(value)); });
    Step();
    // The exception costs only its own callback: the next plain one and the parameter callback
    // both run in the same frame.
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"callback broke"}));
    LoomUtility::QueueOnMainThread([&] { ran.push_back(2); });
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 5, 2}));
}

TEST_F(LoomUtilityTest, AFourthParameterTaskWaitsWhileThreeRun)
{
    Signal gate;
    std::atomic<int> started{0};
    for (int i = 0; i < 3; ++i)
    {
        LoomUtility::RunAsyncParameter(i,
                                       [&](const std::any&)
                                       {
                                           ++started;
                                           gate.Wait();
                                       });
    }
    // Nothing waits for the task bodies before this check, so the count has to go up inside
    // RunAsyncParameter itself and not when a task begins.
    EXPECT_EQ(LoomUtility::NumThreads(), 3);

    Signal polled;
    // The hook is called while a caller waits for a free slot, which is how the case learns that
    // the fourth call is being held back. It may run many times; setting the signal again does no
    // harm.
    LoomUtility::SetWaitForSlot(
        [&]
        {
            polled.Set();
            std::this_thread::yield();
        });
    Signal fourthRan;
    std::atomic<bool> fourthStarted{false};
    // The fourth call blocks until a slot is free, and slots come free only when this thread opens
    // the gate, so the call needs a thread of its own.
    std::thread caller(
        [&]
        {
            LoomUtility::RunAsyncParameter(std::string("fourth"),
                                           [&](const std::any& value)
                                           {
                                               EXPECT_EQ(std::any_cast<std::string>(value), "fourth");
                                               fourthRan.Set();
                                           });
            // Reached only after RunAsyncParameter has returned, so it tells whether the call
            // itself is still blocked.
            fourthStarted = true;
        });
    polled.Wait(); // the caller found three running and waits
    EXPECT_FALSE(fourthStarted.load());

    // RunAsync does not wait for the limit.
    Signal plainRan;
    LoomUtility::RunAsync([&] { plainRan.Set(); });
    plainRan.Wait();
    EXPECT_FALSE(fourthRan.IsSet());

    gate.Set();
    // The join ends once the fourth call has got its slot and returned. Its task may still be on
    // its way, hence the separate wait for fourthRan.
    caller.join();
    fourthRan.Wait();
    EXPECT_TRUE(fourthStarted.load());
    // The gated tasks may still be leaving gate.Wait(): they end before the case's locals go.
    WaitForTasks();
}

TEST_F(LoomUtilityTest, AThrowingTaskIsLoggedAndCountsItselfOut)
{
    // Three fills the limit. If a throwing task kept its slot, the parameter task started below
    // would never get one.
    for (int i = 0; i < 3; ++i)
    {
        LoomUtility::RunAsyncParameter(i, [](const std::any&) { throw std::runtime_error("task broke"); });
    }
    WaitForTasks();
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("task broke"));
    Signal ran;
    LoomUtility::RunAsyncParameter(std::any(), [&](const std::any&) { ran.Set(); }); // not held back
    ran.Wait();
}

} // namespace

namespace
{

TEST(MainThreadHandOverTest, AQueuedCallbackFromAnotherThreadWakesTheWaiter)
{
    using CorvaFramework::LoomUtility;
    using CorvaFramework::MainThreadHandOver;
    // Read before the other thread starts, so that both of its callbacks count as beyond this
    // value. A later reading could already include them, and the wait would run into its time
    // limit.
    const uint64_t seen = MainThreadHandOver::Count();
    std::thread other([] {
        LoomUtility::QueueOnMainThread([] {});
        LoomUtility::QueueOnMainThreadParameters(1, [](const std::any&) {});
    });
    const bool woke = MainThreadHandOver::WaitBeyond(seen, std::chrono::seconds(60));
    // The wait may end after the first callback; only the join makes sure that both are in the
    // count checked next.
    other.join();
    ASSERT_TRUE(woke);
    EXPECT_EQ(MainThreadHandOver::Count(), seen + 2);
    // A count already beyond what the waiter saw answers at once.
    EXPECT_TRUE(MainThreadHandOver::WaitBeyond(seen + 1, std::chrono::milliseconds(0)));
    // Beyond means strictly greater: a count equal to the given one is not enough, and a zero
    // timeout gives up at once.
    EXPECT_FALSE(MainThreadHandOver::WaitBeyond(seen + 2, std::chrono::milliseconds(0)));
}

} // namespace
