// The task-list downloader over the real download engine and the local peer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/download/DownloadModule.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "update/flow/UpdateDownloader.h"

using CorvaGame::UpdateDownloader;

namespace
{

// The progress reports in order, with a wait for the final one.
class Reports
{
public:
    // The returned callback holds a bare pointer to this object, so the Reports must outlive every
    // report the downloader can still make.
    UpdateDownloader::ProcessCall Call()
    {
        return [this](float fraction)
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Values.push_back(fraction);
            m_Changed.notify_all();
        };
    }
    std::vector<float> WaitForOne()
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        // The predicate is checked before sleeping, so a final report that came before this call
        // is not missed. On timeout the expectation fails but the values so far are still
        // returned.
        EXPECT_TRUE(m_Changed.wait_for(guard, std::chrono::seconds(60),
                                       [&] { return !m_Values.empty() && m_Values.back() == 1.0f; }));
        return m_Values;
    }
    std::vector<float> Values()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Values;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<float> m_Values;
};

class UpdateDownloaderTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the settings and the peer stand before the
    // engine starts.
    UpdateDownloaderTest() { CorvaFramework::DownloadModule::StartUp(); }
    // This body runs before the members are destroyed, so the engine's threads are joined while
    // the reports and the peer they may use still exist.
    ~UpdateDownloaderTest() override { CorvaFramework::DownloadModule::End(); }

    CorvaTest::CDebugCapture m_Log;
    DownloadTest::Settings m_Settings{DownloadTest::TrustPeer()};
    DownloadTest::Served m_Served;
    Reports m_Reports;
};

TEST_F(UpdateDownloaderTest, AddingAnAddressTwiceKeepsOneTaskWithTheSecondLength)
{
    auto downloader = std::make_shared<UpdateDownloader>();
    // Start is not called here, so nothing has to listen at this address.
    downloader->AddTask("https://127.0.0.1:1/a.bin", 10);
    downloader->AddTask("https://127.0.0.1:1/a.bin", 20);
    EXPECT_EQ(downloader->TaskCount(), 1u);
}

// Fetched and failed tasks both count as finished; the reports rise and end with one 1.
TEST_F(UpdateDownloaderTest, EveryTaskFinishingEndsWithOneFinalReport)
{
    m_Served.Put("files/a.bin", DownloadTest::Pattern(3000));
    m_Served.Put("files/b.bin", DownloadTest::Pattern(5));
    auto downloader = std::make_shared<UpdateDownloader>();
    downloader->SetOnProcess(m_Reports.Call());
    downloader->AddTask(m_Served.Https() + "files/a.bin", 3000);
    downloader->AddTask(m_Served.Https() + "files/missing.bin", 7);
    downloader->AddTask(m_Served.Https() + "files/b.bin", 5);
    downloader->Start();

    const std::vector<float> values = m_Reports.WaitForOne();
    // Process counts tasks, not requests: two fetched and one failed give 3, though the missing
    // file alone is asked for three times.
    EXPECT_EQ(downloader->Process(), 3);
    EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), 1);
    for (size_t i = 1; i < values.size(); ++i)
    {
        // Equal neighbours pass, so a report may repeat a fraction but not fall below the one
        // before.
        EXPECT_LE(values[i - 1], values[i]) << i;
    }
    EXPECT_EQ(DownloadTest::CountRequests(m_Served.Peer(), "/files/missing.bin"), 3u) << "three tries";
}

TEST_F(UpdateDownloaderTest, StartingWithNoTaskQueuesNothingAndReportsNothing)
{
    auto downloader = std::make_shared<UpdateDownloader>();
    downloader->SetOnProcess(m_Reports.Call());
    downloader->Start();
    // The fixture's destructor calls End again, so End has to bear a second call.
    CorvaFramework::DownloadModule::End(); // joins the engine's threads: no event can still come
    // Not even a final 1 comes for an empty list, so a caller waiting for it would wait forever.
    EXPECT_EQ(m_Reports.Values(), std::vector<float>{});
    EXPECT_EQ(downloader->Process(), 0);
    EXPECT_TRUE(m_Served.Peer().RequestLog().empty());
}

} // namespace
