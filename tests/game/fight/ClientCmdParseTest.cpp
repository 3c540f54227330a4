// The attack's parse: the skill's groups, then its children's actions merged into the skill's last group
// at the hit delay with a stagger per target, numbers on one target summed, deaths after the hit, the
// walks back of attacker and protectors, the path without a presentation, and every pooled object back
// after play.

#include "game/fight/ClientCmd.h"

#include "game/fight/CSkillCL.h"
#include "game/fight/ShowActions.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace ActionRows;
using P = ::eParameter;
using Key = CorvaGame::eParameter;

// The presentation id and the action unit ids the fixture registers. Single tests add 61, 73 and
// 80 on top, so a new shared id should avoid those.
constexpr int kSkill = 60;
constexpr int kHit = 70;
constexpr int kHpUnit = 71;
constexpr int kProtectUnit = 72;

// A positive number is damage and a negative one a heal. The handle is returned as the base type
// so that mixed children fit in one list.
Pooled<ClientCmdBase> Damage(uint16_t target, int num, int8_t useType = 2)
{
    auto hp = ActionsControl::Create<ClientCmdHpChange>();
    hp->CmdType = ECmdType::CMD_HP_CHANGE;
    hp->Target = target;
    hp->Num = num;
    hp->UseType = useType;
    return hp;
}

// The die type decides the timing: with the hit at 300, type 0 starts at 540 and type 1 one
// stagger later.
Pooled<ClientCmdBase> Death(uint16_t target, uint8_t dieType)
{
    auto die = ActionsControl::Create<ClientCmdDie>();
    die->CmdType = ECmdType::CMD_DIE;
    die->BattleID = target;
    die->DieType = dieType;
    return die;
}

// Marks the end of the attacker's targets and is what brings on the walk back; without it the
// attacker stays, even when IsBack is set.
Pooled<ClientCmdBase> LastTarget(int target)
{
    auto last = ActionsControl::Create<ClientCmdLastTarget>();
    last->CmdType = ECmdType::CMD_LAST_TARGET;
    last->TargetId = target;
    return last;
}

Pooled<ClientCmdBase> Protect(int protector, int target)
{
    auto protect = ActionsControl::Create<ClientCmdProtect>();
    protect->CmdType = ECmdType::CMD_PROTECT;
    protect->FighterId = protector;
    protect->TargetId = target;
    return protect;
}

class ClientCmdParseTest : public ActionTesting::ActionFixture
{
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        // The hit lands 300 ms into the hurt reaction; the death unit's ignorable start is the default 540.
        AddUnit(kHit, {{Behaviour(ShowActionType::eSAT_PLAY, {Int(P::StartTime, 300)})}});
        // The number is a UI behaviour, which is why Numbers() looks for that kind of action.
        AddUnit(kHpUnit, {{Behaviour(ShowActionType::eSAT_UI)}});
        AddCommand(ECmdType::CMD_HP_CHANGE, {kHpUnit});
        AddUnit(kProtectUnit, {{Behaviour(ShowActionType::eSAT_MOVE)}});
        AddCommand(ECmdType::CMD_PROTECT, {kProtectUnit});
        // One group of three actions, with kHit as the hit unit. The handle is kept so that a test
        // can change IsBack, BackSpeed or HitActionID; it must do so before Parse, which reads
        // them.
        config = AddSkillConfig(kSkill,
                                {{Behaviour(ShowActionType::eSAT_MOVE), Behaviour(ShowActionType::eSAT_MAGIC),
                                  Behaviour(ShowActionType::eSAT_SOUND)}},
                                kHit);
    }
    void TearDown() override
    {
        // The tree goes first, so that its pooled objects are handed back while the rows and the
        // base fixture still stand.
        tree.Release();
        ClearRows();
        ActionFixture::TearDown();
    }
    template <class... C> void Attack(C... children) { AttackWith(kSkill, std::move(children)...); }
    template <class... C> void AttackWith(int skillId, C... children)
    {
        // The children are moved in one by one, since the elements of an initializer list could
        // only be copied.
        std::vector<Pooled<ClientCmdBase>> list;
        (list.push_back(std::move(children)), ...);
        AttackList(std::move(list), skillId);
    }
    // Fighter 3 attacks 12 with the presentation, a plain attack unless named.
    void AttackList(std::vector<Pooled<ClientCmdBase>> children, int skillId = kSkill)
    {
        // Each call replaces the previous tree, so a test can attack repeatedly, but fields set on
        // the tree, such as IsCounter or Name, must be set after this and before Parse.
        tree = ActionsControl::Create<ClientCmdDo>();
        tree->CmdType = ECmdType::CMD_ACT_DO;
        tree->FighterId = 3;
        tree->SkillId = skillId;
        tree->ConfigSkillId = 1;
        tree->IsNormalAttack = true;
        tree->TargetIds = {12};
        tree->TargetBattleSites = {1};
        tree->Size = 1;
        for (auto& child : children)
        {
            // The tree takes over the child; the list's handle is spent afterwards.
            tree->AddChildCmd(std::move(child));
        }
    }
    // The numbers (value, start) in the order of their values.
    std::vector<std::pair<int, int>> Numbers() const
    {
        std::vector<std::pair<int, int>> numbers;
        for (CAction* ui : OfKind(*tree, ShowActionType::eSAT_UI))
        {
            // The value comes first in the pair, so sorting makes the result independent of the
            // order in which the actions were created.
            numbers.emplace_back(IntOf(*ui, Key::Value), IntOf(*ui, Key::StartTime));
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    // The skill's own move is of the same kind as a walk back, so the speed tells them apart:
    // BackSpeed for a presentation's walk, ClientCmdDo::Speed for the fixed one.
    std::vector<CAction*> WalksAt(float speed) const
    {
        std::vector<CAction*> walks;
        for (CAction* move : OfKind(*tree, ShowActionType::eSAT_MOVE))
        {
            // Exact comparison is enough, because the speed is handed through and not calculated.
            if (ActionParser::ReadNumber(*move, Key::Speed) == speed)
            {
                walks.push_back(move);
            }
        }
        return walks;
    }

    std::shared_ptr<SkillConfig> config;
    Pooled<ClientCmdDo> tree;
};

TEST_F(ClientCmdParseTest, NumbersOnOneTargetAreSummedAndStaggeredByTarget)
{
    // Damages are (target, number) pairs in command order; numbers are the expected (value, start)
    // pairs sorted by value.
    struct Case
    {
        const char* what;
        std::vector<std::pair<uint16_t, int>> damages;
        std::vector<std::pair<int, int>> numbers;
    };
    // Hit delay 300: the number starts at max(min(300 + 100k, 300), none) + 100k.
    const std::vector<Case> cases = {
        {"30 and 50 on one target show 80 at the later one's place", {{12, 30}, {12, 50}}, {{80, 300}}},
        {"a damage and a heal stay two numbers", {{12, 30}, {12, -20}}, {{-20, 500}, {30, 300}}},
        {"three targets, 100 ms apart", {{12, 10}, {13, 20}, {14, 30}}, {{10, 300}, {20, 400}, {30, 500}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Pooled<ClientCmdBase>> children;
        for (const auto& [target, num] : c.damages)
        {
            children.push_back(Damage(target, num));
        }
        AttackList(std::move(children));
        EXPECT_TRUE(tree->Parse());
        EXPECT_EQ(Numbers(), c.numbers);
        // Parse turns the children into actions of the groups and leaves none behind.
        EXPECT_TRUE(tree->ChildCmds().empty());
    }
}

TEST_F(ClientCmdParseTest, ChildActionsJoinTheSkillsLastGroupAndASpareGroupFollows)
{
    config->IsBack = true;
    // There is no last target command here, so no walk back is created and the spare group has
    // nothing to hold.
    Attack(Damage(12, 30));
    tree->Parse();
    const auto groups = Actions(*tree);
    ASSERT_EQ(groups.size(), 2u)
        << "the skill's group and the spare one, kept empty while the attacker goes back";
    // The skill's three, the hurt reaction and the number.
    EXPECT_EQ(groups[0].size(), 5u);
    EXPECT_TRUE(groups[1].empty());
}

TEST_F(ClientCmdParseTest, ADeathLyingDownStartsOneStaggerLaterThanOneKnockedAway)
{
    // The two deaths fall on different targets and are given in the reverse of the expected order;
    // sorting by die type lines them up. Type 0 starts at 300 + 240 = 540, type 1 at 540 + 100 =
    // 640.
    Attack(Damage(12, 30), Death(12, 1), Death(13, 0));
    tree->Parse();
    std::vector<std::pair<int, int>> deaths;
    for (CAction* action : AllActions(*tree))
    {
        if (dynamic_cast<ShowActionDie*>(action) != nullptr)
        {
            deaths.emplace_back(IntOf(*action, Key::DieType), IntOf(*action, Key::StartTime));
        }
    }
    std::sort(deaths.begin(), deaths.end());
    // Hit 300, die delay |540 - 300|, and the stagger of 100 reached after one damage.
    EXPECT_EQ(deaths, (std::vector<std::pair<int, int>>{{0, 540}, {1, 640}}));
}

TEST_F(ClientCmdParseTest, InACounterEveryMoveAndMagicActsFromWhereItStandsAndTheWalkBackIsInTheSpareGroup)
{
    config->IsBack = true;
    config->BackSpeed = 7.0f;
    Attack(Damage(12, 30), LastTarget(0));
    // Set after Attack, which builds a new tree, and before Parse, which reads it.
    tree->IsCounter = true;
    tree->Parse();
    const auto groups = Actions(*tree);
    ASSERT_EQ(groups.size(), 2u);
    for (CAction* action : groups[0])
    {
        const bool moveOrMagic =
            action->eType() == ShowActionType::eSAT_MOVE || action->eType() == ShowActionType::eSAT_MAGIC;
        // Checked in both directions: moves and magic must carry the parameter, while the sound,
        // the hurt reaction and the number must not.
        EXPECT_EQ(action->HasParameter(Key::IsUseCurrentPos), moveOrMagic)
            << static_cast<int>(action->eType());
    }
    ASSERT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(ActionParser::ReadNumber(*groups[1][0], Key::Speed), 7.0f);
    // The walk back also names the stance the attacker ends in.
    EXPECT_EQ(groups[1][0]->GetParameter(Key::EndToActionID)->GetMovement(), eRoleMovement::ATTSTAND_W1);
}

TEST_F(ClientCmdParseTest, TheAttackerWalksBackOnlyWhenThePresentationSaysSo)
{
    struct Case
    {
        bool isBack;
        size_t groups;
        size_t walksBack;
    };
    for (const Case& c : std::vector<Case>{{true, 2, 1}, {false, 1, 0}})
    {
        config->IsBack = c.isBack;
        // The speed is set in both cases, so a missing walk in the second one comes from IsBack
        // alone.
        config->BackSpeed = 7.0f;
        Attack(Damage(12, 30), LastTarget(12));
        tree->Parse();
        EXPECT_EQ(static_cast<size_t>(tree->GroupCount()), c.groups) << c.isBack;
        EXPECT_EQ(WalksAt(7.0f).size(), c.walksBack) << c.isBack;
        if (c.walksBack != 0)
        {
            // Three actions of the skill, the hurt reaction, the number and the walk back make
            // six. The second group is still created, but the walk is not put there as it is for
            // the counter above.
            EXPECT_EQ(tree->GetGroupByIndex(0)->ActionCount(), 6) << "into the merge group, after its delay";
        }
    }
}

TEST_F(ClientCmdParseTest, ALoneLastTargetWalksTheAttackerBackAtTheFixedSpeedAndStays)
{
    // IsBack is left unset, yet the attacker walks back. With no other child the skill's three
    // actions are not built either, so the walk is the only action, and the command stays in the
    // child list.
    Attack(LastTarget(0));
    tree->Parse();
    ASSERT_EQ(tree->GroupCount(), 1);
    EXPECT_EQ(WalksAt(ClientCmdDo::Speed).size(), 1u);
    EXPECT_EQ(AllActions(*tree).size(), 1u);
    EXPECT_EQ(tree->ChildCmds().size(), 1u);
}

TEST_F(ClientCmdParseTest, AProtectorWalksBackAfterTheBlow)
{
    // The move out comes from kProtectUnit; the single walk at the fixed speed is the way back,
    // placed last so that it follows the blow.
    Attack(Protect(4, 12), Damage(12, 30));
    tree->Parse();
    EXPECT_EQ(WalksAt(ClientCmdDo::Speed).size(), 1u);
    EXPECT_EQ(tree->GetGroupByIndex(tree->GroupCount() - 1)->ActionCount(), 1) << "in a group of its own";
}

TEST_F(ClientCmdParseTest, ASkillNameShowsFirstForTheFirstActOfASkill)
{
    Attack(Damage(12, 30));
    // Attack sets up a plain attack, so the fields that call for a name are overridden here,
    // before Parse.
    tree->IsNormalAttack = false;
    tree->ActIndex = 1;
    tree->Name = "Slash";
    tree->ConfigSkillId = 100;
    tree->Parse();
    const auto groups = Actions(*tree);
    // These stop the test before the indexing below would reach past the end. The name fills the
    // first group alone, and the skill's own group comes after it.
    ASSERT_GE(groups.size(), 2u);
    ASSERT_EQ(groups[0].size(), 1u);
    const CAction& name = *groups[0][0];
    EXPECT_EQ(IntOf(name, Key::CoordType), 3);
    EXPECT_EQ(name.GetParameter(Key::MsgContent)->GetString(), "Slash");
    // The value is the ConfigSkillId set above, not the presentation's id.
    EXPECT_EQ(IntOf(name, Key::Value), 100);
}

TEST_F(ClientCmdParseTest, WithoutPresentationTheChildrenPlayAsOneGroupOrInSequenceAfterAProtect)
{
    // Skill id 0 stands for no presentation. The two numbers are on different targets, so they are
    // not summed, and both share one group with a start of -1.
    AttackWith(0, Damage(12, 30), Damage(13, 40));
    tree->Parse();
    ASSERT_EQ(tree->GroupCount(), 1);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int, int>>{{30, -1}, {40, -1}}))
        << "no hit delay without a skill";
    EXPECT_TRUE(WalksAt(ClientCmdDo::Speed).empty());

    AttackWith(0, Protect(4, 12), Damage(12, 30));
    tree->Parse();
    // The protector's walk out, the number, then no walk back: the damage is a number.
    EXPECT_EQ(tree->GroupCount(), 2);
}

TEST_F(ClientCmdParseTest, APresentationWithoutGroupsStillShowsTheChildrenInAGroupOfTheirOwn)
{
    // The hit unit is given although there are no groups, so the delay of 300 still applies. With
    // no last group to merge into, Parse has to make one for the children.
    AddSkillConfig(kSkill + 1, {}, kHit);
    AttackWith(kSkill + 1, Damage(12, 30));
    tree->Parse();
    ASSERT_EQ(tree->GroupCount(), 1);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int, int>>{{30, 300}}));
}

TEST_F(ClientCmdParseTest, APlayedTreeGivesEveryPooledObjectBack)
{
    config->IsBack = true;
    Attack(Damage(12, 30), Damage(12, 20), Death(12, 0), LastTarget(12));
    bool ended = false;
    tree->Parse();
    // The callback writes to a local by reference, so that local must live until the frames below
    // have run.
    tree->RegEndEvent([&ended] { ended = true; });
    tree->Start();
    Frames(ActionTesting::FrameAt(1000));
    EXPECT_TRUE(ended);
    // The handle is released and one more frame is run before the counts are read. Issued() must
    // then be back at the idle level, and no CSkillCL may remain in use.
    tree.Release();
    Frames(1);
    EXPECT_EQ(ActionFrameworkState::Issued(), Idle());
    EXPECT_EQ(CSkillCL::InUse(), 0);
}

TEST_F(ClientCmdParseTest, TheTimingQueriesReadTheUnitsBehaviours)
{
    AddUnit(80,
            {{Behaviour(ShowActionType::eSAT_PLAY, {Int(P::StartTime, 200), Int(P::LifeTime, 300)}),
              Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::StartTime, 900), Bool(P::CanBeIgnored, true)})},
             {Behaviour(ShowActionType::eSAT_SOUND, {Int(P::StartTime, 450)})}});
    AddCommand(ECmdType::CMD_DEFENSE, {80});
    int die = 540;
    // The start of 900 is ignorable and does not count; of 200 and 450 the later one wins, though
    // it is in the second group. The die time passed in as 540 is overwritten with the same 450.
    EXPECT_EQ(ClientCmdDo::GetAttackDelayTime(100, 80, die), 450);
    EXPECT_EQ(die, 450);
    die = 7;
    // Unit 0 means no unit, so the first argument comes back as the delay.
    EXPECT_EQ(ClientCmdDo::GetAttackDelayTime(100, 0, die), 100);
    EXPECT_EQ(die, 7) << "unchanged without a unit";
    // The command leads to unit 80, whose timed behaviour starts at 200 and lasts 300, giving 500.
    // A command without a unit gives 0.
    EXPECT_EQ(ClientCmdDo::GetActionUnitLifeTime(static_cast<int>(ECmdType::CMD_DEFENSE), 0), 500);
    EXPECT_EQ(ClientCmdDo::GetActionUnitLifeTime(0, 0), 0);
}

TEST_F(ClientCmdParseTest, TableTimesAtTheEndOfTheRangeStayThere)
{
    // The largest 32-bit int. Die type 1 would add a stagger of 100 to it, and a plain signed
    // addition would overflow, so the expected start is the limit itself.
    AddUnit(73, {{Behaviour(ShowActionType::eSAT_PLAY, {Int(P::StartTime, 2147483647)})}});
    config->HitActionID = 73;
    Attack(Damage(12, 30), Death(12, 1));
    tree->Parse();
    for (CAction* action : AllActions(*tree))
    {
        if (dynamic_cast<ShowActionDie*>(action) != nullptr)
        {
            EXPECT_EQ(IntOf(*action, Key::StartTime), 2147483647);
        }
    }
}

} // namespace
