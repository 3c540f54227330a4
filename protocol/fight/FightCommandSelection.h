#pragma once
// Which decoded commands of one script the fight client acts on, with what the script leaves
// beside its acts: message effects, fighters to remove at the bout's end and the bout's skills.
//
// Dropped: the 20 commands the fight client does not play; an act, or an MP change, of a fighter
// not in the fighter table; a fighter added by a sponsor not in the fighter table (0 included) or
// while the own fighter is unknown; a message of fighter 0, or a notice (msgType 0) for another
// fighter than the own fighter or pet; a leave with del_type 0 (noted for the bout's end); every
// CMD_AUTO_EFFECT (it gives the last kept, not yet qualified message its presentation unit); every
// CMD_UPDATE_MAX_HP and CMD_UPDATE_MAX_MP (nothing shows them); and, after the own fighter has
// escaped, everything but separators and escapes. An added fighter is in the fighter table for the
// commands after it.

#include "protocol/fight/FightCommand.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace NetworkProtocol
{

// What the fight client knows of the fight when a script arrives.
struct FightParty
{
    uint16_t ownFighter = 0;
    uint16_t ownPet = 0;
    // The fighter table before the script.
    std::function<bool(uint16_t fighterId)> isFighter;
    // The own player's fighter whose acts give the player's skills: the fighter of the own role's
    // record, which need not be ownFighter (the id the fight's start names).
    uint16_t ownPlayer = 0;
};

struct SelectedFightCommands
{
    // The commands acted on, in script order; they point into the decoded script.
    std::vector<const FightCommand*> kept;
    // Each CMD_POP_MESSAGE that a CMD_AUTO_EFFECT qualified, with its presentation unit (skillType).
    std::vector<std::pair<const FightCommand*, uint8_t>> messageUnits;
    // Fighters whose CMD_DEL_WARRIOR had del_type 0, in script order.
    std::vector<uint16_t> removeAtBoutEnd;
    // The skill of the last act of the own fighter and of the own pet; 0 when they did not act.
    uint32_t playerSkill = 0;
    uint32_t petSkill = 0;
    // Their last used skills when an act of this script changed them.
    std::optional<uint32_t> playerLastSkill;
    std::optional<uint32_t> petLastSkill;
    bool ownFighterEscaped = false;

    // The presentation unit of a kept message; none when no CMD_AUTO_EFFECT qualified it.
    std::optional<uint8_t> MessageUnit(const FightCommand* message) const;
};

class FightCommandSelection
{
public:
    static SelectedFightCommands Select(std::span<const FightCommand> commands, const FightParty& party);
    // The same into `out`, emptied first; its lists keep their room, so a decoder that selects bout after
    // bout into one result allocates only for a longer script.
    static void Select(std::span<const FightCommand> commands, const FightParty& party,
                       SelectedFightCommands& out);
    // The 24 command types the fight client handles (CMD_AUTO_EFFECT and the maximum HP and MP records
    // among them, though they are never kept). Inline, as the selection asks it of every record.
    static constexpr bool IsHandled(uint16_t id)
    {
        using CorvaGame::ECmdType;
        switch (static_cast<ECmdType>(id))
        {
        case ECmdType::CMD_ACT_START:
        case ECmdType::CMD_ACT_END:
        case ECmdType::CMD_ACT_DO:
        case ECmdType::CMD_HP_CHANGE:
        case ECmdType::CMD_DIE:
        case ECmdType::CMD_RELIVE:
        case ECmdType::CMD_BUFF:
        case ECmdType::CMD_ESCAPE:
        case ECmdType::CMD_DEFENSE:
        case ECmdType::CMD_MISS:
        case ECmdType::CMD_DEL_FIGHTER:
        case ECmdType::CMD_MP_CHANGE:
        case ECmdType::CMD_PROTECT:
        case ECmdType::CMD_POP_MESSAGE:
        case ECmdType::CMD_ADD_FIGHTER:
        case ECmdType::CMD_CRITICAL:
        case ECmdType::CMD_SP_NUMBER:
        case ECmdType::CMD_USE_ITEM:
        case ECmdType::CMD_LAST_TARGET:
        case ECmdType::CMD_UPDATE_MAX_HP:
        case ECmdType::CMD_UPDATE_MAX_MP:
        case ECmdType::CMD_AUTO_EFFECT:
        case ECmdType::CMD_CATCH:
        case ECmdType::CMD_COUNT: // CMD_ACT_FAILED
            return true;
        default:
            return false;
        }
    }
};

} // namespace NetworkProtocol
