// Show-action parameters of the wrong kind in the action tables: each is left out with one log line when the
// configuration is parsed, so the action goes by its default and the bout plays to its end on its own,
// long before the tree watchdog would close it.

#include "game/fight/FightDataManager.h"
#include "platform/engine/EngineLog.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/FightScriptBuilder.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ActionRows;
using CorvaGame::ECmdType;
using NetworkProtocol::FightBoutNtf;
using NetworkProtocol::FightDataNtf;
using P = ::eParameter;
using K = ::eActionParameterType;

class FightShowParametersTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void TearDown() override
    {
        ClearRows();
        FightSessionFixture::TearDown();
    }
};

TEST_F(FightShowParametersTest, AFlagOfTheWrongKindIsLeftOutAndTheBoutPlaysToItsEnd)
{
    // The attack's presentation with its skip flag as a text; the HP number's skip flag, and the hurt
    // reaction's skip state that the HP change writes as a flag (its target dies), both given as INT.
    auto attack = std::make_shared<skill>();
    attack->Id = 1;
    attack->Role1Effect1 = 50;
    attack->Role1Effect2 = 50;
    skillDataPool::Instance().Add(1, attack);
    AddSkillConfig(50,
                   {{Behaviour(ShowActionType::eSAT_PLAY,
                               {{P::CanBeIgnored, K::STRING, "True"}, Int(P::LifeTime, 300)})}},
                   2);
    AddUnit(1,
            {{Behaviour(ShowActionType::eSAT_UI, {{P::CanBeIgnored, K::INT, "1"}, Int(P::LifeTime, 500)})}});
    AddUnit(2, {{Behaviour(ShowActionType::eSAT_PLAY, {Bool(P::CanBeIgnored, true),
                                                       {P::IsIgnored, K::INT, "0"},
                                                       Int(P::StartTime, 300),
                                                       Int(P::LifeTime, 400)})}});
    AddCommand(ECmdType::CMD_HP_CHANGE, {1});
    ASSERT_TRUE(BeginWithThreeFighters());

    auto bout = FightBoutNtf::Create();
    bout->bout = 2;
    bout->count_down = 30;
    ASSERT_TRUE(Receive(*bout, [] { return Session().Bout == 2; }));
    const size_t before = SentSettled(247);
    auto data = FightDataNtf::Create();
    data->buf = FightScriptTesting::FightScriptBuilder::Build(R"(
        start
        do fighter=1 skill=1 normal=1 targets=101
        hp target=101 num=100 type=2
        die target=101 type=1
        last target=101
        end
    )");
    data->size = static_cast<int32_t>(data->buf.size());
    ASSERT_TRUE(Receive(*data, [this, before] { return Session().IsPerforming || Sent(247) > before; }));

    // Ten seconds of frames, a third of the watchdog's time.
    for (int i = 0; i < 320 && Session().IsPerforming; ++i)
    {
        Step();
    }
    EXPECT_FALSE(Session().IsPerforming);
    ASSERT_TRUE(PumpNetwork([this, before] { return Sent(247) > before; }));
    // The act's tree and the markers' two without children.
    EXPECT_TRUE(log.Contains("FightDataManager: bout 2 shown, 3 trees"));
    EXPECT_FALSE(log.Contains("did not end in time"));
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Exception), 0u) << harness.Logs().Text();
    EXPECT_EQ(log.Count("ActionParser: show action 4 does not read parameter 27 as kind 1; left out"), 1u);
    EXPECT_EQ(log.Count("ActionParser: show action 1 does not read parameter 34 as kind 1; left out"), 1u);
    EXPECT_EQ(log.Count("ActionParser: show action 1 does not read parameter 27 as kind 3; left out"), 1u);
    EXPECT_EQ(log.Count("does not read parameter"), 3u);
    EXPECT_TRUE(log.Contains("ClientCmdDo: fighter 1 skill 1 played"));
}

} // namespace
