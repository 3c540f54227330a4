/*
 * Turns a flat list of fight commands into trees and answers questions about a finished tree.
 * Group hands Walk a sink that builds the list: Walk decides where trees open and the sink only
 * records it. The trees point at the caller's commands, which must outlive them.
 */
#include "protocol/fight/FightActGrouping.h"

#include "protocol/fight/FightCommandValues.h"
#include "protocol/messages/fight_commands.h"

#include <algorithm>

namespace NetworkProtocol
{

namespace
{

// Collects the acts of a walk; the open act is the last of the list.
struct ActList
{
    std::vector<FightAct>& acts;

    // Has to come before Child or Merge, since back() on an empty list is undefined; Walk opens a
    // tree before it adds to one.
    void Open(const FightCommand* actDo) { acts.emplace_back().actDo = actDo; }
    void Child(const FightCommand& command) { acts.back().children.push_back(&command); }
    void Merge(const FightCommand& lastTarget) { acts.back().children.push_back(&lastTarget); }
};

} // namespace

std::vector<FightAct> FightActGrouping::Group(std::span<const FightCommand* const> kept,
                                              const PresentationId& presentation)
{
    std::vector<FightAct> acts;
    acts.reserve(TreesToReserve(kept));
    ActList list{acts};
    Walk(kept, presentation, list);
    return acts;
}

size_t FightActGrouping::TreesToReserve(std::span<const FightCommand* const> kept)
{
    // Trees open at a CMD_ACT_DO, at a separator and after a CMD_LAST_TARGET, bar few.
    size_t trees = 1;
    // Counts generously: CMD_ACT_DO, CMD_HP_CHANGE, CMD_LAST_TARGET gives 1 + 1 + 0 + 1 = 3 for a
    // single tree. The cap below also makes an empty script reserve nothing.
    for (const FightCommand* command : kept)
    {
        trees += command->Type() == CorvaGame::ECmdType::CMD_ACT_DO ||
                         command->Type() == CorvaGame::ECmdType::CMD_LAST_TARGET || IsSeparator(*command)
                     ? 1
                     : 0;
    }
    return std::min(trees, kept.size());
}

uint16_t FightActGrouping::ActorOf(const FightCommand& actDo)
{
    // As gives null for another command, so callers must pass a CMD_ACT_DO.
    return actDo.As<CMD_ACT_DO>()->fighterId;
}

bool FightActGrouping::IsCounter(const FightCommand& actDo)
{
    return FightCommandValues::IsSet(actDo.As<CMD_ACT_DO>()->counter);
}

const CMD_CRITICAL* FightActGrouping::CriticalOf(const FightAct& act, size_t child)
{
    // The first child has no predecessor, so it is ruled out before child - 1 is formed.
    if (child == 0 || child >= act.children.size() || !act.children[child]->Is<CMD_HP_CHANGE>())
    {
        return nullptr;
    }
    return act.children[child - 1]->As<CMD_CRITICAL>();
}

bool FightActGrouping::Defends(const FightAct& act, uint16_t fighterId)
{
    return std::any_of(act.children.begin(), act.children.end(),
                       [fighterId](const FightCommand* child)
                       {
                           const auto* defend = child->As<CMD_DEFEND>();
                           return defend != nullptr && defend->targetId == fighterId;
                       });
}

std::vector<SummedHpChange> FightActGrouping::SumHpChanges(const FightAct& act)
{
    struct Sum
    {
        SummedHpChange change;
        bool loss;
    };
    std::vector<Sum> sums;
    for (size_t i = 0; i < act.children.size(); ++i)
    {
        const auto* hp = act.children[i]->As<CMD_HP_CHANGE>();
        if (hp == nullptr)
        {
            continue;
        }
        const bool loss = FightCommandValues::IsLoss(hp->num);
        // Losses and gains of one target stay apart: for target 5, -10 at child 0, +4 at child 1
        // and -20 at child 3 give +4 at 1 and -30 at 3 with parts 0 and 3.
        auto sum =
            std::find_if(sums.begin(), sums.end(),
                         [&](const Sum& s) { return s.change.targetId == hp->targetId && s.loss == loss; });
        if (sum == sums.end())
        {
            sum = sums.insert(sums.end(), Sum{SummedHpChange{hp->targetId, 0, i, {}}, loss});
        }
        sum->change.amount += hp->num;
        // Moves on with each part, so the sum ends up at the last one.
        sum->change.at = i;
        sum->change.parts.push_back(i);
    }
    std::vector<SummedHpChange> changes;
    for (Sum& sum : sums)
    {
        changes.push_back(std::move(sum.change));
    }
    // Sums were created in order of their first part, which can differ from the order of their
    // last. A child belongs to one sum, so no two positions tie.
    std::sort(changes.begin(), changes.end(),
              [](const SummedHpChange& a, const SummedHpChange& b) { return a.at < b.at; });
    return changes;
}

} // namespace NetworkProtocol
