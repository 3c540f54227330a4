/*
 * Checks how a bout's decoded commands are narrowed to those the fight client plays, and which
 * facts are collected on the way: message units, fighters to remove at the end of the bout, skills
 * used and the own fighter's escape. Small builders make the commands, and Select walks them in
 * order against a FightParty, so an earlier command can change what happens to a later one. The
 * kept entries are pointers into the caller's vector, which must therefore stay alive and unmoved
 * while a selection is read. One test goes further, from raw script bytes through decoding and
 * selection to the grouping into acts.
 */
#include "protocol/fight/FightCommandSelection.h"

#include "protocol/dispatch/FightScript.h"
#include "protocol/fight/FightActGrouping.h"
#include "protocol/fight/FightCommandValues.h"
#include "protocol/messages/FightDataMessages.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/FightTestCommands.h"

#include <gtest/gtest.h>

#include <set>

using namespace NetworkProtocol;
using FightTest::Make;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

namespace
{

// Both ids are in the default known set of Party(), so commands of the player or pet are not
// dropped as coming from an unknown fighter.
constexpr uint16_t Own = 1;
constexpr uint16_t Pet = 2;

FightParty Party(std::set<uint16_t> fighters = {1, 2, 3, 12})
{
    // The lambda copies the set because the party outlives this function's parameter; a reference
    // capture would dangle at the first lookup. The last value is ownPlayer, the fighter whose
    // acts count as the player's, which one test sets apart from the first id.
    return FightParty{Own, Pet, [fighters](uint16_t id) { return fighters.contains(id); }, Own};
}

FightCommand PopMessage(uint16_t fighter, uint8_t type)
{
    return Make<CMD_POP_MESSAGE>(
        [&](auto& c)
        {
            c.fighterId = fighter;
            c.msgType = type;
            c.msg = "hi";
        });
}

FightCommand AutoEffect(uint8_t unit)
{
    return Make<CMD_AUTO_EFFECT>([&](auto& c) { c.skillType = unit; });
}

FightCommand AddFighter(uint16_t sponsor, uint16_t fighter)
{
    return Make<CMD_ADD_FIGHTER>(
        [&](auto& c)
        {
            // The sponsor decides whether the command counts, while the nested record carries the
            // id that becomes known to the commands after it.
            c.sponsor_id = sponsor;
            c.fighter_info = FIGHTER_INFO::Create();
            c.fighter_info->fighter_id = fighter;
        });
}

FightCommand Escape(uint8_t result, std::vector<uint16_t> fighters)
{
    return Make<CMD_ESCAPE>(
        [&](auto& c)
        {
            c.result = result;
            // The count is taken from the list itself, so the two fields cannot disagree.
            c.size = static_cast<uint16_t>(fighters.size());
            c.targetIds = fighters;
        });
}

FightCommand Leave(uint16_t fighter, uint8_t type)
{
    return Make<CMD_DEL_WARRIOR>(
        [&](auto& c)
        {
            c.targetId = fighter;
            c.del_type = type;
        });
}

// The positions of the kept commands.
std::vector<size_t> Kept(const std::vector<FightCommand>& commands, const SelectedFightCommands& selected)
{
    std::vector<size_t> at;
    for (const FightCommand* command : selected.kept)
    {
        // Subtracting the vector's start turns a kept pointer into its index. This is defined only
        // for pointers into this same vector, so pass the one that was selected from, with no
        // push_back in between.
        at.push_back(static_cast<size_t>(command - commands.data()));
    }
    return at;
}

Bytes Record(int id, const Bytes& body)
{
    // The header is four bytes, with the command id in the third and a zero high byte after it, so
    // ids below 256 fit. The body follows directly.
    return Concat({B({0x10, 0x00, id, 0x00}), body});
}

} // namespace

TEST(FightCommandSelection, DroppedCommands)
{
    struct Case
    {
        const char* name;
        // Factories rather than finished commands: the loop below calls them in order to build the
        // vector that the kept positions refer to.
        std::vector<std::function<FightCommand()>> script;
        std::vector<size_t> kept;
    };
    using FightTest::ActDo;
    using FightTest::HpChange;
    // Known fighters are 1, 2, 3 and 12, plus those added during the script. With AddFighter(12,
    // 20) the later act of 20 stays, giving {0, 1}; with sponsor 9 or 0 both the adding and the
    // act of 20 go. Among the messages, type 0 of fighter 3 is dropped but type 0 of the pet
    // stays, and a message of fighter 0 is dropped whatever its type.
    const Case cases[] = {
        {"an act of an unknown fighter", {[] { return ActDo(9); }, [] { return HpChange(12, 5); }}, {1}},
        {"MP changes of unknown and known fighters",
         {[] { return FightTest::Targeting<CMD_MP_CHANGE>(9); },
          [] { return FightTest::Targeting<CMD_MP_CHANGE>(12); }},
         {1}},
        {"an unknown sponsor adds no fighter",
         {[] { return AddFighter(9, 20); }, [] { return ActDo(20); }},
         {}},
        {"a known sponsor adds a fighter that acts", {[] { return AddFighter(12, 20); }, [] { return ActDo(20); }},
         {0, 1}},
        {"a sponsor of 0 is no fighter: it adds none",
         {[] { return AddFighter(0, 20); }, [] { return ActDo(20); }, [] { return ActDo(3); }},
         {2}},
        {"messages",
         {[] { return PopMessage(0, 1); }, [] { return PopMessage(3, 0); }, [] { return PopMessage(Pet, 0); },
          [] { return PopMessage(3, 1); }, [] { return PopMessage(3, 7); }},
         {2, 3, 4}},
        {"leaving now or at the bout's end", {[] { return Leave(3, 0); }, [] { return Leave(12, 1); }}, {1}},
        {"new maxima are shown by nothing",
         {[] { return FightTest::Parse("U12"); }, [] { return FightTest::Parse("V3"); },
          [] { return HpChange(12, 5); }},
         {2}},
        {"after the own fighter's escape only separators and escapes",
         {[] {
              // The own fighter stands second in the list, so the whole list has to be searched.
              // The escape itself stays at 0, the act end at 2 and the later escape at 3, while
              // the HP change at 1 and the act at 4 go.
              return Escape(1, {12, Own});
          },
          [] { return HpChange(12, 5); }, [] { return Make<CMD_ACT_END>(); }, [] { return Escape(0, {3}); },
          [] { return ActDo(3); }},
         {0, 2, 3}},
        {"a failed escape or one of others drops nothing",
         {[] { return Escape(0, {Own}); }, [] { return Escape(1, {3}); }, [] { return HpChange(12, 5); }},
         {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        std::vector<FightCommand> commands;
        for (const auto& make : c.script)
        {
            // The vector is filled completely before Select runs, since growing it afterwards
            // could move the commands and invalidate the kept pointers.
            commands.push_back(make());
        }
        const auto selected = FightCommandSelection::Select(commands, Party());
        EXPECT_EQ(Kept(commands, selected), c.kept) << c.name;
    }
}

TEST(FightCommandSelection, LeavesAtTheBoutsEndAndEscapesAreReported)
{
    std::vector<FightCommand> commands;
    commands.push_back(Leave(3, 0));
    commands.push_back(Escape(1, {Own}));
    commands.push_back(Leave(12, 0)); // after the escape: ignored altogether
    const auto selected = FightCommandSelection::Select(commands, Party());
    // Type 0 defers the leaving: fighter 3 is missing from the kept commands but listed here.
    // Fighter 12 would be listed too, had its command not come after the escape.
    EXPECT_EQ(selected.removeAtBoutEnd, (std::vector<uint16_t>{3}));
    EXPECT_TRUE(selected.ownFighterEscaped);
}

TEST(FightCommandSelection, AnAutoEffectQualifiesTheLastUnqualifiedMessageOnce)
{
    std::vector<FightCommand> commands;
    commands.push_back(AutoEffect(4)); // no message yet
    commands.push_back(PopMessage(3, 1));
    commands.push_back(PopMessage(0, 1)); // dropped, so not the message the effect meets
    commands.push_back(AutoEffect(5));
    commands.push_back(AutoEffect(6));
    commands.push_back(PopMessage(12, 1));
    const auto selected = FightCommandSelection::Select(commands, Party());
    // Auto effects are consumed by the selection and are not kept themselves, so just the messages
    // at 1 and 5 remain.
    EXPECT_EQ(Kept(commands, selected), (std::vector<size_t>{1, 5}));
    // Unit 4 finds no message and is lost. Unit 5 goes to the message at 1, past the dropped one
    // at 2, and unit 6 finds that message already taken. The later message at 5 inherits nothing.
    EXPECT_EQ(selected.MessageUnit(&commands[1]), std::optional<uint8_t>(5));
    EXPECT_EQ(selected.MessageUnit(&commands[5]), std::nullopt);
}

TEST(FightCommandSelection, TheBoutsSkillsOfThePlayerAndThePet)
{
    using FightTest::ActDo;
    struct Case
    {
        const char* name;
        std::vector<std::function<FightCommand()>> script;
        // A value of 0 means that no act of that fighter was seen or that it used skill 0. The
        // optionals below tell "nothing to remember" apart from a skill.
        uint32_t playerSkill, petSkill;
        std::optional<uint32_t> playerLast, petLast;
    };
    // The skill of the bout and the remembered one follow different rules. In the last case the
    // pet uses 9 and then makes a normal attack carrying skill 5: petSkill becomes 1, but
    // petLastSkill stays 9 because the normal attack does not overwrite it.
    const Case cases[] = {
        {"none", {[] { return ActDo(3, 50); }}, 0, 0, std::nullopt, std::nullopt},
        {"a normal attack uses skill 1",
         {[] { return ActDo(Own, 50, 0, 1); }},
         1,
         0,
         std::nullopt,
         std::nullopt},
        {"normal 2 also uses skill 1",
         {[] { return ActDo(Own, 50, 0, 2); }},
         1,
         0,
         std::nullopt,
         std::nullopt},
        {"a skill of 3 and up is remembered", {[] { return ActDo(Own, 7); }}, 7, 0, 7u, std::nullopt},
        {"skills 0 to 2 are not", {[] { return ActDo(Pet, 2); }}, 0, 2, std::nullopt, std::nullopt},
        {"the last act counts",
         {[] { return ActDo(Pet, 9); }, [] { return ActDo(Pet, 5, 0, 1); }},
         0,
         1,
         std::nullopt,
         9u},
    };
    for (const Case& c : cases)
    {
        std::vector<FightCommand> commands;
        for (const auto& make : c.script)
        {
            commands.push_back(make());
        }
        const auto selected = FightCommandSelection::Select(commands, Party());
        EXPECT_EQ(selected.playerSkill, c.playerSkill) << c.name;
        EXPECT_EQ(selected.petSkill, c.petSkill) << c.name;
        EXPECT_EQ(selected.playerLastSkill, c.playerLast) << c.name;
        EXPECT_EQ(selected.petLastSkill, c.petLast) << c.name;
    }
}

// The player's skills follow the fighter of the own role's record, not the id the fight's start named.
TEST(FightCommandSelection, ThePlayersSkillsFollowTheOwnRolesFighter)
{
    using FightTest::ActDo;
    FightParty party = Party();
    // Fighter 1 is still the first id of the party, yet its act with skill 7 must now leave the
    // player's skills untouched.
    party.ownPlayer = 3;
    std::vector<FightCommand> commands;
    commands.push_back(ActDo(Own, 7));
    auto selected = FightCommandSelection::Select(commands, party);
    EXPECT_EQ(selected.playerSkill, 0u);
    EXPECT_EQ(selected.playerLastSkill, std::nullopt);
    // This may move the commands and leave the kept pointers of the first selection dangling, so
    // the selection is repeated before anything else is read from it.
    commands.push_back(ActDo(3, 8));
    selected = FightCommandSelection::Select(commands, party);
    EXPECT_EQ(selected.playerSkill, 8u);
    EXPECT_EQ(selected.playerLastSkill, 8u);
    EXPECT_EQ(selected.petSkill, 0u);
}

TEST(FightCommandSelection, CommandsTheFightClientDoesNotPlayNeitherJoinNorBreakAnAct)
{
    // ACT_START, ACT_DO 3 -> 12, SUMMON_LIST of 3, CRITICAL 12, DYE, HP_CHANGE 12 250, DIE 12 in
    // place, LAST_TARGET 12, ACT_END.
    const Bytes actDo = Concat({B({3, 0}), Bytes(16, 0), B({1, 0, 12, 0})});
    // Numbers in the bodies are little-endian, so 250, 0, 0, 0 is an amount of 250. Records 21 and
    // 27 are the two that selection must remove from the middle of the act.
    const Bytes script =
        Concat({Record(0, {}), Record(2, actDo),
                Record(21, B({3, 0, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0})), Record(17, B({12, 0, 1})),
                Record(27, B({12, 0, 9, 0, 0, 0})), Record(3, B({0, 0, 0, 0, 12, 0, 250, 0, 0, 0, 2})),
                Record(4, B({12, 0, 1})), Record(22, B({12, 0})), Record(1, {})});
    const auto commands = FightScript::Decode(script);
    ASSERT_EQ(commands.size(), 9u);
    const auto selected = FightCommandSelection::Select(commands, Party());
    // Positions 2 and 4 are the summon list and the dye. Were the dye kept, it would stand between
    // the critical at 3 and the HP change at 5, and the critical would no longer qualify that
    // change.
    EXPECT_EQ(Kept(commands, selected), (std::vector<size_t>{0, 1, 3, 5, 6, 7, 8}));

    // The separators each open a tree without children around the act.
    const auto acts = FightActGrouping::Group(selected.kept, [](const CMD_ACT_DO&) { return 1; });
    ASSERT_EQ(acts.size(), 3u);
    EXPECT_EQ(acts[0].actDo, nullptr);
    EXPECT_TRUE(acts[0].children.empty());
    EXPECT_TRUE(acts[2].children.empty());
    const FightAct& act = acts[1];
    EXPECT_EQ(act.actDo, &commands[1]);
    ASSERT_EQ(act.children.size(), 4u);
    // The children are critical, HP change, death and last target, so index 1 asks for the
    // critical directly before the HP change.
    const auto* critical = FightActGrouping::CriticalOf(act, 1);
    ASSERT_NE(critical, nullptr);
    EXPECT_EQ(critical->targetId, 12);
    const auto* hp = act.children[1]->As<CMD_HP_CHANGE>();
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->num, 250);
    EXPECT_EQ(FightCommandValues::Death(act.children[2]->As<CMD_DIE>()->dieType), FightDeath::InPlace);
}

// A decoder selects bout after bout into one result: nothing of an earlier script stays in it.
TEST(FightCommandSelection, ASelectionIntoAUsedResultIsTheFreshSelection)
{
    using FightTest::ActDo;
    // Fills every field checked below with something the second script must not show. The escape
    // comes last because it would suppress the commands after it.
    std::vector<FightCommand> first;
    first.push_back(ActDo(Own, 7));
    first.push_back(ActDo(Pet, 9));
    first.push_back(PopMessage(3, 1));
    first.push_back(AutoEffect(5));
    first.push_back(Leave(12, 0));
    first.push_back(AddFighter(12, 20));
    first.push_back(Escape(1, {Own}));
    std::vector<FightCommand> second;
    second.push_back(ActDo(3, 50));
    second.push_back(ActDo(20)); // the fighter the first script added is unknown again
    second.push_back(FightTest::HpChange(12, 5));
    second.push_back(PopMessage(3, 1));

    SelectedFightCommands reused;
    FightCommandSelection::Select(first, Party(), reused);
    // Proves that the first selection left something behind; otherwise the comparisons below could
    // pass without any reset.
    ASSERT_TRUE(reused.ownFighterEscaped);
    ASSERT_EQ(reused.messageUnits.size(), 1u);
    FightCommandSelection::Select(second, Party(), reused);
    const SelectedFightCommands fresh = FightCommandSelection::Select(second, Party());
    // Compares pointers, which works because both selections read the same vector.
    EXPECT_EQ(reused.kept, fresh.kept);
    EXPECT_EQ(Kept(second, reused), (std::vector<size_t>{0, 2, 3}));
    EXPECT_EQ(reused.messageUnits, fresh.messageUnits);
    EXPECT_EQ(reused.removeAtBoutEnd, fresh.removeAtBoutEnd);
    EXPECT_EQ(reused.playerSkill, 0u);
    EXPECT_EQ(reused.petSkill, 0u);
    EXPECT_EQ(reused.playerLastSkill, std::nullopt);
    EXPECT_EQ(reused.petLastSkill, std::nullopt);
    EXPECT_FALSE(reused.ownFighterEscaped);
}

TEST(FightCommandSelection, TheHandledTypes)
{
    // The gaps matter as much as the entries: 21 and 27, for example, are the summon list and dye
    // removed from the act above.
    const std::set<uint16_t> handled = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                        13, 14, 16, 17, 18, 20, 22, 23, 24, 31, 42, 43};
    for (uint16_t id = 0; id < 50; ++id)
    {
        EXPECT_EQ(FightCommandSelection::IsHandled(id), handled.contains(id)) << id;
    }
}
