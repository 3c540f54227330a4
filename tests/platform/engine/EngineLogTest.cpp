/*
 * Checks what EngineLog hands to subscribers, to the harness's records and to stderr. Most tests
 * log through the static calls and then read the records back, or count the calls a subscription
 * received. Subscriptions are handles that can be reset from another thread or from inside their
 * own callback, and both cases are exercised here. The last test runs with no engine, where
 * logging still writes to the console but subscribing throws.
 */
#include "platform/engine/EngineLog.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// Pins the numbers, because reordering the enumerators would still compile while changing what any
// code that passes the type as an integer means by it.
static_assert(static_cast<int>(LogType::Error) == 0 && static_cast<int>(LogType::Assert) == 1 &&
              static_cast<int>(LogType::Warning) == 2 && static_cast<int>(LogType::Log) == 3 &&
              static_cast<int>(LogType::Exception) == 4);

using EngineLogTest = EngineTest;

TEST_F(EngineLogTest, EachCallGivesItsKindConditionAndStackTrace)
{
    EngineLog::Log("plain");
    EngineLog::LogWarning("careful");
    EngineLog::LogError("broken");
    EngineLog::LogAssertion("must hold");
    EngineLog::LogException(std::invalid_argument("bad"), "at the caller");
    // The pointer holds an int, which has no what() to read, so the condition falls back to
    // "unknown exception".
    EngineLog::LogException(std::make_exception_ptr(42));
    const auto records = harness.Logs().Records();
    // Must stop the test on a mismatch: the loop below runs to records.size() and uses the same
    // index for the six expected rows.
    ASSERT_EQ(records.size(), 6u);
    const struct
    {
        LogType type;
        const char* condition;
        const char* stackTrace;
    } expected[] = {
        {LogType::Log, "plain", ""},
        {LogType::Warning, "careful", ""},
        {LogType::Error, "broken", ""},
        {LogType::Assert, "must hold", ""},
        {LogType::Exception, "std::invalid_argument: bad", "at the caller"},
        {LogType::Exception, "unknown exception", ""},
    };
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].type, expected[i].type) << i;
        EXPECT_EQ(records[i].condition, expected[i].condition) << i;
        EXPECT_EQ(records[i].stackTrace, expected[i].stackTrace) << i;
    }
}

TEST_F(EngineLogTest, SubscribersComeAndGoWhileOtherThreadsLog)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 400;
    std::atomic<int> seen{0};
    // Subscribed before any logger starts, so it has to see every one of the 4 * 400 = 1600
    // messages, however often the other subscription comes and goes.
    LogSubscription counter = EngineLog::SubscribeThreaded(
        [&](const std::string&, const std::string&, LogType) { seen.fetch_add(1); });
    std::atomic<bool> logging{true};
    std::thread churn(
        [&]
        {
            // A callback is never called after Reset returns: the box it writes to is freed right after.
            while (logging.load())
            {
                auto box = std::make_unique<std::atomic<int>>(0);
                auto* target = box.get();
                LogSubscription transient = EngineLog::SubscribeThreaded(
                    [target](const std::string&, const std::string&, LogType) { target->fetch_add(1); });
                // Gives the loggers a chance to call in while the transient subscription stands.
                std::this_thread::yield();
                transient.Reset();
                box.reset();
            }
        });
    std::vector<std::thread> loggers;
    for (int t = 0; t < Threads; ++t)
    {
        loggers.emplace_back(
            [t]
            {
                for (int i = 0; i < PerThread; ++i)
                {
                    EngineLog::Log("thread " + std::to_string(t));
                }
            });
    }
    for (auto& logger : loggers)
    {
        logger.join();
    }
    // Cleared after the loggers are joined, so subscriptions keep changing for as long as messages
    // arrive.
    logging.store(false);
    churn.join();
    EXPECT_EQ(seen.load(), Threads * PerThread);
    EXPECT_EQ(harness.Logs().Count(LogType::Log, "thread "), static_cast<std::size_t>(Threads * PerThread));
}

TEST_F(EngineLogTest, CallbacksMayLogAndUnsubscribeThemselves)
{
    // The client's hook turns engine exceptions into error lines of its own.
    LogSubscription forwarder = EngineLog::SubscribeThreaded(
        [](const std::string& condition, const std::string&, LogType type)
        {
            // The type check also ends the recursion: LogError calls this callback again from
            // within itself, now with type Error, and that call does nothing.
            if (type == LogType::Exception)
            {
                EngineLog::LogError("forwarded " + condition);
            }
        });
    int onceCalls = 0;
    // Declared before it is assigned, so that the callback can capture it by reference and reset
    // it. That Reset runs inside the callback it cancels, so it cannot wait for the running call
    // to finish.
    LogSubscription once;
    once = EngineLog::SubscribeThreaded(
        [&](const std::string&, const std::string&, LogType)
        {
            ++onceCalls;
            once.Reset();
        });
    EngineLog::LogException(std::runtime_error("late"));
    EngineLog::Log("after");
    // Three records are logged, the exception, the forwarded error and "after", yet the first one
    // to reach the callback is also the last.
    EXPECT_EQ(onceCalls, 1);
    EXPECT_FALSE(once.IsSubscribed());
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "forwarded std::runtime_error: late"), 1u);
}

TEST_F(EngineLogTest, ConsoleOutputCanBeSilenced)
{
    EXPECT_FALSE(EngineLog::IsConsoleEnabled()) << "the harness silences it";
    testing::internal::CaptureStderr();
    EngineLog::Log("quiet");
    EngineLog::SetConsoleEnabled(true);
    EngineLog::LogWarning("loud");
    EngineLog::SetConsoleEnabled(false);
    // "quiet" was logged while the console was off and is not written later when it comes on.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Warning] loud\n");
}

TEST(EngineLogWithoutEngine, WritesToTheConsoleAndRefusesSubscribers)
{
    // An engine left over from another test would take the message and accept the subscriber, so
    // the test stops here if there is one.
    ASSERT_EQ(EngineInstance::Current(), nullptr);
    testing::internal::CaptureStderr();
    EngineLog::LogException(std::logic_error("early"), "start-up");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Exception] std::logic_error: early\nstart-up\n");
    EXPECT_THROW(EngineLog::SubscribeThreaded([](const std::string&, const std::string&, LogType) {}),
                 std::logic_error);
}

} // namespace
} // namespace CorvaTest
