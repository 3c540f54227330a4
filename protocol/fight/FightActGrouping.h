#pragma once
// Groups the kept commands of one script into acts, in script order:
// - An act begins with a CMD_ACT_DO; the commands after it are its children up to and including
//   the first CMD_LAST_TARGET. It also ends, without that command, before the next CMD_ACT_DO,
//   CMD_ACT_START or CMD_ACT_END, and at the end of the script.
// - Commands outside any act form an act without actor the same way, except that separators
//   neither end it nor join it. Separators never become children.
// - A bare follow-up act (a CMD_ACT_DO of presentation 0 directly followed by its CMD_LAST_TARGET,
//   and after that a CMD_BUFF, a separator, a CMD_ACT_DO or the end) gives its CMD_LAST_TARGET to
//   the act before it when that act has the same actor and is no counter-attack; its CMD_ACT_DO
//   is dropped.

#include "protocol/fight/FightCommand.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace NetworkProtocol
{

class CMD_ACT_DO;
class CMD_CRITICAL;

struct FightAct
{
    // The act's CMD_ACT_DO; null for an act without actor.
    const FightCommand* actDo = nullptr;
    std::vector<const FightCommand*> children;
};

// Several HP changes of one act for one target and of one sign, shown as one change.
struct SummedHpChange
{
    uint16_t targetId = 0;
    int64_t amount = 0;
    // Where the sum shows: the child index of the last of them.
    size_t at = 0;
    // The child indices of all of them, in order.
    std::vector<size_t> parts;
};

class FightActGrouping
{
public:
    // The presentation id of an act: 0 when its skill has none for the actor.
    using PresentationId = std::function<int32_t(const CMD_ACT_DO& act)>;

    static std::vector<FightAct> Group(std::span<const FightCommand* const> kept,
                                       const PresentationId& presentation);

    // The CMD_CRITICAL that makes the child a critical hit: the child is a CMD_HP_CHANGE and the
    // critical is the child right before it. Null otherwise.
    static const CMD_CRITICAL* CriticalOf(const FightAct& act, size_t child);
    // Whether a CMD_DEFEND of the act names the fighter (its HP changes then play no hit reaction).
    static bool Defends(const FightAct& act, uint16_t fighterId);
    // The act's HP changes with those of one target and one sign summed, ordered by where they
    // show. For acts whose skill has a presentation.
    static std::vector<SummedHpChange> SumHpChanges(const FightAct& act);
};

} // namespace NetworkProtocol
