#pragma once
// What the values of the fight-script commands mean to the fight client: flags, table keys, the
// skill an act uses, change amounts, death, escape and message kinds, and where a fighter sits.

#include <cstdint>
#include <string>

namespace NetworkProtocol
{

class CMD_ACT_DO;

enum class FightDeath
{
    InPlace,    // plays its death animation and stays on the field
    KnockedOff, // flies off, bounces off the screen's edges and leaves after the third bounce
    None,       // no death presentation
};

enum class FightEscape
{
    Escaped,    // the escape presentation; the fighters leave the fight
    Failed,     // the failure presentation, then back to the fighting stance
    FailedOnly, // the failure presentation alone
};

enum class FightPopMessage
{
    Notice, // a notice for the player; only for the own fighter or pet
    Speech, // a speech bubble above the fighter and a system line in the chat
    None,
};

class FightCommandValues
{
public:
    static constexpr uint16_t NoFighter = 0;
    static constexpr uint32_t NormalSkill = 1;
    // Skill ids below this never become a fighter's last used skill.
    static constexpr uint32_t FirstRememberedSkill = 3;
    // An HP or MP change of this type floats its number above the fighter.
    static constexpr int8_t VisibleChange = 2;
    // The extra presentation unit of a fighter that leaves with del_type 1.
    static constexpr int32_t LeaveUnit = 22;
    static constexpr uint16_t ViewerSide = 3;
    static constexpr int32_t ViewerSeatOffset = 200;
    static constexpr int32_t OtherSideSeatOffset = 100;

    // counter, is_do_action, add: set only when exactly 1.
    static bool IsSet(uint8_t flag) { return flag == 1; }
    // Skills and buffs are 32 bits on the wire; their tables are keyed by the low 16 bits.
    static uint16_t TableKey(uint32_t id) { return static_cast<uint16_t>(id & 0xFFFFu); }

    // The skill of an act: skill 1 whenever normal is not 0.
    static uint32_t UsedSkill(const CMD_ACT_DO& act);
    static bool IsNormalAttack(const CMD_ACT_DO& act);
    // The skill's name shows above the actor for the first act of a skill use that is no normal attack.
    static bool ShowsSkillName(const CMD_ACT_DO& act);
    // Whether the act makes its skill the fighter's last used one (own fighter and pet only).
    static bool RemembersSkill(const CMD_ACT_DO& act);

    // A positive amount is a loss, zero or a negative one a gain.
    static bool IsLoss(int64_t amount) { return amount > 0; }
    // The number shown for an amount: its absolute value, also for the most negative one.
    static uint64_t ShownAmount(int64_t amount);
    // current minus amount, kept within 0 and maximum (HP and MP).
    static uint32_t ApplyChange(uint32_t current, uint32_t maximum, int64_t amount);
    // SP minus amount, at most the maximum SP.
    static int64_t ApplySpChange(int32_t sp, int32_t maximumSp, int32_t amount);

    static FightDeath Death(uint8_t dieType);
    static FightEscape Escape(uint8_t result);
    static FightPopMessage PopMessage(uint8_t msgType);
    // The chat line of a fighter's speech.
    static std::string SpeechLine(const std::string& fighterName, const std::string& text);
    // del_type 0 removes the fighter when the bout's playback ends; any other value at once.
    static bool LeavesNow(uint8_t delType) { return delType != 0; }
    static bool PlaysLeaveUnit(uint8_t delType) { return delType == 1; }
    static bool IsCaught(uint8_t result) { return result == 1; }

    // The seat of a fighter that joins during the fight, from the server's position number:
    // viewers sit from 200 up, the other side from 100 up. In int, so no seat wraps.
    static int32_t JoiningSeat(uint16_t pos, uint16_t groupIndex, uint16_t ownGroupIndex);
    // The seat of a viewer who joins: the server sends it without the 200.
    static int32_t ViewerSeat(uint16_t pos, uint16_t groupIndex);
};

} // namespace NetworkProtocol
