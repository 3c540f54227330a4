// The fight session against the loopback game server: fighters as fight roles on their sites, the bout's
// count-down on the frame timers, the bout's trees played all at once in the opening bout and one after
// another later, exactly one RoundEndReq per bout whatever the script gives, and nothing left after the
// exit or a disconnect.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/net/WireReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/CAction.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightServices.h"
#include "game/fight/RoleLineupManager.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/scenes.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::ActionFrameworkState;
using CorvaGame::ActionsControl;
using CorvaGame::eRoleType;
using CorvaGame::FightDataManager;
using CorvaGame::FightTrees;
using CorvaGame::GM;
using namespace NetworkProtocol;
using FightSessionTesting::Fighter;
using FightSessionTesting::PlainAction;

constexpr uint64_t kSelf = FightSessionTesting::SelfGuid;
constexpr uint64_t kWanderer = 4294967298ull;

// One tree of a bout: how long its one action lives (none: it never ends; 0: no group, it ends in Start);
// with a time scale, the action is a time-scale action of that value on the own role.
struct TreeSpec
{
    std::optional<int> lifeMs;
    std::optional<float> timeScale = std::nullopt;
};

class FightSessionTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        for (const GM id : {GM::TimeCountDown, GM::OperateFinish, GM::IsInActor, GM::InFight, GM::TurnRefresh})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &FightSessionTest::Heard));
        }
        Session().FightDataParser.TestTrees = [this](std::span<const uint8_t> script)
        { return Trees(script); };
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
    std::vector<std::string> HeardOf(GM id) const
    {
        std::vector<std::string> lines;
        const std::string prefix = std::to_string(static_cast<int32_t>(id));
        for (const std::string& line : heard)
        {
            if (line.rfind(prefix, 0) == 0)
            {
                lines.push_back(line.substr(prefix.size() + (line.size() > prefix.size() ? 1 : 0)));
            }
        }
        return lines;
    }

    // The trees of the bout's script: its first byte picks the bout's row in `bouts`.
    FightTrees Trees(std::span<const uint8_t> script)
    {
        scriptSizes.push_back(script.size());
        if (script.empty() || script[0] >= bouts.size())
        {
            return {};
        }
        if (script[0] == kThrowing)
        {
            throw std::runtime_error("bad record");
        }
        FightTrees trees;
        for (const TreeSpec& spec : bouts[script[0]])
        {
            auto tree = ActionsControl::Create<ActionsControl>();
            if (spec.timeScale)
            {
                auto* action = tree->AddGroup()->AddAction<CorvaGame::ShowActionTimeScale>();
                action->SetHost(self);
                action->SetParameter(CorvaGame::eParameter::Value, *spec.timeScale);
                action->SetParameter(CorvaGame::eParameter::LifeTime, spec.lifeMs.value_or(0));
            }
            else if (!spec.lifeMs || *spec.lifeMs > 0)
            {
                CorvaGame::CAction* action = tree->AddGroup()->AddAction<PlainAction>();
                if (spec.lifeMs)
                {
                    action->SetParameter(CorvaGame::eParameter::LifeTime, *spec.lifeMs);
                }
            }
            trees.push_back(std::move(tree));
        }
        return trees;
    }

    bool Enter(uint16_t bout = 1)
    {
        auto fighters = FightFighterNtf::Create();
        fighters->fighters.push_back(Fighter(kSelf, 1, 1, "Self"));
        fighters->fighters.push_back(Fighter(kWanderer, 101, 101, "Wanderer"));
        fighters->size = 2;
        return Begin(bout) &&
               Receive(*fighters, [] { return Session().FightersData().Count() == 2; });
    }
    bool Bout(uint16_t bout, uint16_t countDown)
    {
        auto notice = FightBoutNtf::Create();
        notice->bout = bout;
        notice->count_down = countDown;
        // Taken once its turn notice is out: the count-down may tick in the frame that takes it.
        const size_t before = HeardOf(GM::TurnRefresh).size();
        return Receive(*notice, [this, before] { return HeardOf(GM::TurnRefresh).size() > before; });
    }
    // The bout's script names its row in `bouts`; the bout has been taken once the queue or the flags say so.
    bool Data(uint8_t row)
    {
        auto notice = FightDataNtf::Create();
        notice->buf = {row, 0, 0, 0};
        notice->size = 4;
        const size_t before = Sent(247);
        return Receive(*notice, [this, before] { return Session().IsPerforming || Sent(247) > before; });
    }
    static size_t Actors()
    {
        CorvaGame::RoleManager::RoleList actors;
        Roles().FindRole(eRoleType::Actor, actors, true);
        return actors.size();
    }
    void StepSeconds(double seconds) { Advance(seconds * 1000.0); }

    static constexpr uint8_t kThrowing = 9;
    std::vector<std::vector<TreeSpec>> bouts;
    std::vector<std::string> heard;
    std::vector<size_t> scriptSizes;
};

TEST_F(FightSessionTest, FightersAppearAsFightRolesOnTheirSitesAndTheExitLeavesNothingBehind)
{
    auto lineup = std::make_shared<Lineup>();
    lineup->ID = 1;
    auto sites = std::make_shared<SiteData>();
    auto site = std::make_shared<Site>();
    site->SiteId = 1;
    site->X = 612;
    site->Y = 384;
    sites->Sites.push_back(site);
    lineup->Sites.push_back(sites);
    LineupDataPool::Instance().Add(1, lineup);

    ASSERT_TRUE(Enter());
    EXPECT_TRUE(log.Contains("------------------------进入战斗------------------------------"));
    EXPECT_EQ(Actors(), 2u);
    CorvaGame::Role* own = CorvaGame::BattleManager::Instance().GetRoleByBattleID(1);
    CorvaGame::Role* wanderer = CorvaGame::BattleManager::Instance().GetRoleByBattleID(101);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(wanderer, nullptr);
    EXPECT_EQ(own->RoleType(), eRoleType::Actor);
    EXPECT_EQ(CorvaGame::BattleManager::Instance().PlayerSelfId, 1u);
    EXPECT_TRUE(own->Fight()->IsOurLineUp());
    EXPECT_FALSE(wanderer->Fight()->IsOurLineUp());
    EXPECT_EQ(wanderer->Data()->NickName(), "Wanderer");
    const Platform::Engine::Vector3 place = CorvaGame::RoleLineupManager::Instance().GetPosById(1, 1);
    EXPECT_FLOAT_EQ(place.x, -1000.0f + 0.75f * Platform::Engine::Screen::Width() /
                                              Platform::Engine::Screen::Height());
    EXPECT_FLOAT_EQ(own->Model()->LocalPosition().x, place.x);
    EXPECT_FLOAT_EQ(own->Model()->LocalPosition().z, place.z);
    EXPECT_EQ(Session().OurLineupID, 1);
    EXPECT_EQ(Session().EnemyLineupID, 2);
    EXPECT_TRUE(CorvaFramework::Modules::FrameTimer()->HasTimer(FightDataManager::COUNT_DOWN_TIMER));

    auto end = FightEndNtf::Create();
    end->result = 1;
    ASSERT_TRUE(Receive(*end, [] { return !Session().IsFighting(); }));
    // The bus delivers in the next frame.
    Step();
    EXPECT_TRUE(log.Contains("------------------------退出战斗------------------------------ : 1"));
    EXPECT_EQ(HeardOf(GM::InFight), (std::vector<std::string>{"True", "False 1"}));
    EXPECT_EQ(Actors(), 0u);
    EXPECT_EQ(Session().FightersData().Count(), 0);
    EXPECT_EQ(CorvaGame::BattleManager::Instance().PlayerSelfId, 0u);
    EXPECT_EQ(Roles().Self(), self) << "the own role stays on the map";
    EXPECT_FALSE(CorvaGame::FightState::IsFighting());
    Step(2);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    EXPECT_FALSE(ActionFrameworkState::RoutineRunning());
    EXPECT_FALSE(CorvaFramework::Modules::FrameTimer()->HasTimer(FightDataManager::COUNT_DOWN_TIMER));
    EXPECT_FALSE(CorvaFramework::Modules::FrameTimer()->HasTimer(FightDataManager::TREE_WATCHDOG_TIMER));
}

TEST_F(FightSessionTest, TheCountDownShowsEachSecondAndTimeIsUpOnceOnTheThirtyFirstTick)
{
    ASSERT_TRUE(Enter());
    // The count-down runs from the fight's entry: ticks while the bout notice is on its way come first.
    StepSeconds(2);
    ASSERT_TRUE(Bout(1, 30));
    StepSeconds(33);
    std::vector<std::string> shown = HeardOf(GM::TimeCountDown);
    const auto bout = std::find(shown.rbegin(), shown.rend(), "0 30");
    ASSERT_NE(bout, shown.rend());
    shown.erase(shown.begin(), bout.base() - 1);
    std::vector<std::string> expected;
    for (int second = 30; second >= 0; --second)
    {
        expected.push_back("0 " + std::to_string(second));
    }
    expected.push_back("1 1");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(HeardOf(GM::OperateFinish), (std::vector<std::string>{"True"}));
    EXPECT_EQ(Session().CountDown, -1);
}

TEST_F(FightSessionTest, EachBoutEndsWithOneRoundEndReqAfterItsTrees)
{
    struct Case
    {
        const char* what;
        uint16_t bout;
        std::vector<TreeSpec> trees;
        // Running trees right after the bout's data, and the time the bout end takes after it.
        int runningAtStart;
        double endMs;
    };
    const std::vector<Case> cases = {
        {"opening bout, three trees at once", 0, {{500}, {1000}, {250}}, 3, 1000},
        {"later bout, one after another", 1, {{500}, {250}}, 1, 750},
        {"later bout, trees ending in their start", 2, {{0}, {0}, {0}}, 0, 0},
        {"no trees", 3, {}, 0, 0},
    };
    ASSERT_TRUE(Enter());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bouts.assign(1, c.trees);
        const size_t before = SentSettled(247);
        ASSERT_TRUE(Bout(c.bout, 30));
        ASSERT_TRUE(Data(0));
        int running = 0;
        for (const auto& tree : Session().ActionCtrls())
        {
            running += tree->IsRunning() ? 1 : 0;
        }
        EXPECT_EQ(running, c.runningAtStart);
        if (c.endMs > 0)
        {
            Advance(c.endMs - 125);
            EXPECT_TRUE(Session().IsPerforming);
            EXPECT_EQ(SentSettled(247), before);
            Advance(250);
        }
        EXPECT_FALSE(Session().IsPerforming);
        EXPECT_EQ(SentSettled(247), before + 1);
        // The server counts the bouts itself: the request's bout stays 0.
        EXPECT_EQ(server.Frames().back().protocolId, 337);
        for (const CorvaTest::ClientFrame& frame : server.Frames())
        {
            if (frame.protocolId == 247)
            {
                EXPECT_EQ(frame.body, (CorvaTest::Bytes{0, 0}));
            }
        }
        EXPECT_TRUE(Session().ActionCtrls().empty());
        EXPECT_EQ(Session().ActionCtrlIndex(), 0);
        EXPECT_TRUE(log.Contains("FightDataManager: bout " + std::to_string(c.bout) + " shown, " +
                                 std::to_string(c.trees.size()) + " trees"));
        Step(2);
        EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    }
}

// The session's own decoder: the road's bout (fighter 1 attacks 101, which loses 100 HP and dies) is its act's
// tree between the markers' trees without children, and marks 101 dead; a cut script, an unknown record, an
// empty script and one of markers only still end their bout once, the last at once in either playback.
TEST_F(FightSessionTest, TheSessionsDecoderMakesTheBoutsTreeAndEveryScriptEndsItsBoutOnce)
{
    Session().FightDataParser.TestTrees = nullptr;
    const std::vector<uint8_t> road = {
        0x10, 0x00, 0x00, 0x00,                                                                         // start
        0x10, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // act
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x65, 0x00,                           // ...
        0x10, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x65, 0x00, 0x64, 0x00, 0x00, 0x00, 0x02,   // HP
        0x10, 0x00, 0x04, 0x00, 0x65, 0x00, 0x00,                                                   // death
        0x10, 0x00, 0x16, 0x00, 0x65, 0x00,                                                         // last target
        0x10, 0x00, 0x01, 0x00};                                                                    // end
    struct Case
    {
        const char* what;
        std::vector<uint8_t> script;
        size_t trees;
        uint16_t bout;
        // The bout ends inside its data, before any frame.
        bool atOnce;
    };
    const std::vector<uint8_t> markers = {0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01, 0x00};
    const std::vector<Case> cases = {
        {"the road's bout", road, 3, 1, false},
        {"cut inside the act", std::vector<uint8_t>(road.begin(), road.begin() + 12), 1, 2, true},
        {"an unknown record", {0x10, 0x00, 0x63, 0x00, 0x01}, 0, 3, true},
        {"empty", {}, 0, 4, true},
        {"markers only", markers, 1, 5, true},
        {"markers only, opening bout", markers, 1, 0, true},
    };
    ASSERT_TRUE(Enter());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint16_t bout = c.bout;
        const size_t before = SentSettled(247);
        ASSERT_TRUE(Bout(bout, 30));
        auto notice = FightDataNtf::Create();
        notice->buf = c.script;
        notice->size = static_cast<int32_t>(c.script.size());
        // The clock stands while the notice is pumped in; the bout's actions then play over frames.
        ASSERT_TRUE(Receive(*notice, [this, before] { return Session().IsPerforming || Sent(247) > before; }));
        if (c.atOnce)
        {
            EXPECT_FALSE(Session().IsPerforming);
            EXPECT_TRUE(Session().ActionCtrls().empty());
        }
        for (int i = 0; i < 600 && Session().IsPerforming; ++i)
        {
            Step();
        }
        ASSERT_TRUE(PumpNetwork([this, before] { return Sent(247) > before; }));
        EXPECT_EQ(SentSettled(247), before + 1);
        EXPECT_TRUE(log.Contains("FightDataManager: bout " + std::to_string(bout) + " shown, " +
                                 std::to_string(c.trees) + " trees"));
        Step(2);
        EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    }
    // The road's death (die type 0) knocks the wanderer out of the fight.
    EXPECT_EQ(Session().TryGetFightInfo(101), nullptr);
    EXPECT_EQ(CorvaGame::BattleManager::Instance().GetRoleByBattleID(101), nullptr);
}

// The player's commands as the window sends them, and the requests they make: an attack only on a clicked
// fight role, 16-bit skill and fabao ids, 64-bit item GUIDs, the auto command, and a GUID text that is no
// number sending nothing.
TEST_F(FightSessionTest, ThePlayersCommandsBecomeFightCmdReqs)
{
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(Bout(1, 30));
    Bus().Register(GM::IsPetOperator, CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& m)
                                                                { Heard(m); }));
    const auto requests = [this]
    {
        std::vector<std::string> sent;
        for (const CorvaTest::ClientFrame& frame : server.Frames())
        {
            if (frame.moduleId == 3 && frame.protocolId == FightCmdReq::protocolid)
            {
                CorvaFramework::WireReader reader(frame.body);
                const auto request = FightCmdReq::FromStream(reader);
                sent.push_back(std::to_string(request->fighter_id) + " " + std::to_string(request->cmd) + " " +
                               std::to_string(request->target_id) + " " + std::to_string(request->param));
            }
        }
        return sent;
    };
    const auto choose = [this](std::vector<CorvaFramework::Boxed> parameters)
    {
        Bus().Send(CorvaGame::NOTIFY::FightCmd, parameters);
        Step(2);
        SentSettled(FightCmdReq::protocolid);
    };
    using CorvaFramework::Boxed;
    choose({Boxed(uint16_t{0}), Boxed(uint16_t{101})});
    EXPECT_TRUE(requests().empty()) << "no fight role was clicked";
    EXPECT_EQ(HeardOf(GM::IsPetOperator), std::vector<std::string>{"False"}) << "no pet to choose for";

    // The own fighter, once clicked, counts as a clicked fight role.
    CorvaGame::BattleManager::Instance().RoleSelectedId = CorvaGame::BattleManager::Instance().PlayerSelfId;
    choose({Boxed(uint16_t{0}), Boxed(uint16_t{1})});
    CorvaGame::BattleManager::Instance().RoleSelectedId = 101;
    choose({Boxed(uint16_t{0}), Boxed(uint16_t{101})});
    // The same choice again is a request of its own: nothing folds repeated commands.
    choose({Boxed(uint16_t{0}), Boxed(uint16_t{101})});
    choose({Boxed(uint16_t{8}), Boxed(uint16_t{101}), Boxed(std::string("70000"))});
    choose({Boxed(uint16_t{4}), Boxed(uint16_t{1}), Boxed(std::string("18446744073709551615"))});
    choose({Boxed(uint16_t{3}), Boxed(uint16_t{101}), Boxed(uint16_t{1001})});
    choose({Boxed(uint16_t{5}), Boxed(std::string("not a guid"))});
    choose({Boxed(uint16_t{9})});
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"1 0 1 0", "1 0 101 0", "1 0 101 0", "1 8 101 4464",
                                        "1 4 1 18446744073709551615", "1 3 101 1001", "1 9 0 0"}));
    EXPECT_TRUE(log.Contains("FightDataManager: fight command parameter 1 is not a number: not a guid"));
}

TEST_F(FightSessionTest, AScriptThatFailsOrATreeThatNeverEndsStillEndsTheBoutOnce)
{
    // A short watchdog, so that the server's connection stays within its keep-alive silence.
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "fight.tree.watchdog.ms = 2000\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    ASSERT_TRUE(Enter());
    bouts = {{{std::nullopt}, {100}}};
    bouts.resize(kThrowing + 1);

    // The decoder's error: logged, nothing plays, the bout ends.
    size_t before = SentSettled(247);
    ASSERT_TRUE(Bout(1, 30));
    ASSERT_TRUE(Data(kThrowing));
    EXPECT_EQ(SentSettled(247), before + 1);
    EXPECT_TRUE(log.Contains("the fight script does not decode: bad record"));

    // A count beyond the bytes, or below 0, takes the bytes there are.
    for (const int32_t size : {1000, -5})
    {
        before = SentSettled(247);
        auto notice = FightDataNtf::Create();
        notice->buf = {1, 0, 0, 0};
        notice->size = size;
        Session().OnBoutData(*notice);
        EXPECT_EQ(scriptSizes.back(), size < 0 ? 0u : 4u);
        EXPECT_EQ(SentSettled(247), before + 1);
    }

    // A tree that never ends: the watchdog closes the bout once, after its time.
    before = SentSettled(247);
    ASSERT_TRUE(Bout(2, 30));
    ASSERT_TRUE(Data(0));
    EXPECT_TRUE(Session().IsPerforming);
    Advance(2000 - 125);
    EXPECT_EQ(SentSettled(247), before);
    Advance(250);
    EXPECT_EQ(SentSettled(247), before + 1);
    EXPECT_FALSE(Session().IsPerforming);
    EXPECT_TRUE(log.Contains("FightDataManager: bout 2: a command tree did not end in time, the bout ends"));
    Advance(2000);
    EXPECT_EQ(SentSettled(247), before + 1);
    Step(2);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    CorvaFramework::DeploymentSettings::Load("", "");
}

// Trees that each end within the tree watchdog but together outlast the bout's bound: the bout ends at
// its bound with one line and one RoundEndReq, and the trees still queued never play.
TEST_F(FightSessionTest, ABoutLongerThanItsBoundEndsWithItsRoundEnd)
{
    std::ofstream(harness.PersistentDataPath() / "deployment.settings")
        << "fight.tree.watchdog.ms = 2000\nfight.bout.watchdog.ms = 3000\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    ASSERT_TRUE(Enter());
    bouts = {{{1800}, {1800}, {1800}}};
    const size_t before = SentSettled(247);
    ASSERT_TRUE(Bout(2, 30));
    ASSERT_TRUE(Data(0));
    ASSERT_TRUE(Session().IsPerforming);
    Advance(3000 - 125);
    EXPECT_EQ(SentSettled(247), before);
    EXPECT_EQ(Session().ActionCtrlIndex(), 1) << "the first tree ended in time, the second plays";
    Advance(250);
    EXPECT_EQ(SentSettled(247), before + 1);
    EXPECT_FALSE(Session().IsPerforming);
    EXPECT_TRUE(Session().ActionCtrls().empty());
    EXPECT_EQ(log.Count("FightDataManager: bout 2: its 3 command trees did not end in time, the bout ends"), 1u);
    Advance(3000);
    EXPECT_EQ(SentSettled(247), before + 1);
    EXPECT_FALSE(CorvaFramework::Modules::FrameTimer()->HasTimer(FightDataManager::BOUT_WATCHDOG_TIMER));
    Step(2);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    CorvaFramework::DeploymentSettings::Load("", "");
}

// A time scale of 0 with a long life stops game time; the watchdogs count real time, so they still end
// the bout (tree and bout watchdog alike), and the scale is put back as the trees go.
TEST_F(FightSessionTest, ABoutFrozenByATimeScaleOfZeroIsEndedByItsWatchdog)
{
    using Platform::Engine::Time;
    struct Case
    {
        const char* what;
        const char* settings;
        int endMs;
        const char* line;
    };
    const Case cases[] = {
        {"the tree watchdog", "fight.tree.watchdog.ms = 2000\nfight.bout.watchdog.ms = 60000\n", 2000,
         "a command tree did not end in time"},
        {"the bout watchdog", "fight.tree.watchdog.ms = 60000\nfight.bout.watchdog.ms = 3000\n", 3000,
         "its 1 command trees did not end in time"},
    };
    uint16_t bout = 2;
    ASSERT_TRUE(Enter());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(harness.PersistentDataPath() / "deployment.settings") << c.settings;
        CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
        bouts = {{TreeSpec{600'000, 0.0f}}};
        const size_t before = SentSettled(247);
        ASSERT_TRUE(Bout(bout, 30));
        ASSERT_TRUE(Data(0));
        ASSERT_TRUE(Session().IsPerforming);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
        // Game time stands still, so the frames go by the clock's (real) delta.
        const auto frames = [this](int ms)
        { return static_cast<int>(ms / (harness.Clock().FrameDelta() * 1000)); };
        Step(frames(c.endMs - 125));
        EXPECT_EQ(SentSettled(247), before);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f) << "game time stands still";
        Step(frames(250));
        EXPECT_EQ(SentSettled(247), before + 1);
        EXPECT_FALSE(Session().IsPerforming);
        EXPECT_TRUE(log.Contains("FightDataManager: bout " + std::to_string(bout) + ": " + c.line)) << c.line;
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        ++bout;
    }
    Step(2);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    Time::SetTimeScale(1.0f);
    CorvaFramework::DeploymentSettings::Load("", "");
}

TEST_F(FightSessionTest, ADisconnectMidBoutEndsTheFightButTheCountDownGoesOn)
{
    bouts = {{{std::nullopt}}};
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(Bout(1, 3));
    ASSERT_TRUE(Data(0));
    ASSERT_TRUE(Session().IsPerforming);
    Session().SetCountDown(true, 2);
    Bus().Send(CorvaFramework::FM::Disconnected, std::vector<CorvaFramework::Boxed>{});
    Step();
    EXPECT_FALSE(Session().IsFighting());
    EXPECT_EQ(Actors(), 0u);
    EXPECT_EQ(Session().FightersData().Count(), 0);
    EXPECT_TRUE(Session().ActionCtrls().empty());
    heard.clear();
    StepSeconds(3.5);
    EXPECT_EQ(HeardOf(GM::TimeCountDown), (std::vector<std::string>{"0 1", "0 0", "1 1"}));
    Step(2);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
    EXPECT_FALSE(CorvaFramework::Modules::FrameTimer()->HasTimer(FightDataManager::TREE_WATCHDOG_TIMER));
}

TEST_F(FightSessionTest, FighterListsAreClampedToTheirArraysAndTheCapAndForeignIdsMakeNoFightRole)
{
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "fight.fighters.max = 3\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    ASSERT_NE(Roles().CreateRole(eRoleType::Npc, 7), nullptr);
    ASSERT_TRUE(Enter());

    auto fighters = FightFighterNtf::Create();
    fighters->fighters.push_back(Fighter(0, 7, 2, "Held"));
    fighters->fighters.push_back(Fighter(0, 8, 3, "Over the cap"));
    fighters->fighters.push_back(Fighter(0, 101, 101, "Wanderer again"));
    fighters->size = 9;
    FightSessionTest::Session().OnEnterFightMember(*fighters);
    CorvaFramework::DeploymentSettings::Load("", "");

    EXPECT_EQ(Session().FightersData().Count(), 3);
    EXPECT_NE(Session().TryGetFightInfo(7), nullptr);
    EXPECT_EQ(Session().TryGetFightInfo(8), nullptr);
    EXPECT_EQ(Roles().GetRole(7, true)->RoleType(), eRoleType::Npc) << "the world's role stays";
    EXPECT_EQ(CorvaGame::BattleManager::Instance().GetRoleByBattleID(7), nullptr);
    EXPECT_EQ(Actors(), 2u);
    EXPECT_EQ(CorvaGame::BattleManager::Instance().GetRoleByBattleID(101)->Data()->NickName(), "Wanderer again");
    EXPECT_TRUE(
        log.Contains("FightDataManager: 1 of the fighters dropped, the fight holds 3 fighters already"));

    Session().ExitFight();
    EXPECT_EQ(Roles().GetRole(7, true)->RoleType(), eRoleType::Npc);
    EXPECT_EQ(Actors(), 0u);
}

TEST_F(FightSessionTest, ViewersSitAboveTheViewerSiteAndTheLookupsReadTheFighterTable)
{
    ASSERT_TRUE(Enter());
    auto viewer = FightViewerEnterNtf::Create();
    viewer->viewer_info = Fighter(4294967299ull, 300, 5, "Watcher");
    viewer->viewer_info->group_index = 3;
    Session().OnRecv_FightViewerEnterNtf(*viewer);
    auto far = FightViewerEnterNtf::Create();
    far->viewer_info = Fighter(4294967300ull, 301, 65500, "Far");
    far->viewer_info->group_index = 3;
    Session().OnRecv_FightViewerEnterNtf(*far);
    EXPECT_EQ(Session().TryGetFightInfo(301)->pos, 65535) << "not wrapped onto the own side";
    EXPECT_FALSE(Session().CheckIsFriend("301"));
    ASSERT_NE(Session().TryGetFightInfo(300), nullptr);
    EXPECT_EQ(Session().TryGetFightInfo(300)->pos, 205);
    EXPECT_NE(CorvaGame::BattleManager::Instance().GetRoleByBattleID(300), nullptr);

    EXPECT_TRUE(Session().CheckIsFriend("1"));
    EXPECT_FALSE(Session().CheckIsFriend("101"));
    EXPECT_FALSE(Session().CheckIsFriend("abc"));
    EXPECT_FALSE(Session().CheckIsFightPlayer(300));
    EXPECT_TRUE(Session().CheckIsFightPlayer(101));
    EXPECT_TRUE(Session().CheckIsFightPlayer(999));
    EXPECT_EQ(Session().GetFighterIdByName("Wanderer"), 101u);
    EXPECT_EQ(Session().GetFighterIdByName("wanderer"), 0u);

    auto gone = FightViewerExitNtf::Create();
    gone->viewer_id = 300;
    Session().OnRecv_FightViewerExitNtf(*gone);
    EXPECT_EQ(Session().TryGetFightInfo(300), nullptr);
    EXPECT_EQ(Roles().GetRole(300, true), nullptr);
    EXPECT_EQ(Actors(), 3u);
}

TEST_F(FightSessionTest, CommandStatesMarkFightersAndTheOwnChoiceEndsTheCountDown)
{
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(Bout(1, 30));
    const auto state = [](uint16_t fighter, uint8_t value)
    {
        auto notice = FightCmdStateNtf::Create();
        notice->fighter_id = fighter;
        notice->state = value;
        Session().OnRecv_FightCmdStateNtf(*notice);
    };
    CorvaGame::RoleFight* wanderer = CorvaGame::BattleManager::Instance().GetRoleByBattleID(101)->Fight();
    state(101, 2);
    EXPECT_TRUE(wanderer->isReady);
    state(101, 1);
    EXPECT_FALSE(wanderer->isReady);
    state(101, 0);
    EXPECT_TRUE(wanderer->isReady);
    EXPECT_FALSE(Session().IsWaitForPerforming) << "another fighter's choice";
    EXPECT_EQ(Session().CountDown, 30);
    state(1, 0);
    EXPECT_TRUE(Session().IsWaitForPerforming);
    EXPECT_EQ(Session().CountDown, -1);
    Step();
    EXPECT_EQ(HeardOf(GM::TimeCountDown).back(), "1 1");
    EXPECT_EQ(HeardOf(GM::OperateFinish), (std::vector<std::string>{"True"}));
}

TEST_F(FightSessionTest, TheServerHavingTheOwnRoleOutOfTheFightEndsIt)
{
    ASSERT_TRUE(Enter());
    CorvaGame::FightState::RefreshFightState(true);
    EXPECT_TRUE(Session().IsFighting());
    CorvaGame::FightState::RefreshFightState(false);
    EXPECT_FALSE(Session().IsFighting());
    EXPECT_EQ(Actors(), 0u);
    Step();
    EXPECT_EQ(HeardOf(GM::InFight), (std::vector<std::string>{"True", "False 0"}));
    CorvaGame::FightState::RefreshFightState(false);
    Step();
    EXPECT_EQ(HeardOf(GM::InFight).size(), 2u);
}

TEST_F(FightSessionTest, AFighterWithoutHpStandsInItsDeathPoseAndAPlayerFighterTakesItsScaleWhenItsModelArrives)
{
    ASSERT_TRUE(Enter());
    auto fallen = Fighter(0, 102, 102, "Fallen");
    fallen->hp = 0;
    fallen->name_color = 250;
    Session().AddFighter(*fallen);
    Session().AddFighterToScene(*fallen);
    CorvaGame::Role* role = CorvaGame::BattleManager::Instance().GetRoleByBattleID(102);
    ASSERT_NE(role, nullptr);
    role->Fight()->SetCurrentAction(eRoleMovement::ATTSTAND_W2);
    EXPECT_EQ(role->Fight()->CurrentAction(), eRoleMovement::DIE_W1) << "no hp left";
    role->SendInternalMessage(CorvaGame::eRoleEleInternalMessage::ModelLoadCompleted, "");
    EXPECT_TRUE(role->Fight()->IsModelCompleted());
    EXPECT_FLOAT_EQ(role->Model()->LastSetScale(), 2.5f);

    CorvaGame::Role* own = CorvaGame::BattleManager::Instance().GetRoleByBattleID(1);
    own->SendInternalMessage(CorvaGame::eRoleEleInternalMessage::ModelLoadCompleted, "");
    EXPECT_EQ(own->Fight()->CurrentAction(), eRoleMovement::ATTSTAND_W1);
    EXPECT_FLOAT_EQ(own->Model()->LastSetScale(), 1.0f) << "scale 0 keeps the model's";
}

TEST_F(FightSessionTest, AWorldBossFightKeepsItsFirstEnemyAsTheBossAndTheOtherSideTakesTheVictimLineup)
{
    auto begin = FightBeginNtf::Create();
    begin->fighter_pos = 101;
    begin->fighter_id = 101;
    begin->attlineup = 1;
    begin->viclineup = 2;
    begin->attlineuplv = 3;
    begin->viclineuplv = 4;
    begin->fighttype = 8;
    Session().OnEnterFight(*begin);
    EXPECT_EQ(Session().OurLineupID, 2);
    EXPECT_EQ(Session().OurLineupLv, 4);
    EXPECT_EQ(Session().EnemyLineupID, 1);
    EXPECT_TRUE(Session().IsWorldBossFight());

    auto fighters = FightFighterNtf::Create();
    fighters->fighters.push_back(Fighter(0, 1, 1, "Ours"));
    fighters->fighters.push_back(Fighter(0, 120, 120, "Boss"));
    fighters->fighters.push_back(Fighter(0, 121, 121, "Guard"));
    fighters->fighters[1]->template_id = 900;
    fighters->size = 3;
    Session().OnEnterFightMember(*fighters);
    EXPECT_EQ(Session().BossFighterID(), 120u);
    EXPECT_EQ(Session().BossTemplateID(), 900u);

    // A later notice of the boss refreshes its record.
    auto again = FightFighterNtf::Create();
    again->fighters.push_back(Fighter(0, 120, 120, "Boss"));
    again->fighters[0]->template_id = 900;
    again->fighters[0]->hp = 40;
    again->size = 1;
    Session().OnEnterFightMember(*again);
    EXPECT_EQ(Session().TryGetFightInfo(120)->hp, 40u);
    EXPECT_EQ(Session().BossFighterID(), 120u);
    Session().ExitFight();
    EXPECT_EQ(Session().BossFighterID(), 0u);
}

TEST(FightSpeedText, EmptyOrNoNumberGivesOneAndZeroOrLessGivesATenth)
{
    const std::pair<const char*, float> cases[] = {{"", 1.0f},  {"0", 0.1f},   {"-2", 0.1f},
                                                   {"1.5", 1.5f}, {"abc", 1.0f}, {"NaN", 1.0f},
                                                   {"nan", 1.0f}, {"Infinity", 1.0f}};
    for (const auto& [text, speed] : cases)
    {
        EXPECT_EQ(FightDataManager::FightSpeedOf(text), speed) << text;
    }
    // Whoever sets the speed, the role layer never reads one that is not a finite number.
    CorvaGame::FightState::SetFightSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(FightDataManager::FightSpeed(), 1.0f);
    FightDataManager::SetFightSpeed(-2.0f);
    EXPECT_EQ(FightDataManager::FightSpeed(), 0.1f);
    FightDataManager::SetFightSpeed(1.0f);
}

} // namespace
