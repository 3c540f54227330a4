#pragma once
// Groups the kept commands of one script into command trees, in script order. The fight client's
// grouping rule holds over the protocol's statement of it: separators (CMD_ACT_START, CMD_ACT_END)
// open trees too, and a bare follow-up act folds only into the tree right before it.
// - A CMD_ACT_DO directly followed by another CMD_ACT_DO, or at the end, is a tree without children.
//   Directly followed by a separator it is one as well, and that separator is skipped.
// - A bare follow-up (a CMD_ACT_DO whose SkillId is 0, then a CMD_LAST_TARGET, then a CMD_BUFF, a
//   CMD_ACT_DO, a separator or the end) gives its CMD_LAST_TARGET to the tree before it when that tree
//   is no counter-attack and has the same actor (a tree without actor has actor 0); its CMD_ACT_DO is
//   dropped.
// - Otherwise the CMD_ACT_DO takes the commands after it as children, up to and including the first
//   CMD_LAST_TARGET, ending before a CMD_ACT_DO or a separator, or at the end.
// - Any other command opens a tree without actor that takes it and the commands after it, up to and
//   including the first CMD_LAST_TARGET, ending before a CMD_ACT_DO or at the end. Separators it takes
//   are no children (the tree's AddChildCmd ignores them), so a run of separators gives a tree without
//   children.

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
    // The presentation id of an act (its SkillId): 0 when its skill has none for the actor.
    using PresentationId = std::function<int32_t(const CMD_ACT_DO& act)>;

    static std::vector<FightAct> Group(std::span<const FightCommand* const> kept,
                                       const PresentationId& presentation);

    // The same trees as Group, handed to the sink as they form, so a caller can build its own form of
    // them without lists per tree: sink.Open(actDo) begins a tree (null for one without actor),
    // sink.Child(command) adds a child to it, and sink.Merge(lastTarget) gives a bare follow-up act's
    // CMD_LAST_TARGET to the tree opened last (the bare act itself never opens). Separators never reach
    // the sink. presentation(act) is the act's SkillId, asked only of a possible bare follow-up; an
    // empty presentation makes no act bare.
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
    // Room for the trees of a script: mostly enough, never more than its commands.
    static size_t TreesToReserve(std::span<const FightCommand* const> kept);

private:
    static bool IsSeparator(const FightCommand& command)
    {
        return static_cast<int>(command.Type()) <= static_cast<int>(CorvaGame::ECmdType::CMD_ACT_END);
    }
    // A separator or a CMD_ACT_DO: what ends an act's children.
    static bool EndsChildren(const FightCommand& command)
    {
        return static_cast<int>(command.Type()) < static_cast<int>(CorvaGame::ECmdType::CMD_HP_CHANGE);
    }
    static uint16_t ActorOf(const FightCommand& actDo);
    static bool IsCounter(const FightCommand& actDo);
    template <class Presentation>
    static bool HasNoSkill(const Presentation& presentation, const FightCommand& actDo)
    {
        if constexpr (std::is_constructible_v<bool, const Presentation&>)
        {
            return static_cast<bool>(presentation) && presentation(*actDo.As<CMD_ACT_DO>()) == 0;
        }
        else
        {
            return presentation(*actDo.As<CMD_ACT_DO>()) == 0;
        }
    }
};

template <class Presentation, class Sink>
void FightActGrouping::Walk(std::span<const FightCommand* const> kept, const Presentation& presentation,
                            Sink& sink)
{
    using CorvaGame::ECmdType;
    // The tree opened last: whether there is one, and its actor and counter flag (0 and false without actor).
    bool anyTree = false;
    uint16_t lastActor = 0;
    bool lastCounter = false;
    const auto open = [&](const FightCommand* actDo)
    {
        sink.Open(actDo);
        anyTree = true;
        lastActor = actDo != nullptr ? ActorOf(*actDo) : 0;
        lastCounter = actDo != nullptr && IsCounter(*actDo);
    };
    const size_t count = kept.size();
    size_t i = 0;
    while (i < count)
    {
        const FightCommand& command = *kept[i];
        if (command.Type() != ECmdType::CMD_ACT_DO)
        {
            open(nullptr);
            size_t j = i;
            for (;; ++j)
            {
                if (!IsSeparator(*kept[j]))
                {
                    sink.Child(*kept[j]);
                }
                if (j + 1 == count || kept[j + 1]->Type() == ECmdType::CMD_ACT_DO ||
                    kept[j]->Type() == ECmdType::CMD_LAST_TARGET)
                {
                    break;
                }
            }
            i = j + 1;
            continue;
        }
        if (i + 1 == count || kept[i + 1]->Type() == ECmdType::CMD_ACT_DO)
        {
            open(&command);
            ++i;
            continue;
        }
        const FightCommand& next = *kept[i + 1];
        if (IsSeparator(next))
        {
            open(&command);
            i += 2;
            continue;
        }
        if (next.Type() == ECmdType::CMD_LAST_TARGET && anyTree && !lastCounter && lastActor == ActorOf(command))
        {
            const FightCommand* after = i + 2 < count ? kept[i + 2] : nullptr;
            if ((after == nullptr || EndsChildren(*after) || after->Type() == ECmdType::CMD_BUFF) &&
                HasNoSkill(presentation, command))
            {
                sink.Merge(next);
                i += 2;
                continue;
            }
        }
        open(&command);
        size_t j = i + 1;
        for (;; ++j)
        {
            sink.Child(*kept[j]);
            if (j + 1 == count || EndsChildren(*kept[j + 1]) || kept[j]->Type() == ECmdType::CMD_LAST_TARGET)
            {
                break;
            }
        }
        i = j + 1;
    }
}

} // namespace NetworkProtocol
