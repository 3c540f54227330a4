// A package the update server keeps failing (an error status, a stall after the head, a length that lies)
// is caught and named in every round, and the rounds are paced as the reconnect is: the first retry at
// once, then 2, 4, 8, 16 and at most 30 s of game time between rounds, with one pace line a round.
// Nothing is installed and no digest is recorded, so the next start fetches the package again. The area
// update on the loopback peer, its boxes answered as the client's box player answers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/flow/UpdateOemDownloader.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::UpdateOemDownloader;

constexpr const char* kPaceLine = "update retry: round ";

class UpdateRetryPaceTest : public DownloaderTest
{
protected:
    // A package far longer than its list, so a behaviour sized to the list spares the list alone.
    void Publish(const std::string& updateServer)
    {
        std::string noise(8192, ' ');
        uint32_t state = 12345;
        for (char& c : noise)
        {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 24);
        }
        m_Package = Zip({{"m.txt", noise}});
        m_List = "/maps.zip," + std::to_string(m_Package.size()) + "," + Md5(m_Package) + "\nend,0,0\nchecked\n";
        served.Put("area/12/maps.zip", m_Package);
        served.Put("area/12/filelist.txt", Bytes(m_List));
        OEMServerListDataPool::Instance().Clear();
        SetOem("", updateServer);
    }
    size_t PackageRequests() { return DownloadTest::CountRequests(served.Peer(), "maps.zip"); }
    size_t Lines(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : logs.Texts())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // Waits until the round after `boxes` boxes has failed and shown its box.
    bool NextBox(size_t boxes)
    {
        return DriveUntil([&] { return host->boxes.size() > boxes; });
    }
    fs::path Area() const { return Data() / "extra" / "12"; }

    std::vector<uint8_t> m_Package;
    std::string m_List;
    std::shared_ptr<UpdateOemDownloader> downloader = std::make_shared<UpdateOemDownloader>();
};

TEST_F(UpdateRetryPaceTest, AFailingPackageIsRetriedAtTheReconnectsPaceAndTheNextStartFetchesItAgain)
{
    struct Case
    {
        const char* what;
        // The update server's folder on the peer, given the list's length.
        std::function<std::string(size_t)> server;
        // A line that names what went wrong.
        std::string named;
        // Rounds whose waits are checked.
        size_t rounds;
    };
    const std::vector<Case> cases{
        {"an error status", [](size_t) { return std::string("zipstatus/500/area"); }, "maps.zip", 6},
        {"a stall after the head and part of the body",
         [](size_t list) { return "stallafter/" + std::to_string(list) + "/area"; }, "maps.zip", 2},
        {"a length that lies", [](size_t list) { return "lie/" + std::to_string(list) + "/area"; },
         "MD5", 2},
    };
    DownloadTest::Settings shortLimits{DownloadTest::TrustPeer() + DownloadTest::kShortLimits};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The list's length does not hang on the folder's name.
        Publish("area");
        Publish(c.server(m_List.size()));
        downloader = std::make_shared<UpdateOemDownloader>();
        host->boxes.clear();
        host->answers = 1000;
        logs.Clear();
        const size_t before = PackageRequests();
        downloader->Start([] {});
        downloader->StartDownLoadOemFiles();
        // The first fetch fails and the box comes; the retry it starts is the first round, at once.
        ASSERT_TRUE(NextBox(0));
        ASSERT_TRUE(NextBox(1));
        EXPECT_GE(Lines(c.named), 1u) << c.named;
        EXPECT_EQ(Lines(kPaceLine), 1u);
        const int64_t waits[] = {2000, 4000, 8000, 16000, 30000, 30000};
        for (size_t round = 0; round < c.rounds; ++round)
        {
            SCOPED_TRACE(round);
            const size_t boxes = host->boxes.size();
            const size_t requests = PackageRequests();
            EXPECT_TRUE(logs.Contains("the next round waits " + std::to_string(waits[round]) + " ms"));
            Advance(static_cast<double>(waits[round]) - 200);
            EXPECT_EQ(PackageRequests(), requests) << "fetched before the wait had passed";
            Advance(250);
            ASSERT_TRUE(NextBox(boxes));
            EXPECT_EQ(PackageRequests(), requests + 1);
            EXPECT_EQ(Lines(kPaceLine), round + 2) << "one pace line a round";

        }
        EXPECT_FALSE(fs::exists(Area() / "maps"));
        EXPECT_TRUE(host->GetLocalString("updateoem_12_/maps.zip").empty());

        // The next start: the package is fetched again, at once.
        const size_t fetched = PackageRequests();
        downloader = std::make_shared<UpdateOemDownloader>();
        const size_t boxes = host->boxes.size();
        downloader->Start([] {});
        downloader->StartDownLoadOemFiles();
        ASSERT_TRUE(NextBox(boxes));
        EXPECT_GT(PackageRequests(), fetched);
        EXPECT_GT(fetched, before);
        downloader.reset();
        // Each case's lines come at once.
        Advance(1500);
    }
}

} // namespace
