// The client resource update against the loopback peer: the mirror's lists, the changed files checked
// and put in place (plain files, zip packages, a staged package), the list saved with its digest, the
// retry of failed files, and every hostile row or package refused without touching the files in place.

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tables/settings_framework.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/flow/UpdateClientDownloader.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::UpdateClientDownloader;

struct Row
{
    std::string name;
    std::string path;
    std::vector<uint8_t> bytes;
    std::string md5 = {}; // the bytes' digest when empty
    int64_t length = -1;  // the bytes' length when negative
    int type = 19;
};

std::string ListText(const std::vector<Row>& rows)
{
    std::string text = "2026.12.30.1#20261230000000#0#\n";
    for (const Row& row : rows)
    {
        text += row.name + "," + (row.md5.empty() ? Md5(row.bytes) : row.md5) + "," +
                std::to_string(row.length < 0 ? static_cast<int64_t>(row.bytes.size()) : row.length) +
                ",0,0," + row.path + "," + std::to_string(row.type) + ",False\n";
    }
    return text;
}

class UpdateClientDownloaderTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        SetOem("mirror", "");
        CorvaGame::UpdateManager::Instance().SetDownloaders(nullptr, nullptr);
    }
    // Serves the rows' files under `folder` and the list naming them.
    void Publish(const std::vector<Row>& rows, const std::string& folder = "mirror")
    {
        for (const Row& row : rows)
        {
            served.Put(folder + "/" + row.path, row.bytes);
        }
        list = ListText(rows);
        served.Put(folder + "/1206864263.png", Bytes(list));
        served.Put(folder + "/-236235311.png", Bytes("none,0,,0,0,0,0\n"));
    }
    // One run as a pass gives it: Start, then the fetch request.
    bool Run()
    {
        ends = 0;
        downloader->Start([this] { ++ends; });
        downloader->StartClientDownloadFiles();
        return DriveUntil([&] { return ends > 0; });
    }

    std::shared_ptr<UpdateClientDownloader> downloader = std::make_shared<UpdateClientDownloader>();
    std::string list;
    int ends = 0;
};

TEST_F(UpdateClientDownloaderTest, ChangedFilesComeCheckedIntoPlaceAndTheListIsSavedWithItsDigest)
{
    WriteText(Data() / "data" / "a.txt", "old");
    Publish({{"a.txt", "data/a.txt", Bytes("new a")},
             {"pack.zip", "pack.zip", Zip({{"packed/b.txt", "b"}})},
             {"scene.zip", "scene.zip", Zip({{"s.txt", "scene"}})},
             {"script.zip", "script.zip", Zip({{"Script/Script/Main.lua", "main"}})}});

    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadText(Data() / "data" / "a.txt"), "new a");
    EXPECT_EQ(ReadText(Data() / "packed" / "b.txt"), "b");
    // Staged, then moved into the data folder at the end of the run.
    EXPECT_EQ(ReadText(Data() / "scene" / "s.txt"), "scene");
    EXPECT_FALSE(fs::exists(Data() / "TempForder"));
    EXPECT_FALSE(fs::exists(Data() / "pack.zip"));
    EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::ListDigestKey()), Md5(Bytes(list)));
    EXPECT_TRUE(host->Called("open UpdateUI"));
    // While comparing, the task bar stands nearly full and the state bar full.
    const auto comparing =
        std::find(host->calls.begin(), host->calls.end(), "UpdateUI.OnTaskTipChange 正在对比文件差异列表");
    ASSERT_GE(std::distance(comparing, host->calls.end()), 5);
    EXPECT_EQ(std::vector<std::string>(comparing + 1, comparing + 5),
              (std::vector<std::string>{"UpdateUI.OnTaskNameChange ", "UpdateUI.OnTaskValueChange 99",
                                        "UpdateUI.OnStateTipChange 正在检查更新，请勿关闭客户端",
                                        "UpdateUI.OnStateValueChange 100"}));
    EXPECT_TRUE(host->boxes.empty());
    EXPECT_TRUE(CorvaGame::UpdateManager::CurrentHasUpdateSomething());
    EXPECT_TRUE(CorvaGame::UpdateManager::Instance().HasScriptUpdate);
    EXPECT_EQ(CorvaGame::UpdateManager::Instance().VersionString, "2026.12.30.1");

    VerFileListDataPool& saved = VerFileListDataPool::Instance();
    saved.Data = std::make_shared<VerFileList>();
    ASSERT_EQ(saved.ReadPersistentBinaryFile(), "");
    ASSERT_EQ(saved.Data->Files->size(), 4u);
    EXPECT_EQ(saved.Data->Files->front().Path, "data/a.txt");

    // The same list again: nothing is compared or fetched.
    const size_t before = DownloadTest::CountRequests(served.Peer(), "a.txt");
    ASSERT_TRUE(Run());
    EXPECT_EQ(DownloadTest::CountRequests(served.Peer(), "a.txt"), before);
    EXPECT_TRUE(logs.Contains("MD5相同，认为不用更新"));
}

// Rows naming a place outside the data folder or the client's own state are never fetched.
TEST_F(UpdateClientDownloaderTest, ListedPathsOutsideTheFolderOrOnTheClientsStateAreRefused)
{
    const std::vector<std::string> paths{"../escape.txt", "deployment.settings", "archives/archive.png",
                                         "Log/x.txt",     "TempForder/x.txt",    "1206864263.png",
                                         "qv_dbg.cert",   "LOG_CONTENT.LOG",     "a/../../escape.txt"};
    std::vector<Row> rows;
    for (const std::string& path : paths)
    {
        rows.push_back({fs::path(path).filename().string(), path, Bytes("owned")});
    }
    WriteText(Data() / "deployment.settings", "mine");
    WriteText(Data() / "archives" / "archive.png", "mine");
    served.Put("mirror/1206864263.png", Bytes(ListText(rows)));

    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadText(Data() / "deployment.settings"), "mine");
    EXPECT_EQ(ReadText(Data() / "archives" / "archive.png"), "mine");
    EXPECT_FALSE(fs::exists(Data().parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(Data() / "qv_dbg.cert"));
    EXPECT_EQ(DownloadTest::CountRequests(served.Peer(), "escape"), 0u);
    EXPECT_EQ(DownloadTest::CountRequests(served.Peer(), "owned"), 0u);
    EXPECT_TRUE(host->boxes.empty());
    EXPECT_TRUE(logs.Contains("is refused"));
}

// Each hostile file fails: the old file stays, nothing else is written, and the failed row is kept out of
// the saved list and left for on-demand fetching once the player skips the retry. A package the entry rule
// refuses is refused for good instead: no retry is offered and the list is applied without it.
TEST_F(UpdateClientDownloaderTest, HostileFilesFailAndLeaveTheOldFilesIntact)
{
    const auto good = Bytes("new");
    struct Case
    {
        const char* what;
        Row row;
        // The check's line, where the check is what refuses the file.
        std::string line = {};
        bool refused = false;
    };
    const std::vector<Case> cases{
        {"digest mismatch",
         {"t.txt", "data/t.txt", good, Md5(Bytes("other"))},
         "文件 ：t.txt  MD5 校验不通过 。文件实际MD5 ：" + Md5(good) +
             "，文件列表中的MD5 :" + Md5(Bytes("other"))},
        {"length mismatch",
         {"t.txt", "data/t.txt", good, {}, 2},
         "文件 ：t.txt  校验不通过 ：length 3 instead of the listed 2"},
        {"name differs from its row", {"other.txt", "data/t.txt", good}},
        {"zip entry leaving the folder",
         {"t.zip", "t.zip", Zip({{"../escape.txt", "owned"}})},
         "the package client|t.zip is refused and not installed: its member \"../escape.txt\" is refused",
         true},
        {"zip entry on the client's state",
         {"t.zip", "t.zip", Zip({{"data/t.txt", "owned"}, {"deployment.settings", "owned"}})},
         "the package client|t.zip is refused and not installed: its member \"deployment.settings\"",
         true},
        {"damaged zip", {"t.zip", "t.zip", Bytes("PK\x03\x04 not a zip")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A refusal's line is bounded per second for the same package.
        Advance(1500);
        WriteText(Data() / "data" / "t.txt", "old");
        WriteText(Data() / "deployment.settings", "mine");
        host->boxes.clear();
        host->answers = 1;
        host->answer = false; // skip the retry
        host->archive.clear();
        downloader = std::make_shared<UpdateClientDownloader>();
        Publish({c.row});

        logs.Clear();
        ASSERT_TRUE(Run());
        EXPECT_TRUE(c.line.empty() || logs.Contains(c.line)) << c.line;
        EXPECT_EQ(ReadText(Data() / "data" / "t.txt"), "old");
        EXPECT_EQ(ReadText(Data() / "deployment.settings"), "mine");
        EXPECT_FALSE(fs::exists(Data().parent_path() / "escape.txt"));
        if (c.refused)
        {
            EXPECT_TRUE(host->boxes.empty());
            EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::ListDigestKey()), Md5(Bytes(list)));
            EXPECT_FALSE(CorvaGame::UpdateManager::Instance().IsUnupdateResourceHas(c.row.name));
            continue;
        }
        EXPECT_EQ(host->boxes, std::vector<std::string>{"客户端有资源文件更新失败，是否重试下载？"});
        // A digest that never matches: the next start compares the list again.
        EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::ListDigestKey()), "1");
        EXPECT_TRUE(CorvaGame::UpdateManager::Instance().IsUnupdateResourceHas(c.row.name));
        VerFileListDataPool& saved = VerFileListDataPool::Instance();
        saved.Data = std::make_shared<VerFileList>();
        ASSERT_EQ(saved.ReadPersistentBinaryFile(), "");
        EXPECT_TRUE(saved.Data->Files->empty());
    }
}

TEST_F(UpdateClientDownloaderTest, AnImportantFailedFileMustBeRetriedOrTheClientQuits)
{
    Publish({{"x.lua", "script/x.lua", Bytes("new"), Md5(Bytes("other"))}});
    host->answers = 1;
    host->answer = false;
    downloader->Start([this] { ++ends; });
    downloader->StartClientDownloadFiles();
    ASSERT_TRUE(DriveUntil([&] { return host->quits > 0; }));
    EXPECT_EQ(host->boxes, std::vector<std::string>{"客户端有重要文件更新失败，需重试下载。请重试"});
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(fs::exists(Data() / "script" / "x.lua"));
    // The client quits before the run stores a digest: the list's key stays empty, so the next start
    // compares the list again.
    EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::ListDigestKey()), "");
}

TEST_F(UpdateClientDownloaderTest, AFileThatFailsIsFetchedByTheRetryAndRecordedAsCurrent)
{
    const Row row{"r.txt", "data/r.txt", Bytes("retried")};
    Publish({row});
    served.Put("mirror/data/r.txt", Bytes("damaged"));
    downloader->Start([this] { ++ends; });
    downloader->StartClientDownloadFiles();
    ASSERT_TRUE(DriveUntil([&] { return !host->boxes.empty(); }));
    EXPECT_EQ(host->boxes.front(), "客户端有资源文件更新失败，是否重试下载？");
    EXPECT_FALSE(fs::exists(Data() / "data" / "r.txt"));

    // The mirror has it right by the time the player asks for the retry.
    served.Put("mirror/data/r.txt", row.bytes);
    host->Answer(true);
    ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));
    EXPECT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(ReadText(Data() / "data" / "r.txt"), "retried");
    EXPECT_FALSE(CorvaGame::UpdateManager::Instance().IsUnupdateResourceHas("r.txt"));
    EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::ListDigestKey()), Md5(Bytes(list)));
    VerFileListDataPool& saved = VerFileListDataPool::Instance();
    saved.Data = std::make_shared<VerFileList>();
    ASSERT_EQ(saved.ReadPersistentBinaryFile(), "");
    ASSERT_EQ(saved.Data->Files->size(), 1u);
    EXPECT_EQ(saved.Data->Files->front().Name, "r.txt");
}

// The list header's ignore type decides what is fetched now and what is left for on-demand fetching.
TEST_F(UpdateClientDownloaderTest, TheIgnoreTypeDefersResourcesAndPackedFilesQueueTheirPackageOnce)
{
    auto& manager = CorvaGame::UpdateManager::Instance();
    const auto names = [](const std::vector<VerFile>& rows)
    {
        std::vector<std::string> out;
        for (const VerFile& row : rows)
        {
            out.push_back(row.Name);
        }
        return out;
    };
    const std::string rows = "r.pkg,0123456789abcdef0123456789abcdef,10,0,0,Android/r.pkg,17,False\n"
                             "t.jpg,0123456789abcdef0123456789abcdef,10,0,0,terrain/t.jpg,30,False\n"
                             "s.lua,0123456789abcdef0123456789abcdef,10,0,0,script/s.lua,19,False\n"
                             "none.pkg,0,0,0,0,Android/none.pkg,17,False\n";
    struct Case
    {
        std::string type;
        std::vector<std::string> queued;
        std::vector<std::string> deferred;
    };
    const std::vector<Case> cases{
        {"0", {"r.pkg", "t.jpg", "s.lua"}, {}},
        {"1", {"t.jpg", "s.lua"}, {"r.pkg"}},
        {"2", {"s.lua"}, {"r.pkg", "t.jpg"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("ignore type " + c.type);
        manager.UnUpdateResource().Clear();
        downloader->AnalysisUpdate(Bytes("v#1#" + c.type + "#\n" + rows));
        EXPECT_EQ(names(downloader->UpdateList()), c.queued);
        std::vector<std::string> deferred;
        for (const auto& [key, row] : manager.UnUpdateResource())
        {
            deferred.push_back(key);
        }
        EXPECT_EQ(deferred, c.deferred);
        EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::IgnoreTypeKey()), c.type);
    }

    // Type 3: files the reference list packs come through their package, queued once.
    auto refs = std::make_shared<VerFileRefrenceDataPool::Rows>();
    for (const char* file : {"a.pkg", "b.pkg"})
    {
        refs->push_back(std::make_shared<VerFileRefrence>(
            VerFileRefrence{file, "ui.zip", "fedcba9876543210fedcba9876543210", 99, "", "", 0}));
    }
    VerFileRefrenceDataPool::Instance().Data = refs;
    manager.UnUpdateResource().Clear();
    downloader->AnalysisUpdate(
        Bytes("v#1#3#\na.pkg,0123456789abcdef0123456789abcdef,10,0,0,Android/a.pkg,17,False\n"
              "b.pkg,0123456789abcdef0123456789abcdef,10,0,0,Android/b.pkg,17,False\n"));
    const auto queued = downloader->UpdateList();
    ASSERT_EQ(names(queued), std::vector<std::string>{"ui.zip"});
    EXPECT_EQ(queued.front().AndroidMd5, "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(queued.front().AndroidLen, 99);
}

// A changed list of no bytes that comes before the reference list still starts the analysis, whether the
// reference list then arrives or fails, and the run ends with nothing to fetch.
TEST_F(UpdateClientDownloaderTest, AnEmptyChangedListBeforeTheReferenceListEndsWithNothingToFetch)
{
    for (const bool referenceArrives : {true, false})
    {
        SCOPED_TRACE(referenceArrives ? "reference list arrives" : "reference list fails");
        // The lists' own requests hang, so the lists come in the order given here.
        OEMServerListDataPool::Instance().Clear();
        SetOem("stall/mirror", "");
        host->archive.clear();
        logs.Clear();
        ends = 0;
        downloader = std::make_shared<UpdateClientDownloader>();
        downloader->Start([this] { ++ends; });
        downloader->StartClientDownloadFiles();
        downloader->OnDownloadSucessed(-1, "1206864263.png", {});
        if (referenceArrives)
        {
            downloader->OnDownloadSucessed(-2, "-236235311.png", Bytes("none,0,,0,0,0,0\n"));
        }
        else
        {
            downloader->OnDownloadFailed(-2, "-236235311.png");
        }

        ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));
        EXPECT_TRUE(downloader->UpdateList().empty());
        EXPECT_FALSE(downloader->IsRunning());
        EXPECT_TRUE(logs.Contains("没有能够解析到更新列表..."));
        EXPECT_EQ(host->GetLocalString(UpdateClientDownloader::ListDigestKey()), Md5({}));
        Step(3);
        EXPECT_EQ(ends, 1);
    }
}

// Without a saved list, the one built from the script table records each script's digest and the local
// time, so a listed script equal to the installed one is not fetched again.
TEST_F(UpdateClientDownloaderTest, TheListBuiltFromTheScriptTableHoldsItsDigestsAndTheLocalTime)
{
    auto script = std::make_shared<LuaFile>();
    script->luafile = "Script/Script/Main.lua";
    script->HashName = "h1";
    script->MD5 = "0123456789abcdef0123456789abcdef";
    LuaFileDataPool::Instance().Clear();
    LuaFileDataPool::Instance().Add(script->luafile, script);
    BootConfigDataPool::Instance().GetBoot(-1, true)->Version = "1.2.300.4";
    ASSERT_FALSE(fs::exists(VerFileListDataPool::Instance().GetSavePath()));

    downloader->AnalysisUpdate(
        Bytes("v#1#0#\nh1.png,0123456789ABCDEF0123456789ABCDEF,10,0,0,Script/Script/Main.lua,19,False\n"
              "h2.png,0123456789abcdef0123456789abcdef,10,0,0,Script/Script/Other.lua,19,False\n"));
    std::vector<std::string> queued;
    for (const VerFile& row : downloader->UpdateList())
    {
        queued.push_back(row.Name);
    }
    EXPECT_EQ(queued, std::vector<std::string>{"h2.png"});

    VerFileListDataPool& saved = VerFileListDataPool::Instance();
    saved.Data = std::make_shared<VerFileList>();
    ASSERT_EQ(saved.ReadPersistentBinaryFile(), "");
    EXPECT_EQ(saved.Data->Version, "1_2_300_5"); // the client version counts the revision on
    EXPECT_EQ(saved.Data->CheckTime, std::to_string(Platform::Engine::Time::LocalNowTicks()));
    ASSERT_EQ(saved.Data->Files->size(), 1u);
    const VerFile& row = saved.Data->Files->front();
    EXPECT_EQ(row.Name, "h1.png");
    EXPECT_EQ(row.AndroidMd5, script->MD5);
    EXPECT_EQ(row.IOSMd5, script->MD5);
    EXPECT_EQ(row.Path, "Script/Script/Main.lua");
    EXPECT_EQ(row.Type, 19);
    LuaFileDataPool::Instance().Clear();
}

TEST_F(UpdateClientDownloaderTest, WithoutMirrorsOrAFileListTheRunEndsOnce)
{
    OEMServerListDataPool::Instance().Clear();
    SetOem("", "");
    ASSERT_TRUE(Run());
    EXPECT_TRUE(logs.Contains("miniClient 更新地址为空！"));

    OEMServerListDataPool::Instance().Clear();
    SetOem("missing", "");
    downloader = std::make_shared<UpdateClientDownloader>();
    ASSERT_TRUE(Run());
    Step(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(logs.Contains("下载失败，没有下载到 filelist，跳过更新") ||
                logs.Contains("OnDownloadFailed"));
}

} // namespace
