// The role list, role selection and role creation states with every registration the client makes and
// the loopback game server: how a role-list reply is sorted out, the enter-game request the server gets
// for the chosen role, what is kept in the user archive, the created role's report, the handlers that
// outlive a visit, and the role-list request on the wire.

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/WireReader.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "game/app/Managers.h"
#include "game/app/RoleListReply.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/gs_keepalive.h"
#include "protocol/messages/gs_session.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/net/NetModuleTestSupport.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::BaseMessage;
using A = GlobalAction;
using namespace std::chrono_literals;

struct Role
{
    uint64_t guid;
    const char* name;
    uint8_t status;
    uint64_t delete_time = 0;
    uint8_t job = 0;
};

RoleListReply::Records Records(const std::vector<Role>& roles)
{
    RoleListReply::Records records;
    for (const Role& role : roles)
    {
        auto record = NetworkProtocol::ROLE_BRIEF_INFO::Create();
        record->guid = role.guid;
        record->name = role.name;
        record->status = role.status;
        record->delete_time = role.delete_time;
        record->job = role.job;
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<uint64_t> ListedGuids()
{
    std::vector<uint64_t> guids;
    for (const auto& brief :
         GameDataManager::Instance().RoleBriefInfos.value_or(std::vector<GameDataManager::RoleBrief>{}))
    {
        guids.push_back(brief->guid);
    }
    return guids;
}

class RoleStatesTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        RegisterGameServices();
        ASSERT_NO_FATAL_FAILURE(NetManagerFixture::SetUp());
        ASSERT_NE(Managers::Archiver(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
        bus = CorvaFramework::Modules::Message();
        for (int id : {static_cast<int>(NOTIFY::OpenWnd), static_cast<int>(NOTIFY::ScriptRefresh),
                       static_cast<int>(GM::EnterGameSucessed), static_cast<int>(GM::CreateRoleSucessed)})
        {
            bus->Register(
                id, CorvaFramework::OnMessage(this, [this, id](const BaseMessage& m) { Heard(id, m); }));
        }
        // The channel SDK's bridge: its plugins are platform code this machine has not.
        GameStateHooks& hooks = GameStateHooks::Current();
        hooks.BackServer = [this] { ++backServer; };
        hooks.UpdateRoleInfo_CreateRole =
            [this](const Role_Brief_Info& role, const std::string& power, const std::string& time)
        { reports.push_back(role.name + " " + power + " " + time); };
    }

    // The roles whose enter-game requests reached the server since the last call, in their order. A
    // keep-alive is queued behind them: once it has arrived, every request sent before it has too.
    std::vector<uint64_t> Entered()
    {
        using Request = NetworkProtocol::EnterGSReq;
        using Marker = NetworkProtocol::ClientKeepAlive;
        auto marker = Marker::Create();
        EXPECT_TRUE(Net()->Send(marker));
        EXPECT_TRUE(PumpNetwork(
            [&] { return server.WaitForFrame(Marker::moudleid, Marker::protocolid, 0ms).has_value(); }));
        std::vector<uint64_t> guids;
        while (auto frame = server.WaitForFrame(Request::moudleid, Request::protocolid, 0ms))
        {
            CorvaFramework::WireReader reader(frame->body);
            const auto request = Request::FromStream(reader);
            EXPECT_EQ(request->entertype, 0);
            EXPECT_EQ(request->clienttype, 2);
            guids.push_back(request->roleguid);
        }
        return guids;
    }

    static UserArchiver& User() { return *Managers::Archiver()->Get<UserArchiver>(); }

    void Heard(int id, const BaseMessage& m)
    {
        if (id == static_cast<int>(NOTIFY::OpenWnd))
        {
            heard.push_back("open " + m.Get<std::string>(0));
        }
        else if (id == static_cast<int>(NOTIFY::ScriptRefresh))
        {
            heard.push_back("refresh " + m.Get<std::string>(0) + " " + m.Get<std::string>(1));
        }
        else
        {
            heard.push_back(id == static_cast<int>(GM::EnterGameSucessed) ? "GM EnterGameSucessed"
                                                                          : "GM CreateRoleSucessed");
        }
    }

    // The machine with `start` current and entered.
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

    template <class T> T& State(A id) { return *fsm.GetState<T>(id); }

    CorvaTest::GameServer server;
    CorvaFramework::MessageModule* bus = nullptr;
    GlobalFSM fsm;
    std::vector<std::string> heard;
    std::vector<std::string> reports;
    int backServer = 0;
};

// The role-list reply in the role list state, case by case.
TEST_F(RoleStatesTest, RoleListReplyLeadsToCreationSelectionOrTheResumedRole)
{
    struct Case
    {
        const char* name;
        int rolenum; // -1: the number of records
        std::vector<Role> roles;
        A next;
        std::vector<uint64_t> listed; // in the stored order
        uint64_t lastSelect;
        std::vector<uint64_t> enter;
    };
    const std::vector<Case> cases = {
        {"no role", 0, {}, A::CreateRole, {}, 0, {}},
        {"only status 3", -1, {{1, "a", 3}, {2, "b", 3}}, A::CreateRole, {}, 0, {}},
        {"unknown status", -1, {{1, "a", 9}}, A::CreateRole, {}, 0, {}},
        {"sorted by delete time",
         -1,
         {{1, "a", 0, 0}, {2, "b", 2, 50}, {3, "c", 4, 20}},
         A::SelectRole,
         {2, 3, 1},
         77,
         {}},
        {"listed statuses", -1, {{1, "a", 1}, {2, "b", 6}, {3, "c", 3}}, A::SelectRole, {1, 2}, 77, {}},
        {"count below the records", 1, {{1, "a", 0}, {2, "b", 0, 9}}, A::SelectRole, {1}, 77, {}},
        {"status 5 entered at once", -1, {{1, "a", 0}, {5, "r", 5}}, A::GetRoleList, {}, 5, {5}},
        {"the later status 5", -1, {{5, "r", 5}, {1, "a", 0}, {6, "s", 5}}, A::GetRoleList, {}, 6, {6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameDataManager::Instance().RoleBriefInfos.emplace();
        GameDataManager::Instance().LastSelectRole = 99;
        GlobalFSM machine;
        auto it = std::find_if(machine.Types.begin(), machine.Types.end(),
                               [](const auto& make) { return make()->ID() == A::GetRoleList; });
        std::rotate(machine.Types.begin(), it, it + 1);
        machine.Initialization();
        const auto records = Records(c.roles);
        const auto count = static_cast<uint8_t>(c.rolenum < 0 ? records.size() : c.rolenum);
        machine.GetState<GetRoleListState>(A::GetRoleList)->OnRoleList(count, 77, records);
        EXPECT_EQ(machine.CurrentStateID(), c.next);
        EXPECT_EQ(ListedGuids(), c.listed);
        EXPECT_EQ(GameDataManager::Instance().RoleBriefInfos.has_value(), !c.listed.empty());
        EXPECT_EQ(GameDataManager::Instance().LastSelectRole, c.lastSelect);
        EXPECT_EQ(Entered(), c.enter);
        if (!c.enter.empty())
        {
            ASSERT_TRUE(GameDataManager::Instance().CurrentBriefInfo());
            EXPECT_EQ(GameDataManager::Instance().CurrentBriefInfo()->guid, c.enter[0]);
            EXPECT_EQ(GameDataManager::Instance().CurrentEnterPlayer, c.enter[0] == 5 ? "r" : "s");
        }
    }
}

// A count above the records present reads only those present and says so once.
TEST_F(RoleStatesTest, ACountAboveTheRecordsReadsOnlyThosePresent)
{
    Start(A::GetRoleList);
    CorvaTest::CDebugCapture log;
    State<GetRoleListState>(A::GetRoleList).OnRoleList(200, 7, Records({{1, "a", 0}, {2, "b", 0}}));
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectRole);
    EXPECT_EQ(ListedGuids(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(log.Errors().size(), 1u);
    CorvaTest::CDebugCapture again;
    EXPECT_TRUE(RoleListReply::Listed(3, Records({{1, "a", 0}})).size() == 1);
    EXPECT_EQ(again.Errors().size(), 1u);
}

// Selection: the window and the loading text on entry, then the enter-game request for the named role
// only; an unnamed or unknown role sends nothing.
TEST_F(RoleStatesTest, SelectionEntersOnlyANamedRoleOfTheList)
{
    GameDataManager& data = GameDataManager::Instance();
    data.RoleBriefInfos = std::vector<GameDataManager::RoleBrief>{};
    for (const auto& record : Records({{11, "Ann", 0}, {12, "Bo", 1}}))
    {
        data.RoleBriefInfos->push_back(GameDataManager::GetRole_Brief_Info(*record));
    }
    Start(A::SelectRole);
    EXPECT_EQ(heard, (std::vector<std::string>{"open SelectRole", "refresh Loading 2,100,100,"}));
    CorvaTest::CDebugCapture log;
    CorvaFramework::CDebug::IsTestState = true;
    data.CurrentEnterPlayer.clear();
    Notify(NOTIFY::EnterGame);
    EXPECT_TRUE(log.Contains("No choice of role."));
    data.CurrentEnterPlayer = "Nobody";
    Notify(NOTIFY::EnterGame);
    EXPECT_TRUE(Entered().empty());
    data.CurrentEnterPlayer = "Bo";
    Notify(NOTIFY::EnterGame);
    EXPECT_EQ(Entered(), std::vector<uint64_t>{12});
    ASSERT_TRUE(data.CurrentBriefInfo());
    EXPECT_EQ(data.CurrentBriefInfo()->name, "Bo");
}

// The accepted entry keeps server and role for the next quick login; without a chosen server nothing.
TEST_F(RoleStatesTest, AcceptedEntryKeepsTheServerAndTheRole)
{
    GameDataManager& data = GameDataManager::Instance();
    data.RoleBriefInfos = std::vector<GameDataManager::RoleBrief>{
        GameDataManager::GetRole_Brief_Info(*Records({{4294967299, "Cy", 0, 0, 3}})[0])};
    data.CurrentEnterPlayer = "Cy";
    data.GroupID = 12;
    data.SetAreaID(101);
    Start(A::SelectRole);
    heard.clear();
    data.ServerName.clear();
    CorvaTest::CDebugCapture log;
    CorvaFramework::CDebug::IsTestState = true;
    State<SelectRoleState>(A::SelectRole).OnEnterGameSuccess();
    EXPECT_TRUE(log.Contains("No choice of server."));
    for (const std::string& kept : {User().GetGroupID(), User().GetServerName(), User().GetRoleName(),
                                    User().GetRoleSchool(), User().GetRoleGuid()})
    {
        EXPECT_EQ(kept, "nil");
    }
    data.ServerName = "East";
    State<SelectRoleState>(A::SelectRole).OnEnterGameSuccess();
    Step();
    EXPECT_EQ(User().GetServerInfo(), std::optional<std::string>("12_test_East_101"));
    EXPECT_EQ(User().GetRoleName(), "Cy");
    EXPECT_EQ(User().GetRoleSchool(), "3");
    EXPECT_EQ(User().GetRoleGuid(), "4294967299");
    EXPECT_EQ(heard, (std::vector<std::string>{"GM EnterGameSucessed", "GM EnterGameSucessed"}));
}

// Back from creation with no role at all: the selection opens on an absent list and entering sends
// nothing; a created role is reported with power 0 and the current time, then the list is asked again.
TEST_F(RoleStatesTest, CreationGoesBackToAnEmptySelectionAndReportsACreatedRole)
{
    Start(A::CreateRole);
    EXPECT_EQ(heard, std::vector<std::string>{"open CreateRole"});
    GameDataManager::Instance().LastSelectRole = 5;
    State<CreateRoleState>(A::CreateRole).OnRefreshRoleList(1, 9, Records({{1, "gone", 3}}));
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectRole);
    EXPECT_FALSE(GameDataManager::Instance().RoleBriefInfos.has_value());
    EXPECT_EQ(GameDataManager::Instance().LastSelectRole, 0u);
    GameDataManager::Instance().CurrentEnterPlayer = "gone";
    Notify(NOTIFY::EnterGame);
    EXPECT_TRUE(Entered().empty());

    fsm.Transition(GameState::CreateRole);
    Step();
    heard.clear();
    auto created = GameDataManager::GetRole_Brief_Info(*Records({{8, "New", 0}})[0]);
    State<CreateRoleState>(A::CreateRole).OnCreateRoleSuccess(created);
    EXPECT_EQ(reports, std::vector<std::string>{
                           "New 0 " + std::to_string(CorvaFramework::NetworkUtility::GetTickCount())});
    EXPECT_EQ(fsm.CurrentStateID(), A::GetRoleList);
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"GM CreateRoleSucessed"});
}

// The replies of the creation state keep the reply's order (no sort) and its last role.
TEST_F(RoleStatesTest, CreationRefreshKeepsTheReplyOrder)
{
    Start(A::CreateRole);
    State<CreateRoleState>(A::CreateRole)
        .OnRefreshRoleList(3, 9, Records({{1, "a", 0, 1}, {2, "b", 5, 9}, {3, "c", 2, 50}}));
    EXPECT_EQ(ListedGuids(), (std::vector<uint64_t>{1, 3}));
    EXPECT_EQ(GameDataManager::Instance().LastSelectRole, 9u);
}

// The ways back outlive the visit: in game, BackToCreatRole still fires CreateRole, which the in-game
// state refuses; a second visit registers the enter-game notice once.
TEST_F(RoleStatesTest, WaysBackOutliveTheVisitAndASecondVisitListensOnce)
{
    GameDataManager& data = GameDataManager::Instance();
    data.RoleBriefInfos = std::vector<GameDataManager::RoleBrief>{
        GameDataManager::GetRole_Brief_Info(*Records({{3, "Di", 0}})[0])};
    data.CurrentEnterPlayer = "Di";
    Start(A::SelectRole);
    fsm.Transition(GameState::CreateRole);
    fsm.Transition(GameState::SelectRole);
    Notify(NOTIFY::EnterGame);
    EXPECT_EQ(Entered(), std::vector<uint64_t>{3});
    fsm.Transition(GameState::InGame);
    Notify(NOTIFY::EnterGame);
    EXPECT_TRUE(Entered().empty());
    CorvaTest::CDebugCapture log;
    CorvaFramework::CDebug::IsTestState = true;
    Notify(NOTIFY::BackToCreatRole);
    EXPECT_TRUE(log.Contains("OnBackToCreatRole InGame"));
    EXPECT_TRUE(log.Contains("Impossible conversion Transition:"));
    EXPECT_EQ(fsm.CurrentStateID(), A::InGame);
    // The role selection's handler and the game's own both hear it; the game is left once.
    Notify(NOTIFY::BackToSelectServer);
    EXPECT_EQ(backServer, 2);
    EXPECT_EQ(fsm.GetState<RecordingGameState>(A::InGame)->Exits(), 1);
}

// On the wire: entering the role list state and going back from creation each send the role-list
// request to the loopback game server.
class RoleStatesWireTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::NetModule::RegisterFactory();
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
    }
    void TearDown() override
    {
        modules.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
        EngineTest::TearDown();
    }

    NetModuleTest::WaitingLog waitLog;
    NetModuleTest::FrozenUtcClock clock;
    CorvaTest::GameServer server_;
    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
};

TEST_F(RoleStatesWireTest, RoleListRequestsReachTheServer)
{
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    ASSERT_NE(net, nullptr);
    ASSERT_TRUE(net->Connect("127.0.0.1", server_.Port()));
    clock.Advance(1001);
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, waitLog, [&] { return net->IsConnected(); }, CorvaTest::kSoon));
    GlobalFSM fsm;
    fsm.Initialization();
    fsm.Transition(GameState::GetRoleList);
    std::optional<CorvaTest::ClientFrame> first;
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, waitLog,
        [&] { return (first = server_.WaitForFrame(1, 9, std::chrono::milliseconds(0))).has_value(); },
        CorvaTest::kSoon));
    EXPECT_TRUE(first->body.empty());
    fsm.Transition(GameState::CreateRole);
    CorvaFramework::Modules::Message()->Send(NOTIFY::CreateRoleToSelectRole);
    std::optional<CorvaTest::ClientFrame> second;
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, waitLog,
        [&] { return (second = server_.WaitForFrame(1, 9, std::chrono::milliseconds(0))).has_value(); },
        CorvaTest::kSoon));
}

} // namespace
