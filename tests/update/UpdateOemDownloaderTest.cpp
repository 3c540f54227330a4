// The area data update against the loopback peer: the area file list, the packages unpacked into the
// area's folder with their digests recorded, the retry of failed files under the area's rules, and every
// hostile list or package refused without touching the files in place.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/flow/UpdateOemDownloader.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::UpdateOemDownloader;

// "name,size,md5" lines, then the two closing lines the client does not read.
std::string AreaList(const std::vector<std::string>& entries)
{
    std::string text = "# area 12\n";
    for (const std::string& entry : entries)
    {
        text += entry + "\n";
    }
    return text + "end,0,0\nchecked\n";
}

std::string Entry(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return name + "," + std::to_string(bytes.size()) + "," + Md5(bytes);
}

class UpdateOemDownloaderTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        SetOem("", "area");
    }
    // One run: Start, then the fetch request, as a pass gives them; true when the end call came.
    bool Run(int expectedBoxes = -1)
    {
        ends = 0;
        downloader->Start([this] { ++ends; });
        downloader->StartDownLoadOemFiles();
        if (expectedBoxes >= 0)
        {
            return DriveUntil([&] { return static_cast<int>(host->boxes.size()) >= expectedBoxes; });
        }
        return DriveUntil([&] { return ends > 0; });
    }
    fs::path Area() const { return Data() / "extra" / "12"; }

    std::shared_ptr<UpdateOemDownloader> downloader = std::make_shared<UpdateOemDownloader>();
    int ends = 0;
};

TEST_F(UpdateOemDownloaderTest, ChangedPackagesUnpackIntoTheAreaFolderAndASecondRunFetchesNothing)
{
    const auto maps = Zip({{"a/one.txt", "one"}, {"two.txt", "two"}});
    const auto sounds = Zip({{"s.txt", "sound"}});
    served.Put("area/12/maps.zip", maps);
    served.Put("area/12/sounds.zip", sounds);
    served.Put("area/12/filelist.txt",
               Bytes(AreaList({Entry("/maps.zip", maps), Entry("/sounds.zip", sounds)})));

    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadText(Area() / "maps" / "a" / "one.txt"), "one");
    EXPECT_EQ(ReadText(Area() / "maps" / "two.txt"), "two");
    EXPECT_EQ(ReadText(Area() / "sounds" / "s.txt"), "sound");
    EXPECT_EQ(host->GetLocalString("updateoem_12_/maps.zip"), Md5(maps));
    EXPECT_TRUE(host->Called("open UpdateUI"));
    EXPECT_TRUE(host->boxes.empty());
    EXPECT_EQ(host->saves, 1);
    EXPECT_TRUE(logs.Contains("update oem end"));
    EXPECT_FALSE(downloader->IsRunning());

    const size_t before = DownloadTest::CountRequests(served.Peer(), ".zip");
    host->calls.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(DownloadTest::CountRequests(served.Peer(), ".zip"), before);
    EXPECT_FALSE(host->Called("open UpdateUI"));
}

TEST_F(UpdateOemDownloaderTest, AFailedFileIsRetriedUnderTheAreaRulesUntilItComes)
{
    const auto maps = Zip({{"m.txt", "map"}});
    served.Put("area/12/maps.zip", Zip({{"m.txt", "damaged"}}));
    served.Put("area/12/filelist.txt", Bytes(AreaList({Entry("/maps.zip", maps)})));

    downloader->Start([this] { ++ends; });
    downloader->StartDownLoadOemFiles();
    ASSERT_TRUE(DriveUntil([&] { return host->boxes.size() == 1; }));
    EXPECT_EQ(host->boxes.front(), "客户端有重要文件更新失败，需重试下载。请重试");
    // Whatever the player answers, the retry comes; it fails again while the file stays wrong.
    host->Answer(false);
    ASSERT_TRUE(DriveUntil([&] { return host->boxes.size() == 2; }));
    EXPECT_FALSE(fs::exists(Area() / "maps"));

    served.Put("area/12/maps.zip", maps);
    host->Answer(true);
    // A round that failed again makes the next wait the reconnect's first delay.
    Advance(2100);
    ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));
    // Its area folder, never the shared copies of the data folder.
    EXPECT_EQ(ReadText(Area() / "maps" / "m.txt"), "map");
    EXPECT_FALSE(fs::exists(Data() / "m.txt"));
    EXPECT_FALSE(fs::exists(Data() / "maps.zip"));
    // Recorded under its listed name, as a first fetch records it, so the next run skips it.
    EXPECT_EQ(host->GetLocalString("updateoem_12_/maps.zip"), Md5(maps));
    EXPECT_TRUE(logs.Contains("重试下载完成"));
    EXPECT_EQ(ends, 1);
}

// Each hostile entry: nothing is put in place and the old files stay. A package the entry rule refuses is
// refused for good (its digest recorded, no retry offered); the others record no digest.
TEST_F(UpdateOemDownloaderTest, HostileListsAndPackagesLeaveTheOldFilesIntact)
{
    const auto good = Zip({{"t.txt", "new"}});
    const auto slip = Zip({{"../../../deployment.settings", "owned"}});
    const auto damaged =
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    struct Case
    {
        const char* what;
        std::string entry;
        std::string name;
        std::vector<uint8_t> served;
        bool fetched; // refused entries never reach the fetch
        bool refused = false;
    };
    const std::vector<Case> cases{
        {"digest mismatch", "/t.zip," + std::to_string(good.size()) + "," + Md5(slip), "t.zip", good, true},
        {"length mismatch", "/t.zip,3," + Md5(good), "t.zip", good, true},
        {"entry leaving the folder", Entry("/t.zip", slip), "t.zip", slip, true, true},
        {"damaged package", Entry("/t.zip", damaged), "t.zip", damaged, true},
        {"name leaving the folder", Entry("/../t.zip", good), "t.zip", good, false},
        {"no digest", "/t.zip," + std::to_string(good.size()) + ",", "t.zip", good, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteText(Area() / "t" / "t.txt", "old");
        WriteText(Data() / "deployment.settings", "mine");
        served.Put("area/12/" + c.name, c.served);
        served.Put("area/12/filelist.txt", Bytes(AreaList({c.entry})));
        host->boxes.clear();
        host->archive.clear();
        downloader = std::make_shared<UpdateOemDownloader>();
        if (c.fetched && !c.refused)
        {
            // The box offers the retry; it is left unanswered here.
            ASSERT_TRUE(Run(1));
            EXPECT_EQ(ends, 0);
        }
        else
        {
            ASSERT_TRUE(Run());
            EXPECT_TRUE(host->boxes.empty());
        }
        EXPECT_EQ(ReadText(Area() / "t" / "t.txt"), "old");
        EXPECT_EQ(ReadText(Data() / "deployment.settings"), "mine");
        if (c.refused)
        {
            EXPECT_EQ(host->archive,
                      (std::map<std::string, std::string>{{"updateoem_12_/t.zip", Md5(c.served)}}));
        }
        else
        {
            EXPECT_TRUE(host->archive.empty());
        }
    }
}

TEST_F(UpdateOemDownloaderTest, WithoutAnUpdateServerOrListTheRunStillEndsOnce)
{
    OEMServerListDataPool::Instance().Clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(ends, 1);

    SetOem("", "missing");
    downloader = std::make_shared<UpdateOemDownloader>();
    ASSERT_TRUE(Run());
    Step(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(logs.Contains("分区文件列表下载失败"));
}

TEST_F(UpdateOemDownloaderTest, TheListReadsEveryEntryLineButTheLastTwoAndStopsAtAnEmptyLine)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::pair<std::string, int64_t>> entries; // name, size, in list order
    };
    const std::vector<Case> cases = {
        {"two entries, two closing lines",
         "a.zip,10,AA\nb.zip,20,BB\nc.zip,30,CC\nd.zip,40,DD\n",
         {{"a.zip", 10}, {"b.zip", 20}}},
        {"a comment line is no line",
         "a.zip,10,AA\n# note\nb.zip,20,BB\nx\ny\n",
         {{"a.zip", 10}, {"b.zip", 20}}},
        {"an empty line ends the list", "a.zip,10,AA\n\nb.zip,20,BB\nc.zip,30,CC\nx\ny\n", {}},
        {"a name and a size are too few; a size that is no number is 0",
         "a.zip,10\nb.zip,ten,BB\nx\ny\n",
         {{"b.zip", 0}}},
        {"carriage returns and spaces go", " a.zip , 10 , AA \r\nx\r\ny\r\n", {{"a.zip", 10}}},
        {"two lines are no entries", "a.zip,10,AA\nb.zip,20,BB\n", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto tasks = UpdateOemDownloader::ReadFileList(Bytes(c.text), "http://u/12");
        std::vector<std::pair<std::string, int64_t>> read;
        for (const auto& [name, task] : tasks)
        {
            read.emplace_back(name, task.Value1);
            EXPECT_EQ(task.Value2, "http://u/12");
        }
        EXPECT_EQ(read, c.entries);
    }
    const auto tasks = UpdateOemDownloader::ReadFileList(Bytes(" a.zip , 10 , AA \r\nx\r\ny\r\n"), "f");
    ASSERT_EQ(tasks.Count(), 1);
    EXPECT_EQ(tasks.begin()->second.Value3, "AA");
    EXPECT_EQ(UpdateOemDownloader::DigestKey(12, "config.zip"), "updateoem_12_config.zip");
}

TEST_F(UpdateOemDownloaderTest, ASecondStartWhileARunIsInProgressChangesNothing)
{
    downloader->Start([this] { ++ends; });
    downloader->Start([this] { ends += 10; });
    EXPECT_TRUE(downloader->IsRunning());
    downloader->StartDownLoadOemFiles();
    ASSERT_TRUE(DriveUntil([&] { return ends > 0; }));
    Step(3);
    EXPECT_EQ(ends, 1);
    const auto texts = logs.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("开始更新分区资料...")), 1);
    EXPECT_FALSE(downloader->IsRunning());
}

} // namespace
