// The built corva-client against both loopback peers, as the run command starts them: the game server
// answering its road script and the HTTP peer serving the site with the operator list pointed at that
// server. The client logs in with the sample account, enters the listed role and reaches the game.

#include "tests/fixtures/ClientProcess.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/fixtures/gameserver/TestCertificate.h"
#include "tests/fixtures/httppeer/HttpPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

// The texts of a log's error lines ("[Error --- stamp] : text"), without their stamps and with the
// addresses a script traceback names ("[C]: at 0x7f...") masked, since they differ between processes.
std::set<std::string> ErrorLines(const std::string& log)
{
    static const std::regex address("0x[0-9a-fA-F]+");
    std::set<std::string> errors;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with("[Error ---"))
        {
            const auto text = line.find("] : ");
            errors.insert(
                std::regex_replace(text == std::string::npos ? line : line.substr(text + 4), address, "0x?"));
        }
    }
    return errors;
}

// Reads the frame number a line ends with ("... (frame N)"); -1 without one.
long long FrameOf(const std::string& line)
{
    const auto at = line.rfind("(frame ");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 7);
}

// The first line of the output that starts with `prefix`.
std::optional<std::string> LineStartingWith(const std::string& output, const std::string& prefix)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with(prefix))
        {
            return line;
        }
    }
    return std::nullopt;
}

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
        std::string list = ClientProcess::ReadFile(site / "list/oem.txt");
        Replace(list, "127.0.0.1:9000", "127.0.0.1:" + std::to_string(server->Port()));
        std::ofstream(site / "list/oem.txt", std::ios::binary | std::ios::trunc) << list;
        // The description's own operator-list address listens nowhere; over https it fails as a fetch
        // and the fallback host follows.
        std::string description = ClientProcess::ReadFile(site / "ClientVersion.xml");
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
            << "download.ca.file = " << HttpPeer::CertificateFile() << "\n"
            << "login.web.address = " << peer->HttpsBase() << "account?\n";
    }
    void TearDown() override
    {
        peer.reset();
        server.reset();
    }

    std::string Log() const { return ClientProcess::ReadFile(data / "log_content.log"); }

    // Runs the client with --until-in-game: it prints its in-game line and quits on its own; answers
    // that line.
    std::optional<std::string> RunToTheGame()
    {
        ClientProcess client({"--frames", "30000000", "--until-in-game", "--content",
                              std::string(CORVA_SOURCE_DIR) + "/content", "--data", data.string()},
                             folder.Path() / "stderr");
        std::optional<std::string> inGame = client.WaitForLine("start to in-game:");
        EXPECT_TRUE(inGame.has_value()) << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
        EXPECT_TRUE(client.WaitForLine("corva-client: ").has_value()) << "it quits by itself";
        EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
        lastSeen = client.Seen();
        return inGame;
    }
    // What the last RunToTheGame printed.
    std::string lastSeen;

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
    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    const std::optional<std::string> inGame = client.WaitForLine("start to in-game:");
    ASSERT_TRUE(inGame.has_value()) << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(*inGame, HasSubstr("total"));
    // The own role is made on entering; the map, the start of its load and what is in sight there
    // follow, one line each, the window driver's note of the own role last.
    const std::optional<std::string> selfAppeared = client.WaitForLine("GUIDriver: self appeared", 60s);
    EXPECT_EQ(selfAppeared, "GUIDriver: self appeared as role 1") << client.Seen() << Log();
    // The driver reads the own role back through the script faces, and the item table's rows.
    EXPECT_EQ(client.WaitForLine("GUIDriver: in the world as", 60s),
              "GUIDriver: in the world as Sample, level 1, 2 items in DB")
        << client.Seen() << Log();
    // Then through the text helpers and two managers' faces.
    EXPECT_EQ(client.WaitForLine("GUIDriver: faces:", 60s),
              "GUIDriver: faces: id 4294967297 is 4000001 in radix 32 and back 4294967297, name width 6, "
              "screen 1280x720, team of 0, 0 mails")
        << client.Seen() << Log();
    // The map's first view is shown from its local pictures and the map runs.
    const std::optional<std::string> running = client.WaitForLine("scene: ", 60s);
    EXPECT_THAT(running.value_or(""), HasSubstr("scene: map_harbour Running")) << client.Seen() << Log();
    // The window driver hears the same entry; its line may come on either side of the client's.
    if (client.Seen().find("GUIDriver: scene entered\n") == std::string::npos)
    {
        EXPECT_TRUE(client.WaitForLine("GUIDriver: scene entered", 60s).has_value()) << client.Seen();
    }
    const std::string seen = client.Seen();
    EXPECT_THAT(seen, HasSubstr("--------开始加载场景[0]：map_harbour --------\n"));
    EXPECT_THAT(seen, HasSubstr("SceneTerrainLoadAction 首个可视区地形加载完成"));
    // The running map streams its ground around the own role; the line may come after the entry's.
    if (seen.find("SceneTerrainLoadAction 动态处理地形") == std::string::npos)
    {
        EXPECT_TRUE(client.WaitForLine("SceneTerrainLoadAction 动态处理地形", 60s).has_value())
            << client.Seen();
    }
    // The effect loading starts in the same update, just before the streaming.
    EXPECT_THAT(client.Seen(), HasSubstr("SceneEffectLoadAction 开始加载特效"));
    size_t last = 0;
    for (const char* line :
         {"RoleManager: add Player 4294967297\n", "--------开始加载场景[0]：map_harbour --------\n",
          "RoleManager: add Npc 3458764513820540929\n", "RoleManager: add Player 4294967298\n"})
    {
        const size_t at = seen.find(line);
        EXPECT_NE(at, std::string::npos) << line << seen;
        EXPECT_GE(at, last) << line << seen;
        last = at == std::string::npos ? last : at;
    }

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
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");

    // The summary names the role as it appeared: its level, its map and its tile there.
    const std::optional<std::string> summary = LineStartingWith(client.Seen(), "in game: ");
    EXPECT_THAT(summary.value_or(""),
                testing::StartsWith("in game: role Sample, level 1, server Local 1, map map_harbour, tile (20,16)"))
        << client.Seen();
    // Each shown line once: the console repeats no log line on stderr, and shows no warning or error
    // that nobody caused.
    const std::string console = ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(console, Not(HasSubstr("[Log]")));
    for (const char* noise : {"Instantiate leaves out", "Tex Error"})
    {
        EXPECT_THAT(console, Not(HasSubstr(noise)));
    }
    const std::string shown = client.Seen();
    EXPECT_EQ(shown.find("RoleManager: add Player 4294967297\n"), shown.rfind("RoleManager: add Player 4294967297\n"));

    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("GUIDriver: log in as sample"));
    EXPECT_THAT(log, HasSubstr("GUIDriver: enter the game as Sample"));
    EXPECT_THAT(log, HasSubstr("EnterGame."));
    EXPECT_THAT(log, Not(HasSubstr("AgentKeyAck dropped")));
    EXPECT_THAT(log, Not(HasSubstr("当前服务器的Key为空")));
    EXPECT_THAT(log, Not(HasSubstr("sample-password"))) << "the password is never logged";
    // Every join between the layers was filled at start-up.
    EXPECT_THAT(log, Not(HasSubstr("was left empty")));
    // The friend list the entry brings: the friends group with its two ids.
    EXPECT_THAT(log, HasSubstr("收到好友信息，好友类别:2，数量:2"));
    // Entering made the role's own chat-record folder: area 101, login user 1001, role 0x100000001.
    EXPECT_TRUE(std::filesystem::is_directory(data / "chatRecord" / "101_1001_4294967297"));
    // The loading mask's icon comes from the channel pictures of the sample content.
    EXPECT_THAT(log, HasSubstr("read 900011 cfg end"));
    EXPECT_THAT(log, HasSubstr("read 900011.png end"));
    EXPECT_THAT(log, Not(HasSubstr("read ChannelDefAtlas not Exists")));

    // The description and the operator list came over https; no address was refused on the way.
    const std::vector<std::string> requests = peer->RequestLog();
    EXPECT_THAT(requests, Contains(HasSubstr(" /ClientVersion.xml")));
    EXPECT_THAT(requests, Contains(HasSubstr(" /list/oem.txt")));
    EXPECT_THAT(log, Not(HasSubstr("refused an address that is not https")));
}

// Once the map runs, the window driver asks to talk to the guide; the server answers with a walk of the
// own role from (20,16) round the end of the wall on row 15 to the tile beside the guide, and a map effect
// near the start. The role reports its positions on the way and ends its walk only after the server
// confirmed the last one.
TEST_F(ClientRoadTest, TheTalkToTheGuideWalksTheOwnRoleRoundTheWallAndTheWalkEndsAfterItsLastReport)
{
    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    const std::optional<std::string> talk = client.WaitForLine("NpcSelect ", 60s);
    ASSERT_EQ(talk, "NpcSelect 3458764513820540929")
        << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    const std::optional<std::string> walk = client.WaitForLine("RolePathfinding: ", 60s);
    ASSERT_TRUE(walk.has_value()) << client.Seen();
    EXPECT_THAT(*walk, HasSubstr("RolePathfinding: 4294967297 walks to (21,17)"));
    const auto over = walk->find(" over ");
    ASSERT_NE(over, std::string::npos) << *walk;
    EXPECT_GT(std::atoi(walk->c_str() + over + 6), 2) << "the path turns round the wall: " << *walk;
    EXPECT_TRUE(client.WaitForLine("OnMoveEnd", 60s).has_value()) << client.Seen();
    // The fight runs beside the walk and may end after it: stopping before its end would race the
    // client's own pace.
    if (client.Seen().find("GUIDriver: fight over\n") == std::string::npos)
    {
        EXPECT_TRUE(client.WaitForLine("GUIDriver: fight over", 60s).has_value()) << client.Seen();
    }
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    // Each role in sight got its name plate once its model was in place.
    for (const char* plate :
         {"RoleName: 4294967297 plate Sample\n", "RoleName: 3458764513820540929 plate Guide\n",
          "RoleName: 4294967298 plate Wanderer\n"})
    {
        EXPECT_THAT(client.Seen(), HasSubstr(plate));
    }
    // The driver then challenged the second player: one bout, its act's tree between the empty trees of
    // its start and end markers, won, and back on the map.
    const std::string seen = client.Seen();
    const size_t entered = seen.find("------------------------进入战斗------------------------------\n");
    const size_t shown = seen.find("FightDataManager: bout 1 shown, 3 trees\n");
    const size_t left = seen.find("------------------------退出战斗------------------------------ : 1\n");
    ASSERT_NE(entered, std::string::npos) << seen;
    EXPECT_LT(entered, shown);
    EXPECT_LT(shown, left);
    EXPECT_THAT(seen.substr(left), HasSubstr("GUIDriver: fight over\n"));
    // The fight's begin opened its two windows from the sample content; no window script was missing.
    const std::string fightLog = Log();
    EXPECT_THAT(fightLog, HasSubstr("FightUI: open"));
    EXPECT_THAT(fightLog, HasSubstr("TimeDownUI: open"));
    for (const char* missing : {"FightUI.lua load err", "TimeDownUI.lua load err", "FightUI.png file not found",
                                "TimeDownUI.png file not found"})
    {
        EXPECT_THAT(fightLog + ClientProcess::ReadFile(folder.Path() / "stderr"), Not(HasSubstr(missing)));
    }
    // The plates' sprites, the fight's blocks among them, share the grey material and give it back.
    EXPECT_THAT(seen + ClientProcess::ReadFile(folder.Path() / "stderr"), Not(HasSubstr("Resoure leak")));
    // The effect came after the walk and before the last step's confirmation, on the same connection:
    // the beacon's asset (particle row 5) stands under the running harbour's effect container, once.
    const std::string played = "ParticleModule: map effect 40001 played at (18, 17) on map 1\n";
    const size_t effect = seen.find(played);
    EXPECT_NE(effect, std::string::npos) << seen;
    EXPECT_EQ(seen.find("ParticleModule: map effect", effect + 1), std::string::npos) << seen;

    // Every position report follows the talk request; the road script answers each, the last one before
    // the end (which waits for it). How many come on the way depends on the client's pace (a loaded
    // machine takes longer steps, and the fight beside the walk pauses it), so only the last is counted
    // on; the reports on the way are the path-finding tests' matter.
    std::size_t reports = 0;
    bool talked = false;
    for (const ClientFrame& frame : server->Frames())
    {
        talked = talked || (frame.moduleId == 3 && frame.protocolId == 95);
        if (frame.moduleId == 3 && frame.protocolId == 11)
        {
            ++reports;
            EXPECT_TRUE(talked) << "a position report before the talk";
        }
    }
    EXPECT_GE(reports, 1u) << "the report at the end";
}

// --footprint adds two lines once in the game, each figure beside its baseline, and the client still
// quits on its own.
TEST_F(ClientRoadTest, WithFootprintTheInGameMemoryAndIdleFrameCpuArePrintedBesideTheirBaselines)
{
    ClientProcess client({"--frames", "30000000", "--until-in-game", "--footprint", "--content",
                          std::string(CORVA_SOURCE_DIR) + "/content", "--data", data.string()},
                         folder.Path() / "stderr");
    const std::optional<std::string> memory = client.WaitForLine("in game memory: ");
    ASSERT_TRUE(memory.has_value()) << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(*memory,
                testing::MatchesRegex("in game memory: anonymous [1-9][0-9,]* kB \\(before the engine "
                                      "[1-9][0-9,]* kB\\), resident [1-9][0-9,]* kB \\(before the "
                                      "engine [1-9][0-9,]* kB\\)"));
    const std::optional<std::string> cpu = client.WaitForLine("in game idle frame CPU: ");
    ASSERT_TRUE(cpu.has_value()) << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(*cpu,
                testing::MatchesRegex("in game idle frame CPU: paced [0-9]+\\.[0-9] us \\(an empty engine's "
                                      "frame [0-9]+\\.[0-9] us\\), back to back [0-9]+\\.[0-9] us \\(an "
                                      "empty engine's frame [0-9]+\\.[0-9] us\\)"));
    EXPECT_EQ(client.Wait(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(client.Seen(), HasSubstr("start to in-game:"));
}

// The memory is read at the settled in-game state: after the map runs, after the own role and those in
// sight came in, and one second of the client's own (fixed-step) clock after that, so 30 frames later.
TEST_F(ClientRoadTest, WithFootprintTheMemoryIsReadOneIdleSecondAfterTheWorldSettled)
{
    ClientProcess client({"--frames", "30000000", "--until-in-game", "--footprint", "--content",
                          std::string(CORVA_SOURCE_DIR) + "/content", "--data", data.string()},
                         folder.Path() / "stderr");
    ASSERT_TRUE(client.WaitForLine("in game memory: ").has_value())
        << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    const std::string before = client.Seen();
    EXPECT_EQ(client.Wait(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");

    const std::optional<std::string> scene = LineStartingWith(before, "scene: ");
    const std::optional<std::string> inGame = LineStartingWith(before, "in game: ");
    const std::optional<std::string> read = LineStartingWith(before, "footprint: the world settled (frame ");
    ASSERT_TRUE(scene && inGame && read) << before;
    EXPECT_THAT(*scene, HasSubstr(" Running (frame ")) << "the map runs before the memory is read";
    EXPECT_THAT(before, HasSubstr("RoleManager: ")) << "the roles came in before the memory is read";
    EXPECT_THAT(before, Not(HasSubstr("did not settle")));
    const long long settled =
        std::atoll(read->c_str() + std::string("footprint: the world settled (frame ").size());
    const long long measured = FrameOf(*read);
    EXPECT_GE(settled, FrameOf(*scene));
    EXPECT_GE(settled, FrameOf(*inGame));
    EXPECT_EQ(measured - settled, 30) << *read;
    // The memory line follows the reading at once, and the idle frames are measured after it.
    EXPECT_LT(before.find("footprint: the world settled"), before.find("in game memory: "));
    EXPECT_LT(client.Seen().find("in game memory: "), client.Seen().find("in game idle frame CPU: "));
}

// The first start stored the account and its password in the user archive; the second logs in with
// them through the quick login, without the account window.
TEST_F(ClientRoadTest, ASecondStartLogsInQuicklyFromTheArchive)
{
    ASSERT_TRUE(RunToTheGame().has_value());
    const std::string first = Log();
    EXPECT_THAT(first, HasSubstr("GUIDriver: log in as sample"));
    ASSERT_TRUE(RunToTheGame().has_value());
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("GUIDriver: quick login as sample"));
    // The quick login skips the role window; the role itself still tells its level.
    EXPECT_THAT(LineStartingWith(lastSeen, "in game: ").value_or(""),
                testing::StartsWith("in game: role Sample, level 1, server Local 1"))
        << lastSeen;
    EXPECT_THAT(log, HasSubstr("使用账号密码快速登录"));
    EXPECT_THAT(log, Not(HasSubstr("GUIDriver: open AccountLoginUI")));
    EXPECT_THAT(log, HasSubstr("EnterGame."));

    // The quick login asks for the role list once, and enters the archived role from its answer.
    const std::vector<ClientFrame> frames = server->Frames();
    const int second = frames.back().connection;
    std::size_t roleLists = 0;
    for (const ClientFrame& frame : frames)
    {
        roleLists += frame.connection == second && frame.moduleId == 1 && frame.protocolId == 9 ? 1 : 0;
    }
    EXPECT_EQ(roleLists, 1u);

    // The second start logs no error that the first did not.
    const std::set<std::string> before = ErrorLines(first);
    for (const std::string& error : ErrorLines(log))
    {
        EXPECT_TRUE(before.contains(error)) << error;
    }
}

// The game server drops the connection when the first login arrives. The client shows its disconnect
// box and goes back to the server list; the player reads the box for a moment and answers it, and only
// then chooses the server again, and the second try reaches the game.
TEST_F(ClientRoadTest, ALostConnectionAtLoginShowsItsBoxAndThePlayerAnswersBeforeTheNextTry)
{
    // Only the first login is dropped; a later one gets the road's own answer, however soon it comes.
    auto loginsSeen = std::make_shared<std::atomic<int>>(0);
    server->SetReplyHandler(1, 0,
                            [this, loginsSeen](const ClientFrame& request) -> std::vector<WireFrame>
                            {
                                if (loginsSeen->fetch_add(1) == 0)
                                {
                                    server->CloseConnection();
                                    return {};
                                }
                                return script->Answer(1, 0, request.body);
                            });

    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    // The first login is dropped: its box shows the drop is done. The next login is answered again; the
    // client cannot send it before the box's answer, the update check and the tables.
    const std::optional<std::string> box = client.WaitForLine("box: ");
    ASSERT_TRUE(box.has_value()) << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(*box, HasSubstr("网络连接已断开"));
    const std::optional<std::string> answered = client.WaitForLine("box answered: ");
    ASSERT_TRUE(answered.has_value()) << client.Seen();
    EXPECT_THAT(*answered, HasSubstr("MessageBoxUIBasic"));
    // Two game seconds on the fixed 1/30 s step.
    EXPECT_GE(FrameOf(*answered) - FrameOf(*box), 60) << *box << "\n" << *answered;
    const std::optional<std::string> inGame = client.WaitForLine("in game: ");
    ASSERT_TRUE(inGame.has_value()) << client.Seen();
    EXPECT_THAT(*inGame, HasSubstr("role Sample, level 1, server Local 1"));
    ASSERT_TRUE(server->WaitForFrame(3, 382, 30s).has_value());
    ASSERT_TRUE(server->WaitForFrameCount(server->Frames().size() + 3, 30s));
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    std::size_t logins = 0;
    for (const ClientFrame& frame : server->Frames())
    {
        logins += frame.moduleId == 1 && frame.protocolId == 0 ? 1 : 0;
    }
    EXPECT_EQ(logins, 2u);

    // The second server choice came after the box was shown, answered and closed.
    const std::string log = Log();
    const std::string choice = "GUIDriver: choose the first server";
    const std::size_t first = log.find(choice);
    const std::size_t second = first == std::string::npos ? first : log.find(choice, first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(log.find(choice, second + 1), std::string::npos);
    const std::string between = log.substr(first, second - first);
    const std::size_t shown = between.rfind("MessageBoxUIBasic: 提示: 网络连接已断开");
    ASSERT_NE(shown, std::string::npos);
    EXPECT_NE(between.find("MessageBoxUIBasic: closed", shown), std::string::npos);
}

// Once in the world the player says a line on channel 10; the game server hands it back as the own
// role's line, which the chat stores and the window hears. Then a line with the token of the bag's bread,
// which goes out as a link to the own loaf and comes back as one. The lines are kept: the next start
// finds both in the chat history.
TEST_F(ClientRoadTest, TheSaidLinesComeBackFromTheServerAndTheNextStartFindsThemInTheHistory)
{
    const std::string line = "chat 10_Fair winds from the harbour from Sample";
    const std::string link = "#ITEMLINK<STR:【Bread】,OWERGUID:4294967297,ITEMGUID:7002,ITEMGRADE:0>#";
    {
        ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                              "--data", data.string()},
                             folder.Path() / "stderr");
        EXPECT_EQ(client.WaitForLine("GUIDriver: chat 10_", 60s), "GUIDriver: " + line)
            << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
        EXPECT_EQ(client.WaitForLine("GUIDriver: chat 10_", 60s),
                  "GUIDriver: chat 10_Bread for the road " + link + " from Sample")
            << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
        EXPECT_THAT(client.Seen(), Not(HasSubstr("GUIDriver: chat history")));
        EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    }
    // The requests: channel 10, the first line as typed, the second with the token replaced by the link
    // (GB2312 on the wire: the brackets are A1BE and A1BF).
    std::vector<std::string> said;
    for (const ClientFrame& frame : server->Frames())
    {
        if (frame.moduleId == 2 && frame.protocolId == 2)
        {
            ASSERT_GE(frame.body.size(), 3u);
            EXPECT_EQ(frame.body[0], 10);
            EXPECT_EQ(static_cast<std::size_t>(ReadUInt16(frame.body, 1)), frame.body.size() - 3);
            said.emplace_back(frame.body.begin() + 3, frame.body.end());
        }
    }
    EXPECT_EQ(said, (std::vector<std::string>{"Fair winds from the harbour",
                                              "Bread for the road #ITEMLINK<STR:\xA1\xBE"
                                              "Bread\xA1\xBF,OWERGUID:4294967297,ITEMGUID:7002,"
                                              "ITEMGRADE:0>#"}));

    ClientProcess again({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                         "--data", data.string()},
                        folder.Path() / "stderr");
    EXPECT_EQ(again.WaitForLine("GUIDriver: chat history", 60s),
              "GUIDriver: chat history: 2 kept, the last Bread for the road " + link)
        << again.Seen() << Log();
    EXPECT_EQ(again.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
}

// Once in the world the player asks for a team; the game server answers with a team of one that the
// player leads, and the window hears that it joined.
TEST_F(ClientRoadTest, TheAskedTeamArrivesAndTheWindowHearsItJoined)
{
    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    EXPECT_EQ(client.WaitForLine("GUIDriver: team", 60s), "GUIDriver: team joined")
        << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    // The request: a team without a target, in the sample role's name.
    const auto asked = server->WaitForFrame(3, 255, 30s);
    ASSERT_TRUE(asked.has_value());
    ASSERT_GE(asked->body.size(), 1u);
    EXPECT_EQ(asked->body[0], 0);
}

// The tournament's entry notice, once the fight is over: the client asks the player in the box without
// cover, whose window script the sample content packs. The box shows the question with the asker's two
// buttons and its count-down, the player answers it after a pause, and it closes; nothing was logged
// as missing on the way.
TEST_F(ClientRoadTest, TheTournamentsEntryAsksInTheBoxWithoutCoverAndThePlayerAnswersIt)
{
    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    if (client.Seen().find("GUIDriver: fight over\n") == std::string::npos)
    {
        ASSERT_TRUE(client.WaitForLine("GUIDriver: fight over", 60s).has_value())
            << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    }
    ASSERT_TRUE(script->Run("pvpentry"));
    const std::string question = "武道会30秒将开启，是否立刻进入武道会场地？(进入场地时将自动解除组队状态)";
    const std::optional<std::string> box = client.WaitForLine("box: ", 60s);
    ASSERT_TRUE(box.has_value()) << client.Seen() << Log();
    EXPECT_THAT(*box, HasSubstr(question));
    const std::optional<std::string> answered = client.WaitForLine("box answered: ", 60s);
    ASSERT_TRUE(answered.has_value()) << client.Seen();
    EXPECT_THAT(*answered, HasSubstr("MessageBoxUINoCoverClose"));
    EXPECT_GE(FrameOf(*answered) - FrameOf(*box), 60) << *box << "\n" << *answered;
    ASSERT_TRUE(server->WaitForFrameCount(server->Frames().size() + 3, 30s));
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");

    const std::string log = Log();
    const std::size_t shown =
        log.find("MessageBoxUINoCoverClose: 提示: " + question + " [立即进入|稍后进入] (25 s)");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_NE(log.find("MessageBoxUINoCoverClose: closed", shown), std::string::npos) << log;
    EXPECT_THAT(log, Not(HasSubstr("加载错误")));
    EXPECT_THAT(ErrorLines(log), Not(Contains(HasSubstr("MessageBoxUINoCoverClose"))));
}

// What the entry brings, each as the windows hear of it and as the managers then hold it: the starting
// items as one list (the bag windows redraw once for it), the sample job's school skill, the pet slots and
// the one carried pet, the guide's quest (the tracking panel rebuilt once, for an add), the shop of the
// sample's two items and the friends group of two ids. The team the player asks for once in the world
// comes after the item list, so by then the bag's count is final.
TEST_F(ClientRoadTest, WhatTheEntryBringsReachesItsWindowsAndManagersWithTheServersValues)
{
    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    ASSERT_EQ(client.WaitForLine("GUIDriver: team", 60s), "GUIDriver: team joined")
        << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr");
    const std::string refresh = "GUIDriver: bag refreshed\n";
    const std::string items =
        "entry: items equip: 7001 Wooden sword (1001) x1 at 0; bag: 7002 Bread (2001) x5 at 0\n";
    const auto count = [](const std::string& seen, const std::string& line)
    {
        size_t n = 0;
        for (size_t at = seen.find(line); at != std::string::npos; at = seen.find(line, at + 1))
        {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(client.Seen(), refresh), 1u) << client.Seen();
    EXPECT_EQ(count(client.Seen(), items), 1u) << client.Seen();

    const struct
    {
        std::string heard; // the window driver's note, or the manager's log line
        std::string held;  // what the managers hold then
    } cases[] = {
        {"GUIDriver: skills updated", "entry: skill 1011 level 1"},
        {"GUIDriver: pet list updated",
         "entry: pets 1152921504606846977 Fox cub; slots 3 open, 1 from level 30, 1 locked"},
        {"GUIDriver: quest update 1", "entry: quests 1001 A word with the guide (type 0, state 1)"},
        {"GUIDriver: open ShopUI", "entry: shop 1 sells 1001 x20 at 50, 2001 x99 at 5 (cost 1)"},
        {"收到好友信息，好友类别:2，数量:2", "entry: friends group 2: 4294967299, 4294967300"},
    };
    // Reads on until the line has been printed; lines of the same start before it are passed over.
    const auto waitFor = [&client](const std::string& line)
    {
        const std::string start = line.substr(0, line.find(' ') + 1);
        while (client.Seen().find(line + "\n") == std::string::npos)
        {
            if (!client.WaitForLine(start, 60s).has_value())
            {
                return false;
            }
        }
        return true;
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(waitFor(c.heard)) << c.heard << "\n" << client.Seen();
        EXPECT_TRUE(waitFor(c.held)) << c.held << "\n" << client.Seen();
    }
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    // Each line once: the pet list and its slots, told by two notices of one change, among them.
    for (const auto& c : cases)
    {
        EXPECT_EQ(count(client.Seen(), c.held + "\n"), 1u) << c.held << "\n" << client.Seen();
    }
}

// A channel build: a content copy whose boot record names channel 1, whose row makes the aggregation
// plugin. The SDK stand-in answers the channel login; the login reaches the game server as the
// outside-account login with the channel's token text, the client enters the game, and the SDK hears
// the role once its attributes are all known, then again on a level change. No token reaches the log.
TEST_F(ClientRoadTest, AChannelBuildLogsInThroughTheAggregationSdkAndUploadsTheRole)
{
    const std::filesystem::path content = folder.Path() / "content";
    std::filesystem::copy(std::filesystem::path(CORVA_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path settings = content / "Config/GameSetting";
    std::string boot = ClientProcess::ReadFile(settings / "BootConfig.xml");
    Replace(boot, "Channel=\"0\"", "Channel=\"1\"");
    std::ofstream(settings / "BootConfig.xml", std::ios::binary | std::ios::trunc) << boot;
    std::string channels = ClientProcess::ReadFile(settings / "ChannelConfig.xml");
    Replace(channels, "</root>",
            "  <content Index=\"1\" Name=\"agg\" ChannelID=\"7\" Info=\"aggregation\" "
            "Param=\"CorvaGame.AggregatorSDKPlugin#ProductCode#PC9#platform#agg\"/>\n</root>");
    std::ofstream(settings / "ChannelConfig.xml", std::ios::binary | std::ios::trunc) << channels;

    // The road's answers, and the own role's attributes sent when the test asks: level, fight value
    // and guild first with the ingots, then a level change.
    script =
        ServerScript::Parse(ClientProcess::ReadFile(std::filesystem::path(CORVA_SOURCE_DIR) /
                                                    "tests/fixtures/gameserver/road.script") +
                            "\ncommand attributes\n"
                            "  send 3:19 u64:${role_guid} u16:3 u16:0 u16:89 u16:159 i32:1 i32:1200 i32:0\n"
                            "  send 3:20 u64:${role_guid} u16:1 u16:1 i64:50\n"
                            "command levelup\n"
                            "  send 3:19 u64:${role_guid} u16:1 u16:0 i32:2\n");
    script->Attach(*server);

    const std::string token = "tok-5ecret-e2e";
    ClientProcess client({"--frames", "30000000", "--content", content.string(), "--data", data.string(),
                          "--sdk-login", "u42,Player," + token},
                         folder.Path() / "stderr");
    const std::optional<std::string> platform = client.WaitForLine("channel platform ");
    EXPECT_EQ(platform, "channel platform 7: agg login") << client.Seen();
    ASSERT_TRUE(client.WaitForLine("GUIDriver: self appeared", 60s).has_value())
        << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr") << Log();

    // The outside-account login: user "C15_u42", the token text and its byte count.
    const auto login = server->WaitForFrame(1, 17, 30s);
    ASSERT_TRUE(login.has_value());
    const std::string user = "C15_u42";
    ASSERT_GE(login->body.size(), 2 + user.size() + 4);
    EXPECT_EQ(ReadUInt16(login->body, 0), user.size());
    EXPECT_EQ(std::string(login->body.begin() + 2, login->body.begin() + 2 + user.size()), user);
    const std::size_t tokenAt = 2 + user.size();
    const uint32_t tokenBytes = ReadUInt32(login->body, tokenAt);
    ASSERT_GE(login->body.size(), tokenAt + 4 + tokenBytes);
    const std::string sent(login->body.begin() + tokenAt + 4, login->body.begin() + tokenAt + 4 + tokenBytes);
    // The SDK token, the product code, the agent id (none stored yet), the application type and the
    // SDK's channel type (0 here, hence provider "C15"); then the platform name.
    EXPECT_EQ(sent, token + "^PC9^0^8^0");
    const std::size_t platformAt = tokenAt + 4 + tokenBytes;
    ASSERT_GE(login->body.size(), platformAt + 2 + 3);
    EXPECT_EQ(ReadUInt16(login->body, platformAt), 3u);
    EXPECT_EQ(std::string(login->body.begin() + platformAt + 2, login->body.begin() + platformAt + 5), "agg");

    // A channel build's role uploads are shown lines: their start, and the role they carry.
    // Entering makes every watched attribute known, and the role goes up then; the test's attributes
    // follow with the fight value and the ingots, and the level change uploads once more.
    // The entry's upload may come before the own role's line, which the test read already.
    if (client.Seen().find("\nUpRoleInfo_EnterGame---") == std::string::npos)
    {
        ASSERT_TRUE(client.WaitForLine("UpRoleInfo_EnterGame---", 60s).has_value()) << client.Seen() << Log();
    }
    ASSERT_TRUE(script->Run("attributes"));
    ASSERT_TRUE(client.WaitForLine("gameRoleBalance:50 ", 60s).has_value()) << client.Seen() << Log();
    ASSERT_TRUE(script->Run("levelup"));
    ASSERT_TRUE(client.WaitForLine("UpRoleInfo_LevelUp---", 60s).has_value()) << client.Seen() << Log();
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");

    const std::string log = Log();
    const std::size_t levelUp = log.find("UpRoleInfo_LevelUp---");
    EXPECT_NE(log.find("gameRoleLevel:2 gameRoleName:Sample", levelUp), std::string::npos) << log;
    EXPECT_NE(log.find("gameRolePower:1200", levelUp), std::string::npos) << log;
    EXPECT_THAT(log, HasSubstr("loginUser:C15_u42"));
    EXPECT_THAT(log, Not(HasSubstr("5ecret"))) << "the channel token is never logged";
    EXPECT_THAT(client.Seen(), Not(HasSubstr("5ecret")));
}

// A player's start (no debug mark) with net.tls off: the set-up holds the log at errors while the
// modules start; at the first connect the operator list's level (every line) is in force, and the
// client says once, in its log and on the console, that the login's secrets go over plain TCP.
TEST_F(ClientRoadTest, WithNetTlsOffAPlayersStartWarnsOnceOfPlainTcp)
{
    std::filesystem::remove(data / "qv_dbg.cert");
    ASSERT_TRUE(RunToTheGame().has_value()) << Log();
    const std::string line =
        "game connection: net.tls is off, so login tokens and the password proof go over plain TCP";
    const std::string log = Log();
    const std::size_t at = log.find("] : " + line + "\n");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + line.size()), std::string::npos) << "once";
    const std::size_t start = log.rfind('\n', at);
    EXPECT_EQ(log.compare(start == std::string::npos ? 0 : start + 1, 12, "[Warning ---"), 0)
        << "a warning line";
    EXPECT_THAT(ClientProcess::ReadFile(folder.Path() / "stderr"), HasSubstr(line));
}

// With net.tls on, the game connection goes inside TLS to the game server's TLS mode, whose certificate
// (made for the case) is trusted through download.ca.file beside the HTTP peer's: the client logs in,
// enters the role and goes on along the road as over plain TCP, and says nothing of plain TCP.
TEST_F(ClientRoadTest, WithNetTlsOnTheClientLogsInAndPlaysTheRoadInsideTls)
{
    const TestCertificate certificate = MakeTestCertificate(folder.Path(), "gameserver", "IP:127.0.0.1");
    GameServerOptions options;
    options.tlsCertificateFile = certificate.certificate.string();
    options.tlsKeyFile = certificate.key.string();
    auto secure = std::make_unique<GameServer>(options);
    script->Attach(*secure);
    std::string list = ClientProcess::ReadFile(site / "list/oem.txt");
    Replace(list, "127.0.0.1:" + std::to_string(server->Port()),
            "127.0.0.1:" + std::to_string(secure->Port()));
    std::ofstream(site / "list/oem.txt", std::ios::binary | std::ios::trunc) << list;
    server = std::move(secure);
    const std::filesystem::path trusted = folder.Path() / "trusted.pem";
    std::ofstream(trusted, std::ios::binary) << ClientProcess::ReadFile(HttpPeer::CertificateFile())
                                             << ClientProcess::ReadFile(certificate.certificate);
    std::string settings = ClientProcess::ReadFile(data / "deployment.settings");
    Replace(settings, "download.ca.file = " + HttpPeer::CertificateFile(),
            "download.ca.file = " + trusted.string());
    std::ofstream(data / "deployment.settings", std::ios::binary | std::ios::trunc)
        << settings << "net.tls = true\n";

    ClientProcess client({"--frames", "30000000", "--content", std::string(CORVA_SOURCE_DIR) + "/content",
                          "--data", data.string()},
                         folder.Path() / "stderr");
    ASSERT_TRUE(client.WaitForLine("start to in-game:").has_value())
        << client.Seen() << ClientProcess::ReadFile(folder.Path() / "stderr") << Log();
    // Once in the world, a request and its answer: the team the player asks for.
    EXPECT_EQ(client.WaitForLine("GUIDriver: team", 60s), "GUIDriver: team joined") << client.Seen() << Log();
    const auto login = server->WaitForFrame(1, 0, 30s);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(std::string(login->body.begin() + 2, login->body.begin() + 8), "sample");
    ASSERT_TRUE(server->WaitForFrame(3, 0, 30s).has_value()) << "the enter request";
    EXPECT_EQ(client.Stop(), 0) << ClientProcess::ReadFile(folder.Path() / "stderr");
    EXPECT_THAT(client.Seen(), HasSubstr("GUIDriver: self appeared as role 1"));

    // The probe's connection and the client's own each finished a handshake before their hand packet
    // (a probe the machine's load makes late is ended in its handshake, and the road goes on).
    EXPECT_GE(server->TlsServerNames().size(), 2u);
    const std::string log = Log();
    EXPECT_THAT(log, Not(HasSubstr("net.tls is off")));
    EXPECT_THAT(log, Not(HasSubstr("game connection: the")));
}

} // namespace
} // namespace CorvaTest
