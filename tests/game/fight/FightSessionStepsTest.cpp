// The fight session's steps around a bout and the fight end, with the client's whole registration: the
// bout's own skills told to the windows before its playback, a fallen own fighter's patrol left behind,
// the in-fight cool-downs back at 0 when the fight ends, and a notice of the next bout while a bout
// still plays.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/Logic_define.h"
#include "game/GameServices.h"
#include "game/app/Managers.h"
#include "game/chat/ChatHooks.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/CAction.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightSkillHooks.h"
#include "game/growth/SkillDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneLogicData.h"
#include "game/world/pathing/SearchPath.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/game/fight/FightScriptBuilder.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::ActionFrameworkState;
using CorvaGame::ActionsControl;
using CorvaGame::AutoMoveType;
using CorvaGame::FightTrees;
using CorvaGame::GM;
using CorvaGame::MoveState;
using namespace NetworkProtocol;
using FightScriptTesting::FightScriptBuilder;
using FightSessionTesting::Fighter;

constexpr uint64_t kPetGuid = 4294967302ull;
constexpr uint16_t kPet = 2;
constexpr uint16_t kEnemy = 101;
constexpr uint16_t kHarbour = 1;

class FightSessionStepsTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void RegisterManagers() override { CorvaGame::RegisterGameServices(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        for (const GM id : {GM::InFightSkillShow, GM::IsInActor, GM::InFight, GM::TurnRefresh})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &FightSessionStepsTest::Heard));
        }
    }
    void TearDown() override
    {
        CorvaGame::SkillDataManager::Instance().Clear();
        FightSessionFixture::TearDown();
        skillDataPool::Instance().Clear();
        mapDataPool::Instance().Clear();
        CorvaGame::SearchPath::Instance().Exit();
        CorvaGame::SearchPath::Instance().SetScene(nullptr);
        // The registration fills these class-wide joins, which no harness reset puts back.
        CorvaGame::FightSkillHooks::Current() = {};
        CorvaGame::SkillHooks::Current() = {};
        CorvaGame::ChatHooks::Current() = {};
    }
    void Heard(const CorvaFramework::BaseMessage& message)
    {
        std::string line = std::to_string(message.ID());
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            line += " " + message.Get<std::string>(i);
        }
        heard.push_back(line);
    }
    // The heard messages of these ids, as "Name arguments", in the order they came.
    std::vector<std::string> HeardOf(const std::vector<std::pair<GM, std::string>>& ids) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : heard)
        {
            for (const auto& [id, name] : ids)
            {
                const std::string prefix = std::to_string(static_cast<int32_t>(id));
                if (line.rfind(prefix + " ", 0) == 0 || line == prefix)
                {
                    lines.push_back(name + line.substr(prefix.size()));
                }
            }
        }
        return lines;
    }

    // The fight begins with the own fighter 1 at site 1, the own pet 2 at site 2 and the enemy at 101.
    bool EnterWithPet()
    {
        auto begin = FightBeginNtf::Create();
        begin->fighter_pos = 1;
        begin->fighter_id = 1;
        begin->selfpetid = kPet;
        begin->attlineup = 1;
        begin->viclineup = 2;
        begin->bout = 1;
        auto fighters = FightFighterNtf::Create();
        fighters->fighters.push_back(Fighter(FightSessionTesting::SelfGuid, 1, 1, "Self"));
        fighters->fighters.push_back(Fighter(kPetGuid, kPet, 2, "Pet"));
        fighters->fighters.push_back(Fighter(4294967299ull, kEnemy, kEnemy, "Wanderer"));
        fighters->size = 3;
        return Receive(*begin, [] { return Session().IsFighting(); }) &&
               Receive(*fighters, [] { return Session().FightersData().Count() == 3; });
    }
    bool Bout(uint16_t bout)
    {
        auto notice = FightBoutNtf::Create();
        notice->bout = bout;
        notice->count_down = 30;
        const size_t before = TurnRefreshes();
        return Receive(*notice, [this, before] { return TurnRefreshes() > before; });
    }
    size_t TurnRefreshes() const { return HeardOf({{GM::TurnRefresh, "turn"}}).size(); }
    // The bout's script; taken once it plays or its bout has ended.
    bool Data(const std::vector<uint8_t>& script)
    {
        auto notice = FightDataNtf::Create();
        notice->buf = script;
        notice->size = static_cast<int32_t>(script.size());
        const size_t before = Sent(RoundEndReq::protocolid);
        return Receive(*notice, [this, before]
                       { return Session().IsPerforming || Sent(RoundEndReq::protocolid) > before; });
    }
    // The protocol ids of the buff reports and round ends sent after the first `from` frames.
    std::vector<uint16_t> BoutRequestsSince(size_t from) const
    {
        std::vector<uint16_t> ids;
        const std::vector<CorvaTest::ClientFrame> frames = server.Frames();
        for (size_t i = from; i < frames.size(); ++i)
        {
            const CorvaTest::ClientFrame& frame = frames[i];
            if (frame.moduleId == 3 && (frame.protocolId == RoundEndReq::protocolid ||
                                        frame.protocolId == FightBuffReportReq::protocolid))
            {
                ids.push_back(frame.protocolId);
            }
        }
        return ids;
    }
    // Every request sent so far has reached the server.
    size_t Settled()
    {
        SentSettled(RoundEndReq::protocolid);
        return server.Frames().size();
    }

    // Frames with the own role ticked, as the role manager's frame does, until the patrol walks; false
    // after 40.
    bool FramesUntilWalking()
    {
        for (int i = 0; i < 40; ++i)
        {
            if (self->Pathfinding()->Mover() != nullptr &&
                self->Pathfinding()->MoverState() == MoveState::OnMove)
            {
                return true;
            }
            Step();
            self->Update();
        }
        return false;
    }

    std::vector<std::string> heard;
};

// The pet's skill first, then the player's, each with false, before the bout's trees start; a bout in
// which the own side does not act tells 0 for both.
TEST_F(FightSessionStepsTest, TheBoutsPetSkillAndThenThePlayersSkillAreToldBeforeItsPlayback)
{
    struct Case
    {
        const char* what;
        const char* script;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"the pet's normal attack, the player's skill",
         "start\n"
         "do fighter=2 normal=1 targets=101\nhp target=101 num=5 type=2\nlast target=101\n"
         "do fighter=1 skill=1001 targets=101\nhp target=101 num=9 type=2\nlast target=101\n"
         "end\n",
         {"skill False 1 False", "skill True 1001 False", "actor True"}},
        {"the player's normal attack alone",
         "do fighter=1 normal=1 targets=101\nlast target=101\n",
         {"skill False 0 False", "skill True 1 False", "actor True"}},
        {"only the enemy acts",
         "do fighter=101 skill=1001 targets=1\nlast target=1\n",
         {"skill False 0 False", "skill True 0 False", "actor True"}},
        {"an empty script", "", {"skill False 0 False", "skill True 0 False", "actor False"}},
    };
    ASSERT_TRUE(EnterWithPet());
    uint16_t bout = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Bout(bout));
        const size_t before = Sent(RoundEndReq::protocolid);
        heard.clear();
        ASSERT_TRUE(Data(FightScriptBuilder::Build(c.script)));
        for (int i = 0; i < 600 && Session().IsPerforming; ++i)
        {
            Step();
        }
        ASSERT_TRUE(PumpNetwork([this, before] { return Sent(RoundEndReq::protocolid) > before; }));
        Step();
        // The show actions' own skill names carry true last; the bout's are the session's.
        std::vector<std::string> told;
        for (const std::string& line : HeardOf({{GM::InFightSkillShow, "skill"}, {GM::IsInActor, "actor"}}))
        {
            if (line.size() < 5 || line.substr(line.size() - 5) != " True" || line.rfind("actor", 0) == 0)
            {
                told.push_back(line);
            }
        }
        EXPECT_EQ(told, c.told);
        ++bout;
    }
}

// Results 2 and 4 (the own fighter fell) leave the patrol the fight paused: its flag, its tracked quest
// counter and its target are gone and it does not go on; result 1 resumes it.
TEST_F(FightSessionStepsTest, AFallenOwnFighterLeavesThePatrolBehindAndAWonFightResumesIt)
{
    auto harbour = std::make_shared<map>();
    harbour->Id = kHarbour;
    harbour->KeyName = "map_harbour";
    mapDataPool::Instance().Add(kHarbour, harbour);
    CorvaGame::GameSceneManager& scenes = *CorvaGame::Managers::Scene();
    scenes.SetState(CorvaGame::SceneDefine::SceneState::None);
    scenes.LoadScene("map_harbour", {});
    ASSERT_EQ(scenes.KeyName(), "map_harbour");
    scenes.Scene()->Adapter().ClearTask();
    CorvaGame::GameScene& scene = *scenes.Scene();
    scene.Data().LogicData().SetTileXZ(1000, 1000);
    scene.Data().LogicData().SetMapTileXZ(1000, 1000);
    scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
    scenes.SetState(CorvaGame::SceneDefine::SceneState::Running);
    scenes.SetIsSceneJumpDuration(false);
    CorvaGame::SearchPath::Instance().SetScene(&scene);
    // A job: a role without one patrols with the team.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_job, 1);
    CorvaGame::RolePathfinding& pathfinding = *self->Pathfinding();
    pathfinding.SeedPatrolRandom(60);

    struct Case
    {
        uint8_t result;
        bool resumes;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{4, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.result));
        pathfinding.StartAutoPatrol(kHarbour, 400, 500, 200, 200, 7, 3);
        ASSERT_TRUE(FramesUntilWalking());
        ASSERT_TRUE(EnterWithPet());
        ASSERT_EQ(pathfinding.PauseMoveType(), AutoMoveType::PatrolMove) << "the fight pauses the patrol";

        auto end = FightEndNtf::Create();
        end->result = c.result;
        ASSERT_TRUE(Receive(*end, [] { return !Session().IsFighting(); }));
        EXPECT_EQ(pathfinding.IsPathFindingForPatrol(), c.resumes);
        EXPECT_EQ(pathfinding.TrackQuestID(), c.resumes ? 7 : 0);
        EXPECT_EQ(pathfinding.TrackNumID(), c.resumes ? 3 : 0);
        EXPECT_EQ(pathfinding.PauseMoveType(), AutoMoveType::None);
        if (c.resumes)
        {
            ASSERT_NE(pathfinding.Mover(), nullptr);
            EXPECT_TRUE(FramesUntilWalking()) << "the patrol walks on";
        }
        else
        {
            EXPECT_EQ(pathfinding.Mover(), nullptr);
            const Platform::Engine::Vector3 stood = self->Model()->LocalPosition();
            EXPECT_FALSE(FramesUntilWalking());
            EXPECT_FLOAT_EQ(self->Model()->LocalPosition().x, stood.x);
            EXPECT_FLOAT_EQ(self->Model()->LocalPosition().z, stood.z);
        }
        pathfinding.StopMove(false);
    }
}

// Whether the fight was still on or the end notice came after it, every skill of the in-fight table
// has its round cool-down back at 0; the skills of the other stores keep theirs.
TEST_F(FightSessionStepsTest, TheFightEndSetsEveryInFightSkillsRoundCoolDownToZero)
{
    for (const uint16_t id : {uint16_t{1001}, uint16_t{1002}})
    {
        auto row = std::make_shared<skill>();
        row->Id = id;
        skillDataPool::Instance().Add(id, row);
    }
    CorvaGame::SkillDataManager& skills = CorvaGame::SkillDataManager::Instance();
    skills.Clear();
    const auto coolDowns = [&skills]
    {
        std::vector<uint16_t> rounds;
        for (const auto& [id, info] : skills.InFightSkills())
        {
            rounds.push_back(info->bout_cd);
        }
        return rounds;
    };
    for (const bool fighting : {true, false})
    {
        SCOPED_TRACE(fighting ? "in the fight" : "after it");
        auto update = SkillUpdateNtf::Create();
        update->update_type = 1;
        for (const auto& [id, rounds] : std::vector<std::pair<uint16_t, uint16_t>>{{1001, 3}, {1002, 1}})
        {
            auto info = SKILL_INFO::Create();
            info->skill_id = id;
            info->skill_lv = 1;
            info->bout_cd = rounds;
            update->info.push_back(std::move(info));
        }
        update->num = 2;
        ASSERT_TRUE(Receive(*update, [&] { return coolDowns() == std::vector<uint16_t>{3, 1}; }));
        if (fighting)
        {
            ASSERT_TRUE(EnterWithPet());
            ASSERT_TRUE(Bout(1));
            ASSERT_TRUE(Data({}));
            EXPECT_EQ(coolDowns(), (std::vector<uint16_t>{3, 1})) << "a bout keeps them";
        }
        const size_t told = HeardOf({{GM::InFight, "fight"}}).size();
        auto end = FightEndNtf::Create();
        end->result = 1;
        ASSERT_TRUE(Receive(*end, [this, told] { return HeardOf({{GM::InFight, "fight"}}).size() > told; }));
        EXPECT_EQ(coolDowns(), (std::vector<uint16_t>{0, 0}));
    }
}

// A bout notice during playback ends only the choosing flags: the trees play on and their bout still ends
// once. The next bout's script during playback cuts the bout: its trees stop, its bout end goes out at
// once, before the next bout's buff report, and the next bout ends on its own.
TEST_F(FightSessionStepsTest, ANoticeOfTheNextBoutDuringPlaybackKeepsOneRoundEndPerBout)
{
    // The script's first byte names the bout's tree lifetimes.
    const std::vector<std::vector<int>> bouts = {{1000}, {1000, 1000}, {500}};
    Session().FightDataParser.TestTrees = [&bouts](std::span<const uint8_t> script)
    {
        FightTrees trees;
        if (script.empty() || script[0] >= bouts.size())
        {
            return trees;
        }
        for (const int life : bouts[script[0]])
        {
            auto tree = ActionsControl::Create<ActionsControl>();
            tree->AddGroup()->AddAction<FightSessionTesting::PlainAction>()->SetParameter(
                CorvaGame::eParameter::LifeTime, life);
            trees.push_back(std::move(tree));
        }
        return trees;
    };
    ASSERT_TRUE(EnterWithPet());

    // Bout 1 plays a tree of a second; the notice of bout 2 comes after 300 ms.
    ASSERT_TRUE(Bout(1));
    ASSERT_TRUE(Data({0}));
    size_t from = Settled();
    Advance(300);
    heard.clear();
    ASSERT_TRUE(Bout(2));
    EXPECT_FALSE(Session().IsPerforming);
    ASSERT_EQ(Session().ActionCtrls().size(), 1u);
    EXPECT_TRUE(Session().ActionCtrls()[0]->IsRunning()) << "the tree plays on";
    Step();
    EXPECT_EQ(HeardOf({{GM::IsInActor, "actor"}}), std::vector<std::string>{"actor False"});
    EXPECT_EQ(BoutRequestsSince(from), std::vector<uint16_t>{}) << "the bout has not been shown yet";
    Advance(800);
    EXPECT_TRUE(Session().ActionCtrls().empty());
    Settled();
    EXPECT_EQ(BoutRequestsSince(from),
              (std::vector<uint16_t>{FightBuffReportReq::protocolid, RoundEndReq::protocolid}));

    // Bout 2 plays two trees one after another; the script of bout 3 comes 300 ms into the first.
    ASSERT_TRUE(Data({1}));
    from = Settled();
    std::shared_ptr<ActionsControl> cut = Session().ActionCtrls()[0].Shared();
    Advance(300);
    ASSERT_TRUE(Bout(3));
    ASSERT_TRUE(Data({2}));
    EXPECT_FALSE(cut->IsRunning()) << "the cut bout's tree is stopped";
    ASSERT_EQ(Session().ActionCtrls().size(), 1u) << "only the next bout's tree is queued";
    EXPECT_TRUE(Session().IsPerforming);
    Settled();
    EXPECT_EQ(BoutRequestsSince(from), std::vector<uint16_t>{FightBuffReportReq::protocolid})
        << "the cut bout's trees are dropped and its end is not sent";
    Advance(625);
    EXPECT_TRUE(Session().ActionCtrls().empty());
    Settled();
    EXPECT_EQ(BoutRequestsSince(from),
              (std::vector<uint16_t>{FightBuffReportReq::protocolid, FightBuffReportReq::protocolid,
                                     RoundEndReq::protocolid}));
    cut.reset();
    Step(2);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
}

// A bout whose tree already runs once its script is parsed is not started and not shown as playing: no
// "in actor" notice, and the bout still ends by its watchdog.
TEST_F(FightSessionStepsTest, ABoutWhoseTreeRunsAfterParsingIsNotShownAsPlaying)
{
    Session().FightDataParser.TestTrees = [](std::span<const uint8_t>)
    {
        FightTrees trees;
        auto tree = ActionsControl::Create<ActionsControl>();
        tree->AddGroup()->AddAction<FightSessionTesting::PlainAction>()->SetParameter(
            CorvaGame::eParameter::LifeTime, 600000);
        tree->Start();
        trees.push_back(std::move(tree));
        return trees;
    };
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "fight.tree.watchdog.ms = 2000\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    ASSERT_TRUE(EnterWithPet());
    ASSERT_TRUE(Bout(1));
    heard.clear();
    auto notice = FightDataNtf::Create();
    notice->buf = {0};
    notice->size = 1;
    ASSERT_TRUE(Receive(*notice, [this] { return !Session().ActionCtrls().empty(); }));
    EXPECT_FALSE(Session().IsPerforming);
    ASSERT_EQ(Session().ActionCtrls().size(), 1u);
    EXPECT_EQ(HeardOf({{GM::IsInActor, "actor"}}), std::vector<std::string>{});
    const size_t from = Settled();
    Advance(2500);
    EXPECT_TRUE(Session().ActionCtrls().empty()) << "the watchdog ends the bout";
    Settled();
    const std::vector<uint16_t> sent = BoutRequestsSince(from);
    EXPECT_NE(std::find(sent.begin(), sent.end(), RoundEndReq::protocolid), sent.end());
    CorvaFramework::DeploymentSettings::Load("", "");
}

} // namespace
