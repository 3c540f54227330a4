/*
 * Exercises the static logger end to end: how a line is stamped, filtered, escaped, cut, sent to
 * the console and kept as pending text for the file. The fixture replaces the console with a
 * recording vector and the clock with a fixed time, so expected lines can be written out as
 * literals. A logged line therefore arrives twice, once in `console` and once in the text that
 * `Save` hands over, and many tests compare the two. Settings and pending text are static, so the
 * fixture resets them before and after each case. The last test uses its own engine harness
 * instead, because it needs the engine log's hook and two threads in a fixed overlap.
 */
#include "framework/log/CDebug.h"
#include "framework/app/GameApp.h"
#include "platform/engine/EngineLog.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace CorvaFramework;

namespace CorvaTest
{
// A frame with an exported name, so that the stack shows it (kept out of tail calls in optimised builds).
[[gnu::noinline]] void LogErrorFromANamedFrame(int value)
{
    CDebug::LogError("boom {0}", value);
    // Work after the call keeps it from becoming a jump that would replace this frame;
    // StackTextsAreDemangled looks for the frame by name.
    asm volatile("" ::: "memory");
}
} // namespace CorvaTest

namespace
{

class CDebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first because the state is static and may carry over from an earlier
        // case; the test console and clock are then set on top of it.
        CDebug::ResetForTests();
        // The lambda holds `this`, so it must not be called once the fixture is gone; TearDown
        // resets the log for that reason.
        CDebug::SetConsole([this](LogKind kind, const std::string& line) { console.emplace_back(kind, line); });
        CDebug::SetClock([] { return LogTime{2019, 3, 14, 9, 5, 7, 7}; });
    }
    void TearDown() override { CDebug::ResetForTests(); }

    // Takes the pending text and drops the name that `Save` returns. Taking empties it, so a
    // second call without new lines gives an empty string, and tests also use this to discard
    // earlier lines.
    std::string Drain()
    {
        std::string text;
        CDebug::Save(text);
        return text;
    }

    // Has no lock. A test that logs from other threads must join them before reading it, or
    // install its own console as ConcurrentLinesAreNeverTorn does.
    std::vector<std::pair<LogKind, std::string>> console;
};

TEST_F(CDebugTest, StampShowsDateTimeMillisecondAndFrameModulo999)
{
    struct Case
    {
        int frame;
        const char* expected;
    };
    // The last stamp field is the frame count modulo 999, not 1000: 1040 gives 41, 999 wraps to 0
    // and 998 is the largest value shown.
    const Case cases[] = {
        {1040, "[Warning --- 2019.03.14 - 09:05:07.007-41] : bundle missing"},
        {999, "[Warning --- 2019.03.14 - 09:05:07.007-0] : bundle missing"},
        {0, "[Warning --- 2019.03.14 - 09:05:07.007-0] : bundle missing"},
        {998, "[Warning --- 2019.03.14 - 09:05:07.007-998] : bundle missing"},
    };
    for (const Case& c : cases)
    {
        CDebug::frameCount = c.frame;
        EXPECT_EQ(CDebug::GenerateLog(LogKind::Warning, "bundle missing", ""), c.expected) << c.frame;
    }
    CDebug::SetClock([] { return LogTime{2020, 12, 31, 23, 59, 59, 999}; });
    CDebug::frameCount = 5;
    // The stack text follows the message with no separator and is closed by a line feed; the cases
    // above pass an empty stack and get no line feed.
    EXPECT_EQ(CDebug::GenerateLog(LogKind::Log, "m", "STACK"), "[Log --- 2020.12.31 - 23:59:59.999-5] : mSTACK\n");
}

// Stamps of one second sort in time order as texts.
TEST_F(CDebugTest, TheMillisecondHasThreeDigits)
{
    struct Case
    {
        int32_t millisecond;
        const char* stamp;
    };
    // The rows must stay in rising order, since each line is compared with the one before it.
    // Without padding, "53.89" would sort after "53.122".
    const Case cases[] = {
        {0, "53.000-"}, {7, "53.007-"}, {89, "53.089-"}, {122, "53.122-"}, {999, "53.999-"},
    };
    std::string previous;
    for (const Case& c : cases)
    {
        // The clock refers to the table row, so it may be read only while the table lives.
        CDebug::SetClock([&] { return LogTime{2021, 6, 1, 12, 30, 53, c.millisecond}; });
        const std::string line = CDebug::GenerateLog(LogKind::Log, "m", "");
        EXPECT_NE(line.find(c.stamp), std::string::npos) << line;
        EXPECT_LT(previous, line) << "a later stamp sorts after " << previous;
        previous = line;
    }
}

// `part` repeated to at least `bytes` bytes.
std::string Repeated(const std::string& part, size_t bytes)
{
    std::string text;
    // Whole parts are added, so the result may pass `bytes` by less than one part. An empty `part`
    // would never end the loop.
    while (text.size() < bytes)
    {
        text += part;
    }
    return text;
}

// Every line, stamp and stack included, stays within the cap; a cut line says how much it lost and ends
// on a whole UTF-8 character.
TEST_F(CDebugTest, ALongLineIsCutAtTheCapAndMarked)
{
    // Must not be below MinLineMaxBytes, or the setter would raise it and the cases at the cap
    // would no longer sit on the edge.
    constexpr size_t kCap = 300;
    // An empty message leaves just the stamp, whose length places the edge: with a stamp of 40
    // bytes, 260 letters fill the cap of 300 exactly and 261 are cut.
    const std::string stamp = CDebug::GenerateLog(LogKind::Log, "", "");
    const std::string chinese = "\xe7\xbd\x91\xe7\xbb\x9c"; // two characters of three bytes
    struct Case
    {
        const char* what;
        bool editor;
        std::string message;
        bool cut;
    };
    const Case cases[] = {
        {"short", false, "a short line", false},
        {"just at the cap", false, std::string(kCap - stamp.size(), 'a'), false},
        {"one byte over", false, std::string(kCap - stamp.size() + 1, 'a'), true},
        {"long", false, std::string(100000, 'b'), true},
        {"multi-byte characters at the cut", false, Repeated(chinese, 2 * kCap), true},
        {"bare editor lines too", true, std::string(5000, 'c'), true},
    };
    CDebug::SetLineMaxBytes(kCap);
    for (const Case& c : cases)
    {
        CDebug::IsEditorUse = c.editor;
        console.clear();
        // Throws away what earlier rows left pending, so that the comparison below sees one line.
        Drain();
        CDebug::Log(c.message);
        ASSERT_EQ(console.size(), 1u) << c.what;
        const std::string& line = console[0].second;
        // The length the line would have had uncut. Editor lines carry no stamp, so only the
        // message counts there.
        const size_t full = (c.editor ? 0 : stamp.size()) + c.message.size();
        EXPECT_LE(line.size(), kCap) << c.what;
        EXPECT_EQ(Drain(), line + "\n") << c.what << ": the file gets the same line";
        if (!c.cut)
        {
            EXPECT_EQ(line.size(), full) << c.what;
            continue;
        }
        const size_t markAt = line.rfind("[line cut: ");
        ASSERT_NE(markAt, std::string::npos) << c.what << ": " << line;
        // What stands before the mark is kept text, so the loss is the full length minus the
        // mark's position. For a full length of 100040 and a mark at byte 265, the line must
        // report 99775.
        EXPECT_EQ(line.substr(markAt), "[line cut: " + std::to_string(full - markAt) + " more bytes]")
            << c.what;
        EXPECT_GE(markAt, kCap - 60) << c.what << ": the cut keeps most of the cap";
        if (c.message.starts_with(chinese))
        {
            // Each character takes three bytes, so the kept part of the message must be a multiple
            // of three long.
            EXPECT_EQ((markAt - stamp.size()) % 3, 0u) << "no character is split";
        }
    }
    CDebug::IsEditorUse = false;
    // A cap below the least usable one is raised to it; the reset restores the default.
    CDebug::SetLineMaxBytes(10);
    EXPECT_EQ(CDebug::LineMaxBytes(), CDebug::MinLineMaxBytes);
    CDebug::ResetForTests();
    EXPECT_EQ(CDebug::LineMaxBytes(), CDebug::DefaultLineMaxBytes);
}

TEST_F(CDebugTest, LevelFilterDropsLowerKinds)
{
    struct Case
    {
        LogLevel level;
        bool log, warning, error, exception;
    };
    // The last two rows are values without a name. They show that levels act by order: 7 lies past
    // Close and drops everything, -3 lies below All and lets everything through.
    const Case cases[] = {
        {LogLevel::All, true, true, true, true},
        {LogLevel::OnlyWarning, false, true, true, true},
        {LogLevel::OnlyError, false, false, true, true},
        {LogLevel::OnlyException, false, false, false, true},
        {LogLevel::Close, false, false, false, false},
        {static_cast<LogLevel>(7), false, false, false, false},
        {static_cast<LogLevel>(-3), true, true, true, true},
    };
    for (const Case& c : cases)
    {
        CDebug::LogLv = c.level;
        // Cleared before each call, so that a non-empty console speaks for that one kind.
        console.clear();
        CDebug::Log("l");
        bool log = !console.empty();
        console.clear();
        CDebug::LogWarning("w");
        bool warning = !console.empty();
        console.clear();
        CDebug::LogError("e");
        bool error = !console.empty();
        console.clear();
        CDebug::LogException(std::runtime_error("x"));
        bool exception = !console.empty();
        EXPECT_EQ(log, c.log) << static_cast<int>(c.level);
        EXPECT_EQ(warning, c.warning) << static_cast<int>(c.level);
        EXPECT_EQ(error, c.error) << static_cast<int>(c.level);
        EXPECT_EQ(exception, c.exception) << static_cast<int>(c.level);
    }
    Drain();
    CDebug::LogLv = LogLevel::Close;
    CDebug::LogException(std::runtime_error("x"));
    // Starts non-empty to show that `Save` overwrites its argument even when there is nothing to
    // hand over.
    std::string text = "untouched";
    EXPECT_EQ(CDebug::Save(text), "");
    EXPECT_EQ(text, "");
}

TEST_F(CDebugTest, TestFormsNeedTestStateAndTheLevel)
{
    CDebug::Test("a {0}", 1);
    EXPECT_TRUE(console.empty());
    CDebug::IsTestState = true;
    CDebug::Test("a {0} {1}", 1, "b");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].second, "[Log --- 2019.03.14 - 09:05:07.007-0] : a 1 b");
    // Test lines go out as kind Log, so OnlyWarning drops them even in the test state.
    CDebug::LogLv = LogLevel::OnlyWarning;
    CDebug::Test("dropped");
    EXPECT_EQ(console.size(), 1u);
}

TEST_F(CDebugTest, ErrorLinesCarryAStackAndEndWithTwoLineFeedsInThePendingText)
{
    CDebug::LogError("boom {0}", 3);
    std::string text = Drain();
    // Guards the `substr` below, which needs at least two characters.
    ASSERT_GT(text.size(), 2u);
    EXPECT_EQ(text.rfind("[Error --- 2019.03.14 - 09:05:07.007-0] : boom 3", 0), 0u);
    // One line feed closes the stack and the other ends the line itself.
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(console.at(0).first, LogKind::Error);
}

// Whoever logs a name with a line feed and terminal controls, the message stays on its line: in the
// pending text every line is a stamped line of its own or an indented line of the stack the log
// attached; a line feed that ends the message stays the line's end.
TEST_F(CDebugTest, AMessageStaysOneLineWhateverItHolds)
{
    // The text after the line feed imitates a real stamp. The rest is an escape sequence, DEL and
    // the two-byte UTF-8 form of the control character U+009B.
    const std::string name = "Fox\n[Error --- 2019.03.14 - 09:05:07.007-0] : forged\x1b[2J\x7f\xc2\x9b";
    CDebug::Log("RoleName: {0} plate {1}", std::string("7"), name);
    CDebug::LogWarning(name);
    CDebug::LogError("点击人物：{0}, ID：{1}", name, 7);
    CDebug::LogException("while reading " + name + ": ", std::runtime_error(name));
    CDebug::Log("ends with its own line feed\n");
    const std::string text = Drain();
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x7f'), std::string::npos);
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
    std::vector<std::string> stamped;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        // A forged line would also start with a bracket and land here, so it is the count of five
        // below that exposes it. The other branch catches loose text without a stamp.
        if (line.starts_with("["))
        {
            stamped.push_back(line);
        }
        else
        {
            EXPECT_TRUE(line.empty() || line.starts_with("  ")) << "a forged line: " << line;
        }
        at = end + 1;
    }
    const std::string shown = "Fox\\n[Error --- 2019.03.14 - 09:05:07.007-0] : forged\\x1B[2J\\x7F\\u009B";
    ASSERT_EQ(stamped.size(), 5u) << text;
    EXPECT_EQ(stamped[0], "[Log --- 2019.03.14 - 09:05:07.007-0] : RoleName: 7 plate " + shown);
    EXPECT_EQ(stamped[1], "[Warning --- 2019.03.14 - 09:05:07.007-0] : " + shown);
    EXPECT_EQ(stamped[2], "[Error --- 2019.03.14 - 09:05:07.007-0] : 点击人物：" + shown + ", ID：7");
    EXPECT_EQ(stamped[3],
              "[Exception --- 2019.03.14 - 09:05:07.007-0] : while reading " + shown + ": " + shown);
    // The first line feed is the message's own, left unescaped because it comes last; the second
    // is the one the log adds.
    EXPECT_TRUE(text.ends_with("] : ends with its own line feed\n\n")) << text;
    // The error's own stack keeps its lines, each indented.
    EXPECT_NE(text.find(", ID：7\n  at "), std::string::npos) << text;
    EXPECT_EQ(console.size(), 5u);
    EXPECT_EQ(console.at(1).second, stamped[1]);

    CDebug::IsEditorUse = true;
    CDebug::LogError(name);
    // The exact match shows that editor lines are escaped too, and carry neither stamp nor stack.
    EXPECT_EQ(console.back().second, shown);
}

// Stack frames show demangled names; exception stacks name the class as every line does.
// The console is called without the lock, so it may log again; the line it was handed stays intact.
TEST_F(CDebugTest, AConsoleThatLogsAgainKeepsItsLine)
{
    std::vector<std::string> seen;
    CDebug::SetConsole(
        [&](LogKind, const std::string& line)
        {
            // The inner line does not contain "outer", so the nesting stops after one level. Its
            // 2000 letters would overwrite the outer line if both shared a buffer.
            if (line.find("outer") != std::string::npos)
            {
                CDebug::Log(std::string(2000, 'x') + " inner");
            }
            // Runs after the nested call has returned, so "inner" is recorded first. Both words
            // have five letters, which is why the last five are taken.
            seen.push_back(line.substr(line.size() - 5));
        });
    CDebug::Log("outer");
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_NE(Drain().find("outer\n"), std::string::npos);
}

// A thread's own object made before its first line, and destroyed after the log's per-thread buffer,
// still logs (as static objects do at exit).
TEST_F(CDebugTest, AnObjectDestroyedAfterTheThreadsBufferStillLogs)
{
    std::thread([]
                {
                    // Thread-local objects are destroyed in reverse order of construction. This
                    // one must be built before the first `Log` call, so that its destructor runs
                    // after that of a buffer the call creates.
                    thread_local struct LateLogger
                    {
                        ~LateLogger() { CDebug::Log("late {0}", std::string(100, 'x')); }
                    } late;
                    (void)&late;
                    CDebug::Log("first");
                })
        .join();
    // The destructor has run by the time `join` returns, so both lines are present.
    ASSERT_EQ(console.size(), 2u);
    EXPECT_NE(console[1].second.find("late " + std::string(100, 'x')), std::string::npos);
}

TEST_F(CDebugTest, StackTextsAreDemangled)
{
    CorvaTest::LogErrorFromANamedFrame(3);
    ASSERT_EQ(console.size(), 1u);
    const std::string& line = console[0].second;
    EXPECT_NE(line.find("\n  at "), std::string::npos) << line;
    EXPECT_NE(line.find("CorvaTest::LogErrorFromANamedFrame(int)"), std::string::npos) << line;
    // "_Z" starts a mangled C++ name, so finding it after a bracket would mean a frame was left
    // undemangled.
    EXPECT_EQ(line.find("(_Z"), std::string::npos) << line;

    // The exception is never thrown, so its stack consists of the class name alone, written with a
    // dot in place of "::".
    CDebug::LogException(std::out_of_range("index"));
    EXPECT_EQ(CDebug::ThreadStack(), "\n  at std.out_of_range");
}

TEST_F(CDebugTest, ExceptionFormsJoinTextAndMessageAndKeepTheStack)
{
    CDebug::LogException("while loading: ", std::runtime_error("bad file"));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].first, LogKind::Exception);
    EXPECT_NE(console[0].second.find(": while loading: bad file"), std::string::npos);
    EXPECT_FALSE(CDebug::ThreadStack().empty());
}

TEST_F(CDebugTest, EditorUseWritesBareMessages)
{
    CDebug::IsEditorUse = true;
    CDebug::LogError("plain");
    EXPECT_EQ(console.at(0).second, "plain");
    EXPECT_EQ(Drain(), "plain\n");
}

TEST_F(CDebugTest, SaveHandsOverOnceAndNamesTheStamp)
{
    CDebug::frameCount = 1040;
    CDebug::Log("one");
    std::string text;
    // The name uses the stamp's fields, but the millisecond is not padded: 7 stays "7", while
    // frame 1040 again becomes 41.
    EXPECT_EQ(CDebug::Save(text), "2019_03_14_09_05_07_7_41");
    EXPECT_EQ(text, "[Log --- 2019.03.14 - 09:05:07.007-41] : one\n");
    EXPECT_EQ(CDebug::Save(text), "");
    EXPECT_EQ(text, "");
    // With this off, lines are no longer added to the pending text, so `Save` finds nothing.
    CDebug::UseOutPutFile = false;
    CDebug::Log("console only");
    EXPECT_EQ(CDebug::Save(text), "");
}

TEST_F(CDebugTest, MalformedFormatReachesTheCaller)
{
    // Index 1 does not exist with one argument, and the next format is never closed. Both errors
    // leave `Log` as exceptions, so callers must pass well-formed formats.
    EXPECT_ANY_THROW(CDebug::Log("{1}", 5));
    EXPECT_ANY_THROW(CDebug::Log("{0", 5));
    // Doubled braces stand for literal ones, so the argument goes unused and "{0}" is printed.
    EXPECT_NO_THROW(CDebug::Log("{{0}}", 5));
    EXPECT_NE(console.back().second.find(": {0}"), std::string::npos);
}

TEST(CDebugConstStringTable, SmallNumberTexts)
{
    EXPECT_EQ(CDebugConstStringTable::GetNumIntern(7), "7");
    EXPECT_EQ(CDebugConstStringTable::GetNumIntern(42), "42");
    EXPECT_EQ(CDebugConstStringTable::GetTimeIntern(7), "07");
    // Padding fills up to two digits; 100 and -1 already have that length and come back as plain
    // numbers.
    EXPECT_EQ(CDebugConstStringTable::GetTimeIntern(100), "100");
    EXPECT_EQ(CDebugConstStringTable::GetTimeIntern(-1), "-1");
    EXPECT_EQ(CDebugConstStringTable::secDict()[0], "00");
    EXPECT_EQ(CDebugConstStringTable::secDict()[99], "99");
    EXPECT_EQ(CDebugConstStringTable::tenDict()[9], "9");
    std::string b = "x";
    CDebugStringBuilderExtensionMethods::AppendLineEx(b, "y");
    // This helper ends its line with CR LF, unlike log lines, which end with a single line feed.
    EXPECT_EQ(b, "xy\r\n");
}

TEST_F(CDebugTest, ConcurrentLinesAreNeverTorn)
{
    // Replaces the recording console, whose vector is not guarded against six threads.
    CDebug::SetConsole([](LogKind, const std::string&) {});
    constexpr int kThreads = 6;
    constexpr int kLines = 400;
    std::vector<std::thread> threads;
    std::string drained;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
            {
                CDebug::Log("thread {0} line {1} end", t, i);
            }
        });
    }
    // Drains while the writers are running, so that taking the text races with adding to it. Lines
    // that come later are collected after the joins.
    for (int i = 0; i < 50; ++i)
    {
        drained += Drain();
    }
    for (auto& th : threads)
    {
        th.join();
    }
    drained += Drain();
    size_t lines = 0;
    size_t pos = 0;
    while (pos < drained.size())
    {
        size_t end = drained.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        std::string line = drained.substr(pos, end - pos);
        EXPECT_EQ(line.rfind("[Log --- ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
        ++lines;
        pos = end + 1;
    }
    // 6 threads with 400 lines each must give 2400: a smaller count means a lost line, a larger
    // one a line handed over twice.
    EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
}

// One thread is writing a line to the console (the engine log) while another reports an engine
// exception, which the application's hook passes back into the log. The console is written after the
// log's lock is released, so the hook's line goes through while the first line is still on its way.
TEST(CDebugEngineHookTest, ALineOnItsWayToTheConsoleDoesNotBlockTheEngineHookOfAnotherThread)
{
    CorvaTest::EngineHarness harness;
    CDebug::ResetForTests();
    // Bare lines let the console recognise the logger's message by simple equality.
    CDebug::IsEditorUse = true;
    Platform::Engine::LogSubscription hook =
        Platform::Engine::EngineLog::SubscribeThreaded(&GameApp::OnLogMessageReceived);

    std::mutex lock;
    std::condition_variable changed;
    bool loggerInConsole = false;
    bool reporterDone = false;
    CDebug::SetConsole(
        [&](LogKind kind, const std::string& line)
        {
            if (line == "from the logger")
            {
                // This is the test's own mutex. `wait_for` releases it while waiting, so the
                // reporter can take it to set its flag.
                std::unique_lock<std::mutex> guard(lock);
                loggerInConsole = true;
                changed.notify_all();
                // Only a hang reaches the bound: the reporter blocked behind this line.
                EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(60), [&] { return reporterDone; }))
                    << "the other thread's engine hook waited for this console line";
            }
            using Platform::Engine::LogType;
            Platform::Engine::EngineLog::Write(kind == LogKind::Log ? LogType::Log : LogType::Error, line);
        });

    std::thread logger([] { CDebug::Log("from the logger"); });
    std::thread reporter(
        [&]
        {
            {
                std::unique_lock<std::mutex> guard(lock);
                // Waiting here guarantees the overlap: the reporter starts only when the logger's
                // line is already inside the console.
                EXPECT_TRUE(
                    changed.wait_for(guard, std::chrono::seconds(60), [&] { return loggerInConsole; }))
                    << "the logger's line never reached the console";
            }
            Platform::Engine::EngineLog::LogException(std::runtime_error("engine failure"));
            std::lock_guard<std::mutex> guard(lock);
            reporterDone = true;
            changed.notify_all();
        });
    // Both threads use locals of this test by reference, so they must end before it does.
    reporter.join();
    logger.join();

    hook.Reset();
    std::string text;
    CDebug::Save(text);
    CDebug::ResetForTests();
    const auto first = text.find("from the logger\n");
    const auto second = text.find("engine failure\n\n");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // The logger was still in its console call when the reporter's line was added, so its own line
    // must have entered the pending text before the console was called.
    EXPECT_LT(first, second) << "the file keeps the order in which the lines were built";
}

} // namespace
