/*
 * Turns raw command values into the client's meaning through stateless functions that depend on
 * nothing but their arguments. Codes outside the named ones fall to a default kind instead of
 * failing.
 */
#include "protocol/fight/FightCommandValues.h"

#include "protocol/messages/fight_commands.h"

#include <algorithm>

namespace NetworkProtocol
{

uint32_t FightCommandValues::UsedSkill(const CMD_ACT_DO& act)
{
    // Any value but 0 selects skill 1 here, while IsNormalAttack wants exactly 1: with normal 2
    // the act uses skill 1 yet may still show a skill name.
    return act.normal != 0 ? NormalSkill : act.skillId;
}

bool FightCommandValues::IsNormalAttack(const CMD_ACT_DO& act)
{
    return act.normal == 1;
}

bool FightCommandValues::ShowsSkillName(const CMD_ACT_DO& act)
{
    return act.actIndex <= 1 && !IsNormalAttack(act);
}

bool FightCommandValues::RemembersSkill(const CMD_ACT_DO& act)
{
    return act.normal == 0 && act.skillId >= FirstRememberedSkill;
}

uint64_t FightCommandValues::ShownAmount(int64_t amount)
{
    // Negates after the cast, since the most negative int64_t has no positive counterpart;
    // unsigned arithmetic gives 2^63 for it.
    return amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
}

uint32_t FightCommandValues::ApplyChange(uint32_t current, uint32_t maximum, int64_t amount)
{
    const uint64_t held = current;
    const uint64_t change = ShownAmount(amount);
    // With current 80 and maximum 100, amount 90 gives 0 and amount -50 gives 130, then 100.
    // Capping the gain at the maximum first keeps the 64-bit sum from wrapping.
    const uint64_t changed =
        IsLoss(amount) ? (change >= held ? 0 : held - change) : held + std::min<uint64_t>(change, maximum);
    return static_cast<uint32_t>(std::min<uint64_t>(changed, maximum));
}

int64_t FightCommandValues::ApplySpChange(int32_t sp, int32_t maximumSp, int32_t amount)
{
    // Widened before subtracting, so extreme values cannot overflow. There is no lower bound: SP
    // 10 minus 30 is -20.
    return std::min<int64_t>(int64_t{sp} - amount, maximumSp);
}

FightDeath FightCommandValues::Death(uint8_t dieType)
{
    switch (dieType)
    {
    case 1:
        return FightDeath::InPlace;
    case 0:
        return FightDeath::KnockedOff;
    default:
        return FightDeath::None;
    }
}

FightEscape FightCommandValues::Escape(uint8_t result)
{
    switch (result)
    {
    case 1:
        return FightEscape::Escaped;
    case 0:
        return FightEscape::Failed;
    default:
        return FightEscape::FailedOnly;
    }
}

FightPopMessage FightCommandValues::PopMessage(uint8_t msgType)
{
    switch (msgType)
    {
    case 0:
        return FightPopMessage::Notice;
    case 1:
        return FightPopMessage::Speech;
    default:
        return FightPopMessage::None;
    }
}

std::string FightCommandValues::SpeechLine(const std::string& fighterName, const std::string& text)
{
    return "<color='#19c800'>[" + fighterName + "]</color>" + text;
}

int32_t FightCommandValues::JoiningSeat(uint16_t pos, uint16_t groupIndex, uint16_t ownGroupIndex)
{
    // The viewer side is tested before the own group, so position 5 there is seat 205 even when
    // the own group is that side; otherwise it is 105 opposite and 5 on the own side.
    if (groupIndex == ViewerSide)
    {
        return int32_t{pos} + ViewerSeatOffset;
    }
    return groupIndex != ownGroupIndex ? int32_t{pos} + OtherSideSeatOffset : int32_t{pos};
}

int32_t FightCommandValues::ViewerSeat(uint16_t pos, uint16_t groupIndex)
{
    return groupIndex == ViewerSide ? int32_t{pos} + ViewerSeatOffset : int32_t{pos};
}

} // namespace NetworkProtocol
