// The fight-script decoder over a fight session: the trees a bout's records give, what the records carry
// into their commands, what they change in the session, record counts held to their lists, and every
// command back in its pool once the trees are played or dropped.

#include "game/fight/FightDataImpl.h"

#include "framework/message/GameMessageIds.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleModel.h"
#include "protocol/dispatch/FightData.h"
#include "protocol/messages/fight_session.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/FightSessionTestSupport.h"
#include "tests/protocol/FightTestCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace NetworkProtocol;
using FightTest::Make;
using FightTest::Script;

// Fighters 3 and 4 on our side (sites 1 and 2), 12 and 13 on theirs (101, 102); 3 is the own fighter and
// 4 its pet. Skill 100, "Slash", is its own presentation; skill 0 has none.
class FightDataImplTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        auto slash = std::make_shared<skill>();
        slash->Id = 100;
        slash->Name = "Slash";
        slash->Role1Effect1 = 100;
        skillDataPool::Instance().Add(100, slash);
        Bus().Register(GM::BuffAdd, CorvaFramework::OnMessage(this, &FightDataImplTest::HeardBuff));

        auto begin = FightBeginNtf::Create();
        begin->fighter_id = 3;
        begin->fighter_pos = 1;
        begin->selfpetid = 4;
        begin->attlineup = 1;
        begin->viclineup = 2;
        ASSERT_TRUE(Receive(*begin, [] { return Session().IsFighting(); }));
        auto fighters = FightFighterNtf::Create();
        for (const auto& [guid, id, group] : std::vector<std::tuple<uint64_t, uint16_t, uint16_t>>{
                 {FightSessionTesting::SelfGuid, 3, 1}, {4294967298ull, 4, 1}, {0, 12, 2}, {0, 13, 2}})
        {
            fighters->fighters.push_back(FightSessionTesting::Fighter(guid, id, kSites.at(id), ""));
            fighters->fighters.back()->group_index = group;
        }
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        ASSERT_TRUE(Receive(*fighters, [] { return Session().FightersData().Count() == 4; }));
    }
    void TearDown() override
    {
        ActionRows::ClearRows();
        FightSessionFixture::TearDown();
    }
    void HeardBuff(const CorvaFramework::BaseMessage& message)
    {
        buffs.push_back(message.Get<std::string>(0) + " " + message.Get<std::string>(1) + " " +
                        message.Get<std::string>(2));
    }

    static FightDataImpl& Decoder() { return Session().FightDataParser; }
    std::vector<Pooled<ClientCmdDo>> Build(std::span<const FightCommand> commands)
    {
        return Decoder().Build(commands, Session());
    }
    std::vector<Pooled<ClientCmdDo>> Parse(std::span<const uint8_t> script)
    {
        return Decoder().Parse(script, Session());
    }
    std::vector<Pooled<ClientCmdDo>> Decode(const std::string& text)
    {
        const Script script(text);
        return Build(script.commands);
    }
    // The trees of a script in the notation, decoded from its bytes, in the short form of Shape.
    std::string TreesOf(const char* text) { return Shape(Parse(Script(text).Encoded())); }
    // The trees in a short form: "3[hp lt]" per tree, "-" for a wrapper.
    static std::string Shape(const std::vector<Pooled<ClientCmdDo>>& trees)
    {
        std::string out;
        for (const auto& tree : trees)
        {
            out += out.empty() ? "" : " ";
            out += tree->FighterId != 0 ? std::to_string(tree->FighterId) : "-";
            out += "[";
            for (size_t i = 0; i < tree->ChildCmds().size(); ++i)
            {
                out += (i > 0 ? " " : "") + std::to_string(static_cast<int>(tree->ChildCmds()[i]->CmdType));
            }
            out += "]";
        }
        return out;
    }
    // The fighter's record's site, or -1 without a record.
    static int SiteOf(uint16_t id)
    {
        const auto record = Session().TryGetFightInfo(id);
        return record != nullptr ? record->pos : -1;
    }
    static int DieTypeOf(uint16_t id) { return Session().TryGetFightInfo(id)->die_type; }
    // A fighter that joined has its record at its site and its fight role parked out of sight.
    static void ExpectJoined(uint16_t id, int site)
    {
        EXPECT_EQ(SiteOf(id), site) << id;
        const Role* role = BattleManager::Instance().GetRoleByBattleID(id);
        ASSERT_NE(role, nullptr) << id;
        EXPECT_EQ(role->Model()->LocalPosition().x, FightDataManager::DisappearPos.x);
    }

    static inline const std::map<uint16_t, uint16_t> kSites{{3, 1}, {4, 2}, {12, 101}, {13, 102}};
    std::vector<std::string> buffs;
};

TEST_F(FightDataImplTest, RecordsGiveOneTreePerActWithItsResultsAsChildren)
{
    struct Case
    {
        const char* script;
        const char* trees; // children by command number: 3 HP, 4 die, 9 miss, 17 critical, 22 last target
    };
    const Case cases[] = {
        {"", ""},
        {"D3 H12 L12", "3[3 22]"},
        {"D3 H12 D4 H13 L13", "3[3] 4[3 22]"},
        {"H12 M13 D3 L12", "-[3 9] 3[22]"},
        {"S D3 H12 L12 E", "-[] 3[3 22] -[]"},
        {"D3 C12 H12 X12 L12", "3[17 3 4 22]"},
        // A bare follow-up act gives its last target to the act before it.
        {"D3 H12 L12 D3/0 L12", "3[3 22 22]"},
        {"D3 H12 L12 D4/0 L12", "3[3 22] 4[22]"},
        // An act of a fighter the session does not know is dropped with it.
        {"D7 H12 L12", "-[3 22]"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Shape(Decode(c.script)), c.trees) << c.script;
    }
    EXPECT_EQ(ActionFrameworkState::InUse{}, ActionFrameworkState::Issued()) << "dropped trees went back";
}

// Through the whole decoder, from the script's bytes: maximum HP and MP records give nothing and bound
// nothing, markers never join a tree but open one without children, and a fighter joining without
// sponsor is dropped with its acts.
TEST_F(FightDataImplTest, MaximumRecordsAndMarkersGroupToNothing)
{
    struct Case
    {
        const char* script;
        const char* trees; // children by command number: 3 HP, 9 miss, 16 join, 22 last target
    };
    const Case cases[] = {
        {"U12", ""},
        {"V12 U13 S E", "-[]"},
        {"D3 H12 U12 L12", "3[3 22]"},
        {"H12 V12 D3 L12", "-[3] 3[22]"},
        {"U12 S D3 L3 E V12", "-[] 3[22] -[]"},
        // A maximum record neither sits in a bare act nor stands after its last target.
        {"D3 H12 L12 D3/0 U12 L12", "3[3 22 22]"},
        {"D3 H12 L12 D3/0 L12 V3", "3[3 22 22]"},
        {"D3 H12 L12 D3/0 L12 U3 B12", "3[3 22 22] -[6]"},
        // Markers end an act, not a tree without actor; right after an act one is skipped.
        {"D3 E H12", "3[] -[3]"},
        {"D3 H12 S H13 L13", "3[3] -[3 22]"},
        {"S H12 E M13", "-[3 9]"},
        {"J20 D20 L12", "-[22]"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TreesOf(c.script), c.trees) << c.script;
        Session().DelFighter(20, nullptr);
    }
    EXPECT_EQ(ActionFrameworkState::InUse{}, ActionFrameworkState::Issued()) << "dropped trees went back";
}

// The decoder keeps its lists from bout to bout, never the records in them: those are back in their pools
// once the trees are built, and a shorter bout after a longer one gives only its own trees.
TEST_F(FightDataImplTest, EachBoutsRecordsGoBackToTheirPoolsWithItsTrees)
{
    // Encoded first: the notation's own commands are back in the pools before a bout is parsed.
    const std::vector<uint8_t> longer = Script("D3 H12 H13 L12 D4 H12 L13").Encoded();
    const std::vector<uint8_t> shorter = Script("D4 M13").Encoded();
    const int32_t spareHp = FightData::Pools().Count<CMD_HP_CHANGE>();
    const int32_t spareActs = FightData::Pools().Count<CMD_ACT_DO>();
    const auto first = Parse(longer);
    EXPECT_EQ(Shape(first), "3[3 3 22] 4[3 22]");
    EXPECT_EQ(FightData::Pools().Count<CMD_HP_CHANGE>(), spareHp);
    EXPECT_EQ(FightData::Pools().Count<CMD_ACT_DO>(), spareActs);
    const auto second = Parse(shorter);
    EXPECT_EQ(Shape(second), "4[9]");
    EXPECT_EQ(FightData::Pools().Count<CMD_HP_CHANGE>(), spareHp);
    EXPECT_EQ(FightData::Pools().Count<CMD_ACT_DO>(), spareActs);
}

// The grouping's edge cases through the whole decoder, from the script's bytes.
TEST_F(FightDataImplTest, TheGroupingsEdgeCases)
{
    struct Case
    {
        const char* script;
        const char* trees; // children by command number: 3 HP, 9 miss, 22 last target; - a tree without actor
    };
    const Case cases[] = {
        {"D3 H12 L12", "3[3 22]"},
        {"D3 H12 D4 H13 L13", "3[3] 4[3 22]"},
        {"H12 M13 D3 L12", "-[3 9] 3[22]"},
        {"S D3 H12 L12 E", "-[] 3[3 22] -[]"},
        {"D3 E H12", "3[] -[3]"},
        // A bare follow-up (skill 0 has no presentation) folds into the tree before of the same actor ...
        {"D3 H12 L12 D3/0 L12", "3[3 22 22]"},
        // ... not of another actor, a counter-attack or a tree without actor that a marker opened.
        {"D3 H12 L12 D4/0 L12", "3[3 22] 4[22]"},
        {"D3c H12 L12 D3/0 L12", "3[3 22] 3[22]"},
        {"D3 H12 E D3/0 L12", "3[3] -[] 3[22]"},
        {"D3 H12 L12 S D3/0 L12", "3[3 22] -[] 3[22]"},
        {"D3 E D3/0 L12", "3[22]"},
        {"D3 H12", "3[3]"},
        {"S E", "-[]"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TreesOf(c.script), c.trees) << c.script;
    }
    EXPECT_EQ(ActionFrameworkState::InUse{}, ActionFrameworkState::Issued()) << "dropped trees went back";
}

TEST_F(FightDataImplTest, AFighterJoiningWithoutSponsorIsDropped)
{
    struct RowsGuard
    {
        ~RowsGuard() { ActionRows::ClearRows(); }
    } rows;
    // A sponsor's presentation, which a join without sponsor must not play.
    ActionRows::AddUnit(40, {{ActionRows::Behaviour(ShowActionType::eSAT_PLAY)}});
    ActionRows::AddCommand(ECmdType::CMD_ADD_FIGHTER, {40});
    EXPECT_TRUE(Parse(Script("J20").Encoded()).empty());
    EXPECT_EQ(SiteOf(20), -1);
    EXPECT_EQ(BattleManager::Instance().GetRoleByBattleID(20), nullptr);
    // The command itself still shows a newcomer without sponsor by its appearance only.
    Pooled<ClientCmdAddFighter> join = ActionsControl::Create<ClientCmdAddFighter>();
    join->CmdType = ECmdType::CMD_ADD_FIGHTER;
    join->FighterInfoId = 4;
    join->TargetPosSite = 2;
    EXPECT_TRUE(join->Parse());
    const auto groups = ActionRows::Actions(*join);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 1u);
    EXPECT_EQ(groups[0][0]->eType(), ShowActionType::eSAT_ADD_FIGHTER);
}

TEST_F(FightDataImplTest, AnActCarriesItsSkillTargetsAndSitesAndADamageItsCritical)
{
    std::vector<FightCommand> commands;
    commands.push_back(Make<CMD_ACT_DO>(
        [](CMD_ACT_DO& act)
        {
            act.fighterId = 3;
            act.skillId = 100;
            act.magicId = 7;
            act.actIndex = 1;
            act.counter = 1;
            act.size = 5; // more than the list holds
            act.targetIds = {12, 13};
        }));
    commands.push_back(Make<CMD_CRITICAL>(
        [](CMD_CRITICAL& c)
        {
            c.targetId = 12;
            c.ctype = 2;
        }));
    commands.push_back(FightTest::HpChange(12, 30));
    commands.push_back(Make<CMD_LAST_TARGET>([](CMD_LAST_TARGET& c) { c.targetId = 13; }));
    auto trees = Build(commands);
    ASSERT_EQ(trees.size(), 1u);
    const ClientCmdDo& act = *trees[0];
    EXPECT_EQ(act.SkillId, 100);
    EXPECT_EQ(act.ConfigSkillId, 100);
    EXPECT_EQ(act.Name, "Slash");
    EXPECT_EQ(act.MagicId, 7u);
    EXPECT_TRUE(act.IsCounter);
    EXPECT_EQ(act.Size, 2);
    EXPECT_EQ(act.TargetIds, (std::vector<uint16_t>{12, 13}));
    EXPECT_EQ(act.TargetBattleSites, (std::vector<uint16_t>{1, 1})) << "the actor's own site per target";
    EXPECT_EQ(act.GetLastTargetID(), 13);
    const auto& damage = static_cast<const ClientCmdHpChange&>(*act.ChildCmds()[1]);
    EXPECT_EQ(damage.criticalTarget, 12);
    EXPECT_EQ(damage.criticalType, 2);
    EXPECT_EQ(damage.Num, 30);
    EXPECT_EQ(Decoder().CurBoutPlayerSkillId, 100);
}

TEST_F(FightDataImplTest, RecordsChangeTheSessionBeforeTheyAreShown)
{
    std::vector<FightCommand> commands;
    commands.push_back(FightTest::ActDo(3));
    commands.push_back(Make<CMD_DIE>(
        [](CMD_DIE& c)
        {
            c.targetId = 12;
            c.dieType = 1;
        }));
    commands.push_back(Make<CMD_BUFF>(
        [](CMD_BUFF& c)
        {
            c.targetId = 13;
            c.buffId = 900;
            c.add = 1;
        }));
    commands.push_back(Make<CMD_RELIVE>(
        [](CMD_RELIVE& c)
        {
            c.size = 3;
            c.targetIds = {12, 40};
            c.nums = {100};
        }));
    commands.push_back(Make<CMD_DEL_WARRIOR>([](CMD_DEL_WARRIOR& c) { c.targetId = 13; }));
    commands.push_back(Make<CMD_ADD_FIGHTER>(
        [](CMD_ADD_FIGHTER& c)
        {
            c.sponsor_id = 12;
            c.is_do_action = 1;
            c.fighter_info = FIGHTER_INFO::Create();
            c.fighter_info->fighter_id = 14;
            c.fighter_info->pos = 5;
            c.fighter_info->group_index = 2;
        }));
    commands.push_back(Make<CMD_LAST_TARGET>([](CMD_LAST_TARGET& c) { c.targetId = 12; }));
    auto trees = Build(commands);
    EXPECT_EQ(Session().RoleLastUsedSkillId, 100);
    EXPECT_EQ(DieTypeOf(12), -1) << "the revival comes after the death";
    ExpectJoined(14, 105);
    Step();
    EXPECT_EQ(buffs, std::vector<std::string>{"13 900 1"});
    // Without the revival, the death marks its fighter with its type.
    EXPECT_EQ(Build(std::span<const FightCommand>(commands.data(), 2)).size(), 1u);
    EXPECT_EQ(DieTypeOf(12), 1);
    ASSERT_NE(Session().TryGetFightInfo(13), nullptr) << "the leaving fighter stays until the bout ends";
    Session().OnBoutScriptDropped();
    EXPECT_EQ(Session().TryGetFightInfo(13), nullptr);
    ASSERT_EQ(trees.size(), 1u);
    const auto& children = trees[0]->ChildCmds();
    const auto& relive = static_cast<const ClientCmdRelive&>(*children[2]);
    EXPECT_EQ(relive.Size, 1) << "the count holds to the shorter list";
    const auto& join = static_cast<const ClientCmdAddFighter&>(*children[3]);
    EXPECT_EQ(join.FighterInfoId, 14);
    EXPECT_EQ(join.AtackPosSite, 101);
    EXPECT_EQ(join.TargetPosSite, 105);
    EXPECT_TRUE(join.Is_Do_Action);
    EXPECT_EQ(trees[0]->GetAllDelWarrior(), std::vector<int32_t>{}) << "die type 1 is no removal";
}

TEST_F(FightDataImplTest, PlayedTreesParseTheirChildrenAndGiveEveryCommandBack)
{
    {
        auto trees = Decode("D3 C12 H12 X12 L12 H13 M13 D4 L4");
        ASSERT_EQ(Shape(trees), "3[17 3 4 22] -[3 9] 4[22]");
        int ended = 0;
        for (auto& tree : trees)
        {
            tree->RegEndEvent([&ended] { ++ended; });
            EXPECT_TRUE(tree->Parse());
            EXPECT_TRUE(tree->IsParsed);
            tree->Start();
        }
        EXPECT_TRUE(trees[0]->ChildCmds().empty());
        EXPECT_EQ(trees[2]->ChildCmds().size(), 1u) << "a lone last target stays for the walk back";
        // The death shows from 800 ms for 100 ms.
        Advance(900);
        Step();
        EXPECT_EQ(ended, 3);
    }
    Step(2);
    EXPECT_EQ(ActionFrameworkState::InUse{}, ActionFrameworkState::Issued());
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
}

TEST_F(FightDataImplTest, AnEmptyOrUnreadableScriptGivesNoTrees)
{
    for (const std::vector<uint8_t>& script :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0xff, 0xff, 0xff}})
    {
        EXPECT_TRUE(Parse(script).empty());
    }
    EXPECT_EQ(ActionFrameworkState::InUse{}, ActionFrameworkState::Issued());
}

// The debug text takes what it is given as it is, no decoding writes to it, and a new bout empties it.
TEST_F(FightDataImplTest, TheDebugTextKeepsItsTextUntilTheNextBoutBegins)
{
    FIghtDebugLog& log = Decoder().m_DebugLog;
    EXPECT_EQ(log.ToString(), "");
    log.AppendLine("bout 1");
    log.AppendLine(" 第二\n");
    EXPECT_EQ(log.ToString(), "bout 1 第二\n");
    Parse(Script("J20").Encoded());
    EXPECT_EQ(log.ToString(), "bout 1 第二\n") << "no decoding step writes to it";
    Decoder().CurBoutPlayerSkillId = 7;
    Decoder().BeginParse();
    EXPECT_EQ(log.ToString(), "");
    EXPECT_EQ(Decoder().CurBoutPlayerSkillId, 0);
}

} // namespace
