#pragma once
// Groups the kept commands of one script into acts, in script order:
// - An act begins with a CMD_ACT_DO; the commands after it are its children up to and including
//   the first CMD_LAST_TARGET. It also ends, without that command, before the next CMD_ACT_DO,
//   CMD_ACT_START or CMD_ACT_END, and at the end of the script.
// - Commands outside any act form an act without actor the same way, except that separators
//   neither end it nor join it. Separators never become children. A separator never opens an act
//   of its own either: such an act would hold no children and play nothing, and keeping it out lets
//   a bare follow-up act after a separator still give its CMD_LAST_TARGET to the act before.
// - A bare follow-up act (a CMD_ACT_DO of presentation 0 directly followed by its CMD_LAST_TARGET,
//   and after that a CMD_BUFF, a separator, a CMD_ACT_DO or the end) gives its CMD_LAST_TARGET to
//   the act before it when that act has the same actor and is no counter-attack; its CMD_ACT_DO
//   is dropped.

#include "protocol/fight/FightCommand.h"

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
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

    // The same acts as Group, handed to the sink as they form, so a caller can build its own form of
    // them without lists per act: sink.Open(actDo) begins an act (null for one without actor),
    // sink.Child(command) adds a child to it, and sink.Merge(lastTarget) gives a bare follow-up act's
    // CMD_LAST_TARGET to the act opened last (the bare act itself never opens). presentation(act)
    // is asked as Group asks it, empty or a callable.
    template <class Presentation, class Sink>
    static void Walk(std::span<const FightCommand* const> kept, const Presentation& presentation, Sink& sink);

    // The CMD_CRITICAL that makes the child a critical hit: the child is a CMD_HP_CHANGE and the
    // critical is the child right before it. Null otherwise.
    static const CMD_CRITICAL* CriticalOf(const FightAct& act, size_t child);
    // Whether a CMD_DEFEND of the act names the fighter (its HP changes then play no hit reaction).
    static bool Defends(const FightAct& act, uint16_t fighterId);
    // The act's HP changes with those of one target and one sign summed, ordered by where they
    // show. For acts whose skill has a presentation.
    static std::vector<SummedHpChange> SumHpChanges(const FightAct& act);

private:
    static bool IsSeparator(const FightCommand& command)
    {
        return command.Type() == CorvaGame::ECmdType::CMD_ACT_START ||
               command.Type() == CorvaGame::ECmdType::CMD_ACT_END;
    }
    // Whether the acts of these two CMD_ACT_DO may merge: same actor, and the first no counter-attack.
    static bool SameActorNoCounter(const FightCommand& before, const FightCommand& bare);
};

template <class Presentation, class Sink>
void FightActGrouping::Walk(std::span<const FightCommand* const> kept, const Presentation& presentation,
                            Sink& sink)
{
    using CorvaGame::ECmdType;
    // The CMD_ACT_DO of the act opened last; null for none or one without actor.
    const FightCommand* lastActDo = nullptr;
    // The act opened last still takes children.
    bool open = false;
    const size_t count = kept.size();
    for (size_t i = 0; i < count; ++i)
    {
        const FightCommand& command = *kept[i];
        const ECmdType type = command.Type();
        if (type == ECmdType::CMD_ACT_DO)
        {
            // A bare follow-up: directly its CMD_LAST_TARGET, then a CMD_BUFF, a separator, a CMD_ACT_DO or
            // the end.
            if (lastActDo != nullptr && i + 1 < count && kept[i + 1]->Type() == ECmdType::CMD_LAST_TARGET)
            {
                const FightCommand* next = i + 2 < count ? kept[i + 2] : nullptr;
                const bool endsBare = next == nullptr || IsSeparator(*next) ||
                                      next->Type() == ECmdType::CMD_BUFF ||
                                      next->Type() == ECmdType::CMD_ACT_DO;
                if (endsBare && SameActorNoCounter(*lastActDo, command))
                {
                    bool noPresentation = false;
                    if constexpr (std::is_constructible_v<bool, const Presentation&>)
                    {
                        noPresentation =
                            static_cast<bool>(presentation) && presentation(*command.As<CMD_ACT_DO>()) == 0;
                    }
                    else
                    {
                        noPresentation = presentation(*command.As<CMD_ACT_DO>()) == 0;
                    }
                    if (noPresentation)
                    {
                        sink.Merge(*kept[i + 1]);
                        open = false;
                        ++i;
                        continue;
                    }
                }
            }
            sink.Open(&command);
            lastActDo = &command;
            open = true;
            continue;
        }
        if (type == ECmdType::CMD_ACT_START || type == ECmdType::CMD_ACT_END)
        {
            if (open && lastActDo != nullptr)
            {
                open = false;
            }
            continue;
        }
        if (!open)
        {
            sink.Open(nullptr);
            lastActDo = nullptr;
            open = true;
        }
        sink.Child(command);
        if (type == ECmdType::CMD_LAST_TARGET)
        {
            open = false;
        }
    }
}

} // namespace NetworkProtocol
