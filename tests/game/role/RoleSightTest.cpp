// The map entry and the objects in sight against the loopback game server: the notices create, fill,
// find and delete roles through the role manager on its slot, the own role stays, GUID 0 is the own
// player only before the own role exists, map names that are not plain names are dropped, and the scene
// manager gets the own role's moves, the items on the ground and the maps to load.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/loading/LoadingModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/WireWriter.h"
#include "game/app/GameDataManager.h"
#include "game/app/InGameState.h"
#include "game/net/GameServerHooks.h"
#include "game/net/NetManager.h"
#include "game/role/RoleServices.h"
#include "game/role/base/ShareObjectUtility.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneItem.h"
#include "game/world/WorldServices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::Role;

constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;
constexpr uint64_t kGuide = 3458764513820540929ull;
constexpr uint64_t kItem = 5ull << 60 | 9;
constexpr uint64_t kMarkerItems = 5ull << 60 | 1000;
constexpr uint16_t kMarkerTemplate = 4001;

using NetManagerSupport::Body;

class RoleSightTest : public CorvaTest::RoleServerFixture
{
protected:
    void TearDown() override
    {
        RoleServerFixture::TearDown();
        itemDataPool::Instance().Clear();
    }
    static CorvaGame::GameSceneManager& Scene() { return *Managers::Scene(); }
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& line : log.Lines())
        {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    struct Frame
    {
        uint16_t protocolId;
        CorvaTest::Bytes body;
    };

    // Sends the frames, then one marker the test waits for: everything before it has been handled.
    bool Receive(const std::vector<Frame>& frames)
    {
        bool sent = true;
        for (const Frame& frame : frames)
        {
            sent = sent && server.SendFrame(3, frame.protocolId, frame.body);
        }
        const uint64_t marker = kMarkerItems + static_cast<uint64_t>(++markers);
        sent =
            sent && server.SendFrame(3, NetworkProtocol::ItemAppearNtf::protocolid, ItemNotice(marker).body);
        return sent && PumpNetwork([&] { return Scene().SceneItems().contains(marker); });
    }

    static Frame PlayerNotice(uint64_t guid, const std::string& name)
    {
        return {NetworkProtocol::PlayerAppearNtf::protocolid, CorvaTest::PlayerAppearBody(guid, name)};
    }
    static Frame NpcNotice(uint64_t guid)
    {
        auto notice = NetworkProtocol::NPCAppearNtf::Create();
        notice->npc_guid = guid;
        notice->template_id = 1;
        notice->dst_x = 20;
        notice->dst_y = 14;
        notice->dye = NetworkProtocol::DYE_INFO::Create();
        return {NetworkProtocol::NPCAppearNtf::protocolid, Body(*notice)};
    }
    static Frame Gone(uint64_t guid)
    {
        auto notice = NetworkProtocol::ObjDisappearNtf::Create();
        notice->obj_guid = guid;
        return {NetworkProtocol::ObjDisappearNtf::protocolid, Body(*notice)};
    }
    // An item of the marker row, which every test has.
    static Frame ItemNotice(uint64_t guid)
    {
        if (itemDataPool::Instance().Get(kMarkerTemplate) == nullptr)
        {
            auto row = std::make_shared<item>();
            row->Id = kMarkerTemplate;
            row->IconDrop = 77;
            itemDataPool::Instance().Add(kMarkerTemplate, row);
        }
        auto notice = NetworkProtocol::ItemAppearNtf::Create();
        notice->item_guid = guid;
        notice->template_id = kMarkerTemplate;
        notice->dst_x = 3;
        notice->dst_y = 4;
        notice->item_name = "Shell";
        return {NetworkProtocol::ItemAppearNtf::protocolid, Body(*notice)};
    }
    static Frame Map(const std::string& logic)
    {
        auto notice = NetworkProtocol::EnterMapNtf::Create();
        notice->logic = logic;
        return {NetworkProtocol::EnterMapNtf::protocolid, Body(*notice)};
    }

    int markers = 0;
};

TEST_F(RoleSightTest, NoticesCreateFillFindAndDeleteRoles)
{
    CorvaGame::GameDataManager::Instance().LastEnterRole = kSelf;
    // A shown map: the scene hears of the own role's far moves.
    Scene().SetState(CorvaGame::SceneDefine::SceneState::Running);
    ASSERT_TRUE(
        Receive({PlayerNotice(kSelf, "Sample"), NpcNotice(kGuide), PlayerNotice(kOther, "Wanderer")}));

    // The own role, made from the last entered role before any own role existed.
    Role* self = Roles().Self();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->ID(), kSelf);
    EXPECT_EQ(self->TemplateID(), 1);
    EXPECT_EQ(self->Data()->NickName(), "Sample");
    // The own notice arrived before the own role existed: no position change for the scene.
    EXPECT_FALSE(Scene().IsSameMapTransDelay());
    Role* guide = Roles().GetRole(kGuide, true);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->RoleType(), eRoleType::Npc);
    EXPECT_EQ(guide->TemplateID(), 1);
    Role* wanderer = Roles().GetRoleByName("Wanderer");
    ASSERT_NE(wanderer, nullptr);
    EXPECT_EQ(wanderer->ID(), kOther);
    EXPECT_EQ(CorvaGame::FightState::Refreshed(), std::vector<bool>{false});

    // A second own notice moves the own role, far from where it stands; a second NPC notice finds the
    // same role.
    self->Model()->SetGrid(200, 200);
    ASSERT_TRUE(Receive({PlayerNotice(kSelf, "Sample"), NpcNotice(kGuide)}));
    EXPECT_EQ(Roles().Self(), self);
    EXPECT_EQ(Roles().GetRole(kGuide, true), guide);
    EXPECT_TRUE(Scene().IsSameMapTransDelay());
    EXPECT_EQ(Roles().Roles().size(), 3u);

    // The own GUID leaves nothing; the others go.
    ASSERT_TRUE(Receive({Gone(kSelf), Gone(kGuide), Gone(kOther)}));
    EXPECT_EQ(Roles().Self(), self);
    EXPECT_EQ(Roles().SelfID(), kSelf);
    EXPECT_FALSE(Roles().HasRole(kGuide));
    EXPECT_FALSE(Roles().HasRole(kOther));
    EXPECT_EQ(Roles().Roles().size(), 1u);
}

// A reset of the game data keeps the own role; leaving the in-game state deletes every role of the
// scene. Both go through hooks the role layer installs.
TEST_F(RoleSightTest, LeavingTheGameDeletesEveryRoleTheOwnOneIncluded)
{
    CorvaGame::GameDataManager::Instance().LastEnterRole = kSelf;
    ASSERT_TRUE(
        Receive({PlayerNotice(kSelf, "Sample"), NpcNotice(kGuide), PlayerNotice(kOther, "Wanderer")}));
    ASSERT_EQ(Roles().Roles().size(), 3u);
    Managers::Net()->OnResetGameData();
    ASSERT_EQ(Roles().Roles().size(), 1u);
    EXPECT_EQ(Roles().SelfID(), kSelf);
    ASSERT_TRUE(Receive({NpcNotice(kGuide), PlayerNotice(kOther, "Wanderer")}));
    ASSERT_EQ(Roles().Roles().size(), 3u);
    const auto& deleteAll = CorvaGame::InGameStateHooks::Current().DeleteAllRoles;
    ASSERT_TRUE(deleteAll);
    deleteAll();
    EXPECT_TRUE(Roles().Roles().empty());
    EXPECT_EQ(Roles().Self(), nullptr);
    EXPECT_EQ(Roles().SelfID(), 0u);
}

TEST_F(RoleSightTest, TheEnteredGameServerCreatesTheOwnRoleOnItsSlot)
{
    auto ack = NetworkProtocol::EnterGSAck::Create();
    ack->roleguid = kSelf;
    ASSERT_TRUE(server.SendFrame(3, NetworkProtocol::EnterGSAck::protocolid, Body(*ack)));
    ASSERT_TRUE(PumpNetwork([] { return Managers::Role()->Self() != nullptr; }));
    EXPECT_EQ(Roles().SelfID(), kSelf);
    EXPECT_TRUE(CorvaGame::ShareObjectUtility::IsSelf(kSelf));
}

TEST_F(RoleSightTest, GuidZeroIsTheOwnPlayerOnlyBeforeTheOwnRoleExistsAndAGuidOfNoKindMakesARole)
{
    const uint64_t noKind = 15ull << 60 | 1;
    CorvaGame::GameDataManager::Instance().LastEnterRole = kSelf;
    // Before the own role exists, 0 is the own GUID: the notice makes the own role.
    ASSERT_TRUE(Receive({PlayerNotice(0, "Sample")}));
    ASSERT_NE(Roles().Self(), nullptr);
    EXPECT_EQ(Roles().SelfID(), kSelf);
    EXPECT_EQ(Roles().Roles().size(), 1u);
    // Afterwards 0 names nothing; a GUID of no kind is a player or an NPC as its notice says.
    ASSERT_TRUE(Receive({PlayerNotice(0, "Nobody"), NpcNotice(0), PlayerNotice(noKind, "Stranger")}));
    EXPECT_EQ(Roles().Roles().size(), 2u);
    ASSERT_NE(Roles().GetRole(noKind, true), nullptr);
    EXPECT_EQ(Roles().GetRole(noKind, true)->RoleType(), eRoleType::Player);
    EXPECT_EQ(Roles().GetRole(0, true), nullptr);
    size_t dropped = 0;
    for (const auto& line : log.Lines())
    {
        dropped += line.text.find("names no object; dropped") != std::string::npos ? 1 : 0;
    }
    // The first of the two; the other comes within its second and is held back.
    EXPECT_EQ(dropped, 1u);
}

TEST_F(RoleSightTest, AnNpcOnAPlayersGuidIsNotShownAndAnItemGoesToTheScene)
{
    ASSERT_TRUE(Receive({ItemNotice(kItem)}));
    ASSERT_TRUE(Scene().SceneItems().contains(kItem));
    EXPECT_EQ(Scene().SceneItems().at(kItem)->ResKey(), 77);
    EXPECT_EQ(Scene().SceneItems().at(kItem)->Name(), "Shell");
    ASSERT_TRUE(Receive({PlayerNotice(kOther, "Wanderer"), NpcNotice(kOther), Gone(kItem)}));
    EXPECT_EQ(Roles().GetRole(kOther, true)->RoleType(), eRoleType::Player);
    EXPECT_EQ(Roles().Roles().size(), 1u);
    EXPECT_FALSE(Scene().SceneItems().contains(kItem));
}

TEST_F(RoleSightTest, AMapNameMustBePlainAndAnUnknownPlainNameReachesTheScene)
{
    std::vector<std::string> loadingEnds;
    const auto token = CorvaFramework::LoadingModule::Instance().OnExit.Add(
        [&](int, int, const std::string&) { loadingEnds.push_back("end"); });
    ASSERT_TRUE(Receive({Map("../outside"), Map(""), Map("maps/harbour")}));
    EXPECT_EQ(Logged("配置加载异常，场景加载失败！"), 0u);
    EXPECT_TRUE(loadingEnds.empty());
    EXPECT_TRUE(CorvaGame::GameServerHooks::FirstEnter());

    // No map row names it: the scene manager refuses it and gives the change up, which ends the loading
    // window; the first entry has ended its loading at once before.
    ASSERT_TRUE(Receive({Map("map_unknown")}));
    EXPECT_EQ(Logged("map_unknown配置加载异常，场景加载失败！"), 1u);
    EXPECT_EQ(Scene().KeyName(), "");
    EXPECT_FALSE(CorvaGame::GameServerHooks::FirstEnter());
    EXPECT_EQ(loadingEnds.size(), 2u);
    // A later entry hands its end to the load, which a refused map never reaches: only the give-up
    // ends the loading. The refusal's line is bounded per second: this one comes as if a second later.
    CorvaFramework::ReceivedValueLine::ForgetAll();
    ASSERT_TRUE(Receive({Map("map_other")}));
    EXPECT_EQ(Logged("map_other配置加载异常，场景加载失败！"), 1u);
    EXPECT_EQ(loadingEnds.size(), 3u);
    // The entry's own line is a debug line: written in the test state only.
    const bool testState = CorvaFramework::CDebug::IsTestState;
    CorvaFramework::CDebug::IsTestState = false;
    ASSERT_TRUE(Receive({Map("map_second")}));
    EXPECT_EQ(Logged("EnterMap=map_second :"), 0u);
    CorvaFramework::CDebug::IsTestState = true;
    ASSERT_TRUE(Receive({Map("map_third")}));
    CorvaFramework::CDebug::IsTestState = testState;
    EXPECT_EQ(Logged("EnterMap=map_third :"), 1u);
    CorvaFramework::LoadingModule::Instance().OnExit.Remove(token);
}

TEST_F(RoleSightTest, EnteringTheLoadedMapAgainLoadsNothingAndEndsTheLoading)
{
    auto harbour = std::make_shared<map>();
    harbour->Id = 1;
    harbour->KeyName = "map_harbour";
    mapDataPool::Instance().Add(1, harbour);
    int loadingEnds = 0;
    const auto token = CorvaFramework::LoadingModule::Instance().OnExit.Add([&](int, int, const std::string&)
                                                                            { ++loadingEnds; });
    ASSERT_TRUE(Receive({Map("map_harbour"), Map("map_harbour")}));
    EXPECT_EQ(Logged("开始加载场景[0]：map_harbour"), 1u);
    EXPECT_EQ(loadingEnds, 2);
    size_t reentries = 0;
    for (const auto& line : log.Lines())
    {
        reentries +=
            line.text.find("游戏中重新登陆，无需重复加载 : map_harbour") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reentries, 1u);
    CorvaFramework::LoadingModule::Instance().OnExit.Remove(token);
    mapDataPool::Instance().Clear();
}

TEST_F(RoleSightTest, TheNpcIdleActionIsReadUntilItsRangeParses)
{
    struct IdleCase
    {
        const char* range;
        const char* action;
        float from;
        float to;
        eRoleMovement played;
    };
    const std::vector<IdleCase> cases = {
        {"5", "3", 0.0f, 0.0f, eRoleMovement::NUM},   // one part: the range stays unset and nothing plays
        {"4,x", "3", 0.0f, 0.0f, eRoleMovement::NUM}, // a part that is no number: logged, nothing set
        {"4,9", "3", 4.0f, 9.0f, eRoleMovement::WALK_W2},
    };
    uint64_t guid = kGuide;
    for (const IdleCase& c : cases)
    {
        SCOPED_TRACE(c.range);
        GameGlobalConfigDataPool::Instance().Clear();
        for (const auto& [key, value] :
             {std::pair{"NPCAutoAnimationTimeRange", c.range}, std::pair{"NPCAutoAnimationID", c.action}})
        {
            auto row = std::make_shared<GameGlobalConfig>();
            row->ID = key;
            row->Value = value;
            GameGlobalConfigDataPool::Instance().Add(row->ID, row);
        }
        ASSERT_TRUE(Receive({NpcNotice(++guid)}));
        EXPECT_EQ(Roles().m_NPCAutoAnimationRangeTime[0], c.from);
        EXPECT_EQ(Roles().m_NPCAutoAnimationRangeTime[1], c.to);
        EXPECT_EQ(Roles().GetRole(guid, true)->Animation()->AutoPlayRoleAction(), c.played);
    }
    GameGlobalConfigDataPool::Instance().Clear();
}

} // namespace
