// The asynchronous download thread against the local HTTP and HTTPS peer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

// A loopback port that is bound but never listens, so a connection to it is refused.
class RefusingPort
{
public:
    RefusingPort() : m_Socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
        m_Base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }
    ~RefusingPort() { ::close(m_Socket); }
    const std::string& Base() const { return m_Base; }

private:
    int m_Socket;
    std::string m_Base;
};

TEST_F(DownloadThreadTest, AFailureIsLoggedWithTheStepThatFailed)
{
    const std::string send = "Catch Web Exception While  Send Request For File:a.bin";
    const std::string answer = "Catch Web Exception While Send Request Callback For File:a.bin";
    const std::string read = "Catch Web Exception While Read Callback For File:a.bin";
    RefusingPort refusing;
    const struct
    {
        std::string base;
        std::string line;
    } cases[] = {
        {refusing.Base(), send},                   // no connection
        {m_Served.Http() + "hangup/", send},       // connected, closed before any answer
        {m_Served.Http() + "status/404/", answer}, // an answer, refused by its status
        {m_Served.Http() + "cut/1000/", read},     // an accepted answer whose body breaks off
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.base);
        const size_t before = m_Log.Texts().size();
        EXPECT_EQ(Fetch({c.base}, "a.bin", 1)->Failed().size(), 1u);
        const std::vector<std::string> all = m_Log.Texts();
        const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        for (const std::string& text : {send, answer, read})
        {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), text), text == c.line ? 1 : 0) << text;
        }
        if (c.line == answer)
        {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "404"), lines.end());
        }
    }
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
