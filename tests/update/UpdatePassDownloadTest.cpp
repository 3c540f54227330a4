// One update pass of the orchestrator with the real downloaders against the loopback peer: the client's
// changed files and the area's packages come in the one pass, which ends once; and the retry fetcher's
// own edges.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/flow/RetryDownLoad.h"
#include "update/flow/UpdateManager.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::RetryDownLoad;
using CorvaGame::UpdateManager;

class UpdatePassDownloadTest : public DownloaderTest
{
protected:
    struct RetryResult
    {
        std::vector<VerFile> success;
        std::vector<VerFile> failed;
    };
    // One retry of the rows from the mirror, with the update window open and its calls cleared first.
    RetryResult Retry(const std::vector<VerFile>& rows)
    {
        UpdateManager::ResetInstanceForTests();
        UpdateManager::Instance().OpenUpdateWindow();
        host->calls.clear();
        RetryResult result;
        bool ended = false;
        auto retry = std::make_shared<RetryDownLoad>();
        retry->StartDownload(rows, {served.Https() + "mirror/"}, Data().string(), 1,
                             [&](const std::vector<VerFile>& s, const std::vector<VerFile>& f)
                             {
                                 result.success = s;
                                 result.failed = f;
                                 ended = true;
                             });
        EXPECT_TRUE(DriveUntil([&] { return ended; }));
        return result;
    }
};

TEST_F(UpdatePassDownloadTest, OnePassBringsTheClientFilesAndTheAreaPackagesAndEndsOnce)
{
    SetOem("mirror", "area");
    const auto file = Bytes("client file");
    served.Put("mirror/data/c.txt", file);
    const std::string list = "2026.12.30.2#20261230000000#0#\nc.txt," + Md5(file) + "," +
                             std::to_string(file.size()) + ",0,0,data/c.txt,19,False\n";
    served.Put("mirror/1206864263.png", Bytes(list));
    const auto maps = Zip({{"m.txt", "map"}});
    served.Put("area/12/maps.zip", maps);
    served.Put("area/12/filelist.txt",
               Bytes("/maps.zip," + std::to_string(maps.size()) + "," + Md5(maps) + "\nend,0,0\nchecked\n"));

    int ends = 0;
    UpdateManager::Instance().Start([&] { ++ends; });
    ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));
    Step(5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(UpdateManager::Instance().IsRunning());
    EXPECT_EQ(ReadText(Data() / "data" / "c.txt"), "client file");
    EXPECT_EQ(ReadText(Data() / "extra" / "12" / "maps" / "m.txt"), "map");
    EXPECT_EQ(UpdateManager::Instance().VersionString, "2026.12.30.2");
    EXPECT_TRUE(logs.Contains("update client end"));
    EXPECT_TRUE(logs.Contains("update oem end"));
    EXPECT_TRUE(logs.Contains("Update end"));
}

// The published sample (make_update_site.py) that the run command can serve.
TEST_F(UpdatePassDownloadTest, TheSampleUpdateSiteUpdatesTheClientAndArea101)
{
    CorvaTest::HttpPeer peer(CORVA_SOURCE_DIR "/tests/fixtures/update/site");
    SetOemAt(peer.HttpsBase(), "mirror", "area");
    BootConfigDataPool::Instance().GetBoot(-1, true)->AreaID = 101;

    int ends = 0;
    UpdateManager::Instance().Start([&] { ++ends; });
    ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));
    EXPECT_EQ(ReadText(Data() / "data" / "notice.txt"), "Welcome to the updated client.\n");
    EXPECT_EQ(ReadText(Data() / "extras" / "readme.txt"), "unpacked from extras.zip\n");
    EXPECT_EQ(ReadText(Data() / "extra" / "101" / "maps" / "m02.txt"), "map 02\n");
    EXPECT_EQ(ReadText(Data() / "extra" / "101" / "sounds" / "s01.txt"), "sound 01\n");
    EXPECT_TRUE(host->boxes.empty());
    EXPECT_TRUE(host->Called("UpdateUI.OnTaskTipChange 正在根据差异列表下载文件"));
}

// What the update window shows over the sample pass: the changed list fills the state bar once, then each
// new progress value shows its file and its part's share (1..99), a value equal to the last shown one
// nothing; each file's counter comes once, in order. A second run on the same data finds nothing to update
// and calls the window's script only once it has opened it.
TEST_F(UpdatePassDownloadTest, TheWindowShowsEachNewProgressValueAndEachCounterOnceAndNothingBeforeItOpens)
{
    CorvaTest::HttpPeer peer(CORVA_SOURCE_DIR "/tests/fixtures/update/site");
    SetOemAt(peer.HttpsBase(), "mirror", "area");
    BootConfigDataPool::Instance().GetBoot(-1, true)->AreaID = 101;

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        // A new run: nothing of the last one's orchestrator is left but what it stored.
        UpdateManager::ResetInstanceForTests();
        host->calls.clear();
        int ends = 0;
        UpdateManager::Instance().Start([&] { ++ends; });
        ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));

        std::vector<int> pass;
        std::vector<std::string> counters;
        std::map<std::string, std::vector<std::string>> fileValues;
        std::string file;
        bool open = false;
        int zeros = 0;
        for (const std::string& call : host->calls)
        {
            const auto value = [&](const std::string& function) -> std::optional<std::string>
            {
                const std::string prefix = "UpdateUI." + function + " ";
                if (!call.starts_with(prefix))
                {
                    return std::nullopt;
                }
                return call.substr(prefix.size());
            };
            open = open || call == "open UpdateUI";
            if (call.starts_with("UpdateUI."))
            {
                EXPECT_TRUE(open) << call << " before the window opened";
            }
            if (const auto v = value("OnStateValueChange"))
            {
                pass.push_back(std::stoi(*v));
            }
            if (const auto v = value("OnTaskNumberChange"); v && !v->empty())
            {
                counters.push_back(*v);
            }
            if (const auto v = value("OnTaskNameChange"))
            {
                file = *v;
            }
            if (const auto v = value("OnTaskValueChange"))
            {
                // Without a file: the comparing of the lists, a part's end, or a bar put back to 0.
                if (file.empty())
                {
                    EXPECT_TRUE(*v == "99" || *v == "0") << *v;
                    zeros += *v == "0" ? 1 : 0;
                }
                else
                {
                    fileValues[file].push_back(*v);
                }
            }
        }
        if (run == 1)
        {
            EXPECT_FALSE(open);
            EXPECT_TRUE(pass.empty());
            continue;
        }
        ASSERT_FALSE(pass.empty());
        EXPECT_EQ(pass.front(), 100) << "the changed list";
        EXPECT_EQ(std::count(pass.begin(), pass.end(), 100), 1) << ::testing::PrintToString(pass);
        EXPECT_TRUE(std::all_of(pass.begin(), pass.end(), [](int v) { return v >= 1 && v <= 100; }))
            << ::testing::PrintToString(pass);
        EXPECT_EQ(counters, (std::vector<std::string>{"1/3", "2/3", "3/3", "1/2", "2/2"}));
        // Received whole at once, a file reports 100, shown as 99 where it is a new value; once a file has
        // arrived the bar goes back to 0: files come side by side, so a 0 is seen under the name shown
        // last, but every arrival gives one.
        ASSERT_FALSE(fileValues.empty());
        for (const auto& [name, values] : fileValues)
        {
            ASSERT_FALSE(values.empty()) << name;
            EXPECT_EQ(values.front(), "99") << name;
            zeros += static_cast<int>(std::count(values.begin(), values.end(), "0"));
            EXPECT_EQ(std::count(values.begin(), values.end(), "99") +
                          std::count(values.begin(), values.end(), "0"),
                      static_cast<long>(values.size()))
                << name << ": " << ::testing::PrintToString(values);
        }
        EXPECT_EQ(zeros, 5) << "one 0 after each arrival";
    }
}

TEST_F(UpdatePassDownloadTest, ARetryOfNoRowsEndsAtOnceAndOneWithoutAddressesFailsEveryRow)
{
    std::vector<std::vector<VerFile>> results;
    auto record = [&](const std::vector<VerFile>& success, const std::vector<VerFile>& failed)
    {
        results.push_back(success);
        results.push_back(failed);
    };
    // A retry runs while the update window is open.
    UpdateManager::Instance().OpenUpdateWindow();
    auto retry = std::make_shared<RetryDownLoad>();
    retry->StartDownload({}, {served.Https()}, Data().string(), 1, record);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].empty());
    EXPECT_TRUE(results[1].empty());
    EXPECT_TRUE(host->Called("UpdateUI.OnStateTipChange 正在重试下载"));
    EXPECT_FALSE(retry->IsRunning());

    results.clear();
    const VerFile row{"r.txt", Md5(Bytes("r")), 1, "", 0, "data/r.txt", 19, false};
    retry = std::make_shared<RetryDownLoad>();
    retry->StartDownload({row, row}, {}, Data().string(), 1, record);
    ASSERT_TRUE(DriveUntil([&] { return !results.empty(); }));
    EXPECT_TRUE(results[0].empty());
    EXPECT_EQ(results[1], std::vector<VerFile>{row});
    EXPECT_FALSE(fs::exists(Data() / "data" / "r.txt"));
}

// The retry's file bar, as the window's script receives it: cleared with the counter before the rows go
// out, and put back to 0 after each row that arrived, so the window never keeps the last file's value.
TEST_F(UpdatePassDownloadTest, ARetryClearsTheFileBarBeforeItsRowsAndAfterEachRowThatArrived)
{
    const auto file = Bytes("retried file");
    served.Put("mirror/data/ok.txt", file);
    const VerFile ok{"ok.txt", Md5(file), static_cast<int64_t>(file.size()), "", 0, "data/ok.txt", 19, false};
    VerFile mismatched = ok;
    mismatched.AndroidMd5 = Md5(Bytes("other"));
    VerFile missing = ok;
    missing.Name = "missing.txt";
    missing.Path = "data/missing.txt";
    const std::vector<std::string> arrived{"UpdateUI.OnTaskValueChange 0", "UpdateUI.OnTaskNumberChange 1/1",
                                           "UpdateUI.OnTaskValueChange 99", "UpdateUI.OnTaskValueChange 0"};
    struct Case
    {
        const char* name;
        VerFile row;
        bool fetched;
        std::vector<std::string> bar;
    };
    // The one row shows its whole progress, then the bar goes back to 0 once its bytes came, checked or
    // not (the counter already reads 1/1, which the window is not told twice); a row never fetched
    // shows no progress and moves only the counter.
    for (const Case& c :
         {Case{"checked", ok, true, arrived}, Case{"digest mismatch", mismatched, false, arrived},
          Case{"not fetched",
               missing,
               false,
               {"UpdateUI.OnTaskValueChange 0", "UpdateUI.OnTaskNumberChange 1/1"}}})
    {
        SCOPED_TRACE(c.name);
        const RetryResult result = Retry({c.row});
        EXPECT_EQ(result.success.size(), c.fetched ? 1u : 0u);
        EXPECT_EQ(result.failed.size(), c.fetched ? 0u : 1u);

        std::vector<std::string> window;
        std::vector<std::string> bar;
        for (const std::string& call : host->calls)
        {
            window.push_back(call);
            if (call.starts_with("UpdateUI.OnTaskValueChange ") ||
                call.starts_with("UpdateUI.OnTaskNumberChange "))
            {
                bar.push_back(call);
            }
        }
        ASSERT_GE(window.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(window.begin(), window.begin() + 4),
                  (std::vector<std::string>{"UpdateUI.OnStateTipChange 正在重试下载",
                                            "UpdateUI.OnTaskValueChange 0", "UpdateUI.OnTaskNameChange ",
                                            "UpdateUI.OnTaskNumberChange 1/1"}));
        EXPECT_EQ(bar, c.bar);
    }
}

// A retried file is taken on its digest alone: a listed length other than the bytes' only sizes the
// state bar's progress, which runs against the sum of the rows' listed lengths (at least 1).
TEST_F(UpdatePassDownloadTest, ARetryTakesAFileOnItsDigestAloneAndShowsProgressAgainstTheListedLengths)
{
    const auto first = Bytes("0123456789");
    const auto second = Bytes("abcdefghij");
    served.Put("mirror/data/first.txt", first);
    served.Put("mirror/data/second.txt", second);
    const auto row = [](const std::string& name, const std::vector<uint8_t>& digestOf, int64_t listed)
    { return VerFile{name, Md5(digestOf), listed, "", 0, "data/" + name, 19, false}; };
    struct Case
    {
        const char* name;
        std::vector<VerFile> rows;
        std::vector<std::string> placed;
        // The state bar's last value: the percent of the listed bytes received, shown as 1..99.
        std::string pass;
    };
    const Case cases[] = {
        {"listed longer", {row("first.txt", first, 40)}, {"first.txt"}, "25"},
        {"listed shorter", {row("first.txt", first, 3)}, {"first.txt"}, "99"},
        {"nothing listed", {row("first.txt", first, 0)}, {"first.txt"}, "99"},
        // Each row's bytes come at a value of its own (10 of 30, 10 of 50), so whichever comes last shows
        // all the bytes of all listed: 20 of 80. Their 100s repeat the last shown value or the other's.
        {"two rows",
         {row("first.txt", first, 30), row("second.txt", second, 50)},
         {"first.txt", "second.txt"},
         "25"},
        {"digest differs, length as listed", {row("first.txt", second, 10)}, {}, "99"},
        {"digest differs, length differs", {row("first.txt", second, 40)}, {}, "25"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data() / "data");
        const RetryResult result = Retry(c.rows);
        EXPECT_EQ(result.success.size(), c.placed.size());
        EXPECT_EQ(result.failed.size(), c.rows.size() - c.placed.size());
        for (const VerFile& listed : c.rows)
        {
            const bool placed = std::count(c.placed.begin(), c.placed.end(), listed.Name) > 0;
            EXPECT_EQ(fs::exists(Data() / "data" / listed.Name), placed) << listed.Name;
        }
        if (!c.placed.empty())
        {
            EXPECT_EQ(ReadText(Data() / "data" / "first.txt"), "0123456789");
        }
        std::string pass;
        for (const std::string& call : host->calls)
        {
            if (call.starts_with("UpdateUI.OnStateValueChange "))
            {
                pass = call.substr(std::string("UpdateUI.OnStateValueChange ").size());
            }
        }
        EXPECT_EQ(pass, c.pass);
    }
}

// Only ".zip" as listed marks a package: a ".ZIP" row is stored at its path as it came, unopened.
TEST_F(UpdatePassDownloadTest, ARetryUnpacksOnlyARowWhoseExtensionIsZipInLowerCase)
{
    const auto package = Zip({{"inside.txt", "unpacked"}});
    served.Put("mirror/packs/lower.zip", package);
    served.Put("mirror/packs/UPPER.ZIP", package);
    const VerFile lower{
        "lower.zip", Md5(package), static_cast<int64_t>(package.size()), "", 0, "packs/lower.zip", 0, false};
    const VerFile upper{
        "UPPER.ZIP", Md5(package), static_cast<int64_t>(package.size()), "", 0, "packs/UPPER.ZIP", 0, false};
    UpdateManager::Instance().OpenUpdateWindow();
    std::vector<VerFile> success;
    bool ended = false;
    auto retry = std::make_shared<RetryDownLoad>();
    retry->StartDownload({lower, upper}, {served.Https() + "mirror/"}, Data().string(), 1,
                         [&](const std::vector<VerFile>& s, const std::vector<VerFile>&)
                         {
                             success = s;
                             ended = true;
                         });
    ASSERT_TRUE(DriveUntil([&] { return ended; }));
    EXPECT_EQ(success.size(), 2u);
    EXPECT_EQ(ReadText(Data() / "inside.txt"), "unpacked");
    EXPECT_FALSE(fs::exists(Data() / "packs" / "lower.zip"));
    const std::string stored = ReadText(Data() / "packs" / "UPPER.ZIP");
    EXPECT_EQ(stored, std::string(package.begin(), package.end()));
}

} // namespace
