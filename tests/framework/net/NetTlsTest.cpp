// The game connection inside TLS (net.tls) against the loopback game server's TLS mode: frames and the
// receive queue's marks as over plain TCP, the server refused with one line when its certificate is not
// trusted or names another host, a handshake that does not finish in time, and the notice that the
// plain connection gives once per run, at its first connect.
#include "framework/net/NetModule.h"

#include <atomic>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/net/AddressResolver.h"
#include "tests/fixtures/gameserver/TestCertificate.h"
#include "tests/framework/net/NetModuleFixture.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::Bytes;
using CorvaTest::GameServer;
using CorvaTest::TestCertificate;
using CorvaTest::WireFrame;
using NetModuleTest::Notice;
using NetModuleTest::PumpUntil;
using NetModuleTest::SettingsFile;

namespace
{

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Sends the connects of threads whose name starts with the prefix (all: "") to `to` instead, and counts
// them: the address the module was given is still the one the certificate is checked against.
struct Redirect
{
    Platform::Net::Endpoint to;
    std::string prefix;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    Platform::Net::SocketResult<Platform::Net::TcpSocket>
    operator()(const Platform::Net::Endpoint& asked, std::chrono::milliseconds timeout,
               const Platform::Net::TcpOptions& options) const
    {
        if (!NetModuleTest::ThreadName().starts_with(prefix))
        {
            return Platform::Net::TcpSocket::Connect(asked, timeout, options);
        }
        ++*calls;
        return Platform::Net::TcpSocket::Connect(to, timeout, options);
    }
};

Platform::Net::Endpoint Loopback(uint16_t port)
{
    return Platform::Net::AddressResolver::Resolve("127.0.0.1", port).Value().front();
}

class NetTlsTest : public NetModuleTest::NetModuleFixture
{
protected:
    // net.tls on, trusting these certificates (one PEM file, as download.ca.file names it) besides the
    // system's store; more settings lines may follow.
    void TlsOnTrusting(const std::vector<TestCertificate>& trusted, const std::string& more = "")
    {
        const std::filesystem::path file = folder.Path() / "trusted.pem";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const TestCertificate& certificate : trusted)
        {
            out << std::ifstream(certificate.certificate, std::ios::binary).rdbuf();
        }
        out.close();
        settings = std::make_unique<SettingsFile>("net.tls = true\ndownload.ca.file = " + file.string() +
                                                  "\n" + more);
    }
    static CorvaTest::GameServerOptions Speaking(const TestCertificate& certificate)
    {
        CorvaTest::GameServerOptions options;
        options.tlsCertificateFile = certificate.certificate.string();
        options.tlsKeyFile = certificate.key.string();
        return options;
    }
    TestCertificate Certificate(const std::string& name, const std::string& altNames)
    {
        return CorvaTest::MakeTestCertificate(folder.Path(), name, altNames);
    }
    // Starts a Connect and pumps until the module has posted its first notice.
    bool ConnectUntilNotice(const std::string& host, uint16_t port)
    {
        notices.clear();
        if (!net.Connect(host, port))
        {
            return false;
        }
        clock.Advance(1001);
        return PumpUntil(harness, log, [this] { return !notices.empty(); });
    }
    std::vector<std::string> LinesWith(const std::string& fragment) const
    {
        std::vector<std::string> found;
        for (const auto& line : log.Lines())
        {
            if (line.text.find(fragment) != std::string::npos)
            {
                found.push_back(line.text);
            }
        }
        return found;
    }

    CorvaTest::TempFolder folder{"corva-net-tls"};
    std::unique_ptr<SettingsFile> settings;
};

TEST_F(NetTlsTest, FramesCrossInsideTlsAsTheyCrossPlainTcp)
{
    const TestCertificate certificate = Certificate("server", "IP:127.0.0.1");
    TlsOnTrusting({certificate});
    GameServer server(Speaking(certificate));
    ASSERT_TRUE(ConnectTo(server));
    // The probe's connection and the module's own each finished a handshake, then sent the hand packet
    // inside it; an address is checked as an address, so no host name went out.
    EXPECT_EQ(server.TlsServerNames(), (std::vector<std::string>{"", ""}));
    const auto hands = server.HandPackets();
    ASSERT_EQ(hands.size(), 2u);
    for (const auto& hand : hands)
    {
        EXPECT_TRUE(hand.accepted);
        EXPECT_EQ(hand.zone, 7u);
    }

    // A short frame and one that TLS carries in several records, both ways.
    const std::string large(60000, 'x');
    for (const std::string& text : {std::string("hello"), large})
    {
        auto message = Echo(text);
        ASSERT_TRUE(net.Send(message));
    }
    Step();
    const auto first = server.WaitForFrame(2, 9, 10s);
    const auto second = server.WaitForFrame(2, 9, 10s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->body, Text("hello"));
    EXPECT_EQ(second->body, Text(large));
    ASSERT_TRUE(server.SendFrame(2, 7, Text("back")));
    ASSERT_TRUE(server.SendFrame(WireFrame{2, 8, Bytes(40000, 0x5A)}));
    DispatchReceived(2);
    ASSERT_EQ(NetModuleTest::Protocols(module2.received), (std::vector<uint16_t>{7, 8}));
    EXPECT_EQ(module2.received[0].body, Text("back"));
    EXPECT_EQ(module2.received[1].body, Bytes(40000, 0x5A));
    EXPECT_TRUE(log.Complaints().empty()) << log.Text();
    EXPECT_TRUE(server.Errors().empty());
}

// A name is checked as a name against the certificate, and the client tells the server which host it
// wants (SNI); a bracketed IPv6 address is checked as the address inside the brackets, and no name goes
// out. The connects reach the loopback server, whatever address they were given.
TEST_F(NetTlsTest, AServerIsCheckedByTheNameOrAddressItWasGiven)
{
    struct Case
    {
        std::string host;
        TestCertificate certificate;
        std::string serverName;
    };
    const std::vector<Case> cases{
        {"localhost", Certificate("named", "DNS:localhost"), "localhost"},
        {"[::1]", Certificate("ipv6", "IP:::1"), ""},
    };
    TlsOnTrusting({cases[0].certificate, cases[1].certificate});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host);
        GameServer server(Speaking(c.certificate));
        NetHooks::Current().SystemConnect = Redirect{server.Address(), ""};
        log.Clear();
        ASSERT_TRUE(ConnectUntilNotice(c.host, server.Port()));
        EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::Connected, {}}})) << log.Text();
        EXPECT_EQ(server.TlsServerNames(), (std::vector<std::string>{c.serverName, c.serverName}));
        EXPECT_TRUE(log.Complaints().empty()) << log.Text();
        net.Disconnect(true, 0);
        Step();
    }
}

TEST_F(NetTlsTest, PastTheHighMarkTheReceiveThreadWaitsAndNothingIsLostInsideTls)
{
    const TestCertificate certificate = Certificate("server", "IP:127.0.0.1");
    TlsOnTrusting({certificate}, "net.recv.high.count = 16\nnet.recv.low.count = 4\n");
    GameServer server(Speaking(certificate));
    ASSERT_TRUE(ConnectTo(server));
    constexpr size_t kFrames = 300;
    ASSERT_TRUE(server.SendFlood(WireFrame{2, 5, Bytes(100, 1)}, kFrames));
    ASSERT_TRUE(net.WaitForRecvPaused(10s));
    EXPECT_LE(net.RecvPackageQueueCount(), 16u);
    ASSERT_TRUE(PumpUntil(harness, log, [&] { return module2.received.size() == kFrames; }));
    EXPECT_TRUE(net.IsConnected());
    EXPECT_TRUE(log.Complaints().empty()) << log.Text();
}

// A server the probe finds untrustworthy is refused with one line and the probe fails, as a refused
// connect fails it: the same report, no attempt of the module's own.
TEST_F(NetTlsTest, AServerThatCannotBeTrustedIsRefusedWithOneLineAsARefusedConnectIs)
{
    const TestCertificate trusted = Certificate("trusted", "IP:127.0.0.1");
    const TestCertificate stranger = Certificate("stranger", "IP:127.0.0.1");
    const TestCertificate otherAddress = Certificate("other-address", "IP:127.0.0.2");
    const TestCertificate otherName = Certificate("other-name", "DNS:elsewhere.test,IP:127.0.0.1");
    TlsOnTrusting({trusted, otherAddress, otherName});
    struct Case
    {
        const char* name;
        std::optional<TestCertificate> served; // none: a plain server; no server at all without `listening`
        bool listening;
        std::string host;
        std::string line; // what the one line says after "host:port"; empty: no line
    };
    const std::vector<Case> cases{
        {"a certificate nobody trusts", stranger, true, "127.0.0.1",
         " is not trusted: self-signed certificate"},
        {"a trusted certificate of another address", otherAddress, true, "127.0.0.1",
         " is for another host: IP address mismatch"},
        {"a trusted certificate of another name", otherName, true, "localhost",
         " is for another host: hostname mismatch"},
        {"a trusted certificate of 127.0.0.1 for a bracketed IPv6 address", trusted, true, "[::1]",
         " is for another host: IP address mismatch"},
        {"a server without TLS", std::nullopt, true, "127.0.0.1",
         " failed: the server closed the connection"},
        {"a refused connect", std::nullopt, false, "127.0.0.1", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GameServer> server;
        uint16_t port = 0;
        if (c.listening)
        {
            server =
                std::make_unique<GameServer>(c.served ? Speaking(*c.served) : CorvaTest::GameServerOptions{});
            port = server->Port();
        }
        else
        {
            GameServer gone;
            port = gone.Port();
        }
        NetHooks::Current().SystemConnect = Redirect{Loopback(port), ""};
        log.Clear();
        ASSERT_TRUE(ConnectUntilNotice(c.host, port));
        EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 1}}}));
        EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_TEST_FAILED);
        const std::vector<std::string> lines = LinesWith("game connection: ");
        if (c.line.empty())
        {
            EXPECT_TRUE(lines.empty()) << log.Text();
            continue;
        }
        const std::string where = c.host + ":" + std::to_string(port);
        const std::string expected = std::string(c.served ? "game connection: the server certificate of "
                                                          : "game connection: the TLS handshake with ") +
                                     where + c.line;
        EXPECT_EQ(lines, (std::vector<std::string>{expected})) << log.Text();
        EXPECT_EQ(log.Complaints(), (std::vector<std::string>{expected}));
        if (c.served)
        {
            EXPECT_TRUE(server->HandPackets().empty()) << "nothing of the game went out";
            // The server's side of the refused handshake ends on its own thread.
            EXPECT_TRUE(server->WaitForErrors(1, std::chrono::seconds(10)));
            EXPECT_THAT(server->Errors(), testing::Contains(testing::HasSubstr("TLS handshake failed")))
                << "the client ended the handshake";
        }
        else
        {
            // The plain server read the handshake's first bytes as a hand packet and refused it.
            ASSERT_EQ(server->HandPackets().size(), 1u);
            EXPECT_FALSE(server->HandPackets()[0].accepted);
        }
    }
}

// The probe trusts the server, the module's own connects reach one it does not trust: each attempt is
// refused with its line, and the list's end is reported as when every attempt is refused.
TEST_F(NetTlsTest, AnAttemptOfTheModuleThatMeetsAnUntrustedServerFailsAsARefusedAttempt)
{
    const TestCertificate trusted = Certificate("trusted", "IP:127.0.0.1");
    const TestCertificate stranger = Certificate("stranger", "IP:127.0.0.1");
    TlsOnTrusting({trusted});
    GameServer probed(Speaking(trusted));
    GameServer other(Speaking(stranger));
    NetHooks::Current().SystemConnect = Redirect{other.Address(), "net-connect"};
    ASSERT_TRUE(ConnectUntilNotice("127.0.0.1", probed.Port()));
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 0}}}));
    EXPECT_EQ(probed.HandPackets().size(), 1u) << "the probe's";
    EXPECT_TRUE(other.HandPackets().empty());
    const std::string line =
        "game connection: the server certificate of 127.0.0.1:" + std::to_string(probed.Port()) +
        " is not trusted: self-signed certificate";
    // The probe's choice, then the list from its first entry.
    EXPECT_EQ(LinesWith("game connection: "), (std::vector<std::string>{line, line})) << log.Text();
    EXPECT_EQ(log.Count("所有IP连接失败！！！"), 1u);
}

// The handshake has the connect's bound, on the network's clock: a server that takes the connection and
// says nothing is given it up after 15 s, with its line.
TEST_F(NetTlsTest, AHandshakeThatDoesNotFinishInTimeIsGivenUp)
{
    const TestCertificate trusted = Certificate("trusted", "IP:127.0.0.1");
    TlsOnTrusting({trusted});
    GameServer probed(Speaking(trusted));
    // Connections to it complete in the system and are never read.
    auto silent = Platform::Net::TcpListener::ListenLoopback(0);
    ASSERT_TRUE(silent.Ok());
    const Redirect redirect{silent.Value().LocalAddress(), "net-connect"};
    NetHooks::Current().SystemConnect = redirect;
    notices.clear();
    ASSERT_TRUE(net.Connect("127.0.0.1", probed.Port()));
    clock.Advance(1001);
    constexpr int64_t bound = 15000;
    // Once the module's own attempt has begun, the clock moves past every deadline taken so far, each
    // time the test looks, until the report.
    ASSERT_TRUE(PumpUntil(harness, log,
                          [&]
                          {
                              if (*redirect.calls > 0 && notices.empty())
                              {
                                  clock.Advance(bound + 1);
                              }
                              return !notices.empty();
                          }));
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 0}}}));
    const std::string line =
        "game connection: the TLS handshake with 127.0.0.1:" + std::to_string(probed.Port()) +
        " did not finish within " + std::to_string(bound) + " ms";
    EXPECT_EQ(LinesWith("game connection: "), (std::vector<std::string>{line, line})) << log.Text();
}

// The start runs while the set-up holds the log at errors; the notice waits for the first connect,
// when the player's log level is in force.
TEST_F(NetTlsTest, WithTlsOffTheFirstConnectSaysOnceThatTheLoginSecretsGoOverPlainTcp)
{
    // The fixture's module started with no settings file: net.tls is off.
    for (const auto& line : startLines)
    {
        EXPECT_NE(line.text, NetModuleTest::kPlainTcpNotice);
    }
    GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    size_t said = 0;
    for (const auto& line : log.Lines())
    {
        if (line.text == NetModuleTest::kPlainTcpNotice)
        {
            EXPECT_EQ(line.kind, LogKind::Warning);
            ++said;
        }
    }
    EXPECT_EQ(said, 1u) << log.Text();
    // Later starts and connections of the same run say nothing more.
    log.Clear();
    SettingsFile off("net.tls = false\n");
    NetModule second;
    second.Initialization();
    second.Release();
    net.Disconnect(true, 0);
    ASSERT_TRUE(ConnectTo(server));
    net.Disconnect(true, 0);
    ASSERT_TRUE(ConnectTo(server));
    EXPECT_EQ(server.TlsServerNames().size(), 0u);
    EXPECT_EQ(log.Count("net.tls is off"), 0u) << log.Text();
}

} // namespace
