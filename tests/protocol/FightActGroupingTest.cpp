#include "protocol/fight/FightActGrouping.h"

#include "protocol/messages/FightDataMessages.h"
#include "tests/protocol/FightTestCommands.h"

#include <gtest/gtest.h>

using namespace NetworkProtocol;
using FightTest::Script;

namespace
{

// The acts of a script in the notation: "3[C12 H12 L12] | -[H13]" (- for an act without actor).
// The presentation id of an act is its skill, so D3/0 has none.
std::string Acts(const std::string& text)
{
    const Script script(text);
    const auto acts = FightActGrouping::Group(script.all, [](const CMD_ACT_DO& act)
                                              { return static_cast<int32_t>(act.skillId); });
    std::string out;
    for (const FightAct& act : acts)
    {
        out += out.empty() ? "" : " | ";
        out += act.actDo != nullptr ? std::to_string(act.actDo->As<CMD_ACT_DO>()->fighterId) : "-";
        out += "[";
        for (size_t i = 0; i < act.children.size(); ++i)
        {
            out += (i > 0 ? " " : "") + script.TokenOf(act.children[i]);
        }
        out += "]";
    }
    return out;
}

} // namespace

TEST(FightActGrouping, CommandSequencesAndTheActsTheyGive)
{
    struct Case
    {
        const char* script;
        const char* acts;
    };
    const Case cases[] = {
        {"", ""},
        // A run of separators opens a tree without actor and gives it no children.
        {"S E S E", "-[]"},
        {"S D3 C12 H12 X12 L12 E", "-[] | 3[C12 H12 X12 L12] | -[]"},
        {"D3 E D4", "3[] | 4[]"},
        // An act without its last target ends before the next act, a separator or the end.
        {"D3 H12 D4 H13 L13", "3[H12] | 4[H13 L13]"},
        {"D3 H12 S H13", "3[H12] | -[H13]"},
        {"D3 H12 X12", "3[H12 X12]"},
        {"D3 H12 L12 H13", "3[H12 L12] | -[H13]"},
        // Commands outside acts: separators neither end nor join them; a last target closes them.
        {"H12 D3 L12", "-[H12] | 3[L12]"},
        {"H12 S H13 E L13 H14", "-[H12 H13 L13] | -[H14]"},
        // A bare follow-up act of the same actor gives its last target to the act before.
        {"D3 H12 L12 D3/0 L12 E", "3[H12 L12 L12] | -[]"},
        {"D3 H12 L12 D3/0 L12 S", "3[H12 L12 L12] | -[]"},
        {"D3 H12 L12 D3/0 L12 B12", "3[H12 L12 L12] | -[B12]"},
        {"D3 H12 L12 D3/0 L12", "3[H12 L12 L12]"},
        {"D3 H12 L12 D3/0 L12 D4 L13", "3[H12 L12 L12] | 4[L13]"},
        {"D3 L12 D3/0 L12 D3/0 L12", "3[L12 L12 L12]"},
        // ... and only then.
        {"D3 H12 L12 D3/0 L12 H13", "3[H12 L12] | 3[L12] | -[H13]"},
        {"D3 H12 L12 D4/0 L12", "3[H12 L12] | 4[L12]"},
        {"D3c H12 L12 D3/0 L12", "3[H12 L12] | 3[L12]"},
        {"D3 H12 L12 D3 L12", "3[H12 L12] | 3[L12]"},
        {"D3 L12 D3/0 H12 L12", "3[L12] | 3[H12 L12]"},
        {"H12 L12 D3/0 L12", "-[H12 L12] | 3[L12]"},
        {"D3 H12 D3/0 L12", "3[H12 L12]"},
        // A separator right after an act is skipped; after its children it opens a tree, which then stands
        // between the act and a follow-up.
        {"D3 E D3/0 L12", "3[L12]"},
        {"D3 H12 E D3/0 L12", "3[H12] | -[] | 3[L12]"},
        {"D3 H12 L12 S D3/0 L12", "3[H12 L12] | -[] | 3[L12]"},
        {"D3 E E D4", "3[] | -[] | 4[]"},
        {"H12 S H13 D3", "-[H12 H13] | 3[]"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Acts(c.script), c.acts) << c.script;
    }
}

TEST(FightActGrouping, EveryKeptCommandButTheSeparatorsJoinsOneActOnce)
{
    const Script script("H1 S D3 H12 C12 H12 D4 F13 E H14 L14 D3/0 L3 B3 D5 M9");
    const auto acts = FightActGrouping::Group(script.all, [](const CMD_ACT_DO&) { return 0; });
    std::vector<int> seen(script.commands.size(), 0);
    for (const FightAct& act : acts)
    {
        if (act.actDo != nullptr)
        {
            ++seen[static_cast<size_t>(act.actDo - script.commands.data())];
        }
        for (const FightCommand* child : act.children)
        {
            ++seen[static_cast<size_t>(child - script.commands.data())];
        }
    }
    for (size_t i = 0; i < script.commands.size(); ++i)
    {
        const bool separator = script.tokens[i] == "S" || script.tokens[i] == "E";
        EXPECT_EQ(seen[i], separator ? 0 : 1) << script.tokens[i] << " at " << i;
    }
}

TEST(FightActGrouping, ACriticalQualifiesOnlyTheHpChangeRightAfterIt)
{
    struct Case
    {
        const char* script;
        size_t child;
        bool critical;
    };
    const Case cases[] = {
        {"D3 C12 H12 L12", 1, true},  {"D3 H12 C12 L12", 0, false},
        {"D3 C12 M12 H12", 2, false}, {"D3 C12 H12", 0, false}, // the critical itself
        {"C12 D3 H12", 0, false},                               // a critical of another act
    };
    for (const Case& c : cases)
    {
        const Script script(c.script);
        const auto acts = FightActGrouping::Group(script.all, {});
        const FightAct& act = acts.back();
        const CMD_CRITICAL* critical = FightActGrouping::CriticalOf(act, c.child);
        EXPECT_EQ(critical != nullptr, c.critical) << c.script;
    }
    const Script script("D3 F12 H12 H13");
    const auto acts = FightActGrouping::Group(script.all, {});
    EXPECT_TRUE(FightActGrouping::Defends(acts[0], 12));
    EXPECT_FALSE(FightActGrouping::Defends(acts[0], 13));
}

TEST(FightActGrouping, HpChangesOfOneTargetAndSignShowAsOneSumAtTheLastOfThem)
{
    using FightTest::HpChange;
    std::vector<FightCommand> commands;
    commands.push_back(FightTest::ActDo(3));
    for (auto [target, num] : std::vector<std::pair<uint16_t, int32_t>>{
             {12, 100}, {13, 50}, {12, 30}, {12, -20}, {12, 5}, {12, 0}, {13, 2147483647}, {13, 2147483647}})
    {
        commands.push_back(HpChange(target, num));
    }
    std::vector<const FightCommand*> kept;
    for (const FightCommand& command : commands)
    {
        kept.push_back(&command);
    }
    const auto acts = FightActGrouping::Group(kept, {});
    ASSERT_EQ(acts.size(), 1u);
    const auto sums = FightActGrouping::SumHpChanges(acts[0]);
    ASSERT_EQ(sums.size(), 3u);
    // Gains (zero included) and losses of fighter 12 stay apart; the sum does not wrap.
    EXPECT_EQ(sums[0].targetId, 12);
    EXPECT_EQ(sums[0].amount, 135);
    EXPECT_EQ(sums[0].at, 4u);
    EXPECT_EQ(sums[0].parts, (std::vector<size_t>{0, 2, 4}));
    EXPECT_EQ(sums[1].targetId, 12);
    EXPECT_EQ(sums[1].amount, -20);
    EXPECT_EQ(sums[1].parts, (std::vector<size_t>{3, 5}));
    EXPECT_EQ(sums[2].targetId, 13);
    EXPECT_EQ(sums[2].amount, 50 + 2 * int64_t{2147483647});
    EXPECT_EQ(sums[2].at, 7u);
}
