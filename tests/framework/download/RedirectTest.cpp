// Redirects at the local HTTP and HTTPS peer, for every kind of exchange: the transfer they all share,
// downloads and their size query, the asynchronous download thread, web requests and uploads. A redirect
// is followed (at most 50 in a row, never from https to plain http); one that is not followed is a web
// error, and only the final answer's head and body count.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/download/DownloadModule.h"
#include "framework/download/DownloadThread.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WWWRequest.h"
#include "framework/download/WebRequestModule.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

using namespace std::chrono_literals;

class RedirectTest : public ::testing::Test
{
protected:
    RedirectTest() { m_Served.Put("a.bin", m_File); }

    std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    CorvaTest::CDebugCapture m_Log;
    Settings m_Settings{TrustPeer() + kPlainHttp + kPatientLimits};
    Served m_Served;
    CorvaTest::TempFolder m_Save{"corva-redirect-save"};
    const std::vector<uint8_t> m_File = Pattern(300000);
};

// The one exchange every download, size query, web request and upload goes through.
TEST_F(RedirectTest, TheTransferFollowsRedirectsAsTheRuntimeClientDoes)
{
    struct Case
    {
        std::string url;
        std::string method;
        bool ok;
        // The final answer's body, or none for the file.
        std::optional<std::string> body;
        std::string webStatus;
        long status;
    };
    const std::string http = m_Served.Http();
    const std::string https = m_Served.Https();
    const std::vector<Case> cases{
        {http + "redirect/302/a.bin", "GET", true, std::nullopt, "Success", 200},
        {http + "redirect/301/a.bin", "GET", true, std::nullopt, "Success", 200},
        {https + "redirect/307/a.bin", "GET", true, std::nullopt, "Success", 200},
        {http + "tohttps/a.bin", "GET", true, std::nullopt, "Success", 200},
        {http + "hops/50/a.bin", "GET", true, std::nullopt, "Success", 200},
        // A POST keeps its method and body through a 307 and becomes a GET after a 302.
        {https + "redirect/307/echo", "POST", true,
         "method POST\npath /echo\nquery \ncontent-type application/x-www-form-urlencoded\nbody x=1\n", "Success",
         200},
        {https + "redirect/302/echo", "POST", true, "method GET\npath /echo\nquery \ncontent-type \nbody \n",
         "Success", 200},
        // Not followed: a redirect naming no address, one past the limit, a loop, https to plain http.
        {http + "nolocation/302", "GET", false, "", "ProtocolError", 302},
        {https + "nolocation/301", "GET", false, "", "ProtocolError", 301},
        {http + "hops/51/a.bin", "GET", false, "", "ProtocolError", 0},
        {http + "loop/a.bin", "GET", false, "", "ProtocolError", 0},
        {https + "tohttp/a.bin", "GET", false, "", "ProtocolError", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url + " " + c.method);
        HttpRequest request;
        request.url = c.url;
        request.method = c.method;
        if (c.method == "POST")
        {
            request.body = "x=1";
        }
        std::vector<long> heads;
        request.onHead = [&](long status, int64_t) {
            heads.push_back(status);
            return true;
        };
        std::vector<uint8_t> bytes;
        request.onData = HttpTransfer::CollectInto(bytes, 1 << 20);
        const HttpResult result = HttpTransfer::Run(request);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_EQ(result.webStatus, c.webStatus);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.badAddress);
        if (c.body)
        {
            EXPECT_EQ(Text(bytes), *c.body);
        }
        else
        {
            EXPECT_EQ(bytes, m_File);
        }
        // Only the final answer's head reaches the caller; a redirect's never does.
        EXPECT_EQ(heads, c.ok ? std::vector<long>{200} : std::vector<long>{});
    }
    // The loop was followed 50 times after its first request; the plain address was never asked.
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /loop/a.bin"), 51u);
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /hops/0/a.bin"), 1u);
    const auto requests = m_Served.Peer().RequestLog();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /a.bin"), 4);
}

// A download's size query and its transfer take the redirected file, never the redirect's own page.
TEST_F(RedirectTest, ADownloadSavesTheRedirectedFileAndARedirectNotFollowedSavesNothing)
{
    DownloadModule::StartUp();
    struct Case
    {
        std::string base;
        int64_t size;
        bool ok;
        const char* line;
    };
    const std::vector<Case> cases{
        // Plain http: the size query follows the redirect, so the range is the file's.
        {m_Served.Http() + "redirect/302/", 0, true, nullptr},
        {m_Served.Https() + "redirect/301/", 0, true, nullptr},
        {m_Served.Http() + "nolocation/302/", 300000, false, "[ ProtocolError : HTTP status 302 ]"},
        {m_Served.Https() + "loop/", 0, false, "[ ProtocolError : "},
        {m_Served.Https() + "tohttp/", 0, false, "[ ProtocolError : refused a redirect from https"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        std::filesystem::remove(m_Save.Path() / "a.bin");
        auto handler = std::make_shared<RecordingHandler>();
        DownloadModule::Download(7, "a.bin", c.size, {c.base}, handler, nullptr, m_Save.Path().string() + "/", 1, -1,
                                 0, false);
        ASSERT_TRUE(handler->WaitEnded());
        EXPECT_EQ(handler->Succeeded().size(), c.ok ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(m_Save.Path() / "a.bin"), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(handler->Data(), m_File);
            EXPECT_EQ(ReadAll(m_Save.Path() / "a.bin"), m_File);
        }
        if (c.line != nullptr)
        {
            const std::string log = DownloadModule::DownloadLogText();
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
    }
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /a.bin bytes=0-299999"), 1u);
    DownloadModule::End();
    ClassState::ResetAll();
}

TEST_F(RedirectTest, TheSizeQueryTakesTheFinalAnswersLength)
{
    DownloadModule::StartUp();
    DownloadProcess* process = DownloadModule::Process(0);
    int64_t size = -2;
    EXPECT_TRUE(process->GetSize(m_Served.Http() + "redirect/302/a.bin", size));
    EXPECT_EQ(size, 300000);
    EXPECT_TRUE(process->GetSize(m_Served.Http() + "hops/3/a.bin", size));
    EXPECT_EQ(size, 300000);
    // A redirect without an address is no answer: its length ("" here) is not taken, and the failure
    // writes its three lines.
    m_Log.Clear();
    const std::string empty = m_Served.Http() + "nolocation/302";
    EXPECT_FALSE(process->GetSize(empty, size));
    EXPECT_EQ(size, 0);
    const std::vector<std::string> texts = m_Log.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "GetSize error  ：HTTP status 302 file :" + empty), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "HTTP status 302"), texts.end()) << "the exception line";
    const std::vector<std::string> errors = m_Log.Errors();
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [&](const std::string& line) {
                               return line.find(empty + " Failed to get file size from server .[ HTTP status 302]") !=
                                      std::string::npos;
                           }),
              errors.end());
    DownloadModule::End();
    ClassState::ResetAll();
}

TEST_F(RedirectTest, TheAsynchronousThreadFollowsARedirectAndFailsOneNotFollowed)
{
    DownloadThread thread;
    thread.StartUp();
    struct Case
    {
        std::string base;
        bool ok;
    };
    for (const Case& c : {Case{m_Served.Http() + "redirect/302/", true}, Case{m_Served.Https() + "redirect/307/", true},
                          Case{m_Served.Http() + "nolocation/302/", false}, Case{m_Served.Https() + "tohttp/", false}})
    {
        SCOPED_TRACE(c.base);
        auto handler = std::make_shared<RecordingHandler>();
        ASSERT_TRUE(thread.Download(9, "a.bin", 0, {c.base}, handler, nullptr, "", 1, -1, 0));
        ASSERT_TRUE(handler->WaitEnded());
        EXPECT_EQ(handler->Succeeded().size(), c.ok ? 1u : 0u);
        EXPECT_EQ(handler->Data(), c.ok ? m_File : std::vector<uint8_t>{});
    }
    thread.ShutDown();
}

TEST_F(RedirectTest, AWebRequestIsAnsweredByTheFinalAnswerOrTheEmptyText)
{
    struct Case
    {
        std::string url;
        std::string expected;
    };
    const std::string form = "content-type application/x-www-form-urlencoded\n";
    const std::vector<Case> cases{
        {m_Served.Https() + "redirect/307/echo", "method POST\npath /echo\nquery \n" + form + "body a=1\n"},
        {m_Served.Https() + "redirect/302/echo", "method GET\npath /echo\nquery \n" + form + "body \n"},
        {m_Served.Https() + "nolocation/302", ""},
        {m_Served.Https() + "loop/echo", ""},
        {m_Served.Https() + "tohttp/echo", ""},
    };
    WebRequestModule module;
    std::mutex lock;
    std::condition_variable changed;
    std::map<size_t, std::string> answers;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        module.AddRequest(cases[i].url, "a=1", [&, i](const std::string& text) {
            std::lock_guard<std::mutex> guard(lock);
            answers[i] = text;
            changed.notify_all();
        });
    }
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, 60s, [&] { return answers.size() == cases.size(); }));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(answers[i], cases[i].expected) << cases[i].url;
    }
    guard.unlock();
    module.Stop();
}

TEST_F(RedirectTest, AnUploadFollowsA307WithItsBodyAndFailsARedirectNotFollowed)
{
    CorvaTest::EngineHarness engine;
    Settings trust(TrustPeer());
    WWWFilePart file;
    file.fieldName = "voice";
    file.fileName = "clip.amr";
    file.contentType = "audio/amr";
    file.bytes = Pattern(5000);
    WWWRequest moved(m_Served.Https() + "redirect/307/upload", file);
    ASSERT_TRUE(moved.WaitDone(60s));
    EXPECT_EQ(moved.Error(), "");
    EXPECT_EQ(Text(moved.Bytes()), "uploaded 5000\n");
    ASSERT_EQ(m_Served.Peer().UploadLog().size(), 1u);
    EXPECT_EQ(m_Served.Peer().UploadLog()[0].rfind("field voice file clip.amr type audio/amr bytes 5000 ", 0), 0u);

    WWWRequest refused(m_Served.Https() + "tohttp/upload", file);
    ASSERT_TRUE(refused.WaitDone(60s));
    EXPECT_EQ(refused.Error(), "refused a redirect from https to another scheme");
    WWWRequest empty(m_Served.Https() + "nolocation/302", file);
    ASSERT_TRUE(empty.WaitDone(60s));
    EXPECT_EQ(empty.Error(), "HTTP status 302");
    EXPECT_TRUE(empty.Bytes().empty());
    EXPECT_EQ(m_Served.Peer().UploadLog().size(), 1u);
}

} // namespace
