#include "protocol/fight/FightActGrouping.h"

#include "protocol/fight/FightCommandValues.h"
#include "protocol/messages/fight_commands.h"

#include <algorithm>
#include <optional>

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

class Grouper
{
public:
    explicit Grouper(const FightActGrouping::PresentationId& presentation) : m_Presentation(presentation) {}

    void Take(const FightCommand& command, const FightCommand* next)
    {
        if (command.Type() == ECmdType::CMD_ACT_DO)
        {
            Close();
            m_Current = FightAct{&command, {}};
            return;
        }
        if (IsSeparator(command))
        {
            if (m_Current && m_Current->actDo != nullptr)
            {
                Close();
            }
            return;
        }
        if (!m_Current)
        {
            m_Current = FightAct{};
        }
        m_Current->children.push_back(&command);
        if (command.Type() == ECmdType::CMD_LAST_TARGET)
        {
            if (!MergeBare(next))
            {
                Close();
            }
        }
    }

    std::vector<FightAct> Finish()
    {
        Close();
        return std::move(m_Acts);
    }

private:
    void Close()
    {
        if (m_Current)
        {
            m_Acts.push_back(std::move(*m_Current));
            m_Current.reset();
        }
    }

    // Gives the current act's CMD_LAST_TARGET to the act before it when the current act is a
    // bare follow-up of the same actor.
    bool MergeBare(const FightCommand* next)
    {
        if (m_Current->actDo == nullptr || m_Current->children.size() != 1 || m_Acts.empty() ||
            m_Acts.back().actDo == nullptr || !EndsBareAct(next))
        {
            return false;
        }
        const auto& bare = *m_Current->actDo->As<CMD_ACT_DO>();
        const auto& before = *m_Acts.back().actDo->As<CMD_ACT_DO>();
        if (before.fighterId != bare.fighterId || FightCommandValues::IsSet(before.counter) ||
            !m_Presentation || m_Presentation(bare) != 0)
        {
            return false;
        }
        m_Acts.back().children.push_back(m_Current->children.front());
        m_Current.reset();
        return true;
    }

    const FightActGrouping::PresentationId& m_Presentation;
    std::vector<FightAct> m_Acts;
    std::optional<FightAct> m_Current;
};

} // namespace

std::vector<FightAct> FightActGrouping::Group(std::span<const FightCommand* const> kept,
                                              const PresentationId& presentation)
{
    Grouper grouper(presentation);
    for (size_t i = 0; i < kept.size(); ++i)
    {
        grouper.Take(*kept[i], i + 1 < kept.size() ? kept[i + 1] : nullptr);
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
