// The action tables made live: the presentation chosen by role template and weapon, units by command
// kind and index, one show action of the right class per behaviour with its parameters read by kind, and
// a skill's groups aimed at one or several targets.

#include "game/fight/ActionParser.h"

#include "game/fight/CSkillCL.h"
#include "game/fight/ShowActions.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace ActionRows;
using P = ::eParameter;
using K = ::eActionParameterType;
using Key = CorvaGame::eParameter;

// The table pools are singletons, so rows a test adds outlive it unless they are cleared. The
// control is a fixture member: it is built before SetUp starts the kernel and given back after
// TearDown has reset it. The tests here only fill it and look at it; the one that needs running
// time makes a control of its own.
class ActionParserTest : public ActionTesting::ActionFixture
{
protected:
    void TearDown() override
    {
        // Rows are keyed by small fixed ids such as 7, 40 or 60, and a row left in a pool could
        // answer a lookup in a later test that expects none.
        ClearRows();
        ActionFixture::TearDown();
    }
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
};

// A skill row holds numbered role slots, each with a pair of presentations. The role picks the
// slot, and the weapon picks within the pair: 0 takes Effect1, while 1 and 2 both take Effect2.
TEST_F(ActionParserTest, ThePresentationIsChosenByRoleTemplateAndWeapon)
{
    auto row = std::make_shared<skill>();
    row->Id = 7;
    row->Role1 = 5;
    row->Role1Effect1 = 101;
    row->Role1Effect2 = 102;
    // Slot 2 stays unset between two filled ones, so finding role 30 shows that the search goes on
    // past a slot that doesn't match.
    row->Role3 = 30;
    row->Role3Effect1 = 301;
    row->Role3Effect2 = 302;
    skillDataPool::Instance().Add(7, row);
    auto open = std::make_shared<skill>();
    open->Id = 8;
    open->Role1Effect1 = 801;
    open->Role1Effect2 = 802;
    skillDataPool::Instance().Add(8, open);
    struct Case
    {
        uint16_t skill;
        int role;
        int weapon;
        int config;
    };
    // Traced: role 30 with weapon 2 matches Role3 and takes Role3Effect2, which is 302. Role 99
    // matches no slot of skill 7, whose Role1 is 5, so it gets Role1Effect1 whatever the weapon,
    // here 101 although the weapon is 1. Skill 9 has no row and gives 0.
    for (const Case& c : std::vector<Case>{{7, 30, 2, 302},
                                           {7, 30, 0, 301},
                                           {7, 5, 1, 102},
                                           {7, 99, 1, 101}, // unlisted, Role1 is set: the plain one
                                           {8, 99, 1, 802}, // unlisted, Role1 is 0: the weapon one
                                           {8, 99, 0, 801},
                                           {9, 30, 0, 0}})
    {
        EXPECT_EQ(ActionParser::GetSkillConfigId(c.skill, c.role, c.weapon), c.config)
            << c.skill << " " << c.role << " " << c.weapon;
    }
}

// The lookup has two steps: the command kind finds a row with a list of unit ids, and the index
// picks the id that is then looked up among the units. A miss in either step gives null, as does
// an index outside the list.
TEST_F(ActionParserTest, AUnitIsFoundByCommandKindAndIndexOnly)
{
    AddUnit(40, {{}});
    // The list names unit 41, which has no row of its own, so index 1 is in range and still finds
    // nothing.
    AddCommand(ECmdType::CMD_DIE, {40, 41});
    EXPECT_EQ(ActionParser::GetActionUnit(static_cast<int>(ECmdType::CMD_DIE), 0)->ID, 40);
    EXPECT_EQ(ActionParser::GetActionUnit(static_cast<int>(ECmdType::CMD_DIE), 1), nullptr) << "no unit 41";
    EXPECT_EQ(ActionParser::GetActionUnit(static_cast<int>(ECmdType::CMD_DIE), 2), nullptr);
    EXPECT_EQ(ActionParser::GetActionUnit(static_cast<int>(ECmdType::CMD_DIE), -1), nullptr);
    // No command row was added for this kind, so the first step already fails although unit 40
    // exists.
    EXPECT_EQ(ActionParser::GetActionUnit(static_cast<int>(ECmdType::CMD_MISS), 0), nullptr);
}

TEST_F(ActionParserTest, EachKindMakesItsClassAndOthersMakeNone)
{
    ActionGroup* group = control->AddGroup();
    // The loop runs one past each end of the kinds that have a class: 0 and 12 make nothing, and 1
    // to 11 make one action each.
    for (int kind = 0; kind <= 12; ++kind)
    {
        const auto behaviour = Behaviour(static_cast<ShowActionType>(kind));
        CAction* action = ActionParser::AddActionByType(group, behaviour.get());
        if (kind == 0 || kind == 12)
        {
            EXPECT_EQ(action, nullptr) << kind;
            continue;
        }
        ASSERT_NE(action, nullptr) << kind;
        // The class reports its own kind, so this catches a factory branch that builds the wrong
        // class.
        EXPECT_EQ(static_cast<int>(action->eType()), kind);
    }
    // A kind that makes nothing takes up no place in the group, so indexes lag the kinds by one:
    // kind 1 sits at index 0 and kind 11 at index 10, which leaves eleven actions in all.
    EXPECT_NE(group->GetActionByIndex<ShowActionAddFighterToScene>(10), nullptr);
    EXPECT_NE(group->GetActionByIndex<ShowActionPlay>(0), nullptr);
    EXPECT_EQ(group->ActionCount(), 11);
}

TEST_F(ActionParserTest, ParametersAreReadByKindMovementsByNameAndABadTextIsLeftOut)
{
    // The two movement keys are declared INT and STRING and carry names, yet both come out as
    // movements: for these keys the key decides the conversion, not the declared kind. The other
    // texts convert by their declared kind, and "many" is no whole number.
    const auto behaviour = Behaviour(ShowActionType::eSAT_PLAY, {{P::ActionId, K::INT, "ATTSTAND_W1"},
                                                                 {P::EndToActionID, K::STRING, "DIE_W1"},
                                                                 {P::StartTime, K::INT, "many"},
                                                                 {P::LifeTime, K::INT, "500"},
                                                                 {P::Speed, K::FLOAT, "1.5"},
                                                                 {P::IsAdd, K::BOOL, "True"}});
    CAction* action = ActionParser::AddActionByType(control->AddGroup(), behaviour.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetParameter(Key::ActionId)->GetMovement(), eRoleMovement::ATTSTAND_W1);
    EXPECT_EQ(action->GetParameter(Key::EndToActionID)->GetMovement(), eRoleMovement::DIE_W1);
    // One bad text costs only its own parameter; the action is still made and the parameters after
    // it are still read.
    EXPECT_FALSE(action->HasParameter(Key::StartTime)) << "logged and dropped";
    EXPECT_EQ(action->GetParameter(Key::LifeTime)->GetInt(), 500);
    EXPECT_FLOAT_EQ(action->GetParameter(Key::Speed)->GetFloat(), 1.5f);
    EXPECT_TRUE(action->GetParameter(Key::IsAdd)->GetBool());
    // The framework times actions by whole milliseconds: timing of another kind is left out.
    const auto floating = Behaviour(ShowActionType::eSAT_LIGHT,
                                    {{P::LifeTime, K::FLOAT, "700"}, {P::StartTime, K::STRING, "1"}});
    // Both texts would convert well under their declared kinds. They are dropped because the kind
    // is wrong for a time, not because the text is bad.
    CAction* light = ActionParser::AddActionByType(control->AddGroup(), floating.get());
    EXPECT_FALSE(light->HasParameter(Key::LifeTime));
    EXPECT_FALSE(light->HasParameter(Key::StartTime));
    // The reader of another kind sees none.
    EXPECT_EQ(ActionParser::ReadInt(*action, Key::Speed), std::nullopt);
    // ReadNumber takes a whole number as well and widens it to float, whereas ReadInt above gives
    // nothing for a float parameter.
    EXPECT_EQ(ActionParser::ReadNumber(*action, Key::LifeTime), 500.0f);
}

TEST_F(ActionParserTest, AParameterOfAKindTheActionDoesNotReadIsLeftOut)
{
    using T = ShowActionType;
    // One parameter offered to one kind of action, and whether the action ends up holding it.
    struct Case
    {
        T action;
        Param param;
        bool kept;
    };
    // What is accepted depends on both the action and the key. MOVE takes Speed as INT, but UI
    // takes no ActionId because that key is turned into a movement first. MsgType passes as INT
    // and as BOOL, while the CanBeIgnored and ReturnSeat flags are refused as INT.
    const Case cases[] = {
        {T::eSAT_PLAY, {P::CanBeIgnored, K::INT, "1"}, false},
        {T::eSAT_PLAY, {P::IsIgnored, K::BOOL, "False"}, true},
        {T::eSAT_PLAY, {P::IsIgnored, K::STRING, "True"}, false},
        {T::eSAT_MOVE, {P::Speed, K::INT, "3"}, true}, // numbers read either kind
        {T::eSAT_MOVE, {P::OffsetX, K::STRING, "1"}, false},
        {T::eSAT_MOVE, {P::ReturnSeat, K::INT, "1"}, false},
        {T::eSAT_MOVE, {P::EndToDirection, K::FLOAT, "3"}, false},
        // A UI action reads ActionId as a number, which a table's movement is not.
        {T::eSAT_UI, {P::ActionId, K::INT, "2"}, false},
        {T::eSAT_UI, {P::MsgType, K::INT, "1"}, true},
        {T::eSAT_UI, {P::MsgType, K::BOOL, "True"}, true},
        {T::eSAT_UI, {P::MsgContent, K::INT, "5"}, false},
        {T::eSAT_SOUND, {P::SoundPath, K::INT, "5"}, false},
        {T::eSAT_SOUND, {P::SoundPath, K::STRING, "hit"}, true},
        {T::eSAT_MAGIC, {P::MagicId, K::FLOAT, "7"}, false},
        {T::eSAT_MAGIC, {P::IsAdd, K::BOOL, "True"}, true},
        {T::eSAT_TIMESCALE, {P::Value, K::FLOAT, "0.5"}, true},
        {T::eSAT_CAMERA, {P::PlayCount, K::FLOAT, "30"}, true},
        {T::eSAT_TRANSLUCENT, {P::Alpha, K::ENUM_ROLE_MOVEMENT, "0"}, false},
        {T::eSAT_LIGHT, {P::StartTime, static_cast<K>(7), "1"}, false},
    };
    // Each case gets a fresh group and action, so a key kept by one case can't make a later one
    // pass.
    for (const Case& c : cases)
    {
        // The table's eParameter and the game's are two enums. The cast goes by number, so the
        // check relies on both numbering their keys alike.
        const Key key = static_cast<Key>(c.param.prop);
        const auto behaviour = Behaviour(c.action, {c.param});
        CAction* action = ActionParser::AddActionByType(control->AddGroup(), behaviour.get());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->HasParameter(key), c.kept)
            << static_cast<int>(c.action) << " " << static_cast<int>(key) << " "
            << static_cast<int>(c.param.type);
    }
}

// The parameters are set straight on the action here, past the parser and its filtering, to show
// what the framework itself does with a value of the wrong kind.
TEST_F(ActionParserTest, TheFrameworkReadsATimeOrFlagOfAnotherKindAsAbsent)
{
    // The first round gives CanBeIgnored as a number. The second gives it properly and puts the
    // wrong kind on IsIgnored instead. Skipping needs both flags, so neither round may skip.
    for (const bool ignoredAsInt : {true, false})
    {
        auto played = ActionsControl::Create<ActionsControl>();
        bool ended = false;
        played->RegEndEvent([&ended] { ended = true; });
        CAction* action = played->AddGroup()->AddAction<ActionTesting::CountingAction>();
        // A float start time counts as no start time, so the action begins inside Start. The life
        // below is a whole number and is obeyed.
        action->SetParameter(Key::StartTime, 300.0f);
        action->SetParameter(Key::LifeTime, 100);
        if (ignoredAsInt)
        {
            action->SetParameter(Key::CanBeIgnored, 1);
        }
        else
        {
            action->SetParameter(Key::CanBeIgnored, true);
            action->SetParameter(Key::IsIgnored, 1);
        }
        played->Start();
        EXPECT_EQ(action->State(), eActionState::Running) << "started at once, not skipped";
        // 100 ms at 7.8125 ms a frame is 12.8, so the exit falls on frame 13 and one spare frame
        // follows. Had the 300 ms start been counted, the end would have come only at frame 52 and
        // the check below would fail.
        Frames(ActionTesting::FrameAt(100) + 1);
        EXPECT_TRUE(ended) << ignoredAsInt;
    }
}

// Parameters can be spread over a whole control or over one group. Two groups of two actions show
// both the reach and the limit of each call.
TEST_F(ActionParserTest, AControlOrGroupParameterReachesEveryActionOfIt)
{
    const auto behaviour = Behaviour(ShowActionType::eSAT_SOUND);
    for (int g = 0; g < 2; ++g)
    {
        ActionGroup* group = control->AddGroup();
        ActionParser::AddActionByType(group, behaviour.get());
        ActionParser::AddActionByType(group, behaviour.get());
    }
    ActionParser::SetActionControlParam(control.get(), Key::SoundPath,
                                        CorvaGame::eActionParameterType::STRING, "hit");
    ActionParser::SetActionGroupParam(control->GetGroupByIndex(1), Key::Value,
                                      CorvaGame::eActionParameterType::INT, "4");
    // A null group is accepted and nothing happens.
    ActionParser::SetActionGroupParam(nullptr, Key::Value, CorvaGame::eActionParameterType::INT, "4");
    for (CAction* action : AllActions(*control))
    {
        EXPECT_EQ(action->GetParameter(Key::SoundPath)->GetString(), "hit");
    }
    // Group 0 was not addressed and stays without the key, while in group 1 the last action is
    // looked at, so stopping after the first would show.
    EXPECT_FALSE(control->GetGroupByIndex(0)->GetActionByIndex<CAction>(0)->HasParameter(Key::Value));
    EXPECT_EQ(control->GetGroupByIndex(1)->GetActionByIndex<CAction>(1)->GetParameter(Key::Value)->GetInt(),
              4);
}

// A skill of a walk, then a last stage of one aimed magic, one unaimed magic and a sound.
class SkillTargetsTest : public ActionParserTest
{
protected:
    // The two magics differ only in CoordType, which is what separates an aimed one from an
    // unaimed one. The walk in front gives the skill a stage that must not be repeated for further
    // targets.
    void AddSkill(bool reuse)
    {
        auto config = AddSkillConfig(60, {{Behaviour(ShowActionType::eSAT_MOVE)},
                                          {Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::CoordType, 0)}),
                                           Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::CoordType, 1)}),
                                           Behaviour(ShowActionType::eSAT_SOUND)}});
        // The row is already in its pool. The change reaches it through the shared pointer that
        // AddSkillConfig returned, and it has to be made before the skill builds its actions.
        config->MultiTargetReuse = reuse;
    }
    // The number of actions in each group, in playing order; a group without actions counts as 0.
    std::vector<size_t> GroupSizes() const
    {
        std::vector<size_t> sizes;
        for (const auto& group : Actions(*control))
        {
            sizes.push_back(group.size());
        }
        return sizes;
    }
};

TEST_F(SkillTargetsTest, AReusedLastStagePlaysOncePerFurtherTarget)
{
    AddSkill(true);
    {
        // The inner scope gives the skill back to its pool before InUse is read at the end. The
        // actions live on in the control, which doesn't need the skill any more.
        CSkillCL::Handle skill = CSkillCL::Create();
        ASSERT_TRUE(skill->SetSkill(60, 3, 0, 1, 0, false));
        for (int target : {12, 13, 14})
        {
            skill->AddTarget(target, 100 + target);
        }
        EXPECT_TRUE(skill->GenerationActions(control.get()));
    }
    // The walk and the last stage are built once for target 12, then the three actions of the last
    // stage are added again as a new group for 13 and for 14: 1, 3, 3, 3.
    EXPECT_EQ(GroupSizes(), (std::vector<size_t>{1, 3, 3, 3}));
    for (CAction* action : AllActions(*control))
    {
        // Every action carries the skill's id, the repeated ones included.
        EXPECT_EQ(IntOf(*action, Key::SkillID), 60);
    }
    EXPECT_EQ(CSkillCL::InUse(), 0);
}

TEST_F(SkillTargetsTest, WithoutReuseOnlyTheAimedMagicOfTheLastStageFiresAtTheFurtherTargets)
{
    AddSkill(false);
    CSkillCL::Handle skill = CSkillCL::Create();
    ASSERT_TRUE(skill->SetSkill(60, 3, 0, 1, 0, false));
    for (int target : {12, 13, 14})
    {
        skill->AddTarget(target, 0);
    }
    EXPECT_TRUE(skill->GenerationActions(control.get()));
    // No group is added for the further targets. The last stage has its own three actions plus the
    // aimed magic once more for 13 and once for 14, which makes 5.
    EXPECT_EQ(GroupSizes(), (std::vector<size_t>{1, 5}));
}

TEST_F(SkillTargetsTest, NoPresentationOrOneWithoutGroupsAddsNothing)
{
    CSkillCL::Handle skill = CSkillCL::Create();
    // There is no row 61 yet. The skill stays usable after the failure: it has no template,
    // refuses to generate, and answers its getters with the fixed defaults below.
    EXPECT_FALSE(skill->SetSkill(61, 3, 0, 1, 0, false));
    EXPECT_EQ(skill->GetTemplate(), nullptr);
    EXPECT_FALSE(skill->GenerationActions(control.get()));
    EXPECT_EQ(skill->GetBeAttackId(), 2);
    EXPECT_EQ(skill->GetGoBackDelayTime(), 800);
    EXPECT_FLOAT_EQ(skill->GetGoBackSpeed(), 16.0f);
    // Now the row exists but has no groups. Generation reports success although it adds nothing,
    // and several targets with no last stage to repeat are no problem.
    AddSkillConfig(61, {});
    ASSERT_TRUE(skill->SetSkill(61, 3, 0, 1, 0, false));
    skill->AddTarget(12, 0);
    skill->AddTarget(13, 0);
    EXPECT_TRUE(skill->GenerationActions(control.get()));
    EXPECT_EQ(control->GroupCount(), 0);
    EXPECT_FALSE(skill->GenerationActions(nullptr));
}

// More skills are taken than the pool keeps. When the vector goes, all 90 count as returned, but
// only PoolMax stay idle for reuse and the rest are let go.
TEST_F(SkillTargetsTest, ThePoolKeepsAtMostEightyIdleSkills)
{
    {
        std::vector<CSkillCL::Handle> taken;
        for (int i = 0; i < 90; ++i)
        {
            taken.push_back(CSkillCL::Create());
        }
        EXPECT_EQ(CSkillCL::InUse(), 90);
    }
    EXPECT_EQ(CSkillCL::InUse(), 0);
    EXPECT_EQ(CSkillCL::Idle(), CSkillCL::PoolMax);
}

} // namespace
