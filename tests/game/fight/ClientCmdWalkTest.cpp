// Walks and facings on the fight field: a walk out goes to the target's site in its side's lineup, facing
// the other side, with the offsets mirrored for the enemy; walks back to the own side after a delay; a
// dying protector stays where it fell; and a played tree says how many actions it played.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ClientCmd.h"
#include "game/fight/RoleLineupManager.h"
#include "game/fight/ShowActions.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace ActionRows;
using Key = CorvaGame::eParameter;
using NetworkProtocol::FightFighterNtf;

// Drives the action code against a small four-fighter session, in two ways. The first test builds
// single walks through Walk, hands them to SetActionData and reads back the parameters it wrote,
// without playing anything. The second builds a command tree by hand, parses it, counts its walks
// back and then steps it to its end. Both depend on Enter having loaded the lineups and fighters
// first, and TearDown empties the row tables and the lineup manager, which are shared beyond one
// test.
class ClientCmdWalkTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void TearDown() override
    {
        ClearRows();
        RoleLineupManager::Instance().Clear();
        FightSessionFixture::TearDown();
    }
    // Lineups 1 (ours) and 2 place every site somewhere else; 1 and 2 fight for us, 101 and 102 against.
    bool Enter()
    {
        // The numbers differ per lineup and site, so a wrong lineup or site shows up in the
        // result: site 1 gets 101 and 51 in lineup 1 but 201 and 101 in lineup 2. Site 101 of
        // lineup 1 also gets 201, but with 151 beside it, so the two numbers must be compared
        // together.
        for (int32_t id : {1, 2})
        {
            std::vector<FightSessionTesting::SitePlace> places;
            for (int32_t site : {1, 2, 101, 102})
            {
                places.push_back({site, 100 * id + site, 50 * id + site});
            }
            FightSessionTesting::AddLineup(id, places);
        }
        // Cleared once the rows are in and before the fight begins, so no lineup held from earlier
        // can answer for the new rows.
        RoleLineupManager::Instance().Clear();
        auto fighters = FightFighterNtf::Create();
        for (const auto& [guid, id] :
             std::vector<std::pair<uint64_t, uint16_t>>{{FightSessionTesting::SelfGuid, 1},
                                                        {4294967298ull, 2},
                                                        {4294967299ull, 101},
                                                        {4294967300ull, 102}})
        {
            // The id serves as both battle id and site, so fighter 101 stands on site 101 and the
            // cases can use one number for both.
            fighters->fighters.push_back(FightSessionTesting::Fighter(guid, id, id, ""));
        }
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        return Begin(1) && Receive(*fighters, [] { return Session().FightersData().Count() == 4; });
    }
    // Gives a raw pointer to an action added to the group; callers keep the group's control alive
    // while they use it.
    CAction* Walk(ActionGroup& group, std::vector<Param> params)
    {
        const auto behaviour = Behaviour(ShowActionType::eSAT_MOVE, std::move(params));
        return ActionParser::AddActionByType(&group, behaviour.get());
    }
    // Expected places come from the manager itself, so the checks are about which lineup and site
    // were chosen, not about how a place is computed.
    static Platform::Engine::Vector3 Place(int lineup, int site)
    {
        return RoleLineupManager::Instance().GetPosById(lineup, site);
    }
};

TEST_F(ClientCmdWalkTest, AWalkGoesToItsSiteFacingTheOtherSideWithTheEnemysOffsetsMirrored)
{
    ASSERT_TRUE(Enter());
    // The expected places below name lineups 1 and 2 directly, so they only mean ours and the
    // enemy's if this holds.
    ASSERT_EQ(Session().OurLineupID, 1);
    ASSERT_EQ(Session().EnemyLineupID, 2);
    const std::vector<Param> offsets = {Int(::eParameter::OffsetX, 10), Int(::eParameter::OffsetY, 5),
                                        Int(::eParameter::Direction, 1)};
    struct Case
    {
        const char* what;
        uint32_t host;
        uint32_t target;
        bool back;
        // With 0 the walk goes to the target's site, with 1 or 3 to the host's own. In the enemy
        // cases the offsets change for a walk out with 0 and for 3, from (10, 5) to (-10, 10), and
        // stay as given for 1 and for a walk back.
        int coord;
        int facing;
        // Turned by four for an enemy host whatever the coordinate type, walks back included: the
        // given 1 becomes 5, just as the facings 7 and 3 lie four apart.
        int direction;
        std::pair<int, int> offset;
        Platform::Engine::Vector3 place;
    };
    // Place is called while this list is built, so Enter must already have run. A facing of -99999
    // is what is read when the walk was given none.
    const std::vector<Case> cases = {
        {"ours walks out to an enemy", 1, 101, false, 0, 7, 1, {10, 5}, Place(2, 101)},
        {"an enemy walks out to ours", 101, 1, false, 0, 3, 5, {-10, 10}, Place(1, 1)},
        {"an enemy walks back to its own site", 101, 101, true, 0, 3, 5, {10, 5}, Place(2, 101)},
        {"ours walks back to a friend's site", 1, 2, true, 0, 7, 1, {10, 5}, Place(1, 2)},
        {"an enemy goes to its own site, offsets mirrored",
         102,
         1,
         false,
         3,
         -99999,
         5,
         {-10, 10},
         Place(2, 102)},
        {"an enemy goes to its own site and faces ours", 102, 1, false, 1, 3, 5, {10, 5}, Place(2, 102)},
    };
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so one case's CoordType does not pile up in the next.
        std::vector<Param> params = offsets;
        params.push_back(Int(::eParameter::CoordType, c.coord));
        CAction* walk = Walk(*group, params);
        ActionParser::SetActionData(walk, c.host, c.target, c.back, 800);
        ASSERT_EQ(walk->Host().get(), BattleManager::Instance().GetRoleByBattleID(c.host));
        EXPECT_EQ(IntOf(*walk, Key::Target), static_cast<int>(c.target));
        EXPECT_EQ(IntOf(*walk, Key::EndToDirection), c.facing);
        EXPECT_EQ(IntOf(*walk, Key::Direction), c.direction) << "turned round on the enemy side";
        EXPECT_EQ(IntOf(*walk, Key::OffsetX), c.offset.first);
        EXPECT_EQ(IntOf(*walk, Key::OffsetY), c.offset.second);
        EXPECT_EQ(ActionParser::ReadNumber(*walk, Key::PosX), c.place.x);
        // The walk's PosY is compared with the place's z, not its y.
        EXPECT_EQ(ActionParser::ReadNumber(*walk, Key::PosY), c.place.z);
        EXPECT_EQ(IntOf(*walk, Key::StartTime), c.back ? 800 : -99999) << "only a walk back waits";
    }
    // Type 2 keeps the position from its own parameters: PosX stays 4 and no facing is added, even
    // though host and target are both known.
    CAction* fixed = Walk(*group, {Int(::eParameter::CoordType, 2), Int(::eParameter::PosX, 4)});
    ActionParser::SetActionData(fixed, 101, 1, false, 500);
    EXPECT_EQ(IntOf(*fixed, Key::PosX), 4) << "a place of its own";
    EXPECT_FALSE(fixed->HasParameter(Key::EndToDirection));
    // No fighter has id 77, so the walk is left without a host and the miss is logged instead of
    // ending the call in a crash.
    CAction* lost = Walk(*group, {});
    ActionParser::SetActionData(lost, 77, 1, false, 500);
    EXPECT_EQ(lost->Host(), nullptr);
    EXPECT_TRUE(log.Contains("Host is null, FighterId: 77"));
}

TEST_F(ClientCmdWalkTest, AProtectorThatDiesInTheAttackStaysAndThePlayedTreeIsCounted)
{
    ASSERT_TRUE(Enter());
    // The protector's step out lasts a tenth of a second; the walks back end on arrival.
    AddUnit(72, {{Behaviour(ShowActionType::eSAT_MOVE, {{::eParameter::LifeTime, ::eActionParameterType::INT, "100"}})}});
    AddCommand(ECmdType::CMD_PROTECT, {72});
    AddSkillConfig(60, {{Behaviour(ShowActionType::eSAT_SOUND)}});
    struct Case
    {
        bool protectorDies;
        size_t walksBack;
    };
    for (const Case& c : std::vector<Case>{{false, 1}, {true, 0}})
    {
        Pooled<ClientCmdDo> tree = ActionsControl::Create<ClientCmdDo>();
        tree->CmdType = ECmdType::CMD_ACT_DO;
        tree->FighterId = 101;
        tree->SkillId = 60;
        // Differs from SkillId on purpose of the last check: the played line names this 1, not the
        // 60 the presentation is stored under.
        tree->ConfigSkillId = 1;
        tree->IsNormalAttack = true;
        tree->TargetIds = {1};
        // The actor's own site, one entry per target; Size must match both lists.
        tree->TargetBattleSites = {101};
        tree->Size = 1;
        auto protect = ActionsControl::Create<ClientCmdProtect>();
        protect->CmdType = ECmdType::CMD_PROTECT;
        protect->FighterId = 2;
        protect->TargetId = 1;
        tree->AddChildCmd(std::move(protect));
        if (c.protectorDies)
        {
            auto die = ActionsControl::Create<ClientCmdDie>();
            die->CmdType = ECmdType::CMD_DIE;
            // Fighter 2 is the protector, so this death falls on the one who would otherwise walk
            // back.
            die->BattleID = 2;
            die->DieType = 1;
            tree->AddChildCmd(std::move(die));
        }
        auto damage = ActionsControl::Create<ClientCmdHpChange>();
        damage->CmdType = ECmdType::CMD_HP_CHANGE;
        damage->Target = 1;
        damage->Num = 30;
        tree->AddChildCmd(std::move(damage));
        tree->Parse();
        size_t walksBack = 0;
        for (CAction* move : OfKind(*tree, ShowActionType::eSAT_MOVE))
        {
            // Walks back are told apart by their speed. The protector's step out is a move too,
            // but its row sets only a life time, so it is not counted.
            walksBack += ActionParser::ReadNumber(*move, Key::Speed) == ClientCmdDo::Speed ? 1 : 0;
        }
        EXPECT_EQ(walksBack, c.walksBack) << c.protectorDies;
        // Taken after Parse and before Start, since a played tree may no longer hold its actions
        // when the log line is checked.
        const size_t actions = AllActions(*tree).size();
        bool ended = false;
        tree->RegEndEvent([&ended] { ended = true; });
        tree->Start();
        // Bounded, so a walk that never arrives fails the check below rather than hanging the
        // test.
        for (int i = 0; i < 200 && !ended; ++i)
        {
            Step();
            // The role manager updates its roles each frame in the client; here the fight roles are stepped.
            CorvaGame::RoleManager::RoleList actors;
            Roles().FindRole(CorvaGame::eRoleType::Actor, actors, true);
            for (CorvaGame::Role* actor : actors)
            {
                actor->Update();
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(
            log.Contains("ClientCmdDo: fighter 101 skill 1 played " + std::to_string(actions) + " actions"));
    }
}

} // namespace
