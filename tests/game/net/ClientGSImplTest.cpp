// The game server module's handler class: the answers to entering and leaving, the kick, the values
// kept while in game, and the agent-key row, with the states and messages they drive.

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "framework/crypto/TableCipher.h"
#include "framework/net/ProtocolRouter.h"
#include "game/app/GameDataManager.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/GuildServices.h"
#include "game/net/ClientGSImpl.h"
#include "game/net/NetServices.h"
#include "protocol/messages/gs_keepalive.h"
#include "protocol/messages/gs_session.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaGame::GameState;
using CorvaGame::GlobalAction;
using CorvaGame::GM;
using CorvaGame::NOTIFY;

// Message ids live in two enums while the bus and the recorded counts use int32_t, so one overload
// for each enum lets the tests name either kind the same way.
int32_t Id(GM id)
{
    return static_cast<int32_t>(id);
}
int32_t Id(NOTIFY id)
{
    return static_cast<int32_t>(id);
}

// Calls the handler's methods directly in most tests and observes three things: the state machine,
// the messages the bus delivers, and the hook calls stored in the fields below.
class ClientGSImplTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        NetManagerFixture::SetUp();
        // These ids are registered after the base set-up so that Record sees them; a count of 0
        // for one of them then means it was not raised, rather than not listened for.
        for (int32_t id :
             {Id(GM::EnterGameSucessed), Id(GM::EnterGameFailed), Id(GM::QuickLogin_EnterGameFailed),
              Id(GM::ExitToSelectRole), Id(NOTIFY::KickBackToLogin), Id(NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &ClientGSImplTest::Record));
        }
        CorvaGame::GameServerHooks& hooks = CorvaGame::GameServerHooks::Current();
        // The hooks write into the fixture's own fields, so a test sees that the handler called
        // out, and with which value, without building a role or a guild.
        hooks.CreateSelf = [this](uint64_t guid) { created.push_back(guid); };
        hooks.OnExitGS = [this] { ++exits; };
        hooks.SetServerTimeOffset = [this](int32_t offset) { timeOffset = offset; };
    }

    void Record(const CorvaFramework::BaseMessage& message) { OnRaised(message); }
    GlobalAction State() { return CorvaGame::Client::Instance().FSM().CurrentStateID(); }
    // Takes the transitions in the given order. An empty road does nothing and leaves the current
    // state, which the first refused-entry case relies on.
    void GoTo(const std::vector<GameState>& road)
    {
        for (GameState key : road)
        {
            CorvaGame::Client::Instance().FSM().Transition(key);
        }
    }
    // The raised messages are delivered in the bus's update.
    void Deliver() { Step(); }

    // The role id 77 and the text "no" are fixed here and expected literally by the tests: 77 in
    // the created list and as the last role, "no" at the start of the refusal box.
    static CorvaFramework::ProtocolPtr<NetworkProtocol::EnterGSAck> EnterAck(int32_t errcode,
                                                                             uint8_t fangchenmi = 0)
    {
        auto ack = NetworkProtocol::EnterGSAck::Create();
        ack->roleguid = 77;
        ack->fangchenmi = fangchenmi;
        ack->errcode = errcode;
        ack->errmsg = "no";
        return ack;
    }

    CorvaGame::ClientGSImpl handler;
    // A list rather than a flag, so that a second creation of the same role still shows as a
    // second entry.
    std::vector<uint64_t> created;
    int exits = 0;
    int32_t timeOffset = 0;
};

TEST_F(ClientGSImplTest, AnAcceptedEntryCreatesTheOwnRoleAndGoesInGameUnlessAlreadyThere)
{
    CorvaTest::GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    GoTo({GameState::GetRoleList, GameState::SelectRole});
    handler.OnRecv_EnterGSAck(*EnterAck(0, 1));
    EXPECT_EQ(State(), GlobalAction::InGame);
    EXPECT_TRUE(CorvaGame::GameDataManager::Instance().IsLogicEnterGS);
    EXPECT_TRUE(CorvaGame::GameDataManager::Instance().FangChenMi);
    EXPECT_EQ(CorvaGame::GameDataManager::Instance().LastEnterRole, 77u);
    EXPECT_EQ(created, std::vector<uint64_t>{77});
    Deliver();
    // Raised by the role selection itself, not a second time by the handler.
    EXPECT_EQ(RaisedCount(Id(GM::EnterGameSucessed)), 1u);
    // The server is asked with a zero wait, so the polling loop keeps running instead of blocking
    // on a frame the client may not have sent yet.
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, log, [&] { return server.WaitForFrame(3, 382, 0ms).has_value(); }, CorvaTest::kSoon));

    // A reconnection inside the game: the success message, no transition, the key asked for again.
    auto* inGame = CorvaGame::Client::Instance().FSM().GetCurrentState<CorvaGame::RecordingGameState>();
    ASSERT_NE(inGame, nullptr);
    // The state id would look the same after leaving and re-entering InGame, so the entry count is
    // what proves that no transition took place.
    const int entries = inGame->Entries();
    handler.OnRecv_EnterGSAck(*EnterAck(0, 2));
    EXPECT_EQ(inGame->Entries(), entries);
    // The first answer left the flag true, so false here shows that the value 2 overwrites it
    // rather than being ignored.
    EXPECT_FALSE(CorvaGame::GameDataManager::Instance().FangChenMi) << "only 1 sets it";
    EXPECT_EQ(created.size(), 2u);
    Deliver();
    EXPECT_EQ(RaisedCount(Id(GM::EnterGameSucessed)), 2u);
    EXPECT_TRUE(NetModuleTest::PumpUntil(
        harness, log, [&] { return server.WaitForFrame(3, 382, 0ms).has_value(); }, CorvaTest::kSoon));
}

TEST_F(ClientGSImplTest, ARefusedEntryGoesByTheStateAndShowsTheNewStatesNumber)
{
    struct Case
    {
        std::vector<GameState> road;
        GlobalAction after;
        // The one failure message expected for this road; the other id must stay at zero, and 0
        // matches neither.
        int32_t failure; // 0: none
    };
    // Each road starts from SelectServer. A refusal in Login, for example, ends in GetRoleList
    // with EnterGameFailed, while one in SelectRole goes back to SelectServer with the box alone.
    const Case cases[] = {
        {{}, GlobalAction::SelectServer, 0},
        {{GameState::Login}, GlobalAction::GetRoleList, Id(GM::EnterGameFailed)},
        {{GameState::QuickLogin}, GlobalAction::GetRoleList, Id(GM::QuickLogin_EnterGameFailed)},
        {{GameState::GetRoleList, GameState::SelectRole}, GlobalAction::SelectServer, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.after));
        // The cases leave the client in different states, so each one is first brought back to the
        // common starting point.
        GoTo({GameState::SelectServer});
        GoTo(c.road);
        raisedMessages.clear();
        created.clear();
        handler.OnRecv_EnterGSAck(*EnterAck(-5));
        EXPECT_EQ(State(), c.after);
        EXPECT_FALSE(CorvaGame::GameDataManager::Instance().IsLogicEnterGS);
        EXPECT_TRUE(created.empty());
        Deliver();
        for (int32_t id : {Id(GM::EnterGameFailed), Id(GM::QuickLogin_EnterGameFailed)})
        {
            EXPECT_EQ(RaisedCount(id), id == c.failure ? 1u : 0u);
        }
        // The number in the box is the state reached after the refusal, not the one it arrived in.
        // For the Login road it is GetRoleList's number.
        const std::string body = "no ( -5 - " + std::to_string(static_cast<int>(c.after)) + " )";
        EXPECT_EQ(RaisedCount(Id(NOTIFY::MessageBox), {"0", "错误", body}), 1u);
    }
}

TEST_F(ClientGSImplTest, TheExitAnswerActsByItsType)
{
    struct Case
    {
        uint8_t exittype;
        int32_t errcode;
        GlobalAction after;
        bool kicked;
        int exits;
    };
    // With errcode 0 the exit hook runs for every type listed, even those that stay InGame; the
    // last row shows that a failed exit of type 2 changes nothing.
    const Case cases[] = {
        {2, 0, GlobalAction::GetRoleList, false, 1},  {4, 0, GlobalAction::SelectServer, true, 1},
        {10, 0, GlobalAction::SelectServer, true, 1}, {3, 0, GlobalAction::InGame, false, 1},
        {9, 0, GlobalAction::InGame, false, 1},       {1, 0, GlobalAction::InGame, false, 1},
        {2, 7, GlobalAction::InGame, false, 0},
    };
    for (const Case& c : cases)
    {
        // Packs both values into one number for the trace: type 10 without error gives 1000, type
        // 2 with error 7 gives 207.
        SCOPED_TRACE(static_cast<int>(c.exittype) * 100 + c.errcode);
        GoTo({GameState::SelectServer, GameState::GetRoleList, GameState::InGame});
        ASSERT_EQ(State(), GlobalAction::InGame);
        // Set before each answer, because the check below tells a cleared flag from an untouched
        // one: errcode 0 clears it whatever the type, and an error leaves it true.
        CorvaGame::GameDataManager::Instance().IsLogicEnterGS = true;
        raisedMessages.clear();
        exits = 0;
        auto ack = NetworkProtocol::ExitGSAck::Create();
        ack->exittype = c.exittype;
        ack->errcode = c.errcode;
        handler.OnRecv_ExitGSAck(*ack);
        Deliver(); // the kick notice takes the network manager to the server list
        EXPECT_EQ(State(), c.after);
        EXPECT_EQ(CorvaGame::GameDataManager::Instance().IsLogicEnterGS, c.errcode != 0);
        EXPECT_EQ(exits, c.exits);
        EXPECT_EQ(RaisedCount(Id(GM::ExitToSelectRole)), c.exittype == 2 && c.errcode == 0 ? 1u : 0u);
        EXPECT_EQ(RaisedCount(Id(NOTIFY::KickBackToLogin)), c.kicked ? 1u : 0u);
        // The notice carries the exit type, so type 4 reads EX-4. For types that do not kick, this
        // same text must not appear at all.
        const std::string bubble = "您已被请离服务器( EX-" + std::to_string(c.exittype) + " )";
        EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {bubble}), c.kicked ? 1u : 0u);
    }
}

TEST_F(ClientGSImplTest, TheKickDisconnectsAndGoesToTheServerListWithItsText)
{
    CorvaTest::GameServer server;
    EnterGame();
    ASSERT_TRUE(ConnectTo(server));
    CorvaGame::GameDataManager::Instance().IsLogicEnterGS = true;
    auto kick = NetworkProtocol::KickRoleNtf::Create();
    kick->errmsg = "bye";
    handler.OnRecv_KickRoleNtf(*kick);
    // Checked before Deliver, so the disconnect and the state change must happen inside the
    // handler call; the box comes later, through the bus.
    EXPECT_FALSE(Net()->IsConnected());
    EXPECT_EQ(State(), GlobalAction::SelectServer);
    EXPECT_TRUE(CorvaGame::GameDataManager::Instance().IsLogicEnterGS) << "a kick leaves it";
    Deliver();
    EXPECT_EQ(RaisedCount(Id(NOTIFY::MessageBox), {"0", "网络断开", "bye"}), 1u);
}

TEST_F(ClientGSImplTest, TheServerClockOffsetWrapsAroundAndMayBeNegative)
{
    // The clock is cut to 32 bits. With local - 30 as the server's time, the unsigned difference
    // is 4294967266, which is -30 as int32_t. The comparison is exact, so the handler must read
    // the same clock value as Now().
    const auto local = static_cast<uint32_t>(Now());
    auto request = NetworkProtocol::ClientVerReq::Create();
    request->time_stamp = local - 30;
    handler.OnRecv_ClientVerReq(*request);
    EXPECT_EQ(timeOffset, -30);
    request->time_stamp = local + 5;
    handler.OnRecv_ClientVerReq(*request);
    EXPECT_EQ(timeOffset, 5);
}

// The offset lands in the guild manager as the guild layer's registration wires it.
TEST_F(ClientGSImplTest, TheServerClockOffsetReachesTheGuildManager)
{
    // Called after SetUp has stored its recording lambda in the offset hook, so the registration
    // has the last word on where the offset goes.
    CorvaGame::RegisterGuildServices();
    auto request = NetworkProtocol::ClientVerReq::Create();
    request->time_stamp = static_cast<uint32_t>(Now()) - 30;
    handler.OnRecv_ClientVerReq(*request);
    EXPECT_EQ(CorvaGame::FactionDataManager::Instance().m_timeInternal, -30);
}

// The row is wired by the network layer's registration: a key frame from the server reaches the game
// data, which warns of an empty key (an enciphered empty text; no bytes at all do not decipher).
TEST_F(ClientGSImplTest, TheAgentKeyAnswerReachesTheGameData)
{
    CorvaGame::RegisterNetServices();
    CorvaTest::GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    const std::vector<uint8_t> cipher = CorvaFramework::TableCipher::Encrypt(std::span<const uint8_t>{});
    // The cipher bytes are preceded by their length in two bytes, low byte first: a length of 300
    // would be sent as 44, 1.
    CorvaTest::Bytes body{static_cast<uint8_t>(cipher.size()), static_cast<uint8_t>(cipher.size() >> 8)};
    body.insert(body.end(), cipher.begin(), cipher.end());
    // Sent over the real connection instead of through the handler member, so the registered route
    // is tested along with the answer.
    ASSERT_TRUE(server.SendFrame(3, 383, body));
    // An empty key alone would prove little, since it could be empty before any answer; the
    // warning is the evidence that the frame was handled.
    EXPECT_TRUE(NetModuleTest::PumpUntil(
        harness, log, [this] { return log.Contains("警告！当前服务器的Key为空！"); }, CorvaTest::kSoon));
    EXPECT_TRUE(CorvaGame::GameDataManager::Instance().ServerSecretKey.empty());
}

} // namespace
