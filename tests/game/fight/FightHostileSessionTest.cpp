// A hostile server's fight against the client's whole registration and the loopback game server: joins
// past the fighter cap, a fight script whose size field lies, and a fight that begins while the own role's
// path search is still under way.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "framework/net/WireWriter.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/GameServices.h"
#include "game/chat/ChatHooks.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightSkillHooks.h"
#include "game/growth/SkillDataManager.h"
#include "game/role/core/IMover.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/pathing/SearchPath.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/FightScriptBuilder.h"
#include "tests/game/fight/FightSessionTestSupport.h"
#include "tests/game/role/RoleMapTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::Tile;
using CorvaGame::ActionFrameworkState;
using CorvaGame::AutoMoveType;
using CorvaGame::eRoleType;
using CorvaGame::SearchPath;
using namespace NetworkProtocol;
using FightScriptTesting::FightScriptBuilder;

// Fighter 1 hits the wanderer 101 for 1 HP: one tree.
constexpr const char* kOneHit = R"(
    start
    do fighter=1 skill=1 normal=1 targets=101
    hp target=101 num=1 type=2
    last target=101
    end
)";

class FightHostileSessionTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void RegisterManagers() override { CorvaGame::RegisterGameServices(); }
    void TearDown() override
    {
        SearchPath::Instance().SetWorkerHookForTests(nullptr);
        CorvaGame::SkillDataManager::Instance().Clear();
        FightSessionFixture::TearDown();
        SearchPath::Instance().Exit();
        SearchPath::Instance().SetScene(nullptr);
        CorvaFramework::DeploymentSettings::Load("", "");
        // The registration fills these class-wide joins, which no harness reset puts back.
        CorvaGame::FightSkillHooks::Current() = {};
        CorvaGame::SkillHooks::Current() = {};
        CorvaGame::ChatHooks::Current() = {};
    }
    void UseSettings(const std::string& text)
    {
        std::ofstream(harness.PersistentDataPath() / "deployment.settings") << text;
        CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    }
    bool Bout(uint16_t bout)
    {
        auto notice = FightBoutNtf::Create();
        notice->bout = bout;
        notice->count_down = 30;
        return Receive(*notice, [bout] { return Session().Bout == bout; });
    }
    // The frame of a bout's script as the server writes it, the size field as given.
    bool SendScript(int32_t size, const std::vector<uint8_t>& script)
    {
        CorvaFramework::WireWriter writer;
        writer.Write<int32_t>(size);
        writer.WriteBytes(script);
        return server.SendFrame(3, FightDataNtf::protocolid, writer.Bytes());
    }
    // The script is taken and its bout played over frames (the own role ticked too, as the role manager's
    // frame does) until its round end has reached the server.
    bool PlayScript(int32_t size, const std::vector<uint8_t>& script)
    {
        const size_t before = SentSettled(RoundEndReq::protocolid);
        if (!SendScript(size, script) ||
            !PumpNetwork([&] { return Session().IsPerforming || Sent(RoundEndReq::protocolid) > before; }))
        {
            return false;
        }
        for (int i = 0; i < 800 && Session().IsPerforming; ++i)
        {
            Step();
            self->Update();
        }
        return PumpNetwork([&] { return Sent(RoundEndReq::protocolid) > before; });
    }
    static size_t Actors()
    {
        CorvaGame::RoleManager::RoleList actors;
        Roles().FindRole(eRoleType::Actor, actors, true);
        return actors.size();
    }
    size_t MoveRequestsIn(size_t from, size_t to) const
    {
        const std::vector<CorvaTest::ClientFrame> frames = server.Frames();
        size_t count = 0;
        for (size_t i = from; i < std::min(to, frames.size()); ++i)
        {
            count += frames[i].moduleId == 3 && frames[i].protocolId == MoveReq::protocolid ? 1 : 0;
        }
        return count;
    }
};

// Twenty joins into a fight capped at five fighters: two join, the others are dropped with one line that
// counts them, the bout still plays and ends once, and the fight leaves no fight role or pooled action in
// use behind.
TEST_F(FightHostileSessionTest, JoinsPastTheFighterCapAreDroppedAndTheFightEndsWithNothingLeft)
{
    UseSettings("fight.fighters.max = 5\n");
    ASSERT_TRUE(BeginWithThreeFighters());
    std::string script;
    for (int i = 0; i < 20; ++i)
    {
        script += "summon sponsor=1 replace=0 action=0 guid=" + std::to_string(4294968000ull + i) +
                  " id=" + std::to_string(200 + i) + " pos=" + std::to_string(3 + i) + " hp=100 hp_max=100 name=J\n";
    }
    script += "bout_end\n";
    ASSERT_TRUE(Bout(1));
    const size_t before = SentSettled(RoundEndReq::protocolid);
    ASSERT_TRUE(PlayScript(0, {})) << "the opening bout";

    ASSERT_TRUE(Bout(2));
    const std::vector<uint8_t> joins = FightScriptBuilder::Build(script);
    ASSERT_TRUE(PlayScript(static_cast<int32_t>(joins.size()), joins));
    EXPECT_EQ(SentSettled(RoundEndReq::protocolid), before + 2);
    EXPECT_EQ(Session().FightersData().Count(), 5);
    EXPECT_NE(Session().TryGetFightInfo(201), nullptr);
    EXPECT_EQ(Session().TryGetFightInfo(202), nullptr);
    EXPECT_LE(Actors(), 5u);
    EXPECT_EQ(log.Count("dropped, the fight holds 5 fighters already"), 1u);
    EXPECT_TRUE(
        log.Contains("FightDataManager: 18 of the joining fighters of bout 2 dropped, the fight holds 5 "
                     "fighters already"))
        << log.Text();

    auto end = FightEndNtf::Create();
    end->result = 1;
    ASSERT_TRUE(Receive(*end, [] { return !Session().IsFighting(); }));
    Step(2);
    EXPECT_EQ(Actors(), 0u);
    EXPECT_EQ(Session().FightersData().Count(), 0);
    EXPECT_EQ(ActionFrameworkState::Issued(), ActionFrameworkState::InUse{});
}

// Ten bouts in a row, each with twenty joins into a fight capped at five fighters: each bout writes its
// own one line with its bout's count, however soon the next bout follows.
TEST_F(FightHostileSessionTest, ATenBoutJoinFloodWritesOneLinePerBout)
{
    UseSettings("fight.fighters.max = 5\n");
    ASSERT_TRUE(BeginWithThreeFighters());
    ASSERT_TRUE(Bout(1));
    ASSERT_TRUE(PlayScript(0, {})) << "the opening bout";
    for (uint16_t bout = 2; bout <= 11; ++bout)
    {
        SCOPED_TRACE(bout);
        std::string script;
        for (int i = 0; i < 20; ++i)
        {
            const int id = 200 + bout * 20 + i;
            script += "summon sponsor=1 replace=0 action=0 guid=" + std::to_string(4294968000ull + id) +
                      " id=" + std::to_string(id) + " pos=" + std::to_string(3 + i) +
                      " hp=100 hp_max=100 name=J\n";
        }
        ASSERT_TRUE(Bout(bout));
        const std::vector<uint8_t> joins = FightScriptBuilder::Build(script + "bout_end\n");
        ASSERT_TRUE(PlayScript(static_cast<int32_t>(joins.size()), joins));
    }
    EXPECT_EQ(Session().FightersData().Count(), 5);
    EXPECT_EQ(log.Count("of the joining fighters of bout "), 10u) << log.Text();
    EXPECT_EQ(log.Count("FightDataManager: 18 of the joining fighters of bout 2 dropped, the fight holds 5 "
                        "fighters already"),
              1u);
    for (int bout = 3; bout <= 11; ++bout)
    {
        EXPECT_EQ(log.Count("FightDataManager: 20 of the joining fighters of bout " + std::to_string(bout) +
                            " dropped, the fight holds 5 fighters already"),
                  1u)
            << bout;
    }
    EXPECT_EQ(log.Count("more like this left out"), 0u) << "no bout's line was held";
}

// One script frame of nearly 64 KiB of joins into a fight capped at five fighters: the drops of the bout are
// one line with their number, written without a stack, and nothing else is written per join.
TEST_F(FightHostileSessionTest, AFrameFullOfJoinsPastTheCapWritesOneLineForTheBout)
{
    UseSettings("fight.fighters.max = 5\n");
    ASSERT_TRUE(BeginWithThreeFighters());
    const auto joins = [](int count)
    {
        std::string script;
        for (int i = 0; i < count; ++i)
        {
            script += "summon sponsor=1 replace=0 action=0 guid=" + std::to_string(4294968000ull + i) +
                      " id=" + std::to_string(200 + i) + " pos=" + std::to_string(3 + i % 90) +
                      " hp=100 hp_max=100 name=J\n";
        }
        return FightScriptBuilder::Build(script + "bout_end\n");
    };
    // As many joins as fit a frame below 64 KiB.
    const size_t perJoin = joins(2).size() - joins(1).size();
    const int count = static_cast<int>((60000 - joins(0).size()) / perJoin);
    const std::vector<uint8_t> script = joins(count);
    ASSERT_LT(script.size(), 60000u);
    ASSERT_GT(count, 500);
    ASSERT_TRUE(Bout(1));
    ASSERT_TRUE(PlayScript(0, {})) << "the opening bout";

    CorvaFramework::CDebug::IsEditorUse = false; // whole lines, any stack included
    const size_t before = log.Lines().size();
    ASSERT_TRUE(Bout(2));
    ASSERT_TRUE(PlayScript(static_cast<int32_t>(script.size()), script));
    EXPECT_EQ(Session().FightersData().Count(), 5);
    const std::string line = "FightDataManager: " + std::to_string(count - 2) +
                             " of the joining fighters of bout 2 dropped, the fight holds 5 fighters already";
    EXPECT_EQ(log.Count("dropped, the fight holds"), 1u) << log.Text();
    EXPECT_TRUE(log.Contains(line)) << log.Text();
    const auto lines = log.Lines();
    size_t errors = 0;
    for (size_t i = before; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].text.find("\n  at "), std::string::npos) << lines[i].text;
        errors += lines[i].kind == CorvaFramework::LogKind::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1u) << log.Text();
}

// A script frame whose size field says more than the frame holds, less than 0, or 2^31-1 does not decode
// and is dropped with the dispatch's line; its bout still ends with exactly one RoundEndReq, and the next
// bout plays as usual.
TEST_F(FightHostileSessionTest, AScriptFrameWhoseSizeLiesIsDroppedAndItsBoutStillEndsWithOneRoundEnd)
{
    ASSERT_TRUE(BeginWithThreeFighters());
    const std::vector<uint8_t> hit = FightScriptBuilder::Build(kOneHit);
    struct Case
    {
        const char* what;
        int32_t size;
    };
    const Case cases[] = {
        {"above the body", static_cast<int32_t>(hit.size()) + 1},
        {"negative", -1},
        {"2^31-1", std::numeric_limits<int32_t>::max()},
    };
    uint16_t bout = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Bout(++bout));
        const size_t before = SentSettled(RoundEndReq::protocolid);
        ASSERT_TRUE(PlayScript(c.size, hit));
        EXPECT_EQ(SentSettled(RoundEndReq::protocolid), before + 1);
        EXPECT_TRUE(log.Contains("FightDataManager: bout " + std::to_string(bout) + " shown, 0 trees"));
        EXPECT_FALSE(Session().IsPerforming);
    }
    EXPECT_TRUE(log.Contains("--3,246"));
    // A sound size plays its act's tree, between the markers' trees without children.
    ASSERT_TRUE(Bout(++bout));
    const size_t before = SentSettled(RoundEndReq::protocolid);
    ASSERT_TRUE(PlayScript(static_cast<int32_t>(hit.size()), hit));
    EXPECT_EQ(SentSettled(RoundEndReq::protocolid), before + 1);
    EXPECT_TRUE(log.Contains("FightDataManager: bout " + std::to_string(bout) + " shown, 3 trees"));
}

// The own role's click walk has asked for its path, and the answer is ready but not yet delivered, when
// the fight begins: the pause holds the answer, so no MoveReq goes out between the fight's begin and its
// end, and the walk the fight paused is resumed after a won fight.
TEST_F(FightHostileSessionTest, AFightBegunWhileAPathSearchIsPendingSendsNoMoveReqUntilItEnds)
{
    CorvaTest::StoredSearchResults results;
    SearchPath::Instance().SetWorkerHookForTests([&results](SearchPath::WorkerStep step) { results.Reach(step); });
    CorvaGame::RolePathfinding& pathfinding = *self->Pathfinding();
    // The server knows where the role stands, as after entering the map.
    pathfinding.SynSelfPosition(true);
    self->Controller()->StartAutoMove(Tile{530, 375}, false);
    ASSERT_EQ(pathfinding.MoveType(), AutoMoveType::SimpleMove);
    ASSERT_TRUE(results.WaitFor(1));

    SentSettled(MoveReq::protocolid);
    const size_t fightFrom = server.Frames().size();
    ASSERT_TRUE(BeginWithThreeFighters());
    EXPECT_EQ(pathfinding.PauseMoveType(), AutoMoveType::SimpleMove);
    // The answer is delivered in these frames (the scene manager's frame delivers it); the walk must not
    // start on it.
    for (int i = 0; i < 16; ++i)
    {
        Step();
        SearchPath::Instance().OnUpdate();
        self->Update();
    }
    ASSERT_TRUE(Bout(2));
    CorvaGame::BattleManager::Instance().RoleSelectedId = 101;
    Session().SendRequestAttack();
    const size_t before = SentSettled(RoundEndReq::protocolid);
    const std::vector<uint8_t> hit = FightScriptBuilder::Build(kOneHit);
    ASSERT_TRUE(PlayScript(static_cast<int32_t>(hit.size()), hit));
    ASSERT_EQ(SentSettled(RoundEndReq::protocolid), before + 1);
    EXPECT_GE(Sent(FightCmdReq::protocolid), 1u);
    const size_t fightTo = server.Frames().size();
    EXPECT_EQ(MoveRequestsIn(fightFrom, fightTo), 0u) << "no walk between the fight's begin and its end";
    EXPECT_FALSE(pathfinding.IsPauseMoveTypeNone()) << "the walk stays paused through the fight";

    auto end = FightEndNtf::Create();
    end->result = 1;
    ASSERT_TRUE(Receive(*end, [] { return !Session().IsFighting(); }));
    EXPECT_TRUE(pathfinding.IsPauseMoveTypeNone());
    // The won fight resumes the paused walk, which searches again from where the role stands.
    EXPECT_EQ(pathfinding.MoveType(), AutoMoveType::SimpleMove);
    EXPECT_NE(pathfinding.Mover(), nullptr);
    EXPECT_TRUE(log.Contains("ReStartMove : x:530,z:624"));
    // Its new answer starts the walk: the server hears of it again.
    const size_t after = server.Frames().size();
    ASSERT_TRUE(results.WaitFor(2));
    for (int i = 0; i < 60 && MoveRequestsIn(after, server.Frames().size()) == 0; ++i)
    {
        Step();
        SearchPath::Instance().OnUpdate();
        self->Update();
        SentSettled(MoveReq::protocolid);
    }
    EXPECT_GE(MoveRequestsIn(after, server.Frames().size()), 1u) << "the resumed walk goes on after the fight";
}

} // namespace
