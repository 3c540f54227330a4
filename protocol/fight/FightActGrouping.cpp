#include "protocol/fight/FightActGrouping.h"

#include "protocol/fight/FightCommandValues.h"
#include "protocol/messages/fight_commands.h"

#include <algorithm>

namespace NetworkProtocol
{

namespace
{

using CorvaGame::ECmdType;

bool IsSeparator(const FightCommand& command)
{
    return command.Type() == ECmdType::CMD_ACT_START || command.Type() == ECmdType::CMD_ACT_END;
}

// What may follow a bare act's CMD_LAST_TARGET for it to merge; null is the end of the script.
bool EndsBareAct(const FightCommand* next)
{
    return next == nullptr || IsSeparator(*next) || next->Type() == ECmdType::CMD_BUFF ||
           next->Type() == ECmdType::CMD_ACT_DO;
}

// The children an act opened before kept[first] takes at most: the commands up to the first CMD_LAST_TARGET,
// before the next CMD_ACT_DO (and, for an act with actor, the next separator).
size_t ChildrenAhead(std::span<const FightCommand* const> kept, size_t first, bool withActor)
{
    size_t count = 0;
    for (size_t i = first; i < kept.size(); ++i)
    {
        const FightCommand& command = *kept[i];
        if (command.Type() == ECmdType::CMD_ACT_DO || (withActor && IsSeparator(command)))
        {
            break;
        }
        if (IsSeparator(command))
        {
            continue;
        }
        ++count;
        if (command.Type() == ECmdType::CMD_LAST_TARGET)
        {
            break;
        }
    }
    return count;
}

// The open act is the last of the list, so acts are built in place. Each act's children are sized
// once, ahead, as a bout's script has many acts of a few children.
class Grouper
{
public:
    Grouper(std::span<const FightCommand* const> kept, const FightActGrouping::PresentationId& presentation)
        : m_Kept(kept), m_Presentation(presentation)
    {
        size_t acts = 1;
        for (const FightCommand* command : kept)
        {
            acts += command->Type() == ECmdType::CMD_ACT_DO || command->Type() == ECmdType::CMD_LAST_TARGET ? 1 : 0;
        }
        m_Acts.reserve(std::min(acts, kept.size()));
    }

    void Take(size_t index)
    {
        const FightCommand& command = *m_Kept[index];
        if (command.Type() == ECmdType::CMD_ACT_DO)
        {
            Open(&command, index + 1);
            return;
        }
        if (IsSeparator(command))
        {
            if (m_Open && m_Acts.back().actDo != nullptr)
            {
                m_Open = false;
            }
            return;
        }
        if (!m_Open)
        {
            Open(nullptr, index);
        }
        m_Acts.back().children.push_back(&command);
        if (command.Type() == ECmdType::CMD_LAST_TARGET)
        {
            const FightCommand* next = index + 1 < m_Kept.size() ? m_Kept[index + 1] : nullptr;
            MergeBare(next);
            m_Open = false;
        }
    }

    std::vector<FightAct> Finish() { return std::move(m_Acts); }

private:
    void Open(const FightCommand* actDo, size_t firstChild)
    {
        FightAct& act = m_Acts.emplace_back();
        act.actDo = actDo;
        act.children.reserve(ChildrenAhead(m_Kept, firstChild, actDo != nullptr));
        m_Open = true;
    }

    // Gives the open act's CMD_LAST_TARGET to the act before it when the open act is a bare follow-up of
    // the same actor; the open act goes.
    void MergeBare(const FightCommand* next)
    {
        FightAct& current = m_Acts.back();
        if (current.actDo == nullptr || current.children.size() != 1 || m_Acts.size() < 2 ||
            m_Acts[m_Acts.size() - 2].actDo == nullptr || !EndsBareAct(next))
        {
            return;
        }
        FightAct& before = m_Acts[m_Acts.size() - 2];
        const auto& bare = *current.actDo->As<CMD_ACT_DO>();
        const auto& beforeDo = *before.actDo->As<CMD_ACT_DO>();
        if (beforeDo.fighterId != bare.fighterId || FightCommandValues::IsSet(beforeDo.counter) ||
            !m_Presentation || m_Presentation(bare) != 0)
        {
            return;
        }
        before.children.push_back(current.children.front());
        m_Acts.pop_back();
    }

    std::span<const FightCommand* const> m_Kept;
    const FightActGrouping::PresentationId& m_Presentation;
    std::vector<FightAct> m_Acts;
    // The last act of the list still takes children.
    bool m_Open = false;
};

} // namespace

std::vector<FightAct> FightActGrouping::Group(std::span<const FightCommand* const> kept,
                                              const PresentationId& presentation)
{
    Grouper grouper(kept, presentation);
    for (size_t i = 0; i < kept.size(); ++i)
    {
        grouper.Take(i);
    }
    return grouper.Finish();
}

const CMD_CRITICAL* FightActGrouping::CriticalOf(const FightAct& act, size_t child)
{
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
        auto sum =
            std::find_if(sums.begin(), sums.end(),
                         [&](const Sum& s) { return s.change.targetId == hp->targetId && s.loss == loss; });
        if (sum == sums.end())
        {
            sum = sums.insert(sums.end(), Sum{SummedHpChange{hp->targetId, 0, i, {}}, loss});
        }
        sum->change.amount += hp->num;
        sum->change.at = i;
        sum->change.parts.push_back(i);
    }
    std::vector<SummedHpChange> changes;
    for (Sum& sum : sums)
    {
        changes.push_back(std::move(sum.change));
    }
    std::sort(changes.begin(), changes.end(),
              [](const SummedHpChange& a, const SummedHpChange& b) { return a.at < b.at; });
    return changes;
}

} // namespace NetworkProtocol
