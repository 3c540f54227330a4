/*
 * Selects the commands of one script in a single forward pass and gathers what the script leaves
 * beside them. Select empties the result and feeds each command to a Selector, whose Take tests in
 * turn for an earlier escape of the own fighter, for a handled type and for the rules in Keeps.
 * Script order matters: a join, a message or an escape changes how the commands after it are
 * judged. The kept pointers refer to the caller's span, so the result is usable only while those
 * commands stay in place.
 */
#include "protocol/fight/FightCommandSelection.h"

#include "protocol/fight/FightCommandValues.h"
#include "protocol/messages/fight_commands.h"
#include "protocol/messages/fight_session.h"

#include <algorithm>
#include <unordered_set>

namespace NetworkProtocol
{

namespace
{

using CorvaGame::ECmdType;

class Selector
{
public:
    Selector(const FightParty& party, SelectedFightCommands& out) : m_Party(party), m_Out(out) {}

    void Take(const FightCommand& command)
    {
        const ECmdType type = command.Type();
        // Tested first, so a command dropped here leaves no trace at all: an act after the escape
        // does not change playerSkill, and a leave is not listed for the bout's end.
        if (m_Out.ownFighterEscaped && type != ECmdType::CMD_ACT_START && type != ECmdType::CMD_ACT_END &&
            type != ECmdType::CMD_ESCAPE)
        {
            return;
        }
        // IsHandled has to come first: Keeps accepts any type it does not name, and it records
        // skills, joins and messages as it goes.
        if (!FightCommandSelection::IsHandled(command.Id()) || !Keeps(command))
        {
            return;
        }
        m_Out.kept.push_back(&command);
        if (type == ECmdType::CMD_ESCAPE)
        {
            // Runs after the push, so the escape that sets the flag is itself kept and only later
            // commands are affected.
            NoteEscape(*command.As<CMD_ESCAPE>());
        }
    }

private:
    bool IsFighter(uint16_t id) const
    {
        // Joins of this script count beside the party's table. An empty std::function throws when
        // called, hence the test before the call; without one, only the added fighters are known.
        return id != FightCommandValues::NoFighter &&
               ((!m_Added.empty() && m_Added.contains(id)) || (m_Party.isFighter && m_Party.isFighter(id)));
    }
    bool IsOwn(uint16_t id) const
    {
        // Id 0 is refused first because ownFighter and ownPet default to 0 and would otherwise
        // match it.
        return id != FightCommandValues::NoFighter && (id == m_Party.ownFighter || id == m_Party.ownPet);
    }

    // One switch on the command's id; the commands it does not name are kept as they are.
    bool Keeps(const FightCommand& command)
    {
        switch (command.Type())
        {
        case ECmdType::CMD_ACT_DO:
        {
            const auto& act = *command.As<CMD_ACT_DO>();
            // An act of an unknown fighter returns before NoteAct, so it cannot alter the noted
            // skills.
            if (!IsFighter(act.fighterId))
            {
                return false;
            }
            NoteAct(act);
            return true;
        }
        case ECmdType::CMD_MP_CHANGE:
            return IsFighter(command.As<CMD_MP_CHANGE>()->targetId);
        case ECmdType::CMD_ADD_FIGHTER:
            return AddsFighter(*command.As<CMD_ADD_FIGHTER>());
        case ECmdType::CMD_POP_MESSAGE:
            return KeepsMessage(command, *command.As<CMD_POP_MESSAGE>());
        case ECmdType::CMD_DEL_FIGHTER:
        {
            const auto& leave = *command.As<CMD_DEL_WARRIOR>();
            if (!FightCommandValues::LeavesNow(leave.del_type))
            {
                // Only the id outlives the dropped command. It is not looked up in the fighter
                // table, and a repeated leave is listed again.
                m_Out.removeAtBoutEnd.push_back(leave.targetId);
                return false;
            }
            return true;
        }
        // The fight parser fills a command for these but never queues it, and the parser's rule holds
        // over the values' table, which reads them as display updates: nothing plays them.
        case ECmdType::CMD_UPDATE_MAX_HP:
        case ECmdType::CMD_UPDATE_MAX_MP:
            return false;
        case ECmdType::CMD_AUTO_EFFECT:
            // One effect qualifies one message. After messages A and B, effects with skillType 5
            // and 7 give B unit 5; the 7 finds nothing pending and A stays without a unit.
            if (m_PendingMessage != nullptr)
            {
                m_Out.messageUnits.emplace_back(m_PendingMessage, command.As<CMD_AUTO_EFFECT>()->skillType);
                m_PendingMessage = nullptr;
            }
            return false;
        default:
            return true;
        }
    }

    void NoteAct(const CMD_ACT_DO& act)
    {
        if (act.fighterId == FightCommandValues::NoFighter ||
            (act.fighterId != m_Party.ownPet && act.fighterId != m_Party.ownPlayer))
        {
            return;
        }
        // The pet is tested first, so an id that equals both ownPet and ownPlayer counts as the
        // pet.
        const bool player = act.fighterId != m_Party.ownPet;
        (player ? m_Out.playerSkill : m_Out.petSkill) = FightCommandValues::UsedSkill(act);
        // The used skill follows each act, the last skill only those that qualify: skill 50 and
        // then a normal attack leave playerSkill at 1 and playerLastSkill at 50.
        if (FightCommandValues::RemembersSkill(act))
        {
            (player ? m_Out.playerLastSkill : m_Out.petLastSkill) = act.skillId;
        }
    }

    bool AddsFighter(const CMD_ADD_FIGHTER& add)
    {
        // The fight client's decoding rule holds over the protocol's reading of sponsor 0 as "no sponsor":
        // a join needs its sponsor's record, and 0 names no fighter, so a join without sponsor is dropped.
        if (!IsFighter(add.sponsor_id) || !IsFighter(m_Party.ownFighter) || !add.fighter_info)
        {
            return false;
        }
        // Reached only by a kept join. The fighter of a dropped one stays unknown unless the
        // party's table has it, so its acts, and joins it sponsors, are dropped too.
        m_Added.insert(add.fighter_info->fighter_id);
        return true;
    }

    bool KeepsMessage(const FightCommand& command, const CMD_POP_MESSAGE& message)
    {
        if (message.fighterId == FightCommandValues::NoFighter ||
            (FightCommandValues::PopMessage(message.msgType) == FightPopMessage::Notice &&
             !IsOwn(message.fighterId)))
        {
            return false;
        }
        // Replaces an earlier message still waiting for its effect. A dropped message returns
        // above and leaves the earlier one waiting.
        m_PendingMessage = &command;
        return true;
    }

    void NoteEscape(const CMD_ESCAPE& escape)
    {
        // The smaller of the stated size and the ids present bounds the search: size 5 with 3 ids
        // searches 3.
        const size_t listed = std::min<size_t>(escape.size, escape.targetIds.size());
        const auto end = escape.targetIds.begin() + static_cast<ptrdiff_t>(listed);
        if (FightCommandValues::Escape(escape.result) == FightEscape::Escaped && m_Party.ownFighter != 0 &&
            std::find(escape.targetIds.begin(), end, m_Party.ownFighter) != end)
        {
            m_Out.ownFighterEscaped = true;
        }
    }

    const FightParty& m_Party;
    SelectedFightCommands& m_Out;
    // Ids are only ever added, so a join holds for the rest of the script.
    std::unordered_set<uint16_t> m_Added;
    const FightCommand* m_PendingMessage = nullptr;
};

} // namespace

std::optional<uint8_t> SelectedFightCommands::MessageUnit(const FightCommand* message) const
{
    // Compares addresses, not contents, so the pointer has to be one taken from kept.
    for (const auto& [qualified, unit] : messageUnits)
    {
        if (qualified == message)
        {
            return unit;
        }
    }
    return std::nullopt;
}

SelectedFightCommands FightCommandSelection::Select(std::span<const FightCommand> commands,
                                                    const FightParty& party)
{
    SelectedFightCommands selected;
    Select(commands, party, selected);
    return selected;
}

void FightCommandSelection::Select(std::span<const FightCommand> commands, const FightParty& party,
                                   SelectedFightCommands& out)
{
    // A fresh result with the lists of the old one, emptied.
    SelectedFightCommands fresh;
    // Moving the lists over hands their buffers to the fresh object, whose skills, last skills and
    // escape flag are at their defaults. Clearing them afterwards drops the old entries but keeps
    // the capacity.
    fresh.kept = std::move(out.kept);
    fresh.messageUnits = std::move(out.messageUnits);
    fresh.removeAtBoutEnd = std::move(out.removeAtBoutEnd);
    out = std::move(fresh);
    out.kept.clear();
    out.messageUnits.clear();
    out.removeAtBoutEnd.clear();
    // Most commands of a script are kept.
    out.kept.reserve(commands.size());
    Selector selector(party, out);
    for (const FightCommand& command : commands)
    {
        selector.Take(command);
    }
}

} // namespace NetworkProtocol
