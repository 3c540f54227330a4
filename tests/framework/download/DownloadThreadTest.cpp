// The asynchronous download thread against the local HTTP and HTTPS peer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "framework/download/DownloadThread.h"
#include "framework/download/HttpTransfer.h"
#include "framework/log/CDebug.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

// Writes a line when the engine gives up, so that the log shows where the failure callback came.
class MarkingHandler final : public RecordingHandler
{
public:
    static constexpr const char* kMark = "-- the failure callback --";
    void OnDownloadFailed(int64_t taskID, const std::string& file) override
    {
        CDebug::Log(kMark);
        RecordingHandler::OnDownloadFailed(taskID, file);
    }
};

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

    std::shared_ptr<RecordingHandler> Fetch(std::vector<std::string> urls, const std::string& name,
                                            uint32_t retry, int64_t size = 0)
    {
        auto handler = std::make_shared<MarkingHandler>();
        EXPECT_TRUE(m_Thread.Download(9, name, size, std::move(urls), handler, nullptr,
                                      m_Save.Path().string() + "/", retry, -1, 0));
        EXPECT_TRUE(handler->WaitEnded());
        return handler;
    }
    // The position of the first line equal to `text` from `from` on, waiting for the attempt's thread to
    // write it (some lines follow the failure callback).
    std::ptrdiff_t WaitForLine(const std::string& text, size_t from = 0)
    {
        std::ptrdiff_t at = -1;
        CorvaTest::PollUntil(
            [&]
            {
                const std::vector<std::string> all = m_Log.Texts();
                const auto found = std::find(
                    all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end(), text);
                at = found == all.end() ? -1 : found - all.begin();
                return at >= 0;
            });
        return at;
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
        // Sending and reading write their line after the failure callback, a refused answer before it.
        const std::ptrdiff_t line = WaitForLine(c.line, before);
        const std::ptrdiff_t mark = WaitForLine(MarkingHandler::kMark, before);
        ASSERT_GE(line, 0);
        ASSERT_GE(mark, 0);
        if (c.line == answer)
        {
            EXPECT_LT(line, mark);
        }
        else
        {
            EXPECT_GT(line, mark);
        }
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

// An address no request can be made of fails the attempt all the same; its line, after the failure
// callback, names the address without its user information.
TEST_F(DownloadThreadTest, AnAddressThatCannotBeRequestedIsNamedCutAfterTheFailure)
{
    EXPECT_EQ(Fetch({"ftp://user:secret@127.0.0.1:1/files/"}, "a.bin", 1)->Failed().size(), 1u);
    const std::ptrdiff_t line = WaitForLine("Send WebHttpRequest Error, Url:ftp://127.0.0.1:1/files/");
    ASSERT_GE(line, 0);
    EXPECT_GT(line, WaitForLine(MarkingHandler::kMark));
    for (const std::string& text : m_Log.Texts())
    {
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("Catch Web Exception"), std::string::npos) << text;
    }
}

// At most one start every 100 ms while work remains: after each start the dispatcher pauses 100 ms
// before the next, and nothing starts while it pauses, however many tasks wait. Four quick transfers
// start one per pause.
TEST_F(DownloadThreadTest, AttemptsStartAtMostOnceEvery100msWhileWorkRemains)
{
    m_Served.Put("small.bin", Pattern(16));
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::chrono::milliseconds> pauses;
    size_t released = 0;
    DownloadThread paced;
    paced.SetPause(
        [&](std::chrono::milliseconds time)
        {
            std::unique_lock<std::mutex> guard(lock);
            pauses.push_back(time);
            changed.notify_all();
            changed.wait(guard, [&] { return released >= pauses.size(); });
        });
    std::vector<std::shared_ptr<RecordingHandler>> handlers;
    for (int64_t task = 1; task <= 4; ++task)
    {
        handlers.push_back(std::make_shared<RecordingHandler>());
        ASSERT_TRUE(
            paced.Download(task, "small.bin", 0, {m_Served.Http()}, handlers.back(), nullptr, "", 1, -1, 0));
    }
    // All four wait before the dispatcher runs, so each pause follows exactly one start.
    paced.StartUp();
    for (size_t started = 1; started <= 3; ++started)
    {
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return pauses.size() >= started; });
            EXPECT_EQ(pauses.back(), std::chrono::milliseconds(100));
        }
        // Held in its pause, the dispatcher has started exactly the tasks before it.
        ASSERT_TRUE(handlers[started - 1]->WaitEnded());
        for (size_t later = started; later < handlers.size(); ++later)
        {
            EXPECT_TRUE(handlers[later]->Succeeded().empty() && handlers[later]->Failed().empty()) << later;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            released = started;
        }
        changed.notify_all();
    }
    ASSERT_TRUE(handlers.back()->WaitEnded());
    for (const auto& handler : handlers)
    {
        EXPECT_EQ(handler->Succeeded().size(), 1u);
    }
    {
        // Nothing remains after the last start: no pause follows it.
        std::lock_guard<std::mutex> guard(lock);
        released = SIZE_MAX;
        EXPECT_EQ(pauses.size(), 3u);
    }
    changed.notify_all();
    paced.ShutDown();
}

// Whether an attempt asks for the length goes by "https" anywhere in the address; what may be fetched
// at all still goes by the scheme alone.
TEST_F(DownloadThreadTest, TheHttpsTestLooksAnywhereButAdmissionGoesByTheScheme)
{
    const struct
    {
        const char* url;
        bool https;
    } cases[] = {{"https://h/", true},
                 {"HTTPS://h/", true},
                 {"http://h/https/", true},
                 {"http://h/", false},
                 {"", false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(DownloadThread::IsUrlStartByHttps(c.url), c.https) << c.url;
    }
    Settings strict(TrustPeer());
    EXPECT_FALSE(HttpTransfer::AdmitsAddress("http://h/https/a.bin"));
    EXPECT_TRUE(HttpTransfer::AdmitsAddress("https://h/a.bin"));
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
