// The joins between the login states, the account web service, the channel SDK and the own role, as the
// game's own registration makes them: a client with every manager, the loopback game server and the
// loopback HTTPS peer's account service, with nothing under test filled by hand.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "game/GameServices.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/login/LoginManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/Application.h"
#include "platform/sdk/SdkCallLog.h"
#include "protocol/messages/ClientDBMessages.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/game/login/AccountServiceSupport.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Operation = LoginManager::Operation;
using Platform::Runtime::Boxed;

constexpr const char* kPhone = "13800000000";
constexpr const char* kCode = AccountServiceSupport::kPeerCode;

template <class M> CorvaTest::Bytes Body(const M& message)
{
    CorvaFramework::WireWriter writer;
    message.WriteBody(writer);
    return CorvaTest::Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

CorvaTest::Bytes LoginAckBody(uint32_t dbobjid)
{
    auto ack = NetworkProtocol::LoginAck::Create();
    ack->dbobjid = dbobjid;
    return Body(*ack);
}

class LoginJoinsTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        // Every folder's registration; the fixture adds only the server list that never answers and the
        // system box it records, which this client has no update layer or window for.
        RegisterGameServices();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        ClientVersionDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        BootConfigDataPool::Instance().Clear();
        ChannelConfigDataPool::Instance().Clear();
        account.AddServiceRows();
        NetManagerFixture::SetUp();
        CorvaFramework::LoomUtility::Initialize();
        Bus().Register(GM::OnReceiveBindPhoneState,
                       CorvaFramework::OnMessage(this, &LoginJoinsTest::OnRaised));
    }
    void TearDown() override
    {
        // The channel plugin goes with the client; its bridge must still be there.
        NetManagerFixture::TearDown();
        Platform::Android::MainActivity::SetInFront(nullptr);
        Platform::Sdk::SdkCallLog::Clear();
        BootConfigDataPool::Instance().Clear();
        ChannelConfigDataPool::Instance().Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
    }

    static LoginManager& Web() { return LoginManager::Instance(); }
    static GlobalFSM& Fsm() { return Client::Instance().FSM(); }
    static UserArchiver& User() { return *Managers::Archiver()->Get<UserArchiver>(); }

    // Waits until the pending account request and the queue are done, delivering replies in frames.
    void Settle()
    {
        AccountServiceSupport::Settle([this] { Step(); });
    }

    // The bodies the account service received for one action, oldest first.
    std::vector<std::string> Requests(const std::string& act) const
    {
        return AccountServiceSupport::Requests(peer, act);
    }

    // The account the archive selects, with its password and login type.
    static void Archive(const std::string& account, const std::string& password, const std::string& loginType)
    {
        ArchiverManager& archives = *Managers::Archiver();
        archives.SetData("UserArchiver", "account", Boxed(account));
        archives.SetData("UserArchiver", "current", Boxed(account));
        archives.SetData("UserArchiver", "pwd", Boxed(password));
        archives.SetData("UserArchiver", "loginType", Boxed(loginType));
    }

    // Connected with the connection key, at the quick login.
    void AtQuickLogin(CorvaTest::GameServer& server)
    {
        ASSERT_TRUE(ConnectTo(server));
        const std::vector<uint8_t> key = {9, 8, 7, 6};
        auto ntf = NetworkProtocol::RandKeyNtf::Create();
        ntf->code_len = static_cast<uint32_t>(key.size());
        ntf->code = key;
        ASSERT_TRUE(server.SendFrame(1, 12, Body(*ntf)));
        ASSERT_TRUE(PumpNetwork([&] { return GameDataManager::Instance().RandKey == key; }));
        Fsm().Transition(GameState::SelectServer);
        Fsm().Transition(GameState::QuickLogin);
        ASSERT_EQ(Fsm().CurrentStateID(), GlobalAction::QuickLogin);
    }

    std::vector<CorvaTest::ClientFrame> FramesOf(const CorvaTest::GameServer& server, uint16_t moduleId,
                                                 uint16_t protocolId)
    {
        std::vector<CorvaTest::ClientFrame> found;
        for (const auto& frame : server.Frames())
        {
            if (frame.moduleId == moduleId && frame.protocolId == protocolId)
            {
                found.push_back(frame);
            }
        }
        return found;
    }

    // The build's channel row names this plugin; the channel SDK manager makes it through its hook.
    static void ChooseChannel(const std::string& param)
    {
        auto boot = std::make_shared<BootConfig>();
        boot->Boot.push_back(std::make_shared<BootData>());
        boot->Boot.back()->Channel = "5";
        BootConfigDataPool::Instance().Add(boot);
        auto row = std::make_shared<ChannelConfig>();
        row->Index = 5;
        row->ChannelID = "31";
        row->Param = param;
        ChannelConfigDataPool::Instance().Add(row);
        ASSERT_TRUE(GameStateHooks::Current().ConfirmSDKPlatform);
        GameStateHooks::Current().ConfirmSDKPlatform();
        ASSERT_NE(Managers::ChannelSDK(), nullptr);
        ASSERT_NE(Managers::ChannelSDK()->CurrentChannelPlugin(), nullptr);
    }

    AccountServiceSupport::AccountPeer account;
    CorvaTest::HttpPeer& peer = account.peer;
};

// The first step refreshes the archived token at the service (which knows only the token it issued), the
// second logs in with the fresh one, and the login reply keeps it as the password. No token is logged.
TEST_F(LoginJoinsTest, MobileQuickLoginRefreshesTheTokenAtTheServiceAndLogsInWithTheFreshOne)
{
    // A token the service has issued.
    const std::string issued = AccountServiceSupport::IssueLoginToken(kPhone, [this] { Step(); });
    ASSERT_EQ(issued.size(), 40u);
    Archive(kPhone, issued, "1");

    CorvaTest::CDebugCapture log;
    CorvaTest::GameServer server;
    server.SetReply(1, 17, {CorvaTest::WireFrame{1, 1, LoginAckBody(31)}});
    ASSERT_NO_FATAL_FAILURE(AtQuickLogin(server));
    Bus().SendImmediate(NOTIFY::QuickLogin_LoginAccount);
    ASSERT_EQ(Web().CurOperation(), Operation::GetLoginToken);
    Settle();
    const std::vector<std::string> refreshes = Requests("logintoken");
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_NE(refreshes[1].find("%22username%22%3a%2213800000000%22%2c%22logintoken%22%3a%22" + issued),
              std::string::npos)
        << refreshes[1];
    const std::string fresh = Web().LoginToken();
    ASSERT_EQ(fresh.size(), 40u);
    ASSERT_NE(fresh, issued);

    // Had the first step sent a login, it would be the first one the server read.
    Bus().SendImmediate(NOTIFY::QuickLogin_LoginAccount);
    ASSERT_TRUE(PumpNetwork([&] { return !FramesOf(server, 1, 17).empty(); }));
    const std::vector<CorvaTest::ClientFrame> logins = FramesOf(server, 1, 17);
    ASSERT_EQ(logins.size(), 1u);
    CorvaFramework::WireReader reader(logins[0].body);
    const auto request = NetworkProtocol::LoginReq3rd::FromStream(reader);
    ASSERT_TRUE(request);
    const std::string token = "M^" + fresh + "^" + Platform::Engine::Application::Identifier();
    EXPECT_EQ(request->user_name, kPhone);
    EXPECT_EQ(std::string(request->token.begin(), request->token.end()), token);
    EXPECT_EQ(request->token_len, token.size());

    ASSERT_TRUE(PumpNetwork([&] { return User().GetPassword() == fresh; }));
    EXPECT_EQ(User().GetLoginType(), "1");
    // A mobile login asks no bind state: the reply's handling would have sent or queued it at once.
    EXPECT_EQ(Web().CurOperation(), Operation::None);
    EXPECT_EQ(Web().QueuedCount(), 0u);
    for (const std::string& line : log.Texts())
    {
        EXPECT_EQ(line.find(issued), std::string::npos) << line;
        EXPECT_EQ(line.find(fresh), std::string::npos) << line;
    }
}

// An account login's success asks the service whether the stored account has a phone; the answer (an
// account without one) reaches the login manager and the bus.
TEST_F(LoginJoinsTest, AccountQuickLoginAsksTheServiceForTheBindState)
{
    Archive("Player.张", "secret", "0");
    CorvaTest::GameServer server;
    server.SetReply(1, 0, {CorvaTest::WireFrame{1, 1, LoginAckBody(77)}});
    ASSERT_NO_FATAL_FAILURE(AtQuickLogin(server));
    ASSERT_TRUE(Web().CheckIsBindPhone());
    Bus().SendImmediate(NOTIFY::QuickLogin_LoginAccount);
    ASSERT_TRUE(PumpNetwork([&] { return Web().CurOperation() == Operation::CheckIsBindPhone; }));
    Settle();
    const std::vector<std::string> asked = Requests("checkbind");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "POST /account? act=checkbind&username=Player.%e5%bc%a0");
    EXPECT_FALSE(Web().CheckIsBindPhone());
    EXPECT_EQ(RaisedCount(NetManagerSupport::Id(GM::OnReceiveBindPhoneState)), 1u);
    EXPECT_TRUE(Requests("logintoken").empty());
    EXPECT_EQ(FramesOf(server, 1, 0).size(), 1u);
}

// The service's acceptance of a registration reaches the channel plugin; a refused one does not.
TEST_F(LoginJoinsTest, ARegistrationTheServiceAcceptsReachesTheChannelPlugin)
{
    ASSERT_NO_FATAL_FAILURE(ChooseChannel(
        "CorvaGame.GameAnalyticsSdkPlugin#GameAnalyticsAppKey#gk#AdTrackAppKey#tk#UsageAppKey#uk"));
    Platform::Sdk::SdkCallLog::Clear();
    EXPECT_TRUE(Web().RequestRegister("NewHero", "pw", 0, ""));
    Settle();
    EXPECT_EQ(Platform::Sdk::SdkCallLog::Lines(), std::vector<std::string>{"AdTracker.OnRegister(NewHero)"});
    Platform::Sdk::SdkCallLog::Clear();
    // The same account again: the service refuses it (account exists).
    EXPECT_TRUE(Web().RequestRegister("newhero", "pw", 0, ""));
    Settle();
    EXPECT_EQ(Requests("register").size(), 2u);
    EXPECT_TRUE(Platform::Sdk::SdkCallLog::Lines().empty());
}

// The channel phone binding names the channel's platform and user; the suggestion names the own role
// while one is in game, and "0" before.
TEST_F(LoginJoinsTest, TheChannelBindingNamesTheChannelUserAndTheSuggestionTheOwnRole)
{
    auto activity = std::make_shared<Platform::Android::MainActivity>("com.corva.MainActivity");
    Platform::Android::MainActivity::SetInFront(activity);
    AccountServiceSupport::AddOemWithAgent("agent9");
    ASSERT_NO_FATAL_FAILURE(ChooseChannel("CorvaGame.SYSSDKPlugin#platform#sysplat#Appid#A42"));
    activity->Answer("onLoginSuccess", R"({"userId":"AbC9","userToken":"T0K","userName":"ann"})");
    Step();
    ASSERT_EQ(Managers::ChannelSDK()->GetUerName(), "abc9");

    EXPECT_TRUE(Web().RequestVeriCode3rd(kPhone));
    Settle();
    EXPECT_TRUE(Web().RequestBindPhoneNum3rd(kPhone, kCode));
    Settle();
    const std::vector<std::string> bound = Requests("bindphone3rd");
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_NE(bound[0].find("&username=sysplat-abc9&mobile=13800000000&verycode=246810&"), std::string::npos)
        << bound[0];

    CorvaTest::GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    EXPECT_TRUE(Web().RequestSuggestionApi(1, "t", "d", ""));
    Settle();
    // The own role as the role manager makes it from the server's entry notice.
    Role* self = Managers::Role()->CreateSelf(eRoleType::Player, 4294967297ull);
    ASSERT_NE(self, nullptr);
    self->Data()->SetNickName("张三");
    EnterGame();
    CorvaTest::CDebugCapture log;
    EXPECT_TRUE(Web().RequestSuggestionApi(1, "t", "d", ""));
    Settle();
    EXPECT_FALSE(log.Contains("调用非法，需要在游戏中才能调用此接口！"));
    const std::vector<std::string> suggested = Requests("suggest");
    ASSERT_EQ(suggested.size(), 2u);
    EXPECT_NE(suggested[0].find("&uname=0&"), std::string::npos) << suggested[0];
    // GB2312 escapes of the nickname.
    EXPECT_NE(suggested[1].find("&uname=%d5%c5%c8%fd&"), std::string::npos) << suggested[1];
}

} // namespace
