// A game server that floods a client in game with empty enter answers (3:1 without a body, which do
// not decode): each frame hands on no more than its budget and so keeps its pace, the log gains at
// most a line a second and its cached copy stays within its cap while the receive queue stays within
// its high mark, and the run of malformed bodies ends the session as a lost connection does: the box,
// and back to the server list.
#include <memory>
#include <string>
#include <thread>

#include "framework/app/LogModule.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkUtility.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::LogModule;
using CorvaGame::GlobalAction;
using CorvaTest::GameServer;
using namespace std::chrono_literals;

// The decode error's line ends with the ids.
constexpr const char* kMalformedLine = " --3,1\n";
constexpr size_t kCacheCap = 8192;
constexpr size_t kRecvHighCount = 500;

int64_t NowMs()
{
    return CorvaFramework::NetworkUtility::GetTickCountM();
}

class MalformedFloodTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        NetManagerFixture::SetUp();
        PostNoticesOnTheBus();
    }
    void TearDown() override
    {
        if (Net() != nullptr)
        {
            Net()->Disconnect(true, 0); // a flood still writing ends with the connection
        }
        if (flood.joinable())
        {
            flood.join();
        }
        LogModule::Instance().Close();
        LogModule::ResetInstanceForTests();
        NetManagerFixture::TearDown();
    }

    // In game on a connection to the server that answered the login, the log file started with
    // `settings`; then the server starts to write `count` empty enter answers as fast as the client
    // takes them.
    void FloodInGame(const std::string& settings, size_t count)
    {
        settingsFile = std::make_unique<NetModuleTest::SettingsFile>(
            settings + "log.cache.max.bytes = " + std::to_string(kCacheCap) +
            "\nnet.recv.high.count = " + std::to_string(kRecvHighCount) + "\n");
        LogModule::Instance().Start();
        script = CorvaTest::ServerScript::Parse("on connect\n  send 1:1 u32:1001 i32:0 str:\"\"\n"
                                                "command flood\n  flood " +
                                                std::to_string(count) + " 3:1\n");
        script->Attach(server);
        EnterGame();
        ASSERT_TRUE(ConnectTo(server));
        ASSERT_TRUE(PumpNetwork([] { return !Manager()->IsAwaitingLoginAnswer(); }));
        Frame();
        log.Clear();
        flood = std::thread([this] { script->Run("flood"); });
    }

    // A frame as the client's loop runs it: the engine's frame, then the log's flush.
    void Frame()
    {
        Step();
        LogModule::Instance().Flush();
    }

    // Frames while the flood arrives, until `done` or 400 frames; checks each frame's share of the work
    // and what the client holds, and answers the frames run.
    size_t FramesUntil(const std::function<bool()>& done)
    {
        size_t frames = 0;
        uint64_t before = Net()->MalformedCount();
        while (!done())
        {
            if (frames == 400)
            {
                ADD_FAILURE() << "not done within 400 frames; " << Net()->MalformedCount() << " malformed";
                break;
            }
            if (Net()->IsConnected() && !Net()->WaitForRecvPackages(1, 10s))
            {
                ADD_FAILURE() << "nothing arrived within 10 s; " << Net()->MalformedCount() << " malformed";
                break;
            }
            Frame();
            ++frames;
            const uint64_t handed = Net()->MalformedCount() - before;
            before = Net()->MalformedCount();
            EXPECT_LE(handed, CorvaFramework::NetBudget()) << "frame " << frames;
            EXPECT_LE(LogModule::Instance().CacheLog().size(), kCacheCap) << "frame " << frames;
            EXPECT_LE(Net()->RecvPackageQueueCount(), kRecvHighCount) << "frame " << frames;
        }
        return frames;
    }

    // The server's handlers point at the script, so the script goes after the server.
    GameServer server;
    std::shared_ptr<CorvaTest::ServerScript> script;
    std::unique_ptr<NetModuleTest::SettingsFile> settingsFile;
    std::thread flood;
};

TEST_F(MalformedFloodTest, ALongFloodKeepsTheFramesThePaceTheLogAndTheMemoryBounded)
{
    constexpr uint64_t kFlood = 12000;
    FloodInGame("net.malformed.max = 100000\n", kFlood);
    const int64_t start = NowMs();
    const size_t frames = FramesUntil([] { return Net()->MalformedCount() == kFlood; });
    ASSERT_EQ(Net()->MalformedCount(), kFlood);
    const int64_t seconds = (NowMs() - start) / 1000;

    // Each frame took its budget and no more, so the flood took as many frames as its budget gives, at
    // the frame clock's own pace; no frame grew by a line per body.
    EXPECT_GE(frames, kFlood / CorvaFramework::NetBudget());
    EXPECT_LE(log.Count(kMalformedLine), static_cast<size_t>(seconds + 1)) << log.Text();
    EXPECT_GE(log.Count(kMalformedLine), 2u) << "the failure is still told, once a second";
    EXPECT_LE(log.Lines().size(), static_cast<size_t>(2 * (seconds + 1) + 4)) << log.Text();
    EXPECT_GE(log.Count(" more of the next line since its last (3,1)"), 1u) << "with the repeats held back";
    EXPECT_TRUE(Net()->IsConnected()) << "below the run limit";
    EXPECT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), GlobalAction::InGame);
}

TEST_F(MalformedFloodTest, TheMalformedRunClosesTheSessionWithTheLostConnectionsBox)
{
    FloodInGame("", 5000);
    const size_t frames = FramesUntil([] { return !Net()->IsConnected(); });
    EXPECT_LE(frames, 64 / CorvaFramework::NetBudget() + 2) << "the default run of 64 ends it";
    EXPECT_EQ(Net()->MalformedCount(), 64u);
    EXPECT_EQ(log.Count("protocol error: 64 malformed frames in a row from 127.0.0.1:"), 1u) << log.Text();
    EXPECT_EQ(log.Count(kMalformedLine), 1u);
    ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 10s));

    // The disconnect notice reaches the network manager over the bus in a later frame.
    const std::vector<std::string> box{"0", "网络断开", "网络连接已断开，请检查网络"};
    const auto boxRaised = [&] { return RaisedCount(static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox), box); };
    EXPECT_TRUE(RunUntil([&] { return boxRaised() > 0; }, 10));
    EXPECT_EQ(boxRaised(), 1u);
    // The connection lost before the client held the world on it for the longest wait is a failure, so
    // the way back to the server list waits the back-off first (on the game clock).
    EXPECT_EQ(Manager()->Backoff().Failures(), 1);
    EXPECT_TRUE(RunUntil(
        [] { return CorvaGame::Client::Instance().FSM().CurrentStateID() == GlobalAction::SelectServer; },
        1000));
    EXPECT_LE(LogModule::Instance().CacheLog().size(), kCacheCap);
}

} // namespace
