// The login states and the login module's handlers on a client with its network manager, against the
// loopback game server: the connection key, the account and mobile login requests, the login replies
// by error and state, the role list, deletion and recovery, kicks, re-login and the heartbeat.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "game/app/GameDataManager.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/gui/MessageBoxManger.h"
#include "game/login/ClientDBImpl.h"
#include "game/login/LoginManager.h"
#include "game/login/LoginServices.h"
#include "game/login/LoginState.h"
#include "game/login/MobileLoginState.h"
#include "platform/engine/Application.h"
#include "protocol/messages/ClientDBMessages.h"
#include "tables/launcher.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace std::chrono_literals;

template <class M> CorvaTest::Bytes Body(const M& message)
{
    CorvaFramework::WireWriter writer;
    message.WriteBody(writer);
    return CorvaTest::Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

template <class M> typename M::Ptr Decode(const CorvaTest::Bytes& body)
{
    CorvaFramework::WireReader reader(body);
    return M::FromStream(reader);
}

CorvaTest::Bytes LoginAckBody(uint32_t dbobjid, int32_t errcode, const std::string& errmsg)
{
    auto ack = NetworkProtocol::LoginAck::Create();
    ack->dbobjid = dbobjid;
    ack->errcode = errcode;
    ack->errmsg = errmsg;
    return Body(*ack);
}

GameDataManager::RoleBrief Role(uint64_t guid, const std::string& name, uint8_t status, uint64_t deleteTime)
{
    auto role = std::make_shared<Role_Brief_Info>();
    role->guid = guid;
    role->name = name;
    role->status = status;
    role->delete_time = deleteTime;
    return role;
}

class LoginRoadTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        ClientVersionDataPool::Instance().Clear(); // the sub-package case reads the first row
        RegisterLoginServices();
        ManagerFactory::Register<MessageBoxManger>("CorvaGame.MessageBoxManger");
        // The stored account as the archive layer registers it: the device archive's user record.
        RegisterArchiveServices();
        NetManagerFixture::SetUp();
        ASSERT_NE(Managers::Archiver(), nullptr);
        for (const auto& [key, value] :
             {std::pair{"account", "Bob.张"}, std::pair{"current", "Bob.张"}, std::pair{"pwd", "secret"}})
        {
            Managers::Archiver()->SetData("UserArchiver", key, Platform::Runtime::Boxed(std::string(value)));
        }
        for (GM id :
             {GM::LoginSuccessed, GM::ExitLogin, GM::LoginFailed, GM::NetConnected, GM::EnterGameSucessed,
              GM::DeleteRoleSucessed, GM::DeleteRoleFailed, GM::RecoverRoleSucessed, GM::CreateRoleFailed})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &LoginRoadTest::OnRaised));
        }
    }
    void TearDown() override
    {
        NetManagerFixture::TearDown();
        ClientVersionDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
    }

    GlobalFSM& Fsm() { return Client::Instance().FSM(); }
    GlobalAction StateID() { return Fsm().CurrentStateID(); }
    static GameDataManager& Data() { return GameDataManager::Instance(); }
    std::vector<std::string> Boxes() const
    {
        MessageBoxManger* boxes = Managers::MessageBox();
        return boxes != nullptr ? boxes->Messages() : std::vector<std::string>();
    }

    // Connects and delivers the connection key.
    void ConnectWithKey(CorvaTest::GameServer& server, const std::vector<uint8_t>& key)
    {
        ASSERT_TRUE(ConnectTo(server));
        auto ntf = NetworkProtocol::RandKeyNtf::Create();
        ntf->code_len = static_cast<uint32_t>(key.size());
        ntf->code = key;
        ASSERT_TRUE(server.SendFrame(1, 12, Body(*ntf)));
        ASSERT_TRUE(Pump([&] { return Data().RandKey == key; }));
    }

    bool Pump(const std::function<bool()>& condition)
    {
        return NetModuleTest::PumpNetwork(harness, log, *Net(), condition, CorvaTest::kSoon);
    }

    // The frames of these ids the server has received, after driving the client until there are `count`.
    std::vector<CorvaTest::ClientFrame> FramesOf(const CorvaTest::GameServer& server, uint16_t moduleId,
                                                 uint16_t protocolId, size_t count = 1)
    {
        std::vector<CorvaTest::ClientFrame> found;
        Pump(
            [&]
            {
                found.clear();
                for (const auto& frame : server.Frames())
                {
                    if (frame.moduleId == moduleId && frame.protocolId == protocolId)
                    {
                        found.push_back(frame);
                    }
                }
                return found.size() >= count;
            });
        return found;
    }

    // A reply handed to the login handlers without the wire.
    static void Feed(uint16_t protocolid, const CorvaTest::Bytes& body)
    {
        ClientDBImpl handlers;
        CorvaFramework::WireReader reader(body);
        ASSERT_TRUE(handlers.DispatchProtocol(protocolid, reader));
    }
};

// Connection key, account login, the reply and the role list state; the request carries the proof,
// never the password, and the account exactly as stored.
TEST_F(LoginRoadTest, AccountLoginSendsTheProofAndTheReplyLeadsToTheRoleList)
{
    CorvaTest::CDebugCapture capture;
    CorvaTest::GameServer server;
    server.SetReply(1, 0, {CorvaTest::WireFrame{1, 1, LoginAckBody(77, 0, "")}});
    const std::vector<uint8_t> key = {9, 8, 7, 6, 5};
    ConnectWithKey(server, key);
    EXPECT_TRUE(capture.Contains("连接服务器成功"));
    EXPECT_TRUE(capture.Contains("Client.Instance.FSM.CurrentStateID : SelectServer"));

    Managers::Archiver()->SetData("UserArchiver", "roleName", Platform::Runtime::Boxed(std::string("Hero")));
    Fsm().Transition(GameState::Login);
    ASSERT_EQ(StateID(), GlobalAction::Login);
    Bus().SendImmediate(NOTIFY::AccountInputCompleted);
    const auto frames = FramesOf(server, 1, 0);
    ASSERT_EQ(frames.size(), 1u);
    const auto request = Decode<NetworkProtocol::LoginReq>(frames[0].body);
    EXPECT_EQ(request->UserName, "Bob.张");
    const auto proof = CorvaFramework::CryptoUtility::CreatePasswordMd5("Bob.张", "secret", key);
    ASSERT_TRUE(proof);
    EXPECT_EQ(request->password, *proof);
    EXPECT_EQ(request->pwd_len, 16u);
    EXPECT_EQ(request->client_type, 3);
    EXPECT_EQ(request->client_protocol_md5, "1,2,3,7,15,16");
    EXPECT_FALSE(request->hwid.empty());
    EXPECT_EQ(request->session_key, 0u);
    EXPECT_TRUE(capture.Contains("账号密码登录"));
    EXPECT_FALSE(capture.Contains("secret"));

    ASSERT_TRUE(Pump([&] { return StateID() == GlobalAction::GetRoleList; }));
    EXPECT_EQ(Data().LoginUserID, 77u);
    // No last role for this account (the archive reads an empty value as "nil").
    EXPECT_EQ(Managers::Archiver()->Get<UserArchiver>()->GetRoleName(), "nil");
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::LoginSuccessed)), 1u);
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::ExitLogin)), 1u);
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::NetConnected)), 1u);
}

// Two submissions send two requests; leaving and entering again does not double the handlers.
TEST_F(LoginRoadTest, EachSubmissionSendsOneRequestAcrossReentries)
{
    CorvaTest::GameServer server;
    ConnectWithKey(server, {1});
    Fsm().Transition(GameState::Login);
    Bus().SendImmediate(NOTIFY::AccountInputCompleted);
    Bus().SendImmediate(NOTIFY::AccountInputCompleted);
    Fsm().Transition(GameState::SelectServer);
    Fsm().Transition(GameState::Login);
    Bus().SendImmediate(NOTIFY::AccountInputCompleted);
    EXPECT_EQ(FramesOf(server, 1, 0, 3).size(), 3u);
    Step(3);
    EXPECT_EQ(FramesOf(server, 1, 0, 3).size(), 3u);
}

TEST_F(LoginRoadTest, WithoutAServerAddressTheLoginShowsTheBoxAndGoesBackToTheServerList)
{
    Fsm().Transition(GameState::Login);
    Bus().SendImmediate(NOTIFY::AccountInputCompleted);
    EXPECT_EQ(StateID(), GlobalAction::SelectServer);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("提示|当前服务器无法连接，请稍候再试！"), std::string::npos) << boxes[0];
}

// Login errors in the account login: 3 only starts the repeat, 46 and 47 reconnect to the chosen
// server of that name, others go back to the server list.
TEST_F(LoginRoadTest, LoginErrorsByCode)
{
    CorvaTest::GameServer server;
    CorvaTest::GameServer chosen;
    auto group = std::make_shared<ServerList>();
    group->GroupID = 4;
    for (const auto& [name, port] :
         {std::pair<std::string, uint16_t>{"Other", server.Port()}, {"East", chosen.Port()}})
    {
        auto entry = std::make_shared<ServerData>();
        entry->ServerName = name;
        entry->ServerIP = "127.0.0.1";
        entry->ServerPort = port;
        group->ServerInfo.push_back(entry);
    }
    ServerListDataPool::Instance().Add(4, group);
    Data().GroupID = 4;
    Data().ServerName = "East";
    ConnectWithKey(server, {1});
    UserArchiver* user = Managers::Archiver()->Get<UserArchiver>();
    ASSERT_NE(user, nullptr);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"account", "bob"},
                                     {"current", "bob"},
                                     {"pwd", "old"},
                                     {"roleName", "Hero"}})
    {
        Managers::Archiver()->SetData("UserArchiver", key, Platform::Runtime::Boxed(value));
    }
    ASSERT_EQ(user->GetPassword(), "old");

    Fsm().Transition(GameState::Login);
    EXPECT_FALSE(Manager()->LoginReqFailError3Flag());
    Feed(1, LoginAckBody(0, 3, "again"));
    EXPECT_TRUE(Manager()->LoginReqFailError3Flag());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StateID(), GlobalAction::Login);

    Feed(1, LoginAckBody(0, 46, "password changed"));
    EXPECT_EQ(StateID(), GlobalAction::Login);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("passwordError|password changed"), std::string::npos) << Boxes()[0];
    EXPECT_TRUE(Pump([&] { return chosen.AcceptedConnections() == 1; }));
    EXPECT_EQ(user->GetPassword(), "");
    EXPECT_NE(user->GetRoleName(), "Hero");
    EXPECT_EQ(user->GetAccount(), "bob");

    Feed(1, LoginAckBody(0, 9, "banned"));
    EXPECT_EQ(StateID(), GlobalAction::SelectServer);
    Feed(1, LoginAckBody(0, 9, "banned"));
    EXPECT_EQ(StateID(), GlobalAction::SelectServer);
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::LoginFailed)), 3u);
}

TEST_F(LoginRoadTest, SuccessInAnUnexpectedStateIsLoggedAndStillReportsTheSubPackage)
{
    CorvaTest::CDebugCapture capture;
    auto row = std::make_shared<ClientVersion>();
    row->IsSubPackage = "1";
    row->AgentID = "agent5";
    ClientVersionDataPool::Instance().Add(row);
    Fsm().Transition(GameState::ExitClient);
    Feed(1, LoginAckBody(12, 0, ""));
    EXPECT_TRUE(capture.Contains("Client state error ! ExitClient"));
    EXPECT_TRUE(capture.Contains("请求发送推广员归属子母包信息：agent5"));
    EXPECT_EQ(LoginManager::Instance().UserName(), "12");
}

TEST_F(LoginRoadTest, RoleListInGameEntersTheLastRoleAndIsIgnoredInRoleSelection)
{
    CorvaTest::CDebugCapture capture;
    auto ack = NetworkProtocol::GetRoleListAck::Create();
    ack->last_role = 123;
    const CorvaTest::Bytes body = Body(*ack);
    Fsm().Transition(GameState::GetRoleList);
    Fsm().Transition(GameState::SelectRole);
    Feed(10, body);
    EXPECT_TRUE(capture.Contains("Client state error ! SelectRole"));
    EXPECT_FALSE(capture.Contains("Req Enter GS. "));
    EnterGame();
    Feed(10, body);
    EXPECT_TRUE(capture.Contains("Req Enter GS. "));
}

// Deletion marks a role first and removes it on the second confirmation; the list is kept in
// deletion-time order. A reply for a role not in the list leaves the list as it is.
TEST_F(LoginRoadTest, DeletionMarksThenRemovesAndUnknownRolesLeaveTheListUnchanged)
{
    CorvaTest::CDebugCapture capture;
    Data().RoleBriefInfos = std::vector<GameDataManager::RoleBrief>{Role(1, "a", 0, 0), Role(2, "b", 2, 50)};
    auto ack = NetworkProtocol::DeleteRoleAck::Create();
    ack->guid = 1;
    Feed(6, Body(*ack));
    ASSERT_EQ(Data().RoleBriefInfos->size(), 2u);
    EXPECT_EQ((*Data().RoleBriefInfos)[0]->guid, 1u); // now the latest deletion time
    EXPECT_EQ((*Data().RoleBriefInfos)[0]->status, 2);
    EXPECT_GT((*Data().RoleBriefInfos)[0]->delete_time, 50u);
    Feed(6, Body(*ack));
    ASSERT_EQ(Data().RoleBriefInfos->size(), 1u);
    EXPECT_EQ((*Data().RoleBriefInfos)[0]->guid, 2u);
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::DeleteRoleSucessed), {"1", "a"}), 2u);

    ack->guid = 99;
    Feed(6, Body(*ack));
    EXPECT_EQ(Data().RoleBriefInfos->size(), 1u);
    Data().RoleBriefInfos.reset();
    Feed(6, Body(*ack));
    EXPECT_FALSE(Data().RoleBriefInfos);
    EXPECT_TRUE(capture.Contains("删除角色返回的角色不在角色列表中：99"));
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::DeleteRoleFailed)), 2u);

    auto recover = NetworkProtocol::RecoverRoleAck::Create();
    recover->recoverrole = NetworkProtocol::ROLE_BRIEF_INFO::Create();
    recover->recoverrole->dye = NetworkProtocol::DYE_INFO::Create();
    recover->recoverrole->guid = 2;
    recover->recoverrole->name = "b again";
    Data().RoleBriefInfos = std::vector<GameDataManager::RoleBrief>{Role(2, "b", 2, 50)};
    Feed(8, Body(*recover));
    EXPECT_EQ((*Data().RoleBriefInfos)[0]->name, "b again");
    recover->recoverrole->guid = 3;
    Feed(8, Body(*recover));
    EXPECT_EQ(Data().RoleBriefInfos->size(), 1u);
    EXPECT_FALSE(capture.Contains("恢复角色返回的角色不在角色列表中")) << "nothing beyond what the handler writes";
}

TEST_F(LoginRoadTest, KickGoesToTheServerListAndShowsTheCodeNotTheServerText)
{
    CorvaTest::GameServer server;
    ConnectWithKey(server, {1});
    EnterGame();
    auto kick = NetworkProtocol::KickUserNtf::Create();
    kick->errcode = 5;
    kick->errmsg = "server says";
    ASSERT_TRUE(server.SendFrame(1, 11, Body(*kick)));
    ASSERT_TRUE(Pump([&] { return StateID() == GlobalAction::SelectServer; }));
    Step();
    EXPECT_FALSE(Net()->IsConnected());
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(NOTIFY::MessageBox), {"0", "提示", "您已被请离服务器( 5 )"}),
              1u);
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::ResetGameData)), 1u);
}

TEST_F(LoginRoadTest, HeartbeatIsAnsweredAndReLoginRepliesByCode)
{
    CorvaTest::GameServer server;
    ConnectWithKey(server, {1});
    ASSERT_TRUE(server.SendFrame(1, 21));
    EXPECT_EQ(FramesOf(server, 1, 22).size(), 1u);

    auto relogin = NetworkProtocol::ReLoginAck::Create();
    Feed(14, Body(*relogin));
    relogin->errcode = 2;
    EXPECT_FALSE(Manager()->AutoReconnectFailFlag());
    Feed(14, Body(*relogin));
    EXPECT_TRUE(Manager()->AutoReconnectFailFlag());
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(GM::EnterGameSucessed)), 1u);
}

// The mobile login sends the web service's account and token; the token's length counts its bytes.
TEST_F(LoginRoadTest, MobileLoginSendsTheTokenAndBackToLoginLeadsToTheAccountLogin)
{
    CorvaTest::GameServer server;
    server.SetReply(1, 17, {CorvaTest::WireFrame{1, 1, LoginAckBody(31, 0, "")}});
    ConnectWithKey(server, {1});
    LoginManager::Instance().RequestRefreshLoginToken("13800000000", "tök");
    Fsm().Transition(GameState::SelectLoginType);
    ASSERT_EQ(StateID(), GlobalAction::SelectLoginType);
    Bus().SendImmediate(NOTIFY::SelectMobileLogin);
    ASSERT_EQ(StateID(), GlobalAction::MobileLogin);
    Bus().SendImmediate(NOTIFY::MobileAccountInputCompleted);
    const auto frames = FramesOf(server, 1, 17);
    ASSERT_EQ(frames.size(), 1u);
    const auto request = Decode<NetworkProtocol::LoginReq3rd>(frames[0].body);
    EXPECT_EQ(request->user_name, "13800000000");
    const std::string token = "M^tök^" + Platform::Engine::Application::Identifier();
    EXPECT_EQ(request->token, std::vector<uint8_t>(token.begin(), token.end()));
    EXPECT_EQ(request->token_len, token.size());
    EXPECT_EQ(request->platform, "webst");
    ASSERT_TRUE(Pump([&] { return StateID() == GlobalAction::GetRoleList; }));
    EXPECT_EQ(Data().LoginUserID, 31u);
    // The verified number becomes the selected account, the token its password.
    UserArchiver* user = Managers::Archiver()->Get<UserArchiver>();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetAccount(), "13800000000");
    EXPECT_EQ(user->GetPassword(), "tök");
    EXPECT_EQ(user->GetLoginType(), "1");

    // The login-type state, left long ago, still answers its notices; the current state decides.
    Fsm().Transition(GameState::SelectServer);
    Fsm().Transition(GameState::SelectLoginType);
    Bus().SendImmediate(NOTIFY::SelectMobileLogin);
    Bus().SendImmediate(NOTIFY::BackToSelectLogin);
    EXPECT_EQ(StateID(), GlobalAction::Login);
    Bus().SendImmediate(NOTIFY::BackToSelectLogin);
    EXPECT_EQ(StateID(), GlobalAction::SelectServer);
    Bus().SendImmediate(NOTIFY::SelectAccountLogin); // the server list accepts Login
    EXPECT_EQ(StateID(), GlobalAction::Login);
}

} // namespace
