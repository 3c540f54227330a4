// The progress reporter the update downloaders share: each file's progress from its bytes while the engine
// reports none, the part's from all bytes, and the counter with the numbered labels that stand in for it
// in a window without one.

#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/EngineHarness.h"
#include "update/flow/DownloadProgressReporter.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Journal = std::vector<std::string>;

// Records the window calls; a window without a counter answers its call as missing.
class WindowHost final : public IUpdateHost
{
public:
    WindowHost(Journal& journal, bool counter) : m_Journal(journal), m_Counter(counter) {}

    bool CallFunction(const std::string& name, const Args& args) override
    {
        std::string line = name;
        for (const auto& arg : args)
        {
            line += " " + arg.ToString();
        }
        m_Journal.push_back(line);
        return m_Counter || name != "UpdateUI.OnTaskNumberChange";
    }
    void ReRequireScript(const std::string&, std::function<void()> done, bool) override { done(); }
    void CloseWnd(const std::string&) override {}
    void ClearResInMemory() override {}
    void ReLoadGUIDataPool() override {}

private:
    Journal& m_Journal;
    const bool m_Counter;
};

class DownloadProgressReporterTest : public CorvaTest::EngineTest
{
protected:
    // A fresh window: nothing shown yet.
    void OpenWindow(bool counter)
    {
        UpdateManager::ResetInstanceForTests();
        IUpdateHost::Install(std::make_shared<WindowHost>(journal, counter));
        UpdateManager::Instance().OpenUpdateWindow();
        journal.clear();
    }

    Journal journal;
};

TEST_F(DownloadProgressReporterTest, AFileProgressesByItsBytesWhileTheEngineReportsNoneAndThePassByAllBytes)
{
    OpenWindow(true);
    DownloadProgressReporter reporter({.NumberedLabels = false});
    reporter.Begin({40, -5, 60}); // a negative length counts 0: 100 bytes listed
    EXPECT_EQ(reporter.Received(0, 0, 10), 25);
    EXPECT_EQ(reporter.Received(0, 70, 10), 70); // the engine's own
    EXPECT_EQ(reporter.Received(1, 0, 5), 0);    // nothing listed for it
    EXPECT_EQ(reporter.Received(7, 33, 5), 33);  // outside the run: only its bytes count
    EXPECT_EQ(reporter.Received(-1, 12, 10), 12);
    reporter.Show("a.pkg", 70, 2);
    const Journal expected{"UpdateUI.OnTaskNameChange 资源文件：a.pkg", "UpdateUI.OnTaskValueChange 70",
                           "UpdateUI.OnStateValueChange 40"}; // 40 of 100 bytes, whichever part
    EXPECT_EQ(journal, expected);

    // A new run forgets the bytes; with nothing listed a byte fills the part (shown as at most 99).
    reporter.Clear();
    reporter.Begin({});
    EXPECT_EQ(reporter.Received(0, 0, 1), 0);
    OpenWindow(true);
    reporter.Show("b.pkg", 0, 1);
    const Journal whole{"UpdateUI.OnTaskNameChange 资源文件：b.pkg", "UpdateUI.OnTaskValueChange 0",
                        "UpdateUI.OnStateValueChange 99"};
    EXPECT_EQ(journal, whole);
}

// Three files finish (fetched, failed, fetched); then a file's label is shown.
TEST_F(DownloadProgressReporterTest,
       TheCounterMovesAsFilesFinishAndANumberedLabelStandsInWhereTheWindowHasNone)
{
    struct Case
    {
        const char* name;
        DownloadProgressReporter::Rules rules;
        bool windowCounter;
        Journal counters;
        bool numberedLabel;
    };
    const std::vector<Case> cases{
        {"shown", {.NumberedLabels = true}, true, {"1/3", "2/3", "3/3"}, false},
        {"missing, numbered", {.NumberedLabels = true}, false, {"1/3"}, true},
        {"missing, failures shown",
         {.NumberedLabels = true, .CounterOnFailure = true},
         false,
         {"1/3", "2/3"},
         true},
        {"missing, plain labels", {.NumberedLabels = false}, false, {"1/3", "2/3", "3/3"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenWindow(c.windowCounter);
        DownloadProgressReporter reporter(c.rules);
        reporter.Begin({1, 1, 1});
        EXPECT_EQ(reporter.Remaining(), 3);
        reporter.Finished(true);
        reporter.Finished(false);
        reporter.Finished(true);
        EXPECT_EQ(reporter.Remaining(), 0);
        Journal counters;
        for (const std::string& line : journal)
        {
            counters.push_back(line.substr(std::string("UpdateUI.OnTaskNumberChange ").size()));
        }
        EXPECT_EQ(counters, c.counters);

        journal.clear();
        reporter.Show("c.pkg", 100, 1);
        ASSERT_FALSE(journal.empty());
        const std::string label = journal.front().substr(std::string("UpdateUI.OnTaskNameChange ").size());
        if (c.numberedLabel)
        {
            EXPECT_TRUE(label.starts_with("资源文件：c.pkg ") && label.ends_with("3/3")) << label;
        }
        else
        {
            EXPECT_EQ(label, "资源文件：c.pkg");
        }
    }
}

} // namespace

namespace
{

// Files download side by side, and the engine may report a finished file again: a report at the value last
// shown shows nothing, whichever file it comes from, so the part's progress waits for the next new value.
TEST_F(DownloadProgressReporterTest, AReportAtTheLastShownValueShowsNothingWhicheverFileItComesFrom)
{
    OpenWindow(true);
    DownloadProgressReporter reporter({.NumberedLabels = false});
    reporter.Begin({100, 100});
    reporter.Received(-1, 100, 50);
    reporter.Show("/sounds.zip", 100, 2);
    reporter.Received(-1, 100, 50);
    reporter.Show("/maps.zip", 100, 2);
    reporter.Received(-1, 100, 50);
    reporter.Show("/sounds.zip", 100, 2);
    reporter.Received(-1, 100, 50);
    reporter.Show("/maps.zip", 100, 2);
    const Journal repeated{"UpdateUI.OnTaskNameChange /sounds.zip", "UpdateUI.OnTaskValueChange 99",
                           "UpdateUI.OnStateValueChange 25"};
    EXPECT_EQ(journal, repeated);
    // The next new value shows the file and the part where they are now.
    reporter.Show("/maps.zip", 40, 2);
    const Journal moved{"UpdateUI.OnTaskNameChange /sounds.zip", "UpdateUI.OnTaskValueChange 99",
                        "UpdateUI.OnStateValueChange 25",        "UpdateUI.OnTaskNameChange /maps.zip",
                        "UpdateUI.OnTaskValueChange 40",         "UpdateUI.OnStateValueChange 99"};
    EXPECT_EQ(journal, moved);

    // A new run shows its files afresh.
    reporter.Clear();
    reporter.Begin({100});
    OpenWindow(true);
    reporter.Show("/sounds.zip", 100, 2);
    EXPECT_EQ(journal.size(), 3U);
}

// A finished file puts the file bar back to 0 where its downloader's rules say: the retry after the
// counter once the bytes came, the client downloader before the counter once they came, the area
// downloader before the counter once they passed; a fetch that failed leaves the bar alone.
TEST_F(DownloadProgressReporterTest, AFinishedFileClearsTheBarWhereItsDownloadersRulesSaySo)
{
    using BarReset = DownloadProgressReporter::Rules::BarReset;
    struct Case
    {
        const char* name;
        BarReset reset;
        Journal expected;
    };
    const std::string cleared = "UpdateUI.OnTaskValueChange 0";
    const auto shown = [](const char* file, const char* value, const char* counter)
    {
        return Journal{std::string("UpdateUI.OnTaskNameChange 资源文件：") + file,
                       std::string("UpdateUI.OnTaskValueChange ") + value,
                       std::string("UpdateUI.OnTaskNumberChange ") + counter};
    };
    const auto join = [](std::initializer_list<Journal> parts)
    {
        Journal all;
        for (const Journal& part : parts)
        {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    // Each file at its own value: a repeat of the last shown value would show nothing.
    const Journal a = shown("a.pkg", "99", "1/3");
    const Journal b = shown("b.pkg", "90", "2/3");
    const Journal c = shown("c.pkg", "80", "3/3");
    // Before the counter: the 0 goes between the file's value and its counter.
    const auto before = [&](const Journal& file) { return Journal{file[0], file[1], cleared, file[2]}; };
    const std::vector<Case> cases{
        {"retry", BarReset::AfterCounterOnArrival, join({a, {cleared}, b, {cleared}, c})},
        {"client", BarReset::BeforeCounterOnArrival, join({before(a), before(b), c})},
        {"area", BarReset::BeforeCounterWhenFetched, join({before(a), b, c})},
        {"kept", BarReset::None, join({a, b, c})},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        OpenWindow(true);
        DownloadProgressReporter reporter({.NumberedLabels = true, .ClearValue = test.reset});
        reporter.Begin({0, 0, 0});
        reporter.Show("a.pkg", 100, 1);
        reporter.Finished(true, true); // checked and taken
        reporter.Show("b.pkg", 90, 1);
        reporter.Finished(false, true); // arrived, refused by its digest
        reporter.Show("c.pkg", 80, 1);
        reporter.Finished(false, false); // its fetch failed
        Journal bar;
        for (const std::string& line : journal)
        {
            if (!line.starts_with("UpdateUI.OnStateValueChange"))
            {
                bar.push_back(line);
            }
        }
        EXPECT_EQ(bar, test.expected);
    }
}

TEST_F(DownloadProgressReporterTest, UnderTheAreaRulesAFileRefusedByItsCheckLeavesTheCounterAsItStands)
{
    OpenWindow(true);
    DownloadProgressReporter reporter(
        {.NumberedLabels = false,
         .CounterWhenRefused = false,
         .ClearValue = DownloadProgressReporter::Rules::BarReset::BeforeCounterWhenFetched});
    reporter.Begin({0, 0, 0});
    reporter.Finished(false, true); // arrived, refused by its digest
    EXPECT_TRUE(journal.empty());
    reporter.Finished(true, true);
    reporter.Finished(false, false); // its fetch failed
    const Journal expected{"UpdateUI.OnTaskValueChange 0", "UpdateUI.OnTaskNumberChange 2/3",
                           "UpdateUI.OnTaskNumberChange 3/3"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(reporter.Remaining(), 0);
}

} // namespace
