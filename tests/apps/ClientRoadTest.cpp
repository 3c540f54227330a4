// The built corva-client against both loopback peers, as the run command starts them: the game server
// answering its road script and the HTTP peer serving the site with the operator list pointed at that
// server. The client logs in with the sample account, enters the listed role and reaches the game.

#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/fixtures/httppeer/HttpPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace CorvaTest
{
namespace
{

using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

std::filesystem::path ClientPath()
{
    if (const char* given = std::getenv("CORVA_CLIENT"))
    {
        return given;
    }
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "apps" / "client" / "corva-client";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

// The client as a child whose standard output is read line by line; SIGINT ends it cleanly.
class ClientProcess
{
public:
    ClientProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errors)
    {
        int pipeEnds[2] = {-1, -1};
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        {
            ADD_FAILURE() << "no pipe";
            return;
        }
        std::vector<std::string> words = {ClientPath().string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
        {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        m_Output = pipeEnds[0];
        if (spawned != 0)
        {
            m_Pid = -1;
            ADD_FAILURE() << "cannot start " << argv[0];
        }
    }
    ~ClientProcess() { Stop(); }

    // Reads until a line starting with `prefix` (answered) or the end of the output (none).
    std::optional<std::string> WaitForLine(const std::string& prefix)
    {
        while (true)
        {
            for (std::size_t end = m_Pending.find('\n'); end != std::string::npos; end = m_Pending.find('\n'))
            {
                std::string line = m_Pending.substr(0, end);
                m_Pending.erase(0, end + 1);
                m_Seen += line + "\n";
                if (line.starts_with(prefix))
                {
                    return line;
                }
            }
            if (!ReadMore())
            {
                return std::nullopt;
            }
        }
    }

    // SIGINT, then the rest of the output; answers the exit code (-1 when it did not exit normally).
    int Stop()
    {
        if (m_Pid <= 0)
        {
            return m_Exit;
        }
        ::kill(m_Pid, SIGINT);
        while (ReadMore())
        {
        }
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        ::close(m_Output);
        m_Seen += m_Pending;
        m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_Exit;
    }

    const std::string& Seen() const { return m_Seen; }

private:
    bool ReadMore()
    {
        char chunk[4096];
        const ssize_t count = ::read(m_Output, chunk, sizeof chunk);
        if (count <= 0)
        {
            return false;
        }
        m_Pending.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Output = -1;
    int m_Exit = -1;
    std::string m_Pending;
    std::string m_Seen;
};

class ClientRoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        script = ServerScript::Load(std::filesystem::path(CORVA_SOURCE_DIR) /
                                    "tests/fixtures/gameserver/road.script");
        server = std::make_unique<GameServer>();
        script->Attach(*server);

        // The site's operator list pointed at this game server.
        const std::filesystem::path source =
            std::filesystem::path(CORVA_SOURCE_DIR) / "tests/fixtures/httppeer/site";
        std::filesystem::copy(source, site, std::filesystem::copy_options::recursive);
        std::string list = ReadFile(site / "list/oem.txt");
        Replace(list, "127.0.0.1:9000", "127.0.0.1:" + std::to_string(server->Port()));
        std::ofstream(site / "list/oem.txt", std::ios::binary | std::ios::trunc) << list;
        // The description's own operator-list address listens nowhere; over https it fails as a fetch
        // and the fallback host follows.
        std::string description = ReadFile(site / "ClientVersion.xml");
        Replace(description, "OemUrl=\"http://", "OemUrl=\"https://");
        std::ofstream(site / "ClientVersion.xml", std::ios::binary | std::ios::trunc) << description;
        peer = std::make_unique<HttpPeer>(site.string());

        // Everything is fetched over the peer's https port, its test certificate trusted.
        std::filesystem::create_directories(data);
        std::ofstream(data / "qv_dbg.cert") << "";
        std::ofstream(data / "deployment.settings")
            << "launcher.clientversion.url = " << peer->HttpsBase() << "ClientVersion.xml\n"
            << "launcher.fallback.host1 = " << peer->HttpsBase().substr(0, peer->HttpsBase().size() - 1)
            << "\n"
            << "download.ca.file = " << HttpPeer::CertificateFile() << "\n";
    }
    void TearDown() override
    {
        peer.reset();
        server.reset();
    }

    std::string Log() const { return ReadFile(data / "log_content.log"); }

    // Runs the client with --until-in-game: it prints its in-game line and quits on its own; answers
    // that line.
    std::optional<std::string> RunToTheGame()
    {
        ClientProcess client({"--frames", "3000000", "--until-in-game", "--content",
                              std::string(CORVA_SOURCE_DIR) + "/content", "--data", data.string()},
                             folder.Path() / "stderr");
        std::optional<std::string> inGame = client.WaitForLine("start to in-game:");
        EXPECT_TRUE(inGame.has_value()) << client.Seen() << ReadFile(folder.Path() / "stderr");
        EXPECT_TRUE(client.WaitForLine("corva-client: ").has_value()) << "it quits by itself";
        EXPECT_EQ(client.Stop(), 0) << ReadFile(folder.Path() / "stderr");
        return inGame;
    }

    TempFolder folder{"corva-road"};
    std::filesystem::path site = folder.Path() / "site";
    std::filesystem::path data = folder.Path() / "data";
    // The server's handlers point at the script, so the script goes after the server.
    std::shared_ptr<ServerScript> script;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<HttpPeer> peer;
};

// Background loads take real time while the frames run on the fixed step, so the frame budget is a
// ceiling only: the test reads the client's output until the in-game line and then stops it.
TEST_F(ClientRoadTest, TheClientLogsInEntersTheRoleAndStoresTheAgentKey)
{
    ClientProcess client({"--frames", "3000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    const std::optional<std::string> inGame = client.WaitForLine("start to in-game:");
    ASSERT_TRUE(inGame.has_value()) << client.Seen() << ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(*inGame, HasSubstr("total"));

    // The login carried the sample account; the role entered is the listed one.
    const auto login = server->WaitForFrame(1, 0, 30s);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(ReadUInt16(login->body, 0), 6u);
    EXPECT_EQ(std::string(login->body.begin() + 2, login->body.begin() + 8), "sample");
    const auto enter = server->WaitForFrame(3, 0, 30s);
    ASSERT_TRUE(enter.has_value());
    EXPECT_EQ(ReadUInt32(enter->body, 1), 1u) << "role guid 0x100000001, low word";
    EXPECT_EQ(ReadUInt32(enter->body, 5), 1u) << "high word";

    // The agent key is asked for after the enter; the frames (keep-alives) after it show the client
    // went on past its answer.
    const auto agent = server->WaitForFrame(3, 382, 30s);
    ASSERT_TRUE(agent.has_value());
    ASSERT_TRUE(server->WaitForFrameCount(server->Frames().size() + 3, 30s));
    EXPECT_EQ(client.Stop(), 0) << ReadFile(folder.Path() / "stderr");

    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("GUIDriver: log in as sample"));
    EXPECT_THAT(log, HasSubstr("GUIDriver: enter the game as Sample"));
    EXPECT_THAT(log, HasSubstr("EnterGame."));
    EXPECT_THAT(log, Not(HasSubstr("AgentKeyAck dropped")));
    EXPECT_THAT(log, Not(HasSubstr("当前服务器的Key为空")));
    EXPECT_THAT(log, Not(HasSubstr("sample-password"))) << "the password is never logged";

    // The description and the operator list came over https; no address was refused on the way.
    const std::vector<std::string> requests = peer->RequestLog();
    EXPECT_THAT(requests, Contains(HasSubstr(" /ClientVersion.xml")));
    EXPECT_THAT(requests, Contains(HasSubstr(" /list/oem.txt")));
    EXPECT_THAT(log, Not(HasSubstr("refused an address that is not https")));
}

// The first start stored the account and its password in the user archive; the second logs in with
// them through the quick login, without the account window.
TEST_F(ClientRoadTest, ASecondStartLogsInQuicklyFromTheArchive)
{
    ASSERT_TRUE(RunToTheGame().has_value());
    EXPECT_THAT(Log(), HasSubstr("GUIDriver: log in as sample"));
    ASSERT_TRUE(RunToTheGame().has_value());
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("GUIDriver: quick login as sample"));
    EXPECT_THAT(log, HasSubstr("使用账号密码快速登录"));
    EXPECT_THAT(log, Not(HasSubstr("GUIDriver: open AccountLoginUI")));
    EXPECT_THAT(log, HasSubstr("EnterGame."));
}

} // namespace
} // namespace CorvaTest
