// The role and quick login states against the real user archive, with every registration the client
// makes and the loopback game server: an accepted entry is on disk for the next start, a quit from the
// game keeps it for the next quick login, whose enter-game request reaches the server, and a refused
// channel-type quick login forgets the stored password and role.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "framework/net/WireReader.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/gs_session.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

class RoleArchiveTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        CorvaTables::RegisterTables();
        BootConfigDataPool::Instance().Clear();
        BootConfigDataPool::Instance().GetBoot(0, true);
        RegisterGameServices();
        ASSERT_NO_FATAL_FAILURE(NetManagerFixture::SetUp());
        ASSERT_NE(Managers::Archiver(), nullptr);
        user = Managers::Archiver()->Get<UserArchiver>();
        ASSERT_NE(user, nullptr);
        GameDataManager& data = GameDataManager::Instance();
        data.GroupID = 12;
        data.ServerName = "East";
        data.SetAreaID(101);
    }

    template <class T> T& State(GlobalAction id) { return *Client::Instance().FSM().GetState<T>(id); }

    // The enter-game request the loopback server received, once it has.
    NetworkProtocol::EnterGSReq::Ptr EnterGameRequest()
    {
        using Request = NetworkProtocol::EnterGSReq;
        std::optional<CorvaTest::ClientFrame> frame;
        const bool arrived = PumpNetwork(
            [&]
            {
                frame =
                    server.WaitForFrame(Request::moudleid, Request::protocolid, std::chrono::milliseconds(0));
                return frame.has_value();
            });
        if (!arrived)
        {
            return nullptr;
        }
        CorvaFramework::WireReader reader(frame->body);
        return Request::FromStream(reader);
    }

    CorvaTest::GameServer server;
    UserArchiver* user = nullptr;
};

TEST_F(RoleArchiveTest, AcceptedEntryIsInTheArchiveAtTheNextStart)
{
    GameDataManager& data = GameDataManager::Instance();
    auto record = NetworkProtocol::ROLE_BRIEF_INFO::Create();
    record->guid = 4294967299;
    record->name = "Cy";
    record->job = 3;
    data.RoleBriefInfos =
        std::vector<GameDataManager::RoleBrief>{GameDataManager::GetRole_Brief_Info(*record)};
    data.CurrentEnterPlayer = "Cy";
    State<SelectRoleState>(GlobalAction::SelectRole).OnEnterGameSuccess();
    EXPECT_EQ(user->GetRoleName(), "Cy");
    Managers::Archiver()->Save();

    ArchiverManager later;
    later.Initialization();
    later.Load();
    const UserArchiver* next = later.Get<UserArchiver>();
    EXPECT_EQ(next->GetServerInfo(), std::optional<std::string>("12_test_East_101"));
    EXPECT_EQ(next->GetRoleName(), "Cy");
    EXPECT_EQ(next->GetRoleSchool(), "3");
    EXPECT_EQ(next->GetRoleGuid(), "4294967299");
}

// Entering the game only stores the role keys; the quit writes them, so the next start on the same data
// folder goes from the quick login straight to the enter-game request of the last role.
TEST_F(RoleArchiveTest, QuitFromTheGameKeepsTheLastRoleForTheNextQuickLogin)
{
    GameDataManager& data = GameDataManager::Instance();
    auto record = NetworkProtocol::ROLE_BRIEF_INFO::Create();
    record->guid = 77;
    record->name = "Bo";
    data.RoleBriefInfos =
        std::vector<GameDataManager::RoleBrief>{GameDataManager::GetRole_Brief_Info(*record)};
    data.CurrentEnterPlayer = "Bo";
    State<SelectRoleState>(GlobalAction::SelectRole).OnEnterGameSuccess();
    GlobalFSM& fsm = Client::Instance().FSM();
    fsm.Transition(GameState::InGame);
    ASSERT_EQ(fsm.CurrentStateID(), GlobalAction::InGame);
    fsm.Transition(GameState::ExitClient);
    ASSERT_EQ(fsm.CurrentStateID(), GlobalAction::ExitClient);

    // The released managers' behaviours, and the routines on them, go at the end of the frame.
    Client::Instance().Release();
    Step();
    Client::ResetInstanceForTests();
    data.RoleBriefInfos.reset();
    data.CurrentEnterPlayer.clear();
    Client::Instance().OnInitialization();
    ASSERT_NE(Managers::Archiver(), nullptr);
    Managers::Archiver()->Load();
    ASSERT_TRUE(ConnectTo(server));
    State<QuickLoginState>(GlobalAction::QuickLogin).OnGetRolelistSuccessed(77);
    const auto request = EnterGameRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->roleguid, 77u);
    EXPECT_EQ(request->entertype, 0);
    EXPECT_EQ(request->clienttype, 2);
    EXPECT_EQ(data.CurrentEnterPlayer, "Bo");
    EXPECT_EQ(Client::Instance().FSM().CurrentStateID(), GlobalAction::SelectServer) << "no role list";
}

TEST_F(RoleArchiveTest, RefusedChannelQuickLoginForgetsPasswordAndRole)
{
    user->SetData("account", UserArchiver::Boxed(std::string("acc")));
    user->SetData("current", UserArchiver::Boxed(std::string("acc")));
    user->SetData("pwd", UserArchiver::Boxed(std::string("channel-token")));
    user->SetData("loginType", UserArchiver::Boxed(std::string("2")));
    user->SetData("roleName", UserArchiver::Boxed(std::string("Cy")));
    ASSERT_EQ(user->GetPassword(), "channel-token");
    State<QuickLoginState>(GlobalAction::QuickLogin).OnLoginFailed("refused", 3);
    EXPECT_EQ(user->GetPassword(), "");
    EXPECT_EQ(user->GetRoleName(), "nil");
    EXPECT_EQ(user->GetLoginType(), "nil");
    EXPECT_EQ(user->GetAccount(), "acc");
}

} // namespace
