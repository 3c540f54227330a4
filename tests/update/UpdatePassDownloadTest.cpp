// One update pass of the orchestrator with the real downloaders against the loopback peer: the client's
// changed files and the area's packages come in the one pass, which ends once; and the retry fetcher's
// own edges.

#include <memory>
#include <string>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/RetryDownLoad.h"
#include "update/UpdateManager.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::RetryDownLoad;
using CorvaGame::UpdateManager;

class UpdatePassDownloadTest : public DownloaderTest
{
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

TEST_F(UpdatePassDownloadTest, ARetryOfNoRowsEndsAtOnceAndOneWithoutAddressesFailsEveryRow)
{
    std::vector<std::vector<VerFile>> results;
    auto record = [&](const std::vector<VerFile>& success, const std::vector<VerFile>& failed)
    {
        results.push_back(success);
        results.push_back(failed);
    };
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

} // namespace
