// The fight-script decoder: the trees a bout's records give, what the records carry into their commands,
// what they change in the session, record counts held to their lists, and every command back in its pool
// once the trees are played or dropped.

#include "game/fight/FightDataImpl.h"

#include "game/fight/ActionFrameworkState.h"
#include "protocol/messages/fight_session.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/ActionTestSupport.h"
#include "tests/protocol/FightTestCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace NetworkProtocol;
using FightTest::Make;
using FightTest::Script;

// Fighters 3 and 4 on our side (sites 1 and 2), 12 and 13 on theirs (101, 102); 3 is the own fighter.
class Session final : public FightDecodeHost
{
public:
    uint16_t OwnFighter() const override { return 3; }
    uint16_t OwnPet() const override { return 4; }
    bool IsFighter(uint16_t id) const override { return sites.contains(id); }
    std::optional<uint16_t> SiteOf(uint16_t id) const override
    {
        const auto found = sites.find(id);
        return found != sites.end() ? std::optional<uint16_t>(found->second) : std::nullopt;
    }
    std::optional<uint16_t> GroupOf(uint16_t id) const override
    {
        const auto site = SiteOf(id);
        return site ? std::optional<uint16_t>(*site > 100 ? 2 : 1) : std::nullopt;
    }
    void SetDieType(uint16_t id, int32_t dieType) override
    {
        heard.push_back("die " + std::to_string(id) + " " + std::to_string(dieType));
    }
    void AddBountEndDelRole(uint16_t id) override { heard.push_back("leave at end " + std::to_string(id)); }
    void AddJoiningFighter(const FIGHTER_INFO& fighter) override
    {
        sites[fighter.fighter_id] = fighter.pos;
        heard.push_back("join " + std::to_string(fighter.fighter_id) + " at " + std::to_string(fighter.pos));
    }
    void OnBuff(uint16_t target, uint32_t buff, uint8_t add) override
    {
        heard.push_back("buff " + std::to_string(target) + " " + std::to_string(buff) + " " + std::to_string(add));
    }
    void SetRoleLastUsedSkillId(uint16_t skill) override { heard.push_back("player last " + std::to_string(skill)); }
    void SetPetLastUsedSkillId(uint16_t skill) override { heard.push_back("pet last " + std::to_string(skill)); }
    // A skill's presentation is the skill itself, so skill 0 has none.
    int32_t SkillConfigId(uint16_t skill, uint16_t) const override { return skill; }
    std::string SkillName(uint16_t skill) const override { return skill == 100 ? "Slash" : ""; }

    std::map<uint16_t, uint16_t> sites{{3, 1}, {4, 2}, {12, 101}, {13, 102}};
    std::vector<std::string> heard;
};

class FightDataImplTest : public ActionTesting::ActionFixture
{
protected:
    std::vector<Pooled<ClientCmdDo>> Decode(const std::string& text)
    {
        const Script script(text);
        return decoder.Build(script.commands, session);
    }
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

    FightDataImpl decoder;
    Session session;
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
        {"S D3 H12 L12 E", "3[3 22]"},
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
    EXPECT_EQ(ActionTesting::ActionFixture::Idle(), ActionFrameworkState::Issued()) << "dropped trees went back";
}

// Through the whole decoder, from the script's bytes: maximum HP and MP records give nothing and bound
// nothing, markers neither join nor open a tree, and a fighter joining without sponsor is kept.
TEST_F(FightDataImplTest, MaximumRecordsAndMarkersGroupToNothing)
{
    struct Case
    {
        const char* script;
        const char* trees; // children by command number: 3 HP, 9 miss, 16 join, 22 last target
    };
    const Case cases[] = {
        {"U12", ""},
        {"V12 U13 S E", ""},
        {"D3 H12 U12 L12", "3[3 22]"},
        {"H12 V12 D3 L12", "-[3] 3[22]"},
        {"U12 S D3 L3 E V12", "3[22]"},
        // A maximum record neither sits in a bare act nor stands after its last target.
        {"D3 H12 L12 D3/0 U12 L12", "3[3 22 22]"},
        {"D3 H12 L12 D3/0 L12 V3", "3[3 22 22]"},
        {"D3 H12 L12 D3/0 L12 U3 B12", "3[3 22 22] -[6]"},
        // Markers end an act, not a tree without actor.
        {"D3 E H12", "3[] -[3]"},
        {"D3 H12 S H13 L13", "3[3] -[3 22]"},
        {"S H12 E M13", "-[3 9]"},
        {"J20 D20 L12", "-[16] 20[22]"},
    };
    for (const Case& c : cases)
    {
        const Script script(c.script);
        EXPECT_EQ(Shape(decoder.Parse(script.Encoded(), session)), c.trees) << c.script;
        session.sites.erase(20);
    }
    EXPECT_EQ(ActionTesting::ActionFixture::Idle(), ActionFrameworkState::Issued())
        << "dropped trees went back";
}

TEST_F(FightDataImplTest, AFighterJoiningWithoutSponsorOnlyAppears)
{
    struct RowsGuard
    {
        ~RowsGuard() { ActionRows::ClearRows(); }
    } rows;
    // A sponsor's presentation, which a join without sponsor must not play.
    ActionRows::AddUnit(40, {{ActionRows::Behaviour(ShowActionType::eSAT_PLAY)}});
    ActionRows::AddCommand(ECmdType::CMD_ADD_FIGHTER, {40});
    auto trees = decoder.Parse(Script("J20").Encoded(), session);
    ASSERT_EQ(trees.size(), 1u);
    ASSERT_EQ(trees[0]->ChildCmds().size(), 1u);
    auto& join = static_cast<ClientCmdAddFighter&>(*trees[0]->ChildCmds()[0]);
    EXPECT_EQ(join.SponsorId, 0);
    EXPECT_EQ(join.AtackPosSite, 0);
    EXPECT_EQ(join.TargetPosSite, 105);
    EXPECT_EQ(session.heard, std::vector<std::string>{"join 20 at 105"});
    EXPECT_TRUE(join.Parse());
    const auto groups = ActionRows::Actions(join);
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
    auto trees = decoder.Build(commands, session);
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
    EXPECT_EQ(decoder.CurBoutPlayerSkillId, 100);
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
    auto trees = decoder.Build(commands, session);
    EXPECT_EQ(session.heard, (std::vector<std::string>{"player last 100", "leave at end 13", "die 12 1",
                                                       "buff 13 900 1", "die 12 -1", "join 14 at 105"}));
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
        Frames(ActionTesting::FrameAt(900) + 1);
        EXPECT_EQ(ended, 3);
    }
    Frames(2);
    EXPECT_EQ(ActionTesting::ActionFixture::Idle(), ActionFrameworkState::Issued());
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
}

TEST_F(FightDataImplTest, AnEmptyOrUnreadableScriptGivesNoTrees)
{
    for (const std::vector<uint8_t>& script : {std::vector<uint8_t>{}, std::vector<uint8_t>{0xff, 0xff, 0xff}})
    {
        EXPECT_TRUE(decoder.Parse(script, session).empty());
    }
    EXPECT_EQ(ActionTesting::ActionFixture::Idle(), ActionFrameworkState::Issued());
}

} // namespace
