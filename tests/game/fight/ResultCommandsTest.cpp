// The result commands' own groups: damage and healing with their hurt reaction, buffs on and off, deaths,
// removals, captures, escapes, messages, summons and the other numbers, built from units made here.

#include "game/fight/ClientCmd.h"

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/fight/FightDataManager.h"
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
using Key = CorvaGame::eParameter;

// Parses single result commands and checks the groups of show actions that come out. A test first
// writes the rows its command needs: units of behaviours, and for some kinds a list of unit ids
// under the command's kind. It then fills the command's fields, calls Parse and reads the
// parameters of the actions made. The two tests about our pet's message go further: they start the
// commands and run frames, since that message is sent while the actions play. The rows are shared
// state, so they are cleared after each test.
constexpr int kHit = 70;
constexpr int kHpUnit = 71;

// Takes a command from the pool and gives it its kind by hand. The kind has to be the one the test
// passes to AddCommand, where the command's unit list is registered.
template <class C> Pooled<C> Command(ECmdType kind)
{
    Pooled<C> command = ActionsControl::Create<C>();
    command->CmdType = kind;
    return command;
}

// Flattens the kinds of all the command's actions into one list in their order, so a single
// comparison covers number, order and kind. In the lists expected below, 1 is PLAY, 2 MOVE, 3
// MAGIC, 4 UI and 5 SOUND.
std::vector<int> Kinds(const ActionsControl& control)
{
    std::vector<int> kinds;
    for (CAction* action : AllActions(control))
    {
        kinds.push_back(static_cast<int>(action->eType()));
    }
    return kinds;
}

class FightResultCommandsTest : public ActionTesting::ActionFixture
{
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        // The reaction unit has one behaviour with a written start, 300, and one without. The
        // start times expected of the HP number depend on this difference.
        AddUnit(kHit, {{Behaviour(ShowActionType::eSAT_PLAY, {Int(P::StartTime, 300)}),
                        Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::MagicId, 5)})}});
        AddUnit(kHpUnit, {{Behaviour(ShowActionType::eSAT_UI)}});
        AddCommand(ECmdType::CMD_HP_CHANGE, {kHpUnit});
    }
    void TearDown() override
    {
        // The rows lie in pools that outlive the test, so units left behind would be found by the
        // commands of the next one.
        ClearRows();
        ActionFixture::TearDown();
    }
};

TEST_F(FightResultCommandsTest, AHurtReactionOnlyForAVisibleDamageOnATargetWhoseAttackerLives)
{
    struct Case
    {
        const char* what;
        int8_t useType;
        int num;
        bool attackerDies;
        bool reaction;
    };
    // The first row meets every condition for a reaction, and each later row breaks one of them:
    // the use type, the sign of the number, a number of zero, or the attacker's life. A heal is a
    // negative damage, here -30.
    for (const Case& c : std::vector<Case>{{"a visible damage", 2, 30, false, true},
                                           {"a silent damage", 1, 30, false, false},
                                           {"a heal", 2, -30, false, false},
                                           {"no change", 2, 0, false, false},
                                           {"the attacker dies in the attack", 2, 30, true, false}})
    {
        SCOPED_TRACE(c.what);
        auto hp = Command<ClientCmdHpChange>(ECmdType::CMD_HP_CHANGE);
        hp->FighterId = 3;
        hp->Target = 12;
        hp->Num = c.num;
        hp->UseType = c.useType;
        hp->IsAttackerDie = c.attackerDies;
        // The target dies in every row, so the reaction, where there is one, must carry the skip
        // flag.
        hp->IsTargetDie = true;
        hp->m_nBeAttackActionID = kHit;
        hp->StartTime = 500;
        hp->AddTime = 100;
        EXPECT_TRUE(hp->Parse());
        const auto plays = OfKind(*hp, ShowActionType::eSAT_PLAY);
        EXPECT_EQ(plays.size(), c.reaction ? 1u : 0u);
        if (c.reaction)
        {
            EXPECT_TRUE(plays[0]->GetParameter(Key::IsIgnored)->GetBool()) << "skipped when the target dies";
        }
        // The number's action is expected in all five rows, also for the silent damage and for a
        // change of 0; what differs is its parameters.
        const auto numbers = OfKind(*hp, ShowActionType::eSAT_UI);
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(IntOf(*numbers[0], Key::Value), c.num);
        EXPECT_EQ(IntOf(*numbers[0], Key::CoordType), 0);
        // The use type is handed on unchanged as the action id, so the silent damage arrives here
        // as 1.
        EXPECT_EQ(IntOf(*numbers[0], Key::ActionId), c.useType) << "a flying number only for 2";
        // The earliest start of the reaction pulls the number forward (its magic has none: 260); without a
        // reaction the unit's written starts still do; an attacker that dies leaves the given start.
        EXPECT_EQ(IntOf(*numbers[0], Key::StartTime), c.attackerDies ? 600 : c.reaction ? 360 : 400);
    }
}

TEST_F(FightResultCommandsTest, AMissingHurtReactionUnitShowsNothingNotEvenTheNumber)
{
    auto hp = Command<ClientCmdHpChange>(ECmdType::CMD_HP_CHANGE);
    hp->Target = 12;
    hp->Num = 30;
    hp->UseType = 2;
    // No unit 999 has been added, while damage and use type do ask for a reaction. Parse then
    // reports failure and leaves no group at all, although the unit for the number itself is
    // there.
    hp->m_nBeAttackActionID = 999;
    EXPECT_FALSE(hp->Parse());
    EXPECT_EQ(hp->GroupCount(), 0);
}

TEST_F(FightResultCommandsTest, TakingABuffOffKeepsOnlyMagicUiAndSound)
{
    // One behaviour of each of five kinds, so that the list left after taking the buff off shows
    // exactly which kinds are dropped.
    AddUnit(90, {{Behaviour(ShowActionType::eSAT_PLAY), Behaviour(ShowActionType::eSAT_MOVE),
                  Behaviour(ShowActionType::eSAT_MAGIC), Behaviour(ShowActionType::eSAT_UI),
                  Behaviour(ShowActionType::eSAT_SOUND)}});
    AddUnit(91, {{Behaviour(ShowActionType::eSAT_MAGIC)}});
    auto row = std::make_shared<buff>();
    row->Id = 900;
    // Only the low 32 bits of the 64-bit columns name the units.
    row->Act = (uint64_t{1} << 32) + 90;
    row->IconMagic = (uint64_t{1} << 32) + 910000;
    buffDataPool::Instance().Add(900, row);
    struct Case
    {
        bool add;
        std::vector<int> kinds;
    };
    // Putting the buff on keeps unit 90's five behaviours in order; taking it off drops PLAY and
    // MOVE. The last 3 in both lists is the icon's effect from unit 91, which comes after the main
    // actions.
    for (const Case& c : std::vector<Case>{{true, {1, 2, 3, 4, 5, 3}}, {false, {3, 4, 5, 3}}})
    {
        auto command = Command<ClientCmdBuff>(ECmdType::CMD_BUFF);
        command->BuffId = 900;
        command->IsAdd = c.add;
        command->TargetId = 12;
        EXPECT_TRUE(command->Parse());
        ASSERT_EQ(command->GroupCount(), 1) << "the icon's group joins the main one";
        EXPECT_EQ(Kinds(*command), c.kinds) << c.add;
        const auto actions = AllActions(*command);
        // The icon effect carries the target's id, 12, as its CoordType.
        EXPECT_EQ(IntOf(*actions.back(), Key::CoordType), 12) << "the icon effect";
        for (CAction* action : actions)
        {
            EXPECT_EQ(IntOf(*action, Key::BuffID), 900);
            EXPECT_EQ(action->GetParameter(Key::IsAdd)->GetBool(), c.add);
        }
    }
    // A buff without a row is no failure: Parse still returns true and the command simply has no
    // groups.
    auto unknown = Command<ClientCmdBuff>(ECmdType::CMD_BUFF);
    unknown->BuffId = 901;
    EXPECT_TRUE(unknown->Parse());
    EXPECT_EQ(unknown->GroupCount(), 0);
    // The pool shares this row object with the test, so the change reaches the next command
    // without adding the row again. With no main unit named, the icon's effect alone remains.
    row->Act = 0;
    auto iconOnly = Command<ClientCmdBuff>(ECmdType::CMD_BUFF);
    iconOnly->BuffId = 900;
    iconOnly->IsAdd = true;
    iconOnly->Parse();
    EXPECT_EQ(Kinds(*iconOnly), std::vector<int>{3});
}

TEST_F(FightResultCommandsTest, ADeathLiesDownOnlyWithDieTypeOne)
{
    for (uint8_t dieType : {uint8_t{0}, uint8_t{1}})
    {
        auto die = Command<ClientCmdDie>(ECmdType::CMD_DIE);
        die->BattleID = 12;
        die->DieType = dieType;
        die->Parse();
        ASSERT_EQ(die->GroupCount(), 1);
        auto* action = die->GetGroupByIndex(0)->GetActionByIndex<ShowActionDie>(0);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(IntOf(*action, Key::DieType), dieType);
        // The action id is what tells the two cases apart: it is present for type 1 and missing
        // altogether for type 0, while start and life time are the same for both.
        EXPECT_EQ(action->HasParameter(Key::ActionId), dieType == 1);
        EXPECT_EQ(IntOf(*action, Key::StartTime), 800);
        EXPECT_EQ(IntOf(*action, Key::LifeTime), 100);
    }
}

TEST_F(FightResultCommandsTest, ARemovalHidesAfterItsEffectsOrAfterOneSecondWithoutThem)
{
    auto plain = Command<ClientCmdDelWarrior>(ECmdType::CMD_DEL_FIGHTER);
    plain->TargetId = 12;
    plain->Parse();
    ASSERT_EQ(AllActions(*plain).size(), 1u);
    // Without an ActionID there are no effects to wait for, so the hiding action stands alone with
    // a fixed start of 1000.
    const CAction& hide = *AllActions(*plain)[0];
    EXPECT_TRUE(hide.GetParameter(Key::IsHide)->GetBool());
    EXPECT_EQ(IntOf(hide, Key::StartTime), 1000);
    EXPECT_EQ(IntOf(hide, Key::LifeTime), 30);

    AddUnit(22, {{Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::StartTime, 700), Int(P::LifeTime, 1500)}),
                  Behaviour(ShowActionType::eSAT_SOUND, {Int(P::LifeTime, 400)})}});
    auto flee = Command<ClientCmdDelWarrior>(ECmdType::CMD_DEL_FIGHTER);
    flee->TargetId = 12;
    flee->ActionID = 22;
    flee->Parse();
    const auto actions = AllActions(*flee);
    ASSERT_EQ(actions.size(), 4u);
    // The hiding waits for the longest life time alone, the larger of 1500 and 400. The effect's
    // start is not added, which would have given 2200.
    EXPECT_EQ(IntOf(*actions[0], Key::StartTime), 1500) << "the longest life";
    // The effect's written start of 700 is not kept here, where the start is 0; it turns up on the
    // last action instead.
    EXPECT_EQ(IntOf(*actions[1], Key::StartTime), 0);
    EXPECT_EQ(IntOf(*actions[1], Key::BuffID), 1);
    EXPECT_TRUE(actions[1]->GetParameter(Key::IsUseCurrentPos)->GetBool());
    EXPECT_FALSE(actions[3]->GetParameter(Key::IsHide)->GetBool());
    EXPECT_EQ(IntOf(*actions[3], Key::StartTime), 700) << "out of sight as the effect starts";
}

TEST_F(FightResultCommandsTest, AFailedCapturePullsTheTargetAndSendsItBackAndASuccessfulOneHidesIt)
{
    AddUnit(30, {{Behaviour(ShowActionType::eSAT_PLAY)}});
    AddUnit(31,
            {{Behaviour(ShowActionType::eSAT_MOVE, {{P::Speed, ::eActionParameterType::FLOAT, "12.7"}})}});
    AddCommand(ECmdType::CMD_CATCH, {30, 31});
    for (uint8_t result : {uint8_t{0}, uint8_t{1}})
    {
        auto capture = Command<ClientCmdCatch>(ECmdType::CMD_CATCH);
        capture->FighterId = 3;
        capture->TargetId = 12;
        capture->Result = result;
        capture->Parse();
        const auto groups = Actions(*capture);
        // Both results share the first two groups. A success adds a third group that hides the
        // target, while a failure adds a third action to the second group that sends it back.
        ASSERT_EQ(groups.size(), result == 1 ? 3u : 2u);
        ASSERT_EQ(groups[1].size(), result == 1 ? 2u : 3u);
        const CAction& pulled = *groups[1][1];
        EXPECT_EQ(IntOf(pulled, Key::LifeTime), 600);
        EXPECT_EQ(ActionParser::ReadNumber(pulled, Key::Speed), 12.0f);
        if (result == 0)
        {
            // The way back starts at no fixed time: it may be any value from 600, when the pull of
            // 600 has ended, up to 999, so the test checks the bounds only.
            const int back = IntOf(*groups[1][2], Key::StartTime);
            EXPECT_GE(back, 600);
            EXPECT_LE(back, 999);
            EXPECT_EQ(IntOf(*groups[1][2], Key::LifeTime), 800);
        }
        else
        {
            EXPECT_TRUE(groups[2][0]->GetParameter(Key::IsHide)->GetBool());
        }
    }
}

TEST_F(FightResultCommandsTest, AFailedEscapeReturnsToTheStanceAfterItsLatestAction)
{
    AddUnit(50, {{Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::StartTime, 100), Int(P::LifeTime, 900)}),
                  Behaviour(ShowActionType::eSAT_PLAY, {Int(P::StartTime, 600), Int(P::LifeTime, 200)})}});
    // The list's order decides: a failed escape takes the unit at index 1, here 50, and a
    // successful one the unit at index 0. Unit 51 is never added, which is what the last part of
    // the test relies on.
    AddCommand(ECmdType::CMD_ESCAPE, {51, 50});
    auto escape = Command<ClientCmdEscape>(ECmdType::CMD_ESCAPE);
    escape->Result = 0;
    escape->Size = 2;
    escape->TargetIds = {12, 13};
    escape->Parse();
    const auto groups = Actions(*escape);
    ASSERT_EQ(groups.size(), 4u) << "per role the unit's group and the stance";
    const CAction& stance = *groups[1][0];
    EXPECT_EQ(stance.eType(), ShowActionType::eSAT_PLAY);
    // The latest end counts, not the latest start: 100 + 900 = 1000 for the effect against 600 +
    // 200 = 800 for the animation.
    EXPECT_EQ(IntOf(stance, Key::StartTime), 1000);
    EXPECT_EQ(stance.GetParameter(Key::EndToActionID)->GetMovement(), eRoleMovement::ATTSTAND_W1);
    auto escaped = Command<ClientCmdEscape>(ECmdType::CMD_ESCAPE);
    escaped->Result = 1;
    escaped->Size = 1;
    escaped->TargetIds = {12};
    escaped->Parse();
    EXPECT_EQ(escaped->GroupCount(), 0) << "no unit at index 0";
}

TEST_F(FightResultCommandsTest, TheNumberKindsAndTextsGoIntoTheirDisplayAction)
{
    AddUnit(60, {{Behaviour(ShowActionType::eSAT_UI)}});
    // The MP change alone is given a unit; the other three commands must come up with their
    // display action without any row.
    AddCommand(ECmdType::CMD_MP_CHANGE, {60});
    auto mp = Command<ClientCmdMpChange>(ECmdType::CMD_MP_CHANGE);
    mp->Target = 12;
    mp->Num = 15;
    mp->Parse();
    auto sp = Command<ClientCmdSpNumber>(ECmdType::CMD_SP_NUMBER);
    sp->TargetId = 12;
    sp->Num = 4;
    sp->Parse();
    auto message = Command<ClientCmdPopMessage>(ECmdType::CMD_POP_MESSAGE);
    message->Attacker = 12;
    message->MsgType = 1;
    message->MsgContent = "<color=red>ha</color>";
    message->Parse();
    auto miss = Command<ClientCmdMiss>(ECmdType::CMD_MISS);
    miss->TargetId = 12;
    miss->Parse();
    struct Case
    {
        const ClientCmdBase& command;
        int coord;
        int value;
    };
    // Each command has its own CoordType. The message and the miss are given no number, and their
    // Value is -99999 in place of one.
    for (const Case& c :
         std::vector<Case>{{*mp, 1, 15}, {*sp, 2, 4}, {*message, 4, -99999}, {*miss, 6, -99999}})
    {
        const auto numbers = OfKind(c.command, ShowActionType::eSAT_UI);
        ASSERT_EQ(numbers.size(), 1u) << c.coord;
        EXPECT_EQ(IntOf(*numbers[0], Key::CoordType), c.coord);
        EXPECT_EQ(IntOf(*numbers[0], Key::Value), c.value);
    }
    EXPECT_EQ(IntOf(*OfKind(*mp, ShowActionType::eSAT_UI)[0], Key::MsgType), 2) << "the wire's use type";
    const CAction& text = *OfKind(*message, ShowActionType::eSAT_UI)[0];
    EXPECT_EQ(text.GetParameter(Key::MsgContent)->GetString(), "<color=red>ha</color>")
        << "passed on as sent";
    EXPECT_EQ(IntOf(text, Key::LifeTime), 1000);
    // The test set only TargetId, so the fighter's id was filled in by Parse.
    EXPECT_EQ(miss->FighterId, 12);
    auto maximum = Command<ClientCmdUpdateMaxHp>(ECmdType::CMD_UPDATE_MAX_HP);
    maximum->FighterId = 12;
    EXPECT_FALSE(maximum->Parse()) << "no fighter record";
}

TEST_F(FightResultCommandsTest, ASummonAppearsWhenItsFirstTimedEffectStarts)
{
    // The two effects differ in one point each: the first has CoordType 0 and no start, the second
    // a start of 450. The first must change its CoordType to 1, and the second sets the time of
    // the appearance, since an effect without a start is passed over.
    AddUnit(40, {{Behaviour(ShowActionType::eSAT_PLAY),
                  Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::CoordType, 0)}),
                  Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::StartTime, 450)})}});
    AddCommand(ECmdType::CMD_ADD_FIGHTER, {40});
    auto join = Command<ClientCmdAddFighter>(ECmdType::CMD_ADD_FIGHTER);
    join->SponsorId = 3;
    join->FighterInfoId = 14;
    join->ReplaceTargetID = 5;
    join->Is_Do_Action = true;
    join->Parse();
    const auto groups = Actions(*join);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(IntOf(*groups[0][1], Key::CoordType), 1) << "the sponsor's effect shown on the summoned";
    const CAction& appear = *groups[1][0];
    EXPECT_EQ(appear.eType(), ShowActionType::eSAT_ADD_FIGHTER);
    EXPECT_EQ(IntOf(appear, Key::Target), 14);
    EXPECT_EQ(IntOf(appear, Key::StartTime), 450);
    // The id of the replaced target, 5, travels in the ResID parameter.
    EXPECT_EQ(IntOf(appear, Key::ResID), 5);
}

TEST_F(FightResultCommandsTest, OurPetToldItIsBackWhenRevivedAndAwayWhenItsEscapeEnds)
{
    std::vector<std::string> heard;
    CorvaFramework::Modules::Message()->Register(
        GM::PetEscape, CorvaFramework::OnMessage(this, [&heard](const CorvaFramework::BaseMessage& message)
                                                 { heard.push_back(message.Get<std::string>(0)); }));
    // Makes role 12 our own pet. The value sits in a singleton, so the test puts it back to 0 at
    // its end.
    FightDataManager::Instance().SelfPetID = 12;
    AddUnit(20, {{Behaviour(ShowActionType::eSAT_UI), Behaviour(ShowActionType::eSAT_MAGIC)}});
    AddCommand(ECmdType::CMD_RELIVE, {20});
    AddUnit(52, {{Behaviour(ShowActionType::eSAT_MAGIC, {Int(P::LifeTime, 300)})}});
    AddCommand(ECmdType::CMD_ESCAPE, {52});
    auto relive = Command<ClientCmdRelive>(ECmdType::CMD_RELIVE);
    relive->Size = 2;
    relive->TargetIDs = {13, 12};
    relive->Nums = {40, 50};
    relive->Parse();
    // Per behaviour both roles; each role's first effect brings a snap back to its site.
    EXPECT_EQ(Kinds(*relive), (std::vector<int>{4, 4, 3, 2, 3, 2}));
    auto escape = Command<ClientCmdEscape>(ECmdType::CMD_ESCAPE);
    escape->Result = 1;
    escape->Size = 1;
    escape->TargetIds = {12};
    escape->Parse();
    relive->Start();
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"False"});
    escape->Start();
    // The pet's message hangs on the end of an effect that lasts 300, so the frames run just past
    // that time.
    Frames(ActionTesting::FrameAt(300) + 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"False", "True"}));
    FightDataManager::Instance().SelfPetID = 0;
}

// A successful escape of several roles hangs our pet's message on the action that ends last over all the
// command's groups, the first of equal ends winning, even when that action is another role's.
TEST_F(FightResultCommandsTest, ASuccessfulEscapeTellsOurPetAtTheLatestEndOverAllTheCommandsGroups)
{
    std::vector<int> heardAt;
    CorvaFramework::Modules::Message()->Register(
        GM::PetEscape, CorvaFramework::OnMessage(this, [this, &heardAt](const CorvaFramework::BaseMessage&)
                                                 { heardAt.push_back(log.frame); }));
    FightDataManager::Instance().SelfPetID = 12;
    // A light needs no host and lasts its life time.
    AddUnit(53, {{Behaviour(ShowActionType::eSAT_LIGHT, {Int(P::LifeTime, 300)})}});
    AddCommand(ECmdType::CMD_ESCAPE, {53});
    auto escape = Command<ClientCmdEscape>(ECmdType::CMD_ESCAPE);
    escape->Result = 1;
    escape->Size = 2;
    // Our pet, 12, stands second on purpose. Both roles' actions last 300, so the ends are equal
    // and the message goes to the action of role 13.
    escape->TargetIds = {13, 12};
    escape->Parse();
    const auto groups = Actions(*escape);
    ASSERT_EQ(groups.size(), 2u);
    std::vector<int> endedAt(2, -1);
    for (size_t g = 0; g < groups.size(); ++g)
    {
        ASSERT_EQ(groups[g].size(), 1u);
        // The end hooks are added after Parse and note the frame in which each group's action
        // ends, to be compared with the frame of the message.
        groups[g][0]->AddEndAction([this, &endedAt, g] { endedAt[g] = log.frame; });
    }
    escape->Start();
    // The second group starts when the first has ended, so the run needs twice the life time and a
    // few frames to spare.
    Frames(2 * ActionTesting::FrameAt(300) + 4);
    ASSERT_LT(endedAt[0], endedAt[1]) << "the groups play one after another";
    ASSERT_EQ(heardAt.size(), 1u);
    EXPECT_LT(heardAt[0], endedAt[1]) << "the first role's action ends as late, and first";
    FightDataManager::Instance().SelfPetID = 0;
}

} // namespace
