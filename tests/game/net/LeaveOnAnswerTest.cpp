// Answers that send the player to the server list close the game connection on the spot: after an exit
// answer that removes the player, or a refused entry in game, nothing more of the old connection reaches
// a handler, even a frame that came in the same read. The server's text reaches the log escaped.

#include <chrono>
#include <string>
#include <vector>

#include "game/app/GameDataManager.h"
#include "protocol/messages/gs_session.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaGame::GameState;
using CorvaGame::GlobalAction;
using CorvaTest::WireFrame;
using NetManagerSupport::Body;

class LeaveOnAnswerTest : public NetManagerSupport::NetManagerFixture
{
protected:
    GlobalAction State() { return CorvaGame::Client::Instance().FSM().CurrentStateID(); }

    // Connected and in game, as after entering the game server.
    void ConnectInGame()
    {
        auto& fsm = CorvaGame::Client::Instance().FSM();
        fsm.Transition(GameState::SelectServer);
        ASSERT_TRUE(ConnectTo(server));
        fsm.Transition(GameState::GetRoleList);
        fsm.Transition(GameState::InGame);
        ASSERT_EQ(State(), GlobalAction::InGame);
        CorvaGame::GameDataManager::Instance().IsLogicEnterGS = true;
        raisedMessages.clear();
    }

    // A frame that, when handled, shows its own box: the mark of a later frame of the old connection.
    static WireFrame LateKick()
    {
        auto kick = NetworkProtocol::KickRoleNtf::Create();
        kick->errmsg = "late";
        return {3, NetworkProtocol::KickRoleNtf::protocolid, Body(*kick)};
    }
    size_t LateKicksHandled() const
    {
        return RaisedCount(NetManagerSupport::Id(CorvaGame::NOTIFY::MessageBox), {"0", "网络断开", "late"});
    }

    // The answer and the late frame in one write, so that both come in one read of the client.
    void SendWithLateFrame(const WireFrame& answer)
    {
        const std::vector<WireFrame> frames{answer, LateKick()};
        ASSERT_TRUE(server.SendCoalesced(frames));
    }

    CorvaTest::GameServer server;
};

TEST_F(LeaveOnAnswerTest, AnExitAnswerThatRemovesThePlayerClosesTheConnectionOnIt)
{
    struct Case
    {
        uint8_t exittype;
        int32_t errcode;
        bool closes;
    };
    // 2 (back to the role list) and a failed exit keep the connection: their late frame is handled.
    const Case cases[] = {{4, 0, true}, {5, 0, true}, {6, 0, true}, {10, 0, true}, {2, 0, false}, {4, 7, false}};
    size_t closed = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.exittype) * 100 + c.errcode);
        ConnectInGame();
        if (HasFatalFailure())
        {
            return;
        }
        // The previous case's connection was ended by the client's new connect, when it was still open.
        closed = server.ClosedConnections();
        auto ack = NetworkProtocol::ExitGSAck::Create();
        ack->exittype = c.exittype;
        ack->errcode = c.errcode;
        ack->errmsg = "bye";
        SendWithLateFrame({3, NetworkProtocol::ExitGSAck::protocolid, Body(*ack)});
        if (c.closes)
        {
            ASSERT_TRUE(PumpNetwork([] { return !Net()->IsConnected(); }));
            EXPECT_TRUE(server.WaitForClosedConnections(closed + 1, 10s)) << "closed by the client";
            Step(3); // the kick notice is delivered; the server list follows
            EXPECT_EQ(State(), GlobalAction::SelectServer);
            EXPECT_EQ(LateKicksHandled(), 0u) << "a frame of the closed connection was handled";
            EXPECT_FALSE(CorvaGame::GameDataManager::Instance().IsLogicEnterGS);
        }
        else
        {
            // The late kick is handled and closes the connection itself.
            ASSERT_TRUE(PumpNetwork([this] { return LateKicksHandled() == 1; }));
        }
    }
}

TEST_F(LeaveOnAnswerTest, ARefusedEntryInGameClosesTheConnectionAndLogsTheServersTextEscaped)
{
    ConnectInGame();
    const size_t closed = server.ClosedConnections();
    auto ack = NetworkProtocol::EnterGSAck::Create();
    ack->errcode = -5;
    ack->errmsg = "维护中\r\nFAKE: forged line\x01";
    SendWithLateFrame({3, NetworkProtocol::EnterGSAck::protocolid, Body(*ack)});
    ASSERT_TRUE(PumpNetwork([] { return !Net()->IsConnected(); }));
    EXPECT_TRUE(server.WaitForClosedConnections(closed + 1, 10s));
    EXPECT_EQ(State(), GlobalAction::SelectServer);
    Step(3);
    EXPECT_EQ(LateKicksHandled(), 0u) << "a frame of the closed connection was handled";
    // The box shows the text as it came; the log line holds it on one line.
    EXPECT_EQ(RaisedCount(NetManagerSupport::Id(CorvaGame::NOTIFY::MessageBox),
                          {"0", "错误", std::string(ack->errmsg) + " ( -5 - 7 )"}),
              1u);
    EXPECT_TRUE(log.Contains("维护中\\r\\nFAKE: forged line\\x01"));
    for (const auto& line : log.Lines())
    {
        const bool mentions = line.text.find("FAKE") != std::string::npos;
        EXPECT_TRUE(!mentions || line.text.find("\\r\\nFAKE") != std::string::npos)
            << "the server's text broke the line: " << line.text;
    }
}

} // namespace
