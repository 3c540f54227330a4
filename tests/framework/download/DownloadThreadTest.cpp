// The asynchronous download thread against the local HTTP and HTTPS peer.

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/download/DownloadThread.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

class DownloadThreadTest : public ::testing::Test
{
protected:
    DownloadThreadTest()
    {
        m_Served.Put("a.bin", m_File);
        m_Served.Put("empty.bin", {});
        m_Thread.StartUp();
    }
    ~DownloadThreadTest() override { m_Thread.ShutDown(); }

    std::shared_ptr<RecordingHandler> Fetch(std::vector<std::string> urls, const std::string& name, uint32_t retry,
                                            int64_t size = 0)
    {
        auto handler = std::make_shared<RecordingHandler>();
        EXPECT_TRUE(m_Thread.Download(9, name, size, std::move(urls), handler, nullptr,
                                      m_Save.Path().string() + "/", retry, -1, 0));
        EXPECT_TRUE(handler->WaitEnded());
        return handler;
    }
    size_t Warnings(const std::string& text)
    {
        size_t count = 0;
        for (const auto& line : m_Log.Lines())
        {
            count += line.kind == LogKind::Warning && line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    CorvaTest::CDebugCapture m_Log;
    Settings m_Settings{TrustPeer() + kPlainHttp + kPatientLimits};
    Served m_Served;
    CorvaTest::TempFolder m_Save{"corva-download-thread"};
    const std::vector<uint8_t> m_File = Pattern(200000);
    DownloadThread m_Thread;
};

TEST_F(DownloadThreadTest, AWholeFileIsSavedThroughItsTemporaryFileWithoutARange)
{
    for (const std::string& base : {m_Served.Http(), m_Served.Https()})
    {
        SCOPED_TRACE(base);
        std::filesystem::remove(m_Save.Path() / "a.bin");
        const auto handler = Fetch({base}, "a.bin", 1);
        ASSERT_EQ(handler->Succeeded().size(), 1u);
        EXPECT_EQ(handler->Data(), m_File);
        EXPECT_EQ(ReadAll(m_Save.Path() / "a.bin"), m_File);
        EXPECT_FALSE(std::filesystem::exists(m_Save.Path() / "a.bin.dfile"));
        EXPECT_EQ(handler->ProgressReports().back().percent, 100);
    }
    for (const std::string& line : m_Served.Peer().RequestLog())
    {
        EXPECT_EQ(line, "GET /a.bin"); // never a range
    }
    EXPECT_EQ(m_Thread.InFlight(), 0);
}

TEST_F(DownloadThreadTest, EachAddressIsTriedRetryCountTimesThenTheNext)
{
    const auto handler = Fetch({m_Served.Http() + "fail/99/", m_Served.Http() + "status/503/"}, "a.bin", 3);
    EXPECT_EQ(handler->Failed(), std::vector<int64_t>{9});
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /fail/99/a.bin"), 3u);
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /status/503/a.bin"), 3u);
    EXPECT_EQ(Warnings("Download File:a.bin Failed in url:0, Use Next One"), 1u);
    EXPECT_EQ(Warnings("Download File : a.bin Error, After Retry 3 Times"), 1u);
    EXPECT_EQ(m_Thread.InFlight(), 0);
}

TEST_F(DownloadThreadTest, ALateAnswerTimesOutAndAnEmptyBodyFailsToo)
{
    Settings shortLimits(TrustPeer() + kPlainHttp + kShortLimits);
    const auto stalled = Fetch({m_Served.Http() + "stall/"}, "a.bin", 1);
    EXPECT_EQ(stalled->Failed().size(), 1u);
    bool timedOut = false;
    for (const std::string& line : m_Log.Texts())
    {
        timedOut |= line == "a.bin Download Timeout";
    }
    EXPECT_TRUE(timedOut);
    // An empty body ends in the failure callback, never in silence.
    const auto empty = Fetch({m_Served.Http()}, "empty.bin", 1);
    EXPECT_EQ(empty->Failed().size(), 1u);
    EXPECT_EQ(m_Thread.InFlight(), 0);
}

TEST_F(DownloadThreadTest, ShutDownEndsAttemptsInFlightWithoutCallbacks)
{
    Settings longStall(std::string(kPlainHttp) +
                       "download.answer.timeout.ms = 60000\ndownload.stall.timeout.ms = 60000\n");
    auto handler = std::make_shared<RecordingHandler>();
    m_Thread.Download(1, "a.bin", 0, {m_Served.Http() + "stall/"}, handler, nullptr, "", 1, -1, 0);
    m_Thread.ShutDown();
    EXPECT_TRUE(handler->Succeeded().empty());
    EXPECT_TRUE(handler->Failed().empty());
    EXPECT_EQ(m_Thread.Status(), DownloadThread::DownloadStatus::Quit);
}

} // namespace
