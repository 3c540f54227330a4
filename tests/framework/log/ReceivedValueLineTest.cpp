#include "framework/log/ReceivedValueLine.h"

#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace CorvaFramework;

namespace
{

// Counts how often the formatter asks for its text.
struct CountedArg
{
    std::atomic<int>* formatted;
    std::string ToString() const
    {
        ++*formatted;
        return "value";
    }
};

// Two call sites, each with its own line.
void OffMap(int x)
{
    static ReceivedValueLine s_line;
    s_line.Error("off the map: {0}", x);
}
void UnknownId(int id)
{
    static ReceivedValueLine s_line;
    s_line.Warning("unknown id {0}", id);
}

class ReceivedValueLineTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CDebug::SetConsole(
            [this](LogKind kind, const std::string& line)
            {
                std::lock_guard<std::mutex> guard(lock);
                lines.emplace_back(kind, line);
            });
        CDebug::SetClock([] { return LogTime{2019, 3, 14, 9, 5, 7, 7}; });
    }
    void TearDown() override
    {
        CDebug::ResetForTests();
        EngineTest::TearDown();
    }
    void AdvanceMs(int64_t ms) { harness.Clock().AdvanceRealTime(static_cast<double>(ms) / 1000.0); }
    std::vector<std::pair<LogKind, std::string>> Lines()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lines;
    }
    static std::string Line(const char* kind, const std::string& text)
    {
        return std::string("[") + kind + " --- 2019.03.14 - 09:05:07.007-0] : " + text;
    }

    std::mutex lock;
    std::vector<std::pair<LogKind, std::string>> lines;
};

// The first line at once; repeats within the second are held back and counted; the first one after the
// interval is written with that count; a quiet second later the next line has no count. No line has a
// stack (each is exactly stamp and text), even with forced stacks.
TEST_F(ReceivedValueLineTest, FirstLineAtOnceThenOneASecondWithTheCountLeftOutAndNoStack)
{
    CDebug::IsForceStackTrace = true;
    struct Step
    {
        int64_t advanceMs;
        int x;
        const char* written; // nullptr: held back
    };
    const Step steps[] = {
        {0, 1, "off the map: 1"},
        {0, 2, nullptr},
        {500, 3, nullptr},
        {499, 4, nullptr},
        {1, 5, "off the map: 5 [3 more like this left out]"},
        {999, 6, nullptr},
        {1, 7, "off the map: 7 [1 more like this left out]"},
        {5000, 8, "off the map: 8"},
    };
    size_t expected = 0;
    for (const Step& step : steps)
    {
        AdvanceMs(step.advanceMs);
        OffMap(step.x);
        const auto written = Lines();
        if (step.written == nullptr)
        {
            EXPECT_EQ(written.size(), expected) << step.x;
            continue;
        }
        ASSERT_EQ(written.size(), ++expected) << step.x;
        EXPECT_EQ(written.back().first, LogKind::Error);
        EXPECT_EQ(written.back().second, Line("Error", step.written));
    }
}

// A line held back formats none of its arguments; a written one formats each once.
TEST_F(ReceivedValueLineTest, HeldBackArgumentsAreNeverFormatted)
{
    std::atomic<int> formatted{0};
    static ReceivedValueLine s_line;
    for (int i = 0; i < 1000; ++i)
    {
        s_line.Error("id {0}", CountedArg{&formatted});
    }
    EXPECT_EQ(formatted.load(), 1);
    EXPECT_EQ(s_line.LeftOut(), 999u);
    AdvanceMs(ReceivedValueLine::kIntervalMs);
    s_line.Error("id {0}", CountedArg{&formatted});
    EXPECT_EQ(formatted.load(), 2);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines().back().second, Line("Error", "id value [999 more like this left out]"));
}

// Each call site keeps its own second; a warning site writes warnings.
TEST_F(ReceivedValueLineTest, CallSitesAreIndependent)
{
    OffMap(1);
    OffMap(2);
    UnknownId(7);
    UnknownId(8);
    const auto written = Lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].second, Line("Error", "off the map: 1"));
    EXPECT_EQ(written[1].first, LogKind::Warning);
    EXPECT_EQ(written[1].second, Line("Warning", "unknown id 7"));
}

// A line the level filter drops is neither formatted nor counted; a reset of the log (each test case
// makes one) starts each site afresh.
TEST_F(ReceivedValueLineTest, TheLevelFilterHoldsAndAResetForgetsTheLastLine)
{
    std::atomic<int> formatted{0};
    static ReceivedValueLine s_line;
    CDebug::LogLv = LogLevel::OnlyException;
    s_line.Error("{0}", CountedArg{&formatted});
    EXPECT_EQ(formatted.load(), 0);
    EXPECT_EQ(s_line.LeftOut(), 0u);
    EXPECT_TRUE(Lines().empty());

    CDebug::LogLv = LogLevel::All;
    s_line.Error("first");
    s_line.Error("held");
    ReceivedValueLine::ForgetAll();
    s_line.Error("after the reset");
    EXPECT_EQ(s_line.LeftOut(), 0u);
    const auto written = Lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].second, Line("Error", "after the reset"));
}

// A held count is told on its own once its second has passed (TellDue) and not before, naming the
// site by the start of its last line; TellAll tells it at once. A refusal right after a told count is
// held again, as after any line.
TEST_F(ReceivedValueLineTest, AHeldCountIsToldOnItsOwnOnceItsSecondHasPassed)
{
    OffMap(1);
    OffMap(2);
    OffMap(3);
    AdvanceMs(999);
    ReceivedValueLine::TellDue();
    ASSERT_EQ(Lines().size(), 1u) << "not yet due";
    AdvanceMs(1);
    ReceivedValueLine::TellDue();
    ReceivedValueLine::TellDue();
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].first, LogKind::Error);
    EXPECT_EQ(Lines()[1].second, Line("Error", "[2 more like this left out] since: off the map: 1"));
    OffMap(4);
    EXPECT_EQ(Lines().size(), 2u) << "held: a line was just written";

    UnknownId(5);
    UnknownId(6);
    ReceivedValueLine::TellAll();
    const auto written = Lines();
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[3].second, Line("Error", "[1 more like this left out] since: off the map: 1"));
    EXPECT_EQ(written[4].second, Line("Warning", "[1 more like this left out] since: unknown id 5"));
    ReceivedValueLine::TellAll();
    EXPECT_EQ(Lines().size(), 5u) << "nothing is held any more";
}

// A long line is named by its start only, cut on a character boundary.
TEST_F(ReceivedValueLineTest, ACountToldOnItsOwnRepeatsAtMostTheStartOfTheLastLine)
{
    static ReceivedValueLine s_line;
    std::string longText(ReceivedValueLine::kContextBytes - 1, 'a');
    longText += "\u540D\u5B57 and much more";
    s_line.Error("{0}", longText);
    s_line.Error("{0}", longText);
    ReceivedValueLine::TellAll();
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].second, Line("Error", "[1 more like this left out] since: " +
                                                   longText.substr(0, ReceivedValueLine::kContextBytes - 1)));
}

// A keyed site writes a line at once for each new key, holds a repeated key as any site does, and
// writes at most its cap of new keys a second; a new key after the cap waits for the second.
TEST_F(ReceivedValueLineTest, AKeyedSiteWritesEachNewKeyUpToItsCapASecond)
{
    static ReceivedValueLine s_line;
    const auto bout = [](uint64_t key) { s_line.ErrorFor(key, "bout {0}", key); };
    bout(1);
    bout(1);
    bout(2);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].second, Line("Error", "bout 2 [1 more like this left out]"));
    for (uint64_t key = 3; key <= 12; ++key)
    {
        AdvanceMs(10);
        bout(key);
    }
    EXPECT_EQ(Lines().size(), static_cast<size_t>(ReceivedValueLine::kKeyedLinesPerInterval))
        << "ten new keys within the second";
    EXPECT_EQ(s_line.LeftOut(), 2u);
    AdvanceMs(ReceivedValueLine::kIntervalMs);
    bout(13);
    EXPECT_EQ(Lines().back().second, Line("Error", "bout 13 [2 more like this left out]"));
}

// Threads flooding one site while the frame thread tells what is held: every call is either written
// or counted exactly once.
TEST_F(ReceivedValueLineTest, RefusalsFromThreadsAreEachWrittenOrCountedOnceWhileCountsAreTold)
{
    ReceivedValueLine site;
    constexpr int kThreads = 4;
    constexpr int kEach = 5000;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kEach; ++i)
                {
                    site.Error("flood {0}", i);
                }
                --running;
            });
    }
    while (running.load() > 0)
    {
        ReceivedValueLine::TellAll();
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    ReceivedValueLine::TellAll();
    uint64_t accounted = 0;
    for (const auto& [kind, line] : Lines())
    {
        const size_t count = line.find(" more like this left out]");
        const size_t open = count == std::string::npos ? count : line.rfind('[', count);
        const uint64_t told =
            open == std::string::npos ? 0 : std::stoull(line.substr(open + 1, count - open - 1));
        accounted += (line.find("] : flood ") != std::string::npos ? 1 : 0) + told;
    }
    EXPECT_EQ(accounted, static_cast<uint64_t>(kThreads * kEach));
    EXPECT_EQ(site.LeftOut(), 0u);
}

// Threads flooding one site while time stands still: one line, every other call counted.
TEST_F(ReceivedValueLineTest, ThreadsFloodingOneSiteWriteOneLineAndCountTheRest)
{
    static ReceivedValueLine s_line;
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kEach; ++i)
                {
                    s_line.Error("flood {0}", i);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(s_line.LeftOut(), static_cast<uint64_t>(kThreads * kEach - 1));
}

} // namespace
