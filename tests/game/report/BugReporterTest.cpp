// Problem reports: the report's layout and its log tail, the collected entries, the files in "Log",
// and the feedback mail against the loopback mail peer: what it records over STARTTLS, a peer without
// STARTTLS that receives nothing, the in-flight and 8-second refusals, and no secret in the log. With
// the game's registration, the engine log's errors and a frame's exception reach a crash report.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/GameApp.h"
#include "framework/app/LogModule.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/download/FeedbackNetworkMailUtility.h"
#include "framework/download/NetworkMailUtility.h"
#include "framework/download/SmtpMail.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Module.h"
#include "framework/log/CDebug.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/report/MsgReportManager.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "game/report/BugReporter.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/fixtures/smtppeer/SmtpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::FeedbackNetworkMailUtility;
using CorvaFramework::LogKind;
using CorvaFramework::LogModule;

constexpr const char* kAccount = "reports@corva.test";
constexpr const char* kPassword = "Smtp-Secret-7781";
constexpr const char* kMailbox = "support@corva.test";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string MailSettings(int port)
{
    return "feedback.smtp.host = 127.0.0.1\nfeedback.smtp.port = " + std::to_string(port) +
           "\nfeedback.account = " + kAccount + "\nfeedback.password = " + kPassword +
           "\nfeedback.mailbox = " + kMailbox + "\n" + DownloadTest::TrustPeer();
}

// The base64 lines after the part head that names `type`, decoded.
std::string DecodedPart(const std::string& mail, const std::string& type)
{
    const size_t head = mail.find("Content-Type: " + type);
    if (head == std::string::npos)
    {
        return {};
    }
    const size_t start = mail.find("\r\n\r\n", head) + 4;
    size_t end = mail.find("\r\n--", start);
    std::string flat;
    for (char c : mail.substr(start, end == std::string::npos ? std::string::npos : end - start))
    {
        if (c != '\r' && c != '\n')
        {
            flat += c;
        }
    }
    const auto bytes = CorvaFramework::CryptoUtility::FromBase64(flat);
    return std::string(bytes.begin(), bytes.end());
}

// A listener that takes connections and never answers: a mail to it stays in flight until it closes.
class SilentListener
{
public:
    SilentListener()
    {
        m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_Socket, 4);
        socklen_t length = sizeof(address);
        ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
    }
    ~SilentListener() { Close(); }
    int Port() const { return m_Port; }
    // Ends the pending connection (the client sees it close) and the listener.
    void Close()
    {
        if (m_Socket >= 0)
        {
            ::shutdown(m_Socket, SHUT_RDWR);
            const int accepted = ::accept4(m_Socket, nullptr, nullptr, SOCK_NONBLOCK);
            if (accepted >= 0)
            {
                ::close(accepted);
            }
            ::close(m_Socket);
            m_Socket = -1;
        }
    }

private:
    int m_Socket = -1;
    int m_Port = 0;
};

class BugReporterTest : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        FeedbackNetworkMailUtility::Join();
        CorvaFramework::NetworkMailUtility::Exit();
        LogModule::Instance().Close();
        LogModule::ResetInstanceForTests();
        CorvaTest::EngineTest::TearDown();
    }

    // Past the 8 seconds after start-up in which no feedback goes.
    void PastTheQuietStart() { Advance(8100); }

    void WaitForTheMail()
    {
        ASSERT_TRUE(CorvaTest::PollUntil([] { return !FeedbackNetworkMailUtility::IsSending(); }));
        FeedbackNetworkMailUtility::Join();
    }

    std::vector<std::filesystem::path> LogFiles() const
    {
        std::vector<std::filesystem::path> files;
        const auto folder = harness.PersistentDataPath() / "Log";
        if (std::filesystem::exists(folder))
        {
            for (const auto& entry : std::filesystem::directory_iterator(folder))
            {
                files.push_back(entry.path().filename());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Nothing the client logged holds the password, the account or the report's own text.
    void ExpectNoSecretLogged(const std::string& reportMarker)
    {
        for (const std::string& line : capture.Texts())
        {
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
            EXPECT_EQ(line.find(kAccount), std::string::npos) << line;
            EXPECT_EQ(line.find(reportMarker), std::string::npos) << line;
        }
        const std::string engine = harness.Logs().Text();
        EXPECT_EQ(engine.find(kPassword), std::string::npos);
        EXPECT_EQ(engine.find(kAccount), std::string::npos);
    }

    CorvaTest::CDebugCapture capture;
};

// The report's sections in order; the profile lines follow what is known of the player.
TEST_F(BugReporterTest, ReportHoldsTheProfileHeaderEntriesAndLogInOrder)
{
    struct Case
    {
        const char* enteredPlayer;
        const char* nameLine;
    };
    const Case cases[] = {{"Wanderer", "Name : Wanderer\n"}, {"", nullptr}};
    for (const Case& c : cases)
    {
        GameDataManager::Instance().CurrentEnterPlayer = c.enteredPlayer;
        const std::string report = BugReporter::Instance().BuildReport();
        const std::string profile = "=========================PROFILE START=========================\n\n\n\n\n";
        ASSERT_EQ(report.rfind(profile, 0), 0u) << report;
        size_t after = profile.size();
        if (c.nameLine != nullptr)
        {
            EXPECT_EQ(report.compare(after, std::strlen(c.nameLine), c.nameLine), 0) << report;
            after += std::strlen(c.nameLine);
        }
        EXPECT_EQ(report.find("Account : "), std::string::npos) << "no user archive, no account line";
        EXPECT_EQ(report.compare(after, 5, "\n\n\n" + LogModule::Instance().GetHeader().substr(0, 2)), 0)
            << report;
        const std::string tail = LogModule::Instance().GetHeader() + "\n" +
                                 "=========================PROFILE END=========================\n\n"
                                 "=========================Stack Trace Start=========================\n\n"
                                 "=========================Stack Trace End=========================\n\n"
                                 "=========================LOG Start=========================\n\n"
                                 "=========================LOG End=========================\n\n";
        EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << "no entries, no run copy";
    }
}

// With the user archive the account line is there: "nil" before an account is selected, then the
// account; the log report names the same account.
TEST_F(BugReporterTest, UserArchiveGivesTheAccountLine)
{
    CorvaTables::RegisterTables();
    BootConfigDataPool::Instance().Clear();
    BootConfigDataPool::Instance().GetBoot(0, true);
    RegisterArchiveServices();
    Client::Instance().OnInitialization();
    ASSERT_NE(Managers::Archiver(), nullptr);
    UserArchiver* user = Managers::Archiver()->Get<UserArchiver>();
    ASSERT_NE(user, nullptr);
    GameDataManager::Instance().CurrentEnterPlayer = "";
    const std::string start = "=========================PROFILE START=========================\n\n\n\n\n";
    EXPECT_EQ(BugReporter::Instance().BuildReport().rfind(start + "Account : nil\n\n\n\n", 0), 0u);
    user->SetData("account", Platform::Runtime::Boxed(std::string("hero01")));
    user->SetData("current", Platform::Runtime::Boxed(std::string("hero01")));
    EXPECT_EQ(BugReporter::Instance().BuildReport().rfind(start + "Account : hero01\n\n\n\n", 0), 0u);
    EXPECT_EQ(MsgReportManager::GetUserName(), "hero01");
}

// Only errors, asserts and exceptions are collected, each once; they fill the stack-trace section.
TEST_F(BugReporterTest, EntriesCollectErrorKindsOnceEach)
{
    BugReporter& reporter = BugReporter::Instance();
    reporter.OnLogMessageReceived("just a line", "stack", LogKind::Log);
    reporter.OnLogMessageReceived("a warning", "stack", LogKind::Warning);
    reporter.OnLogMessageReceived("broken", "at Fight.Step", LogKind::Error);
    reporter.OnLogMessageReceived("broken", "at Fight.Step", LogKind::Error);
    reporter.OnLogMessageReceived("failed check", "at Role.Move", LogKind::Assert);
    reporter.OnUnhandledException(nullptr, "nobody", "nothing");
    const auto entries = reporter.Exceptions();
    ASSERT_EQ(entries.size(), 2u);
    // Frame 0 at 00:00:00.000 of the harness's clock.
    EXPECT_EQ(entries[0], "[Error--0-0-0] : broken \n at Fight.Step");
    EXPECT_EQ(entries[1], "[Assert--0-0-0] : failed check \n at Role.Move");
    const std::string report = reporter.BuildReport();
    EXPECT_NE(report.find("=========================Stack Trace Start=========================\n\n" + entries[0] +
                          "\n" + entries[1] + "\n=========================Stack Trace End"),
              std::string::npos)
        << report;
}

// A run copy of 150,000 characters: "[...]" and its last 102,400 characters.
TEST_F(BugReporterTest, LongRunCopyGivesItsTailAfterTheCutMark)
{
    LogModule::Instance().Start();
    const std::string line(99, 'x');
    int n = 0;
    while (LogModule::Instance().CacheLog().size() < 150000)
    {
        CorvaFramework::CDebug::Log(line + std::to_string(n++));
        LogModule::Instance().Flush();
    }
    const std::string copy = LogModule::Instance().CacheLog();
    ASSERT_GT(copy.size(), 150000u);
    const std::string report = BugReporter::Instance().BuildReport();
    const std::string expected = "=========================LOG Start=========================\n\n[...]" +
                                 copy.substr(copy.size() - 102400) +
                                 "\n=========================LOG End=========================\n\n";
    ASSERT_GE(report.size(), expected.size());
    EXPECT_EQ(report.substr(report.size() - expected.size()), expected);
}

// Within 8 seconds of start-up the files are written and the mail is refused.
TEST_F(BugReporterTest, ReportSoonAfterStartWritesFilesAndRefusesTheMail)
{
    DownloadTest::Settings settings{MailSettings(25)};
    BugReporter::Instance().Handle(false);
    EXPECT_TRUE(capture.Contains("Not allowed to send feedback frequently!"));
    EXPECT_FALSE(FeedbackNetworkMailUtility::IsSending());
    const auto files = LogFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "2024_01_01_00_00_00.log");
    EXPECT_EQ(files[1], "2024_01_01_00_00_00_snapshot.jpg");
    const std::string jpeg = ReadText(harness.PersistentDataPath() / "Log" / files[1]);
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    // A crash report has its own name beside it.
    BugReporter::Instance().Handle(true);
    EXPECT_EQ(LogFiles().size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(harness.PersistentDataPath() / "Log" / "crash_2024_01_01_00_00_00.log"));
}

// The mail as the peer recorded it: over TLS, signed in, from the account to the mailbox, with the
// encoded sender name and subject, the report as the text and the screenshot attached.
TEST_F(BugReporterTest, MailReachesThePeerOverStartTlsWithReportAndScreenshot)
{
    CorvaTest::SmtpPeer peer{{kAccount, kPassword, true}};
    DownloadTest::Settings settings{MailSettings(peer.Port())};
    GameDataManager::Instance().CurrentEnterPlayer = "Wanderer";
    PastTheQuietStart();
    BugReporter::Instance().Handle(false);
    ASSERT_TRUE(capture.Contains("Request to send feedback..."));
    WaitForTheMail();
    EXPECT_TRUE(capture.Contains("Feedback completed."));
    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u) << capture.Texts().back();
    const std::string& mail = mails[0];
    EXPECT_EQ(mail.rfind(std::string("tls yes\nauth ") + kAccount + " ok\nfrom " + kAccount + "\nto " + kMailbox +
                             "\n\n",
                         0),
              0u)
        << mail;
    const std::string sender = CorvaFramework::CryptoUtility::ToBase64(
        std::span(reinterpret_cast<const uint8_t*>(FeedbackNetworkMailUtility::SenderName),
                  std::strlen(FeedbackNetworkMailUtility::SenderName)));
    EXPECT_NE(mail.find("From: =?UTF-8?B?" + sender + "?= <" + kAccount + ">\r\n"), std::string::npos);
    EXPECT_NE(mail.find(std::string("To: <") + kMailbox + ">\r\n"), std::string::npos);
    EXPECT_NE(mail.find("X-Priority: 1\r\n"), std::string::npos);
    const std::string stamp = "2024_01_01_00_00_08";
    const std::string report = ReadText(harness.PersistentDataPath() / "Log" / (stamp + ".log"));
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("Name : Wanderer\n"), std::string::npos);
    EXPECT_EQ(DecodedPart(mail, "text/plain; charset=utf-8"), report);
    const std::string jpeg = ReadText(harness.PersistentDataPath() / "Log" / (stamp + "_snapshot.jpg"));
    EXPECT_NE(mail.find("Content-Disposition: attachment; filename=\"" + stamp + "_snapshot.jpg\""),
              std::string::npos);
    EXPECT_EQ(DecodedPart(mail, "image/jpeg"), jpeg);
    ExpectNoSecretLogged("Name : Wanderer");
}

// A peer that offers no STARTTLS gets nothing past its greeting: no sign-in, no mail.
TEST_F(BugReporterTest, PeerWithoutStartTlsReceivesNothing)
{
    {
        CorvaTest::SmtpPeer peer{{kAccount, kPassword, false}};
        DownloadTest::Settings settings{MailSettings(peer.Port())};
        PastTheQuietStart();
        BugReporter::Instance().Handle(false);
        WaitForTheMail();
        EXPECT_TRUE(capture.Contains("the mail was not sent"));
        EXPECT_TRUE(capture.Contains("Feedback completed."));
        EXPECT_TRUE(peer.Mails().empty());
        // The peer ends with its input; each session is written as it ends.
        ASSERT_TRUE(CorvaTest::PollUntil([&peer] { return !peer.Sessions().empty(); }));
        for (const std::string& session : peer.Sessions())
        {
            EXPECT_EQ(session.find("AUTH"), std::string::npos) << session;
            EXPECT_EQ(session.find("MAIL"), std::string::npos) << session;
        }
    }
    ExpectNoSecretLogged("PROFILE START");
}

// A mail in flight refuses the next; once it has ended, the next waits for 8 seconds after it.
TEST_F(BugReporterTest, InFlightAndFrequentMailsAreRefusedOnTheInjectedClock)
{
    SilentListener silent;
    DownloadTest::Settings settings{MailSettings(silent.Port())};
    PastTheQuietStart();
    BugReporter::Instance().Handle(false);
    ASSERT_TRUE(FeedbackNetworkMailUtility::IsSending());
    const float accepted = FeedbackNetworkMailUtility::LastFeedbackTime();
    Advance(9000);
    BugReporter::Instance().Handle(false);
    EXPECT_TRUE(capture.Contains("Please wait for the feedback unfinished!"));
    EXPECT_EQ(FeedbackNetworkMailUtility::LastFeedbackTime(), accepted);
    silent.Close();
    WaitForTheMail();
    EXPECT_TRUE(capture.Contains("Feedback completed."));

    // 8 seconds after the accepted one, not before.
    const double since = Platform::Engine::Time::RealtimeSinceStartup() - accepted;
    ASSERT_GT(since, 8.0);
    SilentListener second;
    DownloadTest::Settings moved{MailSettings(second.Port())};
    BugReporter::Instance().Handle(false);
    EXPECT_TRUE(FeedbackNetworkMailUtility::IsSending());
    second.Close();
    WaitForTheMail();
    BugReporter::Instance().Handle(false);
    EXPECT_TRUE(capture.Contains("Not allowed to send feedback frequently!"));
    EXPECT_FALSE(FeedbackNetworkMailUtility::IsSending());
    // Every report's files stay on disk.
    EXPECT_EQ(LogFiles().size(), 4u);
}

// A refused sign-in and a refused connection are logged without the account or the password, and the
// settings' dump masks both.
TEST_F(BugReporterTest, FailedSendsLogNoPartOfTheAccount)
{
    struct Case
    {
        const char* name;
        bool peerUp;
    };
    const Case cases[] = {{"wrong password at the peer", true}, {"nobody listening", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int port = 0;
        std::unique_ptr<CorvaTest::SmtpPeer> peer;
        if (c.peerUp)
        {
            peer = std::make_unique<CorvaTest::SmtpPeer>(
                CorvaTest::SmtpPeer::Options{kAccount, "other-password", true});
            port = peer->Port();
        }
        else
        {
            SilentListener closed;
            port = closed.Port();
        }
        DownloadTest::Settings settings{MailSettings(port)};
        Advance(8100);
        BugReporter::Instance().Handle(false);
        ASSERT_TRUE(capture.Contains("Request to send feedback..."));
        WaitForTheMail();
        EXPECT_TRUE(capture.Contains("the mail was not sent")) << capture.Texts().back();
        if (peer)
        {
            EXPECT_TRUE(peer->Mails().empty());
        }
        const std::string dump = CorvaFramework::DeploymentSettings::Dump();
        EXPECT_NE(dump.find("feedback.account=***\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find("feedback.password=***\n"), std::string::npos) << dump;
        ExpectNoSecretLogged("PROFILE START");
    }
}

// Without every mail setting nothing is sent.
TEST_F(BugReporterTest, MissingMailSettingSendsNothing)
{
    CorvaTest::SmtpPeer peer{{kAccount, kPassword, true}};
    DownloadTest::Settings settings{"feedback.smtp.host = 127.0.0.1\nfeedback.smtp.port = " +
                                    std::to_string(peer.Port()) + "\nfeedback.account = " + kAccount +
                                    "\nfeedback.mailbox = " + kMailbox + "\n"};
    PastTheQuietStart();
    BugReporter::Instance().Handle(false);
    EXPECT_FALSE(FeedbackNetworkMailUtility::IsSending());
    EXPECT_TRUE(capture.Contains("The feedback mail is not set up"));
    EXPECT_TRUE(peer.Mails().empty());
}

// The second sender: HTML with the text escaped, a missing attachment left out, one mail at a time.
TEST_F(BugReporterTest, SecondSenderEscapesItsHtmlAndSkipsAMissingAttachment)
{
    CorvaTest::SmtpPeer peer{{kAccount, kPassword, true}};
    DownloadTest::Settings settings{MailSettings(peer.Port())};
    CorvaFramework::NetworkMailUtility::Send("note", "<b>5 & 6</b>\nnext", "/no/such/file.jpg");
    ASSERT_TRUE(CorvaTest::PollUntil([] { return !CorvaFramework::NetworkMailUtility::IsRunning(); }));
    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(DecodedPart(mails[0], "text/html; charset=utf-8"), "&lt;b&gt;5 &amp; 6&lt;/b&gt;<br>\nnext");
    EXPECT_EQ(mails[0].find("image/jpeg"), std::string::npos);
    EXPECT_EQ(mails[0].find("multipart"), std::string::npos);
}

// Exit ends a send that is still waiting on the server and forgets the worker; the next mail starts a new one.
TEST_F(BugReporterTest, SecondSenderExitStopsAWaitingSend)
{
    SilentListener silent;
    DownloadTest::Settings settings{MailSettings(silent.Port())};
    CorvaFramework::NetworkMailUtility::Send("note", "text", "");
    EXPECT_TRUE(CorvaFramework::NetworkMailUtility::IsRunning());
    // Ignored while the first is being sent.
    CorvaFramework::NetworkMailUtility::Send("other", "text", "");
    CorvaFramework::NetworkMailUtility::Exit();
    EXPECT_FALSE(CorvaFramework::NetworkMailUtility::IsRunning());

    CorvaTest::SmtpPeer peer{{kAccount, kPassword, true}};
    DownloadTest::Settings moved{MailSettings(peer.Port())};
    CorvaFramework::NetworkMailUtility::Send("after exit", "text", "");
    ASSERT_TRUE(CorvaTest::PollUntil([] { return !CorvaFramework::NetworkMailUtility::IsRunning(); }));
    ASSERT_EQ(peer.Mails().size(), 1u);
}

// An unhandled exception is collected and files a crash report.
TEST_F(BugReporterTest, UnhandledExceptionFilesACrashReport)
{
    const std::runtime_error failure("bad table row");
    BugReporter::Instance().OnUnhandledException(&failure, "TableLoader", "at TableLoader.Read");
    const auto path = harness.PersistentDataPath() / "Log" / "crash_2024_01_01_00_00_00.log";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(ReadText(path).find("[Exception--0-0-0] : TableLoader \n at TableLoader.Read\n"), std::string::npos);
}

// A framework module whose update throws once when asked to: the frame routine's unhandled exception.
std::atomic<bool> g_throwInNextUpdate{false};

class ThrowingModule : public CorvaFramework::Module
{
public:
    CorvaFramework::ModuleType Type() const override { return CorvaFramework::ModuleType::RecordModule; }

protected:
    void OnUpdate() override
    {
        if (g_throwInNextUpdate.exchange(false))
        {
            throw std::runtime_error("bag row 7 overflowed");
        }
    }
};

// The game's own registration with the reporter enabled as the game's start enables it, the engine's
// frame routine running, and the client's lines going to the engine log as they do in a run.
class BugReporterJoinTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        RegisterGameServices();
        CorvaFramework::FrameworkFactory::RegisterModule<ThrowingModule>("CorvaFramework.RecordModule");
        CorvaFramework::Framework::Instance().OnInitialization();
        CorvaFramework::AppServices::BugReporter().Enable();
        Advance(8100); // past the quiet start of the feedback mail
    }
    void TearDown() override
    {
        FeedbackNetworkMailUtility::Join();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.RecordModule");
        g_throwInNextUpdate = false;
        CorvaTest::EngineTest::TearDown();
    }

    // One frame of the frame routine (restarted as the entry behaviour restarts it) that throws.
    void ThrowInAFrame()
    {
        CorvaFramework::GameApp::Instance().Update();
        g_throwInNextUpdate = true;
        ASSERT_TRUE(RunUntil([] { return !g_throwInNextUpdate; }, 4));
    }

    std::vector<std::string> CrashReports() const
    {
        std::vector<std::string> names;
        const auto folder = harness.PersistentDataPath() / "Log";
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("crash_") && name.ends_with(".log"))
            {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// An error line is collected once and mails nothing by itself; an exception that ends a frame files one
// crash report and one mail holding both entries. Another within 8 seconds writes its report but its
// mail is refused; after 8 seconds the next one is mailed.
TEST_F(BugReporterJoinTest, AnErrorLineAndAFramesExceptionMakeOneCrashReportAtTheMailPeer)
{
    CorvaTest::SmtpPeer peer{{kAccount, kPassword, true}};
    DownloadTest::Settings settings{MailSettings(peer.Port())};
    CorvaFramework::CDebug::LogError("quest row 12 names no map");
    CorvaFramework::CDebug::Log("a plain line");
    Step(2);
    EXPECT_FALSE(std::filesystem::exists(harness.PersistentDataPath() / "Log"))
        << "an error line mails nothing";
    EXPECT_FALSE(FeedbackNetworkMailUtility::IsSending());

    ThrowInAFrame();
    const auto reports = CrashReports();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(CorvaTest::PollUntil([] { return !FeedbackNetworkMailUtility::IsSending(); }));
    FeedbackNetworkMailUtility::Join();
    ASSERT_EQ(peer.Mails().size(), 1u) << harness.Logs().Text();
    const std::string report = DecodedPart(peer.Mails()[0], "text/plain; charset=utf-8");
    EXPECT_EQ(report, ReadText(harness.PersistentDataPath() / "Log" / reports[0]));
    const size_t start = report.find("=========================Stack Trace Start");
    const size_t end = report.find("=========================Stack Trace End");
    ASSERT_LT(start, end);
    const std::string entries = report.substr(start, end - start);
    const auto count = [&entries](const std::string& text)
    {
        size_t n = 0;
        for (size_t at = entries.find(text); at != std::string::npos; at = entries.find(text, at + 1))
        {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("quest row 12 names no map"), 1u) << entries;
    EXPECT_EQ(count("a plain line"), 0u) << entries;
    EXPECT_EQ(count("] : std.runtime_error: bag row 7 overflowed \n GameApp.OnUpdate\n"), 1u) << entries;
    EXPECT_EQ(count("[Exception--"), 1u) << entries;

    // A second within 8 seconds: its report is written, its mail refused.
    Advance(1000);
    ThrowInAFrame();
    EXPECT_EQ(CrashReports().size(), 2u);
    EXPECT_EQ(
        harness.Logs().Count(Platform::Engine::LogType::Log, "Not allowed to send feedback frequently!"), 1u);
    EXPECT_FALSE(FeedbackNetworkMailUtility::IsSending());

    // Past 8 seconds after the accepted one the next is mailed.
    Advance(8000);
    ThrowInAFrame();
    EXPECT_EQ(CrashReports().size(), 3u);
    ASSERT_TRUE(CorvaTest::PollUntil([] { return !FeedbackNetworkMailUtility::IsSending(); }));
    FeedbackNetworkMailUtility::Join();
    EXPECT_EQ(peer.Mails().size(), 2u);
    const std::string engine = harness.Logs().Text();
    EXPECT_EQ(engine.find(kPassword), std::string::npos);
    EXPECT_EQ(engine.find(kAccount), std::string::npos);
}

// Disabled, the reporter collects nothing and files no report.
TEST_F(BugReporterJoinTest, DisabledReporterCollectsNothingAndFilesNoReport)
{
    BugReporter::Instance().Disable();
    CorvaFramework::CDebug::LogError("quest row 12 names no map");
    ThrowInAFrame();
    EXPECT_TRUE(BugReporter::Instance().Exceptions().empty());
    EXPECT_FALSE(std::filesystem::exists(harness.PersistentDataPath() / "Log"));
}

// The entries are bounded: past the most, the oldest go.
TEST_F(BugReporterTest, EntriesKeepTheNewestUpToTheMost)
{
    BugReporter& reporter = BugReporter::Instance();
    for (size_t i = 0; i < BugReporter::MaxEntries + 5; ++i)
    {
        reporter.OnLogMessageReceived("error " + std::to_string(i), "", LogKind::Error);
    }
    const auto entries = reporter.Exceptions();
    ASSERT_EQ(entries.size(), BugReporter::MaxEntries);
    EXPECT_NE(entries.front().find("] : error 5 \n "), std::string::npos) << entries.front();
    EXPECT_NE(entries.back().find("] : error " + std::to_string(BugReporter::MaxEntries + 4) + " \n "),
              std::string::npos);
}

} // namespace
