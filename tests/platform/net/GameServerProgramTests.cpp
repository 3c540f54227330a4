// The corva-gameserver program, as the run command starts it.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/net/NetStream.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/gameserver/TestCertificate.h"
#include "tests/fixtures/gameserver/WireFrame.h"
#include "tests/platform/net/RawGameClient.h"

// Passed to posix_spawn so that the program gets the environment of the test run.
extern char** environ;

using namespace std::chrono_literals;
using CorvaTest::RawGameClient;
using CorvaTest::WireFrame;

namespace
{

// Runs the program as a child with its stdin and stdout on pipes. Nothing is written to stdin;
// holding it open or closing it is the whole message. Output goes through ReadSome into m_Buffer,
// which ReadLine cuts into lines, and the end of that output is how WaitForExit notices that the
// program is finishing.
class ServerProcess
{
public:
    explicit ServerProcess(std::vector<std::string> arguments)
    {
        int input[2];
        int output[2];
        // Close-on-exec keeps the original pipe ends out of spawned children; only the copies made
        // by dup2 below survive the exec. A child holding the write end of its own stdin would
        // never see it close.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        {
            ADD_FAILURE() << "pipe: " << errno;
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // The program path has to go in before the pointers are taken, since inserting moves the
        // strings. It serves as argv[0] and as the file to start.
        arguments.insert(arguments.begin(), CORVA_GAMESERVER_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
        {
            argv.push_back(argument.data());
        }
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        // posix_spawn returns the error number itself, so the failure message below prints the
        // result and not errno.
        const int spawned = ::posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // The parent gives up the child's two ends above. If it kept the write end of stdout,
        // reading would never reach end of file and WaitForExit would run into its time-out.
        m_Input = input[1];
        m_Output = output[0];
        if (spawned != 0)
        {
            ADD_FAILURE() << "spawn " << CORVA_GAMESERVER_PROGRAM << ": " << spawned;
            m_Pid = -1;
        }
    }

    ~ServerProcess()
    {
        // The pid is -1 once the process has been reaped or if it never started. Without this
        // check kill(-1) would signal every process the user may signal.
        if (m_Pid > 0)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
        CloseInput();
        if (m_Output >= 0)
        {
            ::close(m_Output);
        }
    }

    pid_t Pid() const { return m_Pid; }

    // May be called more than once: the descriptor is set to -1, so the destructor does not close
    // a number that has since been reused.
    void CloseInput()
    {
        if (m_Input >= 0)
        {
            ::close(m_Input);
            m_Input = -1;
        }
    }

    // The next line of its output, or nothing when it ends or the time-out passes first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout)
    {
        // One deadline covers the whole call, however many reads the line takes.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (true)
        {
            // The buffer is searched before reading, because one read can bring several lines. A
            // last line without a newline is not returned.
            const std::size_t newline = m_Buffer.find('\n');
            if (newline != std::string::npos)
            {
                std::string line = m_Buffer.substr(0, newline);
                m_Buffer.erase(0, newline + 1);
                return line;
            }
            if (!ReadSome(end))
            {
                return std::nullopt;
            }
        }
    }

    // Waits for the process to end (its output closes) and answers its exit status.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        // Reading on also empties the pipe, so a talkative program cannot block on a full one
        // before it exits.
        while (ReadSome(end))
        {
        }
        // ReadSome answers false both at the deadline and at end of output; the clock tells the
        // two apart.
        if (std::chrono::steady_clock::now() >= end)
        {
            return std::nullopt;
        }
        int status = 0;
        // This wait has no time limit, so it relies on the program keeping stdout open until it
        // exits.
        if (::waitpid(m_Pid, &status, 0) != m_Pid)
        {
            return std::nullopt;
        }
        m_Pid = -1;
        // Death by a signal is reported as 128 plus its number, as shells do: SIGTERM, 15, would
        // give 143.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    bool ReadSome(std::chrono::steady_clock::time_point end)
    {
        // Rounded up, so 0.4 ms left becomes a wait of 1 ms. Rounding down would return false
        // before the deadline, which WaitForExit would take for the end of the output.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            return false;
        }
        pollfd entry{m_Output, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
        {
            return false;
        }
        char chunk[256];
        const ssize_t count = ::read(m_Output, chunk, sizeof chunk);
        // When the child has closed its end, poll still reports the pipe and read then gives 0.
        if (count <= 0)
        {
            return false;
        }
        m_Buffer.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Input = -1;
    int m_Output = -1;
    std::string m_Buffer;
};

// Takes the port from the line the program prints at start; rfind with position 0 tests for the
// prefix at the very beginning. A line without a number after it makes substr or stoi throw, which
// fails the test.
std::uint16_t PortOf(const std::string& line)
{
    const std::string prefix = "listening on 127.0.0.1:";
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    return static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
}

} // namespace

TEST(GameServerProgramTest, ServesUntilStdinCloses)
{
    ServerProcess process({"--result", "3", "--overload", "40", "--delay", "-5", "--verbose"});
    ASSERT_GT(process.Pid(), 0);
    // The line carries the port to connect to, so it must be read before a client is made.
    const auto first = process.ReadLine(30s);
    ASSERT_TRUE(first.has_value());
    const std::uint16_t port = PortOf(*first);

    RawGameClient client(Platform::Net::Endpoint::Loopback(port));
    const auto answer = client.Hand(9);
    ASSERT_TRUE(answer.has_value()) << client.LastError().Text();
    // The three numbers given on the command line come back in the hand answer, the negative one
    // included.
    EXPECT_EQ(*answer, CorvaTest::EncodeHandAnswer(3, 40, -5));
    ASSERT_TRUE(client.Send(CorvaTest::EncodeFrame(3, 142)));
    EXPECT_EQ(client.ReadFrame(), (WireFrame{3, 154, {}}));

    process.CloseInput();
    EXPECT_EQ(process.WaitForExit(30s), 0);
}

TEST(GameServerProgramTest, UntilSignalIgnoresStdinAndStopsOnSigterm)
{
    ServerProcess process({"--until-signal", "--no-keepalive"});
    ASSERT_GT(process.Pid(), 0);
    const auto first = process.ReadLine(30s);
    ASSERT_TRUE(first.has_value());
    const std::uint16_t port = PortOf(*first);
    // Stdin is closed before the client connects, so a server that still ended on it could fail
    // the exchange below.
    process.CloseInput();
    // Still serving after stdin closed: a client is answered.
    RawGameClient client(Platform::Net::Endpoint::Loopback(port));
    ASSERT_TRUE(client.Hand(1).has_value()) << client.LastError().Text();
    ASSERT_EQ(::kill(process.Pid(), SIGTERM), 0);
    // Status 0 means that the program handled the signal and ended by itself; being killed by it
    // would give 143.
    EXPECT_EQ(process.WaitForExit(30s), 0);
}

TEST(GameServerProgramTest, RefusesBadArguments)
{
    // An option joined to its value by an equals sign, and two options lacking their value.
    for (const char* bad : {"--port=1", "--port", "--hand"})
    {
        SCOPED_TRACE(bad);
        ServerProcess process({bad});
        EXPECT_EQ(process.WaitForExit(30s), 2);
    }
    ServerProcess badMode({"--hand", "sometimes"});
    EXPECT_EQ(badMode.WaitForExit(30s), 2);
    // 70000 does not fit in a 16-bit port, whose highest value is 65535.
    ServerProcess badNumber({"--port", "70000"});
    EXPECT_EQ(badNumber.WaitForExit(30s), 2);
}

// With a certificate and its key, the program speaks TLS to every connection: a client that trusts the
// certificate finishes the handshake and is answered inside it as a plain client is.
TEST(GameServerProgramTest, WithACertificateAndItsKeyEveryConnectionSpeaksTls)
{
    CorvaTest::TempFolder folder("corva-gameserver-tls");
    const CorvaTest::TestCertificate certificate =
        CorvaTest::MakeTestCertificate(folder.Path(), "gameserver", "IP:127.0.0.1");
    ServerProcess process({"--tls-cert", certificate.certificate.string(), "--tls-key",
                           certificate.key.string(), "--result", "0", "--overload", "40"});
    ASSERT_GT(process.Pid(), 0);
    const auto first = process.ReadLine(30s);
    ASSERT_TRUE(first.has_value());
    const std::uint16_t port = PortOf(*first);

    auto connected = Platform::Net::TcpSocket::Connect(Platform::Net::Endpoint::Loopback(port), 10s);
    ASSERT_TRUE(connected.Ok()) << connected.Error().Text();
    CorvaFramework::NetStream stream(std::make_shared<Platform::Net::TcpSocket>(connected.TakeValue()));
    CorvaFramework::NetTlsSettings tls;
    tls.enabled = true;
    // The client trusts the server's own certificate directly, so no other authority is needed.
    tls.trustFile = certificate.certificate.string();
    // StartTls answers with the reason for a refusal, so an empty result is success.
    const auto refusal = stream.StartTls(tls, "127.0.0.1", port, 10s);
    ASSERT_FALSE(refusal.has_value()) << *refusal;
    ASSERT_TRUE(stream.SendAll(CorvaTest::EncodeHandPacket(9), 10s).Ok());
    // ReceiveExact fills the buffer to its size, so the size must match the message: 16 bytes for
    // a hand answer and, below, 8 for a frame without a body.
    CorvaTest::Bytes answer(16);
    ASSERT_TRUE(stream.ReceiveExact(answer, 10s).Ok());
    EXPECT_EQ(answer, CorvaTest::EncodeHandAnswer(0, 40, 0));
    ASSERT_TRUE(stream.SendAll(CorvaTest::EncodeFrame(3, 142), 10s).Ok());
    CorvaTest::Bytes keepAliveReturn(8);
    ASSERT_TRUE(stream.ReceiveExact(keepAliveReturn, 10s).Ok());
    EXPECT_EQ(keepAliveReturn, CorvaTest::EncodeFrame(3, 154));

    process.CloseInput();
    EXPECT_EQ(process.WaitForExit(30s), 0);
}

TEST(GameServerProgramTest, ACertificateWithoutItsKeyIsRefused)
{
    CorvaTest::TempFolder folder("corva-gameserver-tls");
    const CorvaTest::TestCertificate certificate =
        CorvaTest::MakeTestCertificate(folder.Path(), "gameserver", "IP:127.0.0.1");
    const CorvaTest::TestCertificate other =
        CorvaTest::MakeTestCertificate(folder.Path(), "other", "IP:127.0.0.1");
    // First the key is left out, then a key belonging to a different certificate is given. Both
    // end with status 1, whereas bad arguments end with 2.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--tls-cert", certificate.certificate.string()},
          std::vector<std::string>{"--tls-cert", certificate.certificate.string(), "--tls-key",
                                   other.key.string()}})
    {
        ServerProcess process(arguments);
        EXPECT_EQ(process.WaitForExit(30s), 1);
    }
}
