// The quick and channel login states with every registration the client makes, the loopback game server
// and the loopback HTTPS peer's account service: the login request each stored login type sends, the
// last-role shortcut and its enter-game request, the failure roads, what the archive keeps, and handlers that
// are registered once however often the state is visited.

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/device/DeviceUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/WireReader.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/login/LoginManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/LoginProof.h"
#include "protocol/messages/gs_keepalive.h"
#include "protocol/messages/gs_session.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/framework/net/NetModuleTestSupport.h"
#include "tests/game/login/AccountServiceSupport.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace std::chrono_literals;
using CorvaFramework::BaseMessage;
using A = GlobalAction;

// The one channel platform the channel tests set.
class ChannelOn final : public CorvaFramework::IChannelSDK
{
public:
    int ChannelPlatform() const override { return 7; }
    void RequestExit() override {}
};

RoleListReply::Records Records(std::initializer_list<std::pair<uint64_t, uint8_t>> roles)
{
    RoleListReply::Records records;
    for (const auto& [guid, status] : roles)
    {
        auto record = NetworkProtocol::ROLE_BRIEF_INFO::Create();
        record->guid = guid;
        record->name = "r" + std::to_string(guid);
        record->status = status;
        records.push_back(std::move(record));
    }
    return records;
}

class QuickLoginStatesTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        ClientVersionDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        account.AddServiceRows();
        LoginManager::ResetInstanceForTests();
        // An area, so that the server list stays the server list.
        BootConfigDataPool::Instance().Clear();
        BootConfigDataPool::Instance().GetBoot(0, true);
        RegisterGameServices();
        ASSERT_NO_FATAL_FAILURE(NetManagerFixture::SetUp());
        CorvaFramework::LoomUtility::Initialize();
        CorvaFramework::CDebug::IsTestState = true;
        bus = CorvaFramework::Modules::Message();
        ASSERT_NE(Managers::Archiver(), nullptr);
        // The channel SDK's bridge, whose plugins are platform code this machine has not.
        GameStateHooks& hooks = GameStateHooks::Current();
        hooks.RequestLogin = [this] { Call("sdk login"); };
        hooks.BackServer = [this] { Call("back server"); };
        hooks.SetChangeAccount = [this](bool change) { Call(change ? "change account" : "keep account"); };
        hooks.OnConnectServerSuccess = [this] { Call("adapter connected"); };
        hooks.OnLoginSucessed = [this] { Call("adapter login ok"); };
        hooks.OnLoginFailed = [this] { Call("adapter login failed"); };
        hooks.GetPlatformName = [] { return std::string("plat"); };
        hooks.GetUerName = [] { return std::string("user"); };
        for (int id :
             {static_cast<int>(NOTIFY::OpenWnd), static_cast<int>(GM::QuickLogin_LoginSuccessed),
              static_cast<int>(GM::QuickLogin_EnterGameSucessed), static_cast<int>(GM::EnterGameSucessed),
              static_cast<int>(GM::SdkLoginSuccess), static_cast<int>(NOTIFY::MessageBox)})
        {
            bus->Register(id, CorvaFramework::OnMessage(this, [this, id](const BaseMessage& m)
                                                        { heard.push_back(Heard(id, m)); }));
        }
        auto group = std::make_shared<ServerList>();
        group->GroupID = 12;
        auto server = std::make_shared<ServerData>();
        server->GroupID = 12;
        server->ServerName = "East";
        server->ServerIP = "127.0.0.1";
        server->ServerPort = server_.Port();
        server->AreaID = 101;
        group->ServerInfo.push_back(server);
        ServerListDataPool::Instance().Clear();
        ServerListDataPool::Instance().Add(group->GroupID, group);
        GameDataManager& data = GameDataManager::Instance();
        data.GroupID = 12;
        data.ServerName = "East";
        data.SetAreaID(101);
    }
    void TearDown() override
    {
        // The account service answers what the states asked before the peer goes.
        Settle();
        CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IChannelSDK>());
        NetManagerFixture::TearDown();
        LoginManager::ResetInstanceForTests();
        FrameworkGlobalConfigDataPool::Instance().Clear();
    }

    // Waits until the account service has answered every request, delivering the replies in frames.
    void Settle()
    {
        AccountServiceSupport::Settle([this] { Step(); });
    }
    // The bodies the account service received for one action, oldest first.
    std::vector<std::string> Requests(const std::string& act) const
    {
        return AccountServiceSupport::Requests(account.peer, act);
    }
    // A token refresh's body names the phone and the token it refreshes.
    static bool Refreshes(const std::string& body, const std::string& token)
    {
        return body.find("%22username%22%3a%2213800000000%22%2c%22logintoken%22%3a%22" + token + "%22") !=
               std::string::npos;
    }
    static LoginManager& Web() { return LoginManager::Instance(); }

    static std::string Heard(int id, const BaseMessage& m)
    {
        switch (id)
        {
        case static_cast<int>(NOTIFY::OpenWnd):
            return "open " + m.Get<std::string>(0);
        case static_cast<int>(GM::QuickLogin_LoginSuccessed):
            return "GM QuickLogin_LoginSuccessed";
        case static_cast<int>(GM::QuickLogin_EnterGameSucessed):
            return "GM QuickLogin_EnterGameSucessed";
        case static_cast<int>(GM::EnterGameSucessed):
            return "GM EnterGameSucessed";
        case static_cast<int>(GM::SdkLoginSuccess):
            return "GM SdkLoginSuccess";
        default:
            return "box " + m.Get<std::string>(1) + " " + m.Get<std::string>(2);
        }
    }

    void Call(const std::string& call) { calls.push_back(call); }

    // Writes the user record as the windows do.
    static void Store(const std::string& key, const std::string& value)
    {
        Managers::Archiver()->SetData("UserArchiver", key, Archiver::Boxed(value));
    }
    // The selected account with its stored password.
    static void StoreAccount(const std::string& account, const std::string& password)
    {
        Store("account", account);
        Store("current", account);
        Store("pwd", password);
    }
    static UserArchiver& User() { return *Managers::Archiver()->Get<UserArchiver>(); }

    void Start(A start)
    {
        auto it = std::find_if(fsm.Types.begin(), fsm.Types.end(),
                               [&](const auto& make) { return make()->ID() == start; });
        std::rotate(fsm.Types.begin(), it, it + 1);
        fsm.Initialization();
        fsm.EnterCurrent(A::None);
        Step();
    }

    void Notify(NOTIFY id)
    {
        bus->Send(id);
        Step();
    }

    void ConnectToServer() { ASSERT_TRUE(ConnectTo(server_)); }

    // Whether a frame of M reached the server before a keep-alive queued now: once the keep-alive has
    // arrived, anything sent before it has too.
    template <class M> bool ArrivedBeforeMarker()
    {
        using Marker = NetworkProtocol::ClientKeepAlive;
        auto marker = Marker::Create();
        EXPECT_TRUE(Net()->Send(marker));
        EXPECT_TRUE(PumpNetwork(
            [&] { return server_.WaitForFrame(Marker::moudleid, Marker::protocolid, 0ms).has_value(); }));
        return server_.WaitForFrame(M::moudleid, M::protocolid, 0ms).has_value();
    }

    template <class M> typename M::Ptr Received()
    {
        std::optional<CorvaTest::ClientFrame> frame;
        EXPECT_TRUE(NetModuleTest::PumpUntil(
            harness, log,
            [&] { return (frame = server_.WaitForFrame(M::moudleid, M::protocolid, 0ms)).has_value(); },
            CorvaTest::kSoon));
        if (!frame)
        {
            return nullptr;
        }
        CorvaFramework::WireReader reader(frame->body);
        return M::FromStream(reader);
    }

    QuickLoginState& Quick() { return *fsm.GetState<QuickLoginState>(A::QuickLogin); }
    SdkLoginState& Sdk() { return *fsm.GetState<SdkLoginState>(A::SdkLogin); }

    CorvaTest::GameServer server_;
    AccountServiceSupport::AccountPeer account;
    CorvaFramework::MessageModule* bus = nullptr;
    GlobalFSM fsm;
    std::vector<std::string> calls;
    std::vector<std::string> heard;
};

// Mobile-number login: the first notice only refreshes the stored token at the account service; the
// second sends the external login with the platform "webst", the fresh token and its UTF-8 byte count; a
// new visit starts at step one.
TEST_F(QuickLoginStatesTest, MobileLoginRefreshesTheTokenFirstThenSendsTheExternalLogin)
{
    ConnectToServer();
    const std::string issued = AccountServiceSupport::IssueLoginToken("13800000000", [this] { Step(); });
    ASSERT_EQ(issued.size(), 40u);
    StoreAccount("13800000000", issued);
    Store("loginType", "1");
    Start(A::QuickLogin);
    EXPECT_EQ(heard, std::vector<std::string>{"open QuickLogin"});
    Notify(NOTIFY::QuickLogin_LoginAccount);
    Settle();
    std::vector<std::string> refreshes = Requests("logintoken");
    ASSERT_EQ(refreshes.size(), 2u) << "the issue, then the refresh";
    EXPECT_TRUE(Refreshes(refreshes[1], issued)) << refreshes[1];
    const std::string fresh = Web().LoginToken();
    ASSERT_EQ(fresh.size(), 40u);
    ASSERT_NE(fresh, issued);
    EXPECT_TRUE(Quick().MobileLoginCheck());
    Notify(NOTIFY::QuickLogin_LoginAccount);
    auto request = Received<NetworkProtocol::LoginReq3rd>();
    ASSERT_TRUE(request);
    const std::string token = "M^" + fresh + "^" + Platform::Engine::Application::Identifier();
    EXPECT_EQ(request->user_name, "13800000000");
    EXPECT_EQ(std::string(request->token.begin(), request->token.end()), token);
    EXPECT_EQ(request->token_len, token.size());
    EXPECT_EQ(request->platform, "webst");
    EXPECT_EQ(request->login_ip, 0u);
    EXPECT_EQ(request->hwid, CorvaFramework::DeviceUtility::GetMACInfo());
    EXPECT_EQ(Requests("logintoken").size(), 2u) << "the second step refreshes nothing";
    // Out and back in: one handler, first step again, with the token the archive still keeps.
    fsm.Transition(GameState::Login);
    fsm.Transition(GameState::SelectLoginType);
    fsm.Transition(GameState::QuickLogin);
    Notify(NOTIFY::QuickLogin_LoginAccount);
    Settle();
    refreshes = Requests("logintoken");
    ASSERT_EQ(refreshes.size(), 3u);
    EXPECT_TRUE(Refreshes(refreshes[2], issued)) << refreshes[2];
    // The first step sent no login.
    EXPECT_FALSE(ArrivedBeforeMarker<NetworkProtocol::LoginReq3rd>());
    EXPECT_TRUE(calls.empty());
}

// A channel login type without a channel platform, and the account type, both send the ordinary
// login with the proof of the stored password and the connection key.
TEST_F(QuickLoginStatesTest, AccountLoginSendsTheProofOfTheStoredPassword)
{
    ConnectToServer();
    StoreAccount("Player", "secret");
    Store("loginType", "2");
    GameDataManager::Instance().RandKey = {1, 2, 3, 4};
    Start(A::QuickLogin);
    Notify(NOTIFY::QuickLogin_LoginAccount);
    auto request = Received<NetworkProtocol::LoginReq>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->UserName, "Player");
    const std::vector<uint8_t> proof =
        NetworkProtocol::LoginProof::Make("Player", "secret", std::vector<uint8_t>{1, 2, 3, 4});
    EXPECT_EQ(request->password, proof);
    EXPECT_EQ(request->pwd_len, proof.size());
    EXPECT_TRUE(calls.empty());
    // With a channel platform the channel SDK logs in instead.
    CorvaFramework::AppServices::Install(
        std::shared_ptr<CorvaFramework::IChannelSDK>(std::make_shared<ChannelOn>()));
    Notify(NOTIFY::QuickLogin_LoginAccount);
    EXPECT_EQ(calls, std::vector<std::string>{"sdk login"});
}

// After the login reply: the role list is asked for, the account type asks the account service whether
// the account has a phone, and the mobile type keeps the token the service issued last as its password
// and asks nothing.
TEST_F(QuickLoginStatesTest, LoginReplyAsksForTheRolesAndKeepsTheMobileToken)
{
    ConnectToServer();
    StoreAccount("acc", "");
    Start(A::QuickLogin);
    ASSERT_TRUE(Web().CheckIsBindPhone());
    Quick().OnLoginSuccessed(77);
    EXPECT_TRUE(Received<NetworkProtocol::GetRoleListReq>());
    Settle();
    const std::vector<std::string> asked = Requests("checkbind");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "POST /account? act=checkbind&username=acc");
    EXPECT_FALSE(Web().CheckIsBindPhone()) << "the service knows no phone of this account";
    EXPECT_EQ(Quick().ObjId(), 77u);
    const std::string issued = AccountServiceSupport::IssueLoginToken("13800000000", [this] { Step(); });
    ASSERT_EQ(issued.size(), 40u);
    Store("loginType", "1");
    Quick().OnLoginSuccessed(78);
    EXPECT_EQ(User().GetPassword(), issued);
    EXPECT_EQ(User().GetAccount(), "acc");
    Settle();
    EXPECT_EQ(Requests("checkbind").size(), 1u);
    EXPECT_TRUE(calls.empty());
}

// The shortcut needs a last role and an archived role name; otherwise the role list follows.
TEST_F(QuickLoginStatesTest, LastRoleShortcutNeedsTheRoleAndItsArchivedName)
{
    ConnectToServer();
    struct Case
    {
        const char* name;
        uint64_t lastRole;
        std::string roleName;
        A next;
    };
    for (const Case& c :
         {Case{"no last role", 0, "Ann", A::GetRoleList}, Case{"name nil", 5, "nil", A::GetRoleList},
          Case{"no name", 5, "", A::GetRoleList}, Case{"shortcut", 5, "Ann", A::QuickLogin}})
    {
        SCOPED_TRACE(c.name);
        GlobalFSM machine;
        auto it = std::find_if(machine.Types.begin(), machine.Types.end(),
                               [](const auto& make) { return make()->ID() == A::QuickLogin; });
        std::rotate(machine.Types.begin(), it, it + 1);
        machine.Initialization();
        calls.clear();
        Store("roleName", c.roleName);
        auto& quick = *machine.GetState<QuickLoginState>(A::QuickLogin);
        quick.OnLoginSuccessed(31);
        calls.clear();
        quick.OnGetRolelistSuccessed(c.lastRole);
        EXPECT_EQ(machine.CurrentStateID(), c.next);
        EXPECT_EQ(GameDataManager::Instance().LoginUserID, 31u);
        EXPECT_TRUE(calls.empty());
        if (c.next == A::QuickLogin)
        {
            const auto request = Received<NetworkProtocol::EnterGSReq>();
            ASSERT_TRUE(request);
            EXPECT_EQ(request->roleguid, 5u);
            EXPECT_EQ(request->entertype, 0);
            EXPECT_EQ(request->clienttype, 2);
            EXPECT_EQ(GameDataManager::Instance().CurrentEnterPlayer, "Ann");
            EXPECT_EQ(GameDataManager::Instance().LastSelectRole, 5u);
            EXPECT_EQ(User().GetRoleGuid(), "5");
        }
        else
        {
            EXPECT_FALSE(ArrivedBeforeMarker<NetworkProtocol::EnterGSReq>());
        }
    }
}

// Failures: error 3 goes to the server list, others connect again and go to the account login; a
// channel-type login also loses its password and role information; an expired mobile token removes
// the account and fails with error 3.
TEST_F(QuickLoginStatesTest, FailuresGoBackAndAChannelLoginForgetsItsCredentials)
{
    StoreAccount("acc", "channel-token");
    Store("loginType", "2");
    Store("roleName", "Cy");
    Store("roleGuid", "8");
    Start(A::QuickLogin);
    Quick().OnLoginFailed("bad", 5);
    EXPECT_EQ(fsm.CurrentStateID(), A::Login);
    EXPECT_EQ(User().GetPassword(), "");
    EXPECT_EQ(User().GetRoleName(), "nil");
    EXPECT_EQ(User().GetRoleGuid(), "nil");
    EXPECT_EQ(User().GetLoginType(), "nil");
    EXPECT_EQ(User().GetAccount(), "acc");
    Advance(1001);
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, log, [] { return CorvaFramework::Modules::Net()->IsConnected(); }, CorvaTest::kSoon));
    EXPECT_EQ(CorvaFramework::Modules::Net()->CurrentPort(), server_.Port());

    fsm.Transition(GameState::SelectLoginType);
    fsm.Transition(GameState::QuickLogin);
    StoreAccount("139", "旧token");
    Notify(NOTIFY::MobileQuickLoginTokenOutOfDate);
    EXPECT_EQ(User().GetAccounts(), std::vector<std::string>{"acc"});
    EXPECT_EQ(User().GetAccount(), "nil");
    EXPECT_EQ(User().GetPassword(), "");
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectServer);
}

// An accepted quick entry keeps the chosen server; none of the three texts is "nil".
TEST_F(QuickLoginStatesTest, AcceptedEntryKeepsTheChosenServer)
{
    Start(A::QuickLogin);
    heard.clear();
    Quick().OnEnterGameSuccess();
    Step();
    EXPECT_EQ(User().GetServerInfo(), std::optional<std::string>("12_test_East_101"));
    EXPECT_EQ(heard, std::vector<std::string>{"GM QuickLogin_EnterGameSucessed"});
}

// Back to the login type: with a channel platform the stored channel login is dropped and the channel
// login follows; the way back is dropped when the state is left.
TEST_F(QuickLoginStatesTest, BackToTheLoginTypeByChannel)
{
    CorvaFramework::AppServices::Install(
        std::shared_ptr<CorvaFramework::IChannelSDK>(std::make_shared<ChannelOn>()));
    StoreAccount("acc", "channel-token");
    Store("loginType", "2");
    Start(A::QuickLogin);
    Notify(NOTIFY::BackToSelectLogin);
    EXPECT_EQ(fsm.CurrentStateID(), A::SdkLogin);
    EXPECT_EQ(User().GetLoginType(), "0");
    EXPECT_EQ(User().GetPassword(), "");
    Store("loginType", "2");
    Store("pwd", "channel-token");
    Notify(NOTIFY::BackToSelectLogin);
    EXPECT_EQ(User().GetLoginType(), "2");
    EXPECT_EQ(User().GetPassword(), "channel-token");
}

// The channel road: entry opens its window and starts the channel login; success connects to the
// chosen server; the adapter hears of the connection and the login.
TEST_F(QuickLoginStatesTest, ChannelRoadConnectsLogsInAndAsksForTheRoles)
{
    Start(A::SdkLogin);
    EXPECT_EQ(heard, std::vector<std::string>{"open SdkLoginUI"});
    EXPECT_EQ(calls, std::vector<std::string>{"sdk login"});
    Sdk().OnSdkLoginSuccess();
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    Advance(1001);
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, log, [&] { return net->IsConnected(); }, CorvaTest::kSoon));
    EXPECT_EQ(net->CurrentPort(), server_.Port());
    calls.clear();
    Sdk().OnConnectSuccess();
    Sdk().OnLoginSuccess(41);
    EXPECT_TRUE(Received<NetworkProtocol::GetRoleListReq>());
    EXPECT_EQ(calls, (std::vector<std::string>{"adapter connected", "adapter login ok"}));
    // The channel account's bind state is asked under the channel's platform and user.
    Settle();
    const std::vector<std::string> asked = Requests("checkbind");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "POST /account? act=checkbind&username=plat-user");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "GM SdkLoginSuccess"), 1);
}

TEST_F(QuickLoginStatesTest, ChannelRoadOfflineShowsTheBoxAndConnectsNowhere)
{
    Start(A::SdkLogin);
    Platform::Engine::SystemInfo::SimulateReachability(Platform::Engine::NetworkReachability::NotReachable);
    CorvaTest::CDebugCapture capture;
    Sdk().OnSdkLoginSuccess();
    Platform::Engine::SystemInfo::SimulateReachability(
        Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Step();
    EXPECT_FALSE(CorvaFramework::Modules::Net()->IsConnecting());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "box 网络 无可用网络，请联网后再试。"), heard.end());
    // The box tells the player; the log does not repeat it.
    EXPECT_FALSE(capture.Contains("无可用网络"));
    EXPECT_EQ(fsm.CurrentStateID(), A::SdkLogin);
}

// The channel shortcut: no roles means the role list; roles of status 3 and 5 stay out of the list,
// and entering one of them leaves the entered summary as it was.
TEST_F(QuickLoginStatesTest, ChannelShortcutListsOnlySelectableRoles)
{
    ConnectToServer();
    Store("roleName", "r5");
    Start(A::SdkLogin);
    calls.clear();
    Sdk().GetRoleListSuccessed(5, 0, {});
    EXPECT_EQ(fsm.CurrentStateID(), A::GetRoleList);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ArrivedBeforeMarker<NetworkProtocol::EnterGSReq>());

    fsm.Transition(GameState::SdkLogin);
    calls.clear();
    Sdk().OnLoginSuccess(9);
    calls.clear();
    Sdk().GetRoleListSuccessed(5, 3, Records({{4, 0}, {5, 5}, {6, 3}}));
    EXPECT_TRUE(calls.empty());
    const auto request = Received<NetworkProtocol::EnterGSReq>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->roleguid, 5u);
    ASSERT_TRUE(GameDataManager::Instance().RoleBriefInfos);
    ASSERT_EQ(GameDataManager::Instance().RoleBriefInfos->size(), 1u);
    EXPECT_EQ(GameDataManager::Instance().RoleBriefInfos->front()->guid, 4u);
    EXPECT_EQ(GameDataManager::Instance().LoginUserID, 9u);
    GameDataManager::Instance().SetCurrentBriefInfo(nullptr);
    Sdk().OnEnterGameSuccess(5);
    EXPECT_FALSE(GameDataManager::Instance().CurrentBriefInfo());
    EXPECT_EQ(User().GetGroupID(), "12_test");
    Sdk().OnEnterGameSuccess(4);
    ASSERT_TRUE(GameDataManager::Instance().CurrentBriefInfo());
    EXPECT_EQ(GameDataManager::Instance().CurrentBriefInfo()->guid, 4u);
}

TEST_F(QuickLoginStatesTest, ChannelLoginRefusedMarksTheAccountChangeAndShowsTheServerList)
{
    Start(A::SdkLogin);
    calls.clear();
    Sdk().OnLoginFailed();
    EXPECT_EQ(calls, (std::vector<std::string>{"adapter login failed", "change account"}));
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectServer);
}

} // namespace
