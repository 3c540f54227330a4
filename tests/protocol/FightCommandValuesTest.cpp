/*
 * Pins down how raw numbers in fight commands are read: command ids, the skill an act uses,
 * changes of HP and SP, seats, and the codes for death, escape, messages, leaving and catching.
 * The functions are called directly with literal values, without a script or party, and the tests
 * share no state. Many cases sit at the limits of 16, 32 or 64 bits, where narrower arithmetic
 * would wrap.
 */
#include "protocol/fight/FightCommandValues.h"

#include "protocol/messages/fight_commands.h"
#include "protocol/messages/FightDataMessages.h"

#include <gtest/gtest.h>

#include <limits>

using namespace NetworkProtocol;
using CorvaGame::ECmdType;

TEST(FightCommandValues, TheCommandTypesAreTheProtocolIds)
{
    // The names differ between the two sides, as with CMD_DEFENSE and CMD_DEFEND, so the number is
    // what ties them together.
    EXPECT_EQ(static_cast<int>(ECmdType::CMD_DEFENSE), CMD_DEFEND::protocolid);
    EXPECT_EQ(static_cast<int>(ECmdType::CMD_DEL_FIGHTER), CMD_DEL_WARRIOR::protocolid);
    EXPECT_EQ(static_cast<int>(ECmdType::CMD_CATCH), CMD_CATCH::protocolid);
    // The act-failed command carries the number of CMD_COUNT.
    EXPECT_EQ(static_cast<int>(ECmdType::CMD_COUNT), CMD_ACT_FAILED::protocolid);
}

TEST(FightCommandValues, TheSkillOfAnAct)
{
    struct Case
    {
        uint32_t skill;
        uint8_t normal, actIndex;
        uint32_t used;
        bool normalAttack, showsName, remembered;
    };
    // A normal value of 1 or 2 replaces the skill with 1, but just 1 counts as a normal attack and
    // hides the name. An actIndex of 2 hides it too. Remembering looks at the used skill: 7 with
    // normal 1 becomes 1, which is below 3 and not remembered.
    const Case cases[] = {
        {7, 0, 0, 7, false, true, true},
        {7, 0, 1, 7, false, true, true},
        {7, 0, 2, 7, false, false, true},
        {2, 0, 0, 2, false, true, false},
        {7, 1, 0, 1, true, false, false},
        {7, 2, 0, 1, false, true, false},
        {0x10005, 0, 0, 0x10005, false, true, true},
    };
    for (const Case& c : cases)
    {
        CMD_ACT_DO act;
        act.skillId = c.skill;
        act.normal = c.normal;
        act.actIndex = c.actIndex;
        EXPECT_EQ(FightCommandValues::UsedSkill(act), c.used) << c.skill << "/" << int{c.normal};
        EXPECT_EQ(FightCommandValues::IsNormalAttack(act), c.normalAttack) << c.skill << "/" << int{c.normal};
        EXPECT_EQ(FightCommandValues::ShowsSkillName(act), c.showsName)
            << int{c.actIndex} << "/" << int{c.normal};
        EXPECT_EQ(FightCommandValues::RemembersSkill(act), c.remembered) << c.skill << "/" << int{c.normal};
    }
    // The table key keeps the low 16 bits, 0x10005 giving 5, whereas UsedSkill above returns the
    // full value.
    EXPECT_EQ(FightCommandValues::TableKey(0x10005), 5);
    EXPECT_TRUE(FightCommandValues::IsSet(1));
    EXPECT_FALSE(FightCommandValues::IsSet(2));
}

TEST(FightCommandValues, ChangeAmountsStayWithinZeroAndTheMaximum)
{
    struct Case
    {
        uint32_t current, maximum;
        int64_t amount;
        uint32_t after;
    };
    // Held in 64 bits so that its magnitude, 2147483648, can be represented when the sign is
    // turned.
    constexpr int64_t Min32 = std::numeric_limits<int32_t>::min();
    // A positive amount is a loss: 100 less 80 leaves 20, and 100 less 200 stops at 0. A negative
    // one is a gain: 100 plus 80 stops at 150. The smallest 64-bit amount cannot be negated in its
    // own type, yet must still end at the maximum.
    const Case cases[] = {
        {100, 150, 80, 20},
        {100, 150, -80, 150},
        {100, 150, 0, 100},
        {100, 150, 200, 0},
        {100, 150, Min32, 150},
        {0xFFFFFFFF, 0xFFFFFFFF, -1, 0xFFFFFFFF},
        {200, 150, 10, 150}, // more than the maximum before: the maximum bounds it
        {100, 150, std::numeric_limits<int64_t>::min(), 150},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FightCommandValues::ApplyChange(c.current, c.maximum, c.amount), c.after)
            << c.current << " " << c.amount;
    }
    EXPECT_EQ(FightCommandValues::ShownAmount(-80), 80u);
    EXPECT_EQ(FightCommandValues::ShownAmount(Min32), 2147483648u);
    EXPECT_EQ(FightCommandValues::ShownAmount(std::numeric_limits<int64_t>::min()), uint64_t{1} << 63);
    EXPECT_TRUE(FightCommandValues::IsLoss(1));
    EXPECT_FALSE(FightCommandValues::IsLoss(0));
    // SP is capped at its maximum, 50 plus 100 giving 80, but has no floor at zero: the last case
    // goes down to -4294967295, which also needs a 64-bit result.
    EXPECT_EQ(FightCommandValues::ApplySpChange(50, 80, -100), 80);
    EXPECT_EQ(FightCommandValues::ApplySpChange(50, 80, 20), 30);
    EXPECT_EQ(FightCommandValues::ApplySpChange(std::numeric_limits<int32_t>::min(), 80, 2147483647),
              int64_t{Min32} - 2147483647);
}

TEST(FightCommandValues, SeatsOfJoiningFightersAndViewers)
{
    struct Case
    {
        uint16_t pos, group, ownGroup;
        int32_t seat;
    };
    // The own group keeps its position; against own group 1, group 2 adds 100 and group 3 adds
    // 200. Position 65535 in group 3 gives 65735, beyond 16 bits, hence the 32-bit seat.
    const Case cases[] = {
        {5, 3, 1, 205}, {1, 2, 1, 101}, {1, 1, 1, 1}, {65535, 3, 1, 65735}, {65500, 2, 1, 65600},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FightCommandValues::JoiningSeat(c.pos, c.group, c.ownGroup), c.seat)
            << c.pos << "/" << c.group;
    }
    // A viewer has no own group to compare with, so the group number alone sets the offset, with
    // group 1 adding nothing.
    EXPECT_EQ(FightCommandValues::ViewerSeat(1, 3), 201);
    EXPECT_EQ(FightCommandValues::ViewerSeat(1, 1), 1);
    EXPECT_EQ(FightCommandValues::ViewerSeat(65535, 3), 65735);
}

TEST(FightCommandValues, DeathEscapeMessageLeaveAndCatchCodes)
{
    EXPECT_EQ(FightCommandValues::Death(1), FightDeath::InPlace);
    EXPECT_EQ(FightCommandValues::Death(0), FightDeath::KnockedOff);
    EXPECT_EQ(FightCommandValues::Death(2), FightDeath::None);
    EXPECT_EQ(FightCommandValues::Escape(1), FightEscape::Escaped);
    EXPECT_EQ(FightCommandValues::Escape(0), FightEscape::Failed);
    // An unlisted result is not folded into Failed but has a value of its own.
    EXPECT_EQ(FightCommandValues::Escape(9), FightEscape::FailedOnly);
    EXPECT_EQ(FightCommandValues::PopMessage(0), FightPopMessage::Notice);
    EXPECT_EQ(FightCommandValues::PopMessage(1), FightPopMessage::Speech);
    EXPECT_EQ(FightCommandValues::PopMessage(2), FightPopMessage::None);
    // The colour covers the bracketed name and ends before the spoken text.
    EXPECT_EQ(FightCommandValues::SpeechLine("阿福", "你好"), "<color='#19c800'>[阿福]</color>你好");
    EXPECT_FALSE(FightCommandValues::LeavesNow(0));
    // Type 2 leaves at once but without the unit, type 1 leaves at once with it, and type 0 waits
    // for the end of the bout.
    EXPECT_TRUE(FightCommandValues::LeavesNow(2));
    EXPECT_TRUE(FightCommandValues::PlaysLeaveUnit(1));
    EXPECT_FALSE(FightCommandValues::PlaysLeaveUnit(2));
    EXPECT_TRUE(FightCommandValues::IsCaught(1));
    EXPECT_FALSE(FightCommandValues::IsCaught(2));
}
