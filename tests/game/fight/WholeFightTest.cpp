// Whole bouts from server scripts written as text, through the session's own decoder, played at fixed
// 1/32 s frames with the role manager updated between the framework and the routines, as the client's
// frame does. A small bout's every action starts and ends on the frame the timing rules give; a large one
// (criticals, both kinds of death, protect, buffs, catch, escape, summon) keeps the invariants: one
// RoundEndReq per bout, every action ended exactly once, and nothing left after the fight.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/RoleLineupManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleModel.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/FightScriptBuilder.h"
#include "tests/game/fight/FightSessionTestSupport.h"
#include "tests/game/fight/WholeFightSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace ActionRows;
using NetworkProtocol::FightBoutNtf;
using NetworkProtocol::FightDataNtf;
using NetworkProtocol::FightEndNtf;
using NetworkProtocol::FightFighterNtf;

using WholeFightTesting::kFrame;
using WholeFightTesting::SmallBoutRows;

// What one action did: its kind and host, and the frames of its start and end callbacks.
struct Played
{
    ShowActionType kind = ShowActionType::eSAT_DEFAULT;
    uint64_t host = 0;
    int group = 0;
    std::vector<int> starts;
    std::vector<int> ends;
    std::string startKey;
    std::string exitKey;
};

class WholeFightTest : public WholeFightTesting::WholeFightFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeFightFixture::SetUp());
        // Every action of every tree the session gets reports its start and end frames.
        Session().FightDataParser.TestTrees = [this](std::span<const uint8_t> script)
        {
            FightTrees trees = Session().FightDataParser.DecodeTrees(script, Session());
            for (const Pooled<ActionsControl>& tree : trees)
            {
                Watch(*tree);
            }
            return trees;
        };
    }
    void Watch(ActionsControl& tree)
    {
        for (int g = 0; g < tree.GroupCount(); ++g)
        {
            ActionGroup* group = tree.GetGroupByIndex(g);
            for (int a = 0; a < group->ActionCount(); ++a)
            {
                CAction* action = group->GetActionByIndex<CAction>(a);
                const size_t index = played.size();
                played.push_back({action->eType(), action->Host() ? action->Host()->ID() : 0, g, {}, {},
                                  action->StartTimerKey(), action->ExitTimerKey()});
                action->AddStartAction([this, index] { played[index].starts.push_back(frame); });
                action->AddEndAction([this, index] { played[index].ends.push_back(frame); });
            }
        }
    }

    // The bout's script arrives; frame 0 is the frame that takes it (and starts its trees).
    bool Play(uint16_t bout, const std::string& text)
    {
        auto turn = FightBoutNtf::Create();
        turn->bout = bout;
        turn->count_down = 30;
        if (!Receive(*turn, [] { return true; }))
        {
            return false;
        }
        const std::vector<uint8_t> script = FightScriptTesting::FightScriptBuilder::Build(text);
        auto notice = FightDataNtf::Create();
        notice->buf = script;
        notice->size = static_cast<int32_t>(script.size());
        const size_t before = SentSettled(247);
        frame = 0;
        if (!Receive(*notice, [this, before] { return Session().IsPerforming || Sent(247) > before; }))
        {
            return false;
        }
        for (int i = 0; i < 2000 && Session().IsPerforming; ++i)
        {
            ++frame;
            Step();
            // The clock stands until a keep-alive's return is in: the server answers in real time.
            NetManager* manager = Manager();
            const auto answered = [manager]
            { return manager->LastReciveKeepAliveTick() >= manager->LastSendKeepAliveTick(); };
            if (!answered() && !PumpNetwork(answered))
            {
                return false;
            }
        }
        return !Session().IsPerforming && PumpNetwork([this, before] { return Sent(247) > before; });
    }
    // Frames a walk of `distance` at `speed` units a second takes: it arrives in the first role update
    // whose time since its start reaches distance / speed.
    static int WalkFrames(float distance, float speed)
    {
        const double frames = distance / speed / kFrame;
        EXPECT_GT(std::abs(frames - std::round(frames)), 0.05) << "a walk ending on a frame boundary";
        return static_cast<int>(std::ceil(frames));
    }
    // Frames until a timer of `ms` set in a frame fires: it counts from the next frame's update.
    static int TimerFrames(int ms) { return static_cast<int>(std::ceil(ms / 1000.0 / kFrame - 1e-9)); }
    std::string Dump() const
    {
        std::string text;
        for (const Played& p : played)
        {
            text += "kind " + std::to_string(static_cast<int>(p.kind)) + " host " + std::to_string(p.host) +
                    " group " + std::to_string(p.group) + " starts";
            for (int f : p.starts)
            {
                text += " " + std::to_string(f);
            }
            text += " ends";
            for (int f : p.ends)
            {
                text += " " + std::to_string(f);
            }
            text += "\n";
        }
        for (const auto& line : log.Lines())
        {
            text += line.text + "\n";
        }
        return text;
    }
    const Played* Find(ShowActionType kind, uint64_t host) const
    {
        for (const Played& p : played)
        {
            if (p.kind == kind && p.host == host)
            {
                return &p;
            }
        }
        return nullptr;
    }

    int frame = 0;
    std::vector<Played> played;
};

constexpr uint64_t kSelf = FightSessionTesting::SelfGuid;
constexpr uint64_t kEnemy = 4294967299ull;

TEST_F(WholeFightTest, ASmallBoutPlaysEveryActionOnItsFrameAtSpeedsOneAndTwo)
{
    SmallBoutRows();
    ASSERT_TRUE(Enter({{kSelf, 1}, {kEnemy, 101}}));
    Role* self = BattleManager::Instance().GetRoleByBattleID(1);
    Role* enemy = BattleManager::Instance().GetRoleByBattleID(101);
    ASSERT_NE(self, nullptr);
    ASSERT_NE(enemy, nullptr);
    const char* script = R"(
        start
        do fighter=1 skill=1 normal=1 targets=101
        hp target=101 num=30 type=2
        last target=101
        end
    )";
    uint16_t bout = 1;
    for (const float speed : {1.0f, 2.0f})
    {
        SCOPED_TRACE(speed);
        SetFightSpeed(speed);
        // Both stand on their sites: ours on lineup 1, theirs on lineup 2.
        self->Model()->SetLocalPositionXZ(Place(1, 1).x, Place(1, 1).z);
        const Platform::Engine::Vector3 start = self->Model()->LocalPosition();
        ASSERT_EQ(start, Place(1, 1));
        played.clear();
        log.Clear();
        const size_t rounds = SentSettled(247);
        ASSERT_TRUE(Play(bout, script));
        SCOPED_TRACE(Dump());
        EXPECT_EQ(SentSettled(247), rounds + 1) << "one RoundEndReq";

        // The walk out goes to the target's site on its own side's lineup; the walk back to the last
        // target's site on the attacker's side. The mover scales its speed by the fight speed and its clock
        // by the same, so a walk takes as many frames at every fight speed.
        const int out = WalkFrames(Platform::Engine::Vector3::Distance(Place(1, 1), Place(2, 101)), 7.3f);
        const int back = WalkFrames(Platform::Engine::Vector3::Distance(Place(2, 101), Place(1, 101)), 5.1f);
        const auto scaled = [speed](int ms) { return TimerFrames(CAction::ScaleByFightSpeed(ms, speed)); };
        // The second group starts in the frame the walk arrives; the walk back 500 ms into it.
        const int second = out;
        const int backStart = second + scaled(500);
        struct Expected
        {
            const char* what;
            ShowActionType kind;
            uint64_t host;
            int group;
            int start;
            int end;
        };
        const Expected expected[] = {
            {"walk out", ShowActionType::eSAT_MOVE, 1, 0, 0, out},
            {"attack", ShowActionType::eSAT_PLAY, 1, 1, second, second + scaled(500)},
            {"mark", ShowActionType::eSAT_LIGHT, 1, 1, second + scaled(250), second + scaled(500)},
            {"hurt", ShowActionType::eSAT_PLAY, 101, 1, second + scaled(250), second + scaled(500)},
            {"number", ShowActionType::eSAT_UI, 101, 1, second + scaled(250), second + scaled(250)},
        };
        for (const Expected& e : expected)
        {
            SCOPED_TRACE(e.what);
            const Played* p = Find(e.kind, e.host);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->group, e.group);
            EXPECT_EQ(p->starts, std::vector<int>{e.start});
            EXPECT_EQ(p->ends, std::vector<int>{e.end});
        }
        // Two walks of the attacker: out in the first group, back in the second.
        ASSERT_EQ(played.size(), 6u);
        const Played& walkBack = played.back();
        EXPECT_EQ(walkBack.kind, ShowActionType::eSAT_MOVE);
        EXPECT_EQ(walkBack.group, 1);
        EXPECT_EQ(walkBack.starts, std::vector<int>{backStart});
        EXPECT_EQ(walkBack.ends, std::vector<int>{backStart + back});
        // The empty spare group ends in the frame the walk back arrives, and the tree and the bout with it.
        EXPECT_EQ(frame, backStart + back);
        EXPECT_EQ(self->Model()->LocalPosition(), Place(1, 101));
        EXPECT_EQ(Session().TryGetFightInfo(101)->hp, 100u - 30u * bout);
        EXPECT_TRUE(log.Contains("ClientCmdDo: fighter 1 skill 1 played 6 actions"));
        EXPECT_EQ(Platform::Engine::Time::TimeScale(), 1.0f);
        ++bout;
    }
}

// Rows for every kind of result: each kind's first unit walks its host to its target and marks time, its
// second only marks time; buff 900 slows the game to half for 200 ms and shows an icon.
void LargeBoutRows()
{
    SmallBoutRows();
    AddUnit(70, {{Behaviour(ShowActionType::eSAT_LIGHT, {Int(::eParameter::StartTime, 100), Int(::eParameter::LifeTime, 200)}),
                  Behaviour(ShowActionType::eSAT_MOVE, {Int(::eParameter::CoordType, 1), Int(::eParameter::LifeTime, 300)})},
                 {Behaviour(ShowActionType::eSAT_UI, {Int(::eParameter::CoordType, 6)})}});
    AddUnit(71, {{Behaviour(ShowActionType::eSAT_LIGHT, {Int(::eParameter::StartTime, 50), Int(::eParameter::LifeTime, 100)})}});
    AddUnit(72, {{Behaviour(ShowActionType::eSAT_TIMESCALE,
                            {{::eParameter::Value, ::eActionParameterType::FLOAT, "0.5"}, Int(::eParameter::LifeTime, 200)}),
                  Behaviour(ShowActionType::eSAT_SOUND, {{::eParameter::SoundPath, ::eActionParameterType::STRING, "hit"}})}});
    AddUnit(73, {{Behaviour(ShowActionType::eSAT_MAGIC, {Int(::eParameter::MagicId, 0), Int(::eParameter::LifeTime, 100)})}});
    for (int kind = static_cast<int>(ECmdType::CMD_DIE); kind < static_cast<int>(ECmdType::CMD_COUNT); ++kind)
    {
        if (kind != static_cast<int>(ECmdType::CMD_HP_CHANGE))
        {
            AddCommand(static_cast<ECmdType>(kind), {70, 71});
        }
    }
    auto buff = std::make_shared<::buff>();
    buff->Id = 900;
    buff->Act = 72;
    buff->IconMagic = 730000;
    buffDataPool::Instance().Add(900, buff);
}

TEST_F(WholeFightTest, ALargeFightEndsEveryActionOnceAndLeavesNothingBehind)
{
    LargeBoutRows();
    // Ours: 1 and 2; theirs: 101 and 102.
    ASSERT_TRUE(Enter({{kSelf, 1}, {4294967298ull, 2}, {kEnemy, 101}, {4294967300ull, 102}}));
    const std::vector<std::string> bouts = {
        R"(
        start
        do fighter=1 skill=1 normal=1 targets=101,102
        critical target=101 type=1
        hp target=101 num=50 type=2
        protect target=102 fighter=101
        hp target=101 num=20 type=2
        critical target=102 type=2
        hp target=102 num=-10 type=2
        mp target=102 num=5 type=2
        die target=101 type=1
        last target=102
        end
        start
        do fighter=102 skill=1 normal=1 counter=1 targets=1
        defend target=1
        hp target=1 num=5 type=2
        buff target=1 skill=1 buff=900 add=1
        miss target=2
        last target=1
        end
        )",
        R"(
        start
        do fighter=2 skill=1 normal=1 targets=102
        hp target=102 num=200 type=2
        die target=102 type=0
        last target=102
        end
        catch fighter=1 target=101 result=0
        buff target=1 skill=1 buff=900 add=0
        summon sponsor=1 replace=0 action=1 guid=4294967400 id=3 pos=2 hp=100 hp_max=100 name=Pet
        escape result=1 targets=2
        pop type=1 fighter=1 text=<b>hi</b>
        bout_end
        )",
    };
    for (const float speed : {1.0f, 2.0f})
    {
        SCOPED_TRACE(speed);
        SetFightSpeed(speed);
        if (speed != 1.0f)
        {
            ASSERT_TRUE(Enter({{kSelf, 1}, {4294967298ull, 2}, {kEnemy, 101}, {4294967300ull, 102}}));
        }
        uint16_t bout = 1;
        for (const std::string& text : bouts)
        {
            SCOPED_TRACE(bout);
            played.clear();
            const size_t rounds = SentSettled(247);
            ASSERT_TRUE(Play(bout, text)) << Dump();
            EXPECT_EQ(SentSettled(247), rounds + 1) << "one RoundEndReq a bout";
            EXPECT_FALSE(log.Contains("did not end in time")) << Dump();
            ASSERT_FALSE(played.empty());
            const CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer();
            for (const Played& p : played)
            {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(p.kind)) + " host " + std::to_string(p.host));
                EXPECT_EQ(p.ends.size(), 1u) << "ended once";
                EXPECT_LE(p.starts.size(), 1u);
                EXPECT_FALSE(timers->HasTimer(p.startKey));
                EXPECT_FALSE(timers->HasTimer(p.exitKey));
            }
            EXPECT_EQ(Platform::Engine::Time::TimeScale(), 1.0f);
            Step(2);
            EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{}) << "every bout gives back its trees";
            ++bout;
        }
        auto end = FightEndNtf::Create();
        end->result = 1;
        ASSERT_TRUE(Receive(*end, [] { return !Session().IsFighting(); })) << Dump();
        Step(2);
        CorvaGame::RoleManager::RoleList actors;
        Roles().FindRole(eRoleType::Actor, actors, true);
        EXPECT_TRUE(actors.empty()) << "no fight role after the fight";
        EXPECT_EQ(Session().FightersData().Count(), 0);
        EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
        EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
        EXPECT_EQ(Platform::Engine::Time::TimeScale(), 1.0f);
    }
}

} // namespace
