#include "game/fight/ClientCmd.h"

#include <algorithm>

namespace CorvaGame
{

bool ClientCmdBase::Parse()
{
    if (FighterId != 0)
    {
        IsParsed = true;
    }
    return true;
}

void ClientCmdBase::Reset()
{
    ActionsControl::Reset();
    FighterId = 0;
    TargetId = 0;
    m_ActionUnitIndex = 0;
    IsParsed = false;
}

void ClientCmdHpChange::Reset()
{
    ClientCmdBase::Reset();
    criticalTarget = 0;
    criticalType = -1;
    MagicID = 0;
    Num = 0;
    Target = 0;
    UseType = 0;
    IsAttackerDie = false;
    IsTargetDie = false;
    m_nBeAttackActionID = 0;
    StartTime = -1;
    AddTime = 0;
}

void ClientCmdRelive::Reset()
{
    ClientCmdBase::Reset();
    MagicId = 0;
    Size = 0;
    TargetIDs.clear();
    Nums.clear();
}

void ClientCmdDelWarrior::Reset()
{
    ClientCmdBase::Reset();
    ActionID = 0;
}

void ClientCmdMpChange::Reset()
{
    ClientCmdBase::Reset();
    Num = 0;
    Target = 0;
    UseType = 2;
    criticalTarget = 0;
    criticalType = -1;
    m_nBeAttackActionID = 0;
    Attack = 0;
}

void ClientCmdPopMessage::Reset()
{
    ClientCmdBase::Reset();
    Attacker = 0;
    MsgContent.clear();
    MsgType = 0;
    ActionID = 0;
}

void ClientCmdAddFighter::Reset()
{
    ClientCmdBase::Reset();
    ReplaceTargetID = 0;
    SponsorId = 0;
    AtackPosSite = 0;
    TargetPosSite = 0;
    Is_Do_Action = false;
    FighterInfoId = 0;
}

void ClientCmdCritical::Reset()
{
    ClientCmdBase::Reset();
    TargetID = 0;
    CType = 0;
}

void ClientCmdSpNumber::Reset()
{
    ClientCmdBase::Reset();
    Num = 0;
}

// ---- the attack -------------------------------------------------------------------------------------

void ClientCmdDo::AddChildCmd(Pooled<ClientCmdBase> command)
{
    if (!command || command->CmdType <= ECmdType::CMD_ACT_END)
    {
        return;
    }
    if (command->CmdType == ECmdType::CMD_HP_CHANGE && m_TmpLastCmd != nullptr &&
        m_TmpLastCmd->CmdType == ECmdType::CMD_CRITICAL)
    {
        auto& damage = static_cast<ClientCmdHpChange&>(*command);
        const auto& critical = static_cast<const ClientCmdCritical&>(*m_TmpLastCmd);
        damage.criticalTarget = critical.TargetID;
        damage.criticalType = critical.CType;
    }
    m_TmpLastCmd = command.get();
    m_ChildCmds.push_back(std::move(command));
}

bool ClientCmdDo::HasLastTargetCmd() const
{
    return std::any_of(m_ChildCmds.begin(), m_ChildCmds.end(),
                       [](const Pooled<ClientCmdBase>& c) { return c->CmdType == ECmdType::CMD_LAST_TARGET; });
}

int32_t ClientCmdDo::GetLastTargetID() const
{
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        if (child->CmdType == ECmdType::CMD_LAST_TARGET)
        {
            return child->TargetId;
        }
    }
    return 0;
}

std::vector<int32_t> ClientCmdDo::GetAllDelWarrior() const
{
    std::vector<int32_t> dead;
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        if (child->CmdType == ECmdType::CMD_DIE)
        {
            const auto& die = static_cast<const ClientCmdDie&>(*child);
            if (die.DieType == 0)
            {
                dead.push_back(die.BattleID);
            }
        }
    }
    return dead;
}

bool ClientCmdDo::Parse()
{
    IsParsed = true;
    // A lone last target keeps its child: the attacker's walk back reads it.
    if (m_ChildCmds.size() == 1 && m_ChildCmds.front()->CmdType == ECmdType::CMD_LAST_TARGET)
    {
        return true;
    }
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        child->Parse();
    }
    // The children's actions now belong to the attack.
    ReleaseChildren();
    return true;
}

void ClientCmdDo::ReleaseChildren()
{
    // Last first, as they were attached.
    while (!m_ChildCmds.empty())
    {
        m_ChildCmds.pop_back();
    }
    m_TmpLastCmd = nullptr;
}

void ClientCmdDo::Reset()
{
    ClientCmdBase::Reset();
    SkillId = 0;
    MagicId = 0;
    SelfMagicId = 0;
    Size = 0;
    ConfigSkillId = 0;
    Projection = -1;
    ActIndex = -1;
    IsCounter = false;
    IsNormalAttack = false;
    Name.clear();
    TargetBattleSites.clear();
    TargetIds.clear();
    // A tree given back unparsed (a bout cut short) gives its children back with it.
    ReleaseChildren();
}

} // namespace CorvaGame
