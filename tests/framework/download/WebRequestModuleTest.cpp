// Web requests against the local HTTP and HTTPS peer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

using CorvaTest::PollUntil;

// The answers in the order they came, and a wait for their number.
class Answers
{
public:
    // Waits for `count` answers, tagged 0 to count - 1, and gives each tag's text; a tag answered twice
    // or not at all fails.
    std::vector<std::string> ByTag(size_t count)
    {
        std::vector<std::optional<std::string>> texts(count);
        for (const auto& [tag, text] : Wait(count))
        {
            const auto at = static_cast<size_t>(tag);
            EXPECT_LT(at, count);
            EXPECT_FALSE(at < count && texts[at].has_value()) << "tag " << tag << " answered twice";
            if (at < count)
            {
                texts[at] = text;
            }
        }
        std::vector<std::string> out;
        for (const auto& text : texts)
        {
            EXPECT_TRUE(text.has_value());
            out.push_back(text.value_or(""));
        }
        return out;
    }
    std::function<void(const std::string&)> Call(int tag)
    {
        return [this, tag](const std::string& text) {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Texts.emplace_back(tag, text);
            m_Changed.notify_all();
        };
    }
    std::vector<std::pair<int, std::string>> Wait(size_t count,
                                                  std::chrono::seconds bound = std::chrono::seconds(60))
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        EXPECT_TRUE(m_Changed.wait_for(guard, bound, [&] { return m_Texts.size() >= count; }));
        return m_Texts;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::pair<int, std::string>> m_Texts;
};

class WebRequestModuleTest : public ::testing::Test
{
protected:
    CorvaTest::CDebugCapture m_Log;
    Settings m_Settings{"download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() +
                        "\nwebrequest.stall.timeout.ms = 30000\n"};
    Served m_Served;
    Answers m_Answers;
};

TEST_F(WebRequestModuleTest, TheSchemeChoosesTheMethodAndWhereTheParametersGo)
{
    struct Case
    {
        std::string url;
        std::string param;
        std::string method;
        std::string expected;
    };
    const std::string https = m_Served.Https();
    const std::string upper = "HTTPS" + https.substr(5);
    const std::string form = "content-type application/x-www-form-urlencoded\n";
    const std::vector<Case> cases{
        // An https address in capitals with no method: POST with the parameters as body.
        {upper + "echo", "a=1&b=2", "", "method POST\npath /echo\nquery \n" + form + "body a=1&b=2\n"},
        // Plain http with no method: GET to the address followed directly by the parameters.
        {m_Served.Http() + "echo", "?a=1&b=2", "",
         "method GET\npath /echo\nquery a=1&b=2\n" + form + "body \n"},
        // GET to https: neither body nor appended parameters.
        {https + "echo", "a=1", "GET", "method GET\npath /echo\nquery \n" + form + "body \n"},
        // "https" anywhere in the address makes it secure: POST with the parameters as body only.
        {m_Served.Http() + "echo/https", "?a=1", "",
         "method POST\npath /echo/https\nquery \n" + form + "body ?a=1\n"},
        // POST named on plain http carries the parameters in its body only.
        {m_Served.Http() + "echo", "a=1", "POST", "method POST\npath /echo\nquery \n" + form + "body a=1\n"},
    };
    WebRequestModule module;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(module.AddRequest(cases[i].url, cases[i].param, m_Answers.Call(static_cast<int>(i)), cases[i].method,
                                    "utf-8"),
                  static_cast<int>(i));
    }
    const auto answers = m_Answers.ByTag(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(answers[i], cases[i].expected) << cases[i].url;
    }
}

// Limits under which a held or trickling answer ends only when the test lets it.
constexpr const char* kNoLimits =
    "webrequest.stall.timeout.ms = 600000\nwebrequest.total.timeout.ms = 600000\n"
    "webrequest.response.timeout.ms = 600000\n";

// Three hosts, each within its share of two slots.
class WebRequestHostsTest : public WebRequestModuleTest
{
protected:
    Served m_Second;
    Served m_Third;
    std::vector<Served*> Hosts() { return {&m_Served, &m_Second, &m_Third}; }
    size_t HeldRequests()
    {
        size_t held = 0;
        for (Served* host : Hosts())
        {
            held += CountRequests(host->Peer(), "GET /holdbody/");
        }
        return held;
    }
};

TEST_F(WebRequestHostsTest, SixRequestsRunSideBySideWithAtMostFivePlaced)
{
    Settings limits(kNoLimits);
    WebRequestModule module;
    for (int i = 0; i < 6; ++i)
    {
        module.AddRequest(Hosts()[static_cast<size_t>(i % 3)]->Http() + "holdbody/" + std::to_string(i), "",
                          m_Answers.Call(i), "", "utf-8");
    }
    // The peers hold every answer until they are released: five exchanges are open at once, and the
    // sixth request waits for a slot.
    ASSERT_TRUE(PollUntil([&] { return HeldRequests() == 5; }));
    EXPECT_EQ(module.ProcessingCount(), WebRequestModule::MAX_THREAD);
    for (Served* host : Hosts())
    {
        host->Peer().ReleaseHeldBodies();
    }
    for (const std::string& text : m_Answers.ByTag(6))
    {
        EXPECT_EQ(text, "held\n");
    }
    EXPECT_EQ(module.MostProcessingAtOnce(), WebRequestModule::MAX_THREAD);
    EXPECT_LE(module.MostWorkersAtOnce(), WebRequestModule::MAX_THREAD);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(
            CountRequests(Hosts()[static_cast<size_t>(i % 3)]->Peer(), "GET /holdbody/" + std::to_string(i)),
            1u)
            << i;
    }
}

// Twenty requests hang at one host: it holds two slots, its other requests wait, and a request to
// another host is answered by its own exchange while the twenty still hang. The clock stands still,
// so no time limit frees a slot.
TEST_F(WebRequestHostsTest, RequestsHangingAtOneHostHoldUpNoRequestToAnother)
{
    Settings limits(kNoLimits);
    WebRequestModule module([] { return int64_t{0}; });
    constexpr int kHanging = 20;
    for (int i = 0; i < kHanging; ++i)
    {
        module.AddRequest(m_Served.Http() + "holdbody/" + std::to_string(i), "", m_Answers.Call(i), "",
                          "utf-8");
    }
    ASSERT_TRUE(PollUntil([&] { return CountRequests(m_Served.Peer(), "GET /holdbody/") >= 2; }));
    module.AddRequest(m_Second.Http() + "echo", "", m_Answers.Call(kHanging), "", "utf-8");
    const auto first = m_Answers.Wait(1, std::chrono::seconds(10));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].first, kHanging);
    EXPECT_NE(first[0].second.find("path /echo\n"), std::string::npos) << first[0].second;
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /holdbody/"), 2u) << "the hanging host got no third slot";

    m_Served.Peer().ReleaseHeldBodies();
    const auto answers = m_Answers.ByTag(kHanging + 1);
    for (int i = 0; i < kHanging; ++i)
    {
        EXPECT_EQ(answers[static_cast<size_t>(i)], "held\n") << i;
    }
    const auto seen = m_Served.Peer().RequestLog();
    for (int i = 0; i < kHanging; ++i)
    {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "GET /holdbody/" + std::to_string(i)), 1) << i;
    }
    EXPECT_LE(module.MostProcessingAtOnce(), WebRequestModule::MAX_HOST_THREAD + 1);
}

TEST(WebRequestHostOf, IsTheHostAndPortTheExchangeGoesTo)
{
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:8080/a?b=1", "127.0.0.1:8080"},
        {"http://Example.TEST/a", "example.test:80"},
        {"HTTPS://example.test", "example.test:443"},
        {"https://user:secret@example.test:8443/x@y", "example.test:8443"},
        {"https://[::1]/", "[::1]:443"},
        {"http://127.0.0.2:80/", "127.0.0.2:80"},
        {"example.test/a", "example.test:80"},
        {"not an address", ""},
        // One server, one key, however its address is spelled.
        {"http://localhost:8080/", "127.0.0.1:8080"},
        {"http://LocalHost.:8080/", "127.0.0.1:8080"},
        {"http://api.localhost:8080/", "127.0.0.1:8080"},
        {"http://127.0.0.1.:8080/", "127.0.0.1:8080"},
        {"http://127.1:8080/", "127.0.0.1:8080"},
        {"http://[::ffff:127.0.0.1]:8080/", "127.0.0.1:8080"},
        {"http://[::FFFF:7f00:1]:8080/", "127.0.0.1:8080"},
        {"http://[0:0:0:0:0:ffff:7f00:1]:8080/", "127.0.0.1:8080"},
        {"http://[0:0:0:0:0:0:0:1]/", "[::1]:80"},
        {"http://[2001:DB8:0:0::1]:8443/", "[2001:db8::1]:8443"},
        {"http://example.test./a", "example.test:80"},
        // Other addresses stay other hosts.
        {"http://[::1]:8080/", "[::1]:8080"},
        {"http://127.0.0.2:8080/", "127.0.0.2:8080"},
        {"http://localhost.example.test/", "localhost.example.test:80"},
    };
    for (const auto& [url, host] : cases)
    {
        EXPECT_EQ(WebRequestModule::HostOf(url), host) << url;
    }
}

// Requests hang at one peer under six spellings of its address: the spellings share the host's two
// slots, the peer sees two exchanges, and a request to another host goes through meanwhile. The clock
// stands still, so no time limit frees a slot; the spellings that would need a name server wait
// behind the first two.
TEST_F(WebRequestHostsTest, TheSpellingsOfOneAddressShareItsSlots)
{
    Settings limits(kNoLimits);
    WebRequestModule module([] { return int64_t{0}; });
    const std::string http = m_Served.Http();
    ASSERT_TRUE(http.starts_with("http://127.0.0.1:")) << http;
    const std::string portAndSlash = http.substr(std::string("http://127.0.0.1").size());
    const std::vector<std::string> spellings{"localhost",       "[::ffff:127.0.0.1]", "127.0.0.1.",
                                             "[::ffff:7f00:1]", "LOCALHOST.",         "127.0.0.1"};
    for (size_t i = 0; i < spellings.size(); ++i)
    {
        module.AddRequest("http://" + spellings[i] + portAndSlash + "holdbody/" + std::to_string(i), "",
                          m_Answers.Call(static_cast<int>(i)), "", "utf-8");
    }
    ASSERT_TRUE(PollUntil([&] { return CountRequests(m_Served.Peer(), "GET /holdbody/") >= 2; }));
    module.AddRequest(m_Second.Http() + "echo", "", m_Answers.Call(100), "", "utf-8");
    const auto answers = m_Answers.Wait(1, std::chrono::seconds(10));
    ASSERT_EQ(answers.size(), 1u)
        << "while the spellings wait for the host's slots, only the other host answers";
    EXPECT_EQ(answers[0].first, 100);
    EXPECT_NE(answers[0].second.find("path /echo\n"), std::string::npos) << answers[0].second;
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /holdbody/"), 2u) << "one server got more than its share";
    EXPECT_LE(module.MostProcessingAtOnce(), WebRequestModule::MAX_HOST_THREAD + 1);
    // The module's stop ends the two hanging exchanges and drops the waiting requests.
}

// The response timer frees the slots of hanging exchanges while more requests wait: a freed slot is
// used again only once its worker's cancelled exchange has ended, so no more than five workers (and
// sockets) are ever open, and every request is answered once.
TEST_F(WebRequestModuleTest, AFloodOfHangingRequestsNeverRunsMoreThanFiveWorkers)
{
    Settings limits("webrequest.stall.timeout.ms = 600000\nwebrequest.total.timeout.ms = 600000\n"
                    "webrequest.response.timeout.ms = 20\n");
    WebRequestModule module;
    constexpr int kFlood = 20;
    for (int i = 0; i < kFlood; ++i)
    {
        module.AddRequest(m_Served.Http() + "stall/" + std::to_string(i), "", m_Answers.Call(i), "", "utf-8");
    }
    for (const std::string& text : m_Answers.ByTag(kFlood))
    {
        EXPECT_EQ(text, "");
    }
    EXPECT_LE(module.MostWorkersAtOnce(), WebRequestModule::MAX_THREAD);
    EXPECT_LE(module.MostProcessingAtOnce(), WebRequestModule::MAX_THREAD);
}

TEST_F(WebRequestHostsTest, SlotsKeptByRequestsWithoutCallbackAreFreedByTheResponseTimer)
{
    std::optional<Settings> timer;
    timer.emplace("webrequest.response.timeout.ms = 600000\n");
    WebRequestModule module;
    // Five answered requests without a callback keep all five slots until the response timer frees
    // them; nothing else would. The timer is long until all five are placed, so that a slow machine
    // cannot free the first before the last is placed.
    for (int i = 0; i < 5; ++i)
    {
        module.AddRequest(Hosts()[static_cast<size_t>(i % 3)]->Http() + "echo/" + std::to_string(i), "",
                          nullptr, "", "utf-8");
    }
    ASSERT_TRUE(PollUntil([&] { return module.MostProcessingAtOnce() == WebRequestModule::MAX_THREAD; }));
    EXPECT_EQ(module.ProcessingCount(), WebRequestModule::MAX_THREAD);
    timer.reset();
    timer.emplace("webrequest.response.timeout.ms = 50\n");
    ASSERT_TRUE(PollUntil([&] { return module.ProcessingCount() == 0; }));
    // With the timer set long again a freed slot serves the next request.
    timer.reset();
    timer.emplace("webrequest.response.timeout.ms = 600000\n");
    module.AddRequest(m_Served.Http() + "echo/last", "", m_Answers.Call(5), "", "utf-8");
    const auto answers = m_Answers.Wait(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].second.find("path /echo/last"), std::string::npos);
}

TEST_F(WebRequestModuleTest, FailuresAnswerTheEmptyTextOnce)
{
    Settings untrusted("webrequest.stall.timeout.ms = 200\n");
    WebRequestModule module;
    const std::vector<std::string> urls{m_Served.Http() + "status/500", m_Served.Http() + "stall/",
                                        m_Served.Https() + "echo", "http://127.0.0.1:1/nothing-listens",
                                        m_Served.Http() + "echo"};
    for (size_t i = 0; i < urls.size(); ++i)
    {
        // The last one names an encoding the client does not know.
        module.AddRequest(urls[i], "", m_Answers.Call(static_cast<int>(i)), "", i + 1 == urls.size() ? "klingon" : "");
    }
    const auto answers = m_Answers.Wait(urls.size());
    ASSERT_EQ(answers.size(), urls.size());
    for (const auto& [tag, text] : answers)
    {
        EXPECT_EQ(text, "") << urls[static_cast<size_t>(tag)];
    }
    EXPECT_TRUE(m_Served.Peer().RequestLog().size() >= 2u);
}

TEST_F(WebRequestModuleTest, AnswersAreGb2312UnlessNamedAndHeadersAreSent)
{
    m_Served.Put("gb.txt", {0xC4, 0xE3, 0xBA, 0xC3}); // "你好" in code page 936
    WebRequestModule module;
    module.AddRequest(m_Served.Http() + "gb.txt", "", m_Answers.Call(0));
    module.AddRequest(m_Served.Http() + "echo", "", m_Answers.Call(1), "", "utf-8",
                      WebRequestObj::Headers{{"X-Token", "t1"}, {"X-Other", "o"}});
    const auto answers = m_Answers.ByTag(2);
    EXPECT_EQ(answers[0], "你好");
    EXPECT_NE(answers[1].find("header X-Token: t1\nheader X-Other: o\n"), std::string::npos) << answers[1];
}

TEST_F(WebRequestModuleTest, LoggedAddressesLeaveOutTheParameters)
{
    WebRequestModule module;
    // Parameters after the address with and without a question mark.
    module.AddRequest(m_Served.Http() + "echo", "?password=secret", m_Answers.Call(0));
    module.AddRequest(m_Served.Http() + "echo", "&password=secret", m_Answers.Call(1));
    m_Answers.Wait(2);
    for (const std::string& line : m_Log.Texts())
    {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

// A server that trickles one byte at a time, well inside the stall limit.
class WebRequestDeadlineTest : public WebRequestModuleTest
{
protected:
    std::string Drip() const { return m_Served.Http() + "drip/20/x"; }
    std::string Echo(int tag) const { return m_Served.Http() + "echo/" + std::to_string(tag); }
    static std::string Limits(int total, int response)
    {
        return "webrequest.stall.timeout.ms = 5000\nwebrequest.total.timeout.ms = " + std::to_string(total) +
               "\nwebrequest.response.timeout.ms = " + std::to_string(response) + "\n";
    }
};

TEST_F(WebRequestDeadlineTest, ATricklingAnswerEndsAtTheTotalDeadlineAndTheNextRequestIsServed)
{
    Settings limits(Limits(300, 600000));
    WebRequestModule module;
    const auto start = std::chrono::steady_clock::now();
    module.AddRequest(Drip(), "", m_Answers.Call(0), "", "utf-8");
    module.AddRequest(m_Served.Http() + "echo", "", m_Answers.Call(1), "", "utf-8");
    const auto answers = m_Answers.ByTag(2);
    EXPECT_EQ(answers[0], "");
    EXPECT_NE(answers[1].find("path /echo"), std::string::npos);
    // Only a hang fails this: the drip alone would run for a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(WebRequestDeadlineTest, TheResponseTimerAnswersOnceAndEndsTheExchangeItWaitsFor)
{
    std::optional<Settings> limits;
    limits.emplace(Limits(600000, 300));
    WebRequestModule module;
    module.AddRequest(Drip(), "", m_Answers.Call(0), "", "utf-8");
    EXPECT_EQ(m_Answers.Wait(1).front(), std::make_pair(0, std::string()));
    // The timer has let the drip go; a request placed now is served by its own exchange, with no timer
    // left to answer for it.
    limits.reset();
    limits.emplace(Limits(600000, 600000));
    const auto start = std::chrono::steady_clock::now();
    module.AddRequest(m_Served.Http() + "echo", "", m_Answers.Call(1), "", "utf-8");
    const auto answers = m_Answers.Wait(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].first, 1);
    EXPECT_NE(answers[1].second.find("path /echo"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The application's quit stops the module: the exchange under way ends at once with the empty text,
// no thread runs on, and a request placed afterwards starts the module again.
TEST_F(WebRequestDeadlineTest, StopEndsTheExchangeUnderWayAndALaterRequestStartsAgain)
{
    Settings limits(Limits(600000, 600000));
    WebRequestModule module;
    module.AddRequest(Drip(), "", m_Answers.Call(0), "", "utf-8");
    const auto start = std::chrono::steady_clock::now();
    PollUntil([&] { return module.ProcessingCount() != 0; }, std::chrono::seconds(30));
    ASSERT_EQ(module.ProcessingCount(), 1);
    module.Stop();
    // Only a hang fails this: the drip alone would run for a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(module.ProcessingCount(), 0);
    const auto stopped = m_Answers.Wait(1);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped.front(), std::make_pair(0, std::string()));
    module.AddRequest(m_Served.Http() + "echo", "", m_Answers.Call(1), "", "utf-8");
    const auto answers = m_Answers.Wait(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[1].second.find("path /echo"), std::string::npos);
}

// A host that trickles its answer holds up no request to another host, and each request's response
// limit counts from the start of its own exchange: the drip, started at tick 0, runs out at 5200;
// the requests placed at 200 are answered meanwhile.
TEST_F(WebRequestDeadlineTest, ADrippingHostHoldsUpNoRequestToASoundOne)
{
    Settings limits(Limits(600000, 5000));
    Served dripping;
    std::atomic<int64_t> now{0};
    WebRequestModule module([&now] { return now.load(); });
    module.AddRequest(dripping.Http() + "drip/20/x", "", m_Answers.Call(0), "", "utf-8");
    ASSERT_TRUE(PollUntil([&] { return CountRequests(dripping.Peer(), "GET /drip/20/x") == 1; }));
    now = 200;
    for (int i = 1; i <= 3; ++i)
    {
        module.AddRequest(Echo(i), "", m_Answers.Call(i), "", "utf-8");
    }
    const auto sound = m_Answers.Wait(3);
    ASSERT_EQ(sound.size(), 3u);
    for (const auto& [tag, text] : sound)
    {
        EXPECT_NE(tag, 0);
        EXPECT_NE(text.find("path /echo/" + std::to_string(tag) + "\n"), std::string::npos) << text;
    }
    // The drip is still open in its slot.
    ASSERT_TRUE(PollUntil([&] { return module.ProcessingCount() == 1; }));
    now = 5200;
    const auto all = m_Answers.Wait(4);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back(), std::make_pair(0, std::string()));
    EXPECT_TRUE(PollUntil([&] { return module.ProcessingCount() == 0; }));
}

TEST_F(WebRequestModuleTest, AnAnswerOverTheCapIsTheEmptyText)
{
    Settings cap("webrequest.max.bytes = 1000\n");
    m_Served.Put("fits.txt", std::vector<uint8_t>(1000, 'a'));
    m_Served.Put("over.txt", std::vector<uint8_t>(1001, 'a'));
    WebRequestModule module;
    module.AddRequest(m_Served.Http() + "fits.txt", "", m_Answers.Call(0), "", "utf-8");
    module.AddRequest(m_Served.Http() + "over.txt", "", m_Answers.Call(1), "", "utf-8");
    const auto answers = m_Answers.ByTag(2);
    EXPECT_EQ(answers[0], std::string(1000, 'a'));
    EXPECT_EQ(answers[1], "");
}

TEST(WebRequestLogAddress, LeavesOutUserInformationQueryAndFragment)
{
    const std::pair<std::string, std::string> cases[] = {
        {"http://user:secret@127.0.0.1:80/a?password=secret", "http://127.0.0.1:80/a"},
        {"https://u:p%40ss@host/path/x@y", "https://host/path/x@y"},
        {"http://host/a@b?c", "http://host/a@b"},
        {"user:secret@host/a", "host/a"},
        {"http://host#frag", "http://host"},
    };
    for (const auto& [url, logged] : cases)
    {
        EXPECT_EQ(CorvaFramework::HttpTransfer::LogAddress(url), logged) << url;
    }
}

TEST(WebRequestUrlEncode, EncodesFormBytesInLowerCaseHex)
{
    struct Case
    {
        std::string text;
        std::string encoding;
        std::string expected;
    };
    for (const Case& c : {Case{"a b&c", "utf-8", "a+b%26c"}, Case{"中", "utf-8", "%e4%b8%ad"},
                          Case{"中", "gb2312", "%d6%d0"}, Case{"", "utf-8", ""},
                          Case{"x=1/y?", "utf-8", "x%3d1%2fy%3f"}, Case{"a-b_c.d~", "utf-8", "a-b_c.d~"}})
    {
        EXPECT_EQ(WebRequestModule::UrlEncode(c.text, c.encoding), c.expected) << c.text;
    }
    EXPECT_EQ(WebRequestModule::UrlEncode("a", "klingon"), std::nullopt);
}

} // namespace
