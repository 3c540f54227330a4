#pragma once
// The fight client's commands: one per kept record of a bout's fight script, each an action control the
// session plays. An attack (`ClientCmdDo`) is the root of a command tree and holds the results it caused as
// child commands; a result that follows no attack is wrapped into an attack without actor. Parsing fills a
// command with groups of show actions from the action tables; the attack merges its children's actions
// into its own timeline.

#include "game/fight/ActionsControl.h"
#include "protocol/messages/fight_commands.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CorvaGame
{

class CSkillCL;

class ClientCmdBase : public ActionsControl
{
public:
    ECmdType CmdType = ECmdType::CMD_ACT_START;
    int32_t FighterId = 0;
    int32_t TargetId = 0;
    int32_t m_ActionUnitIndex = 0;
    bool IsParsed = false;

    // Builds the command's groups: without its own presentation, one group per behaviour group of its
    // kind's action unit, with the fighter as host. False when a result built nothing it had to.
    virtual bool Parse();
    // The control's reset, then the base fields; CmdType keeps its value.
    void Reset() override;
};

class ClientCmdStart final : public ClientCmdBase
{
};

class ClientCmdEnd final : public ClientCmdBase
{
};

class ClientCmdLastTarget final : public ClientCmdBase
{
};

class ClientCmdHpChange final : public ClientCmdBase
{
public:
    int32_t criticalTarget = 0;
    int32_t criticalType = -1;
    uint32_t MagicID = 0;
    int32_t Num = 0;
    uint16_t Target = 0;
    int8_t UseType = 0;
    bool IsAttackerDie = false;
    bool IsTargetDie = false;
    int32_t m_nBeAttackActionID = 0;
    int32_t StartTime = -1;
    int32_t AddTime = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdDie final : public ClientCmdBase
{
public:
    uint16_t BattleID = 0;
    uint8_t DieType = 0;

    bool Parse() override;
};

class ClientCmdRelive final : public ClientCmdBase
{
public:
    uint32_t MagicId = 0;
    uint16_t Size = 0;
    std::vector<int32_t> TargetIDs;
    std::vector<int32_t> Nums;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdBuff final : public ClientCmdBase
{
public:
    uint32_t BuffId = 0;
    bool IsAdd = false;
    uint32_t SkillId = 0;

    bool Parse() override;
};

class ClientCmdEscape final : public ClientCmdBase
{
public:
    uint8_t Result = 0;
    uint16_t Size = 0;
    std::vector<int32_t> TargetIds;

    bool Parse() override;
};

class ClientCmdDefend final : public ClientCmdBase
{
public:
    int32_t clientDefActID = 0;

    bool Parse() override;
};

class ClientCmdMiss final : public ClientCmdBase
{
public:
    bool Parse() override;
};

class ClientCmdDelWarrior final : public ClientCmdBase
{
public:
    int32_t ActionID = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdMpChange final : public ClientCmdBase
{
public:
    int32_t Num = 0;
    uint16_t Target = 0;
    int8_t UseType = 2;
    int32_t criticalTarget = 0;
    int32_t criticalType = -1;
    int32_t m_nBeAttackActionID = 0;
    int32_t Attack = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdProtect final : public ClientCmdBase
{
public:
    bool Parse() override;
};

class ClientCmdPopMessage final : public ClientCmdBase
{
public:
    uint16_t Attacker = 0;
    std::string MsgContent;
    uint8_t MsgType = 0;
    int32_t ActionID = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdAddFighter final : public ClientCmdBase
{
public:
    uint16_t ReplaceTargetID = 0;
    uint16_t SponsorId = 0;
    int32_t AtackPosSite = 0;
    uint16_t TargetPosSite = 0;
    bool Is_Do_Action = false;
    uint16_t FighterInfoId = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdCritical final : public ClientCmdBase
{
public:
    uint16_t TargetID = 0;
    uint8_t CType = 0;

    void Reset() override;
};

class ClientCmdSpNumber final : public ClientCmdBase
{
public:
    int32_t Num = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdUseItem final : public ClientCmdBase
{
public:
    uint32_t ItemID = 0;
    uint32_t ItemType = 0;
};

class ClientCmdUpdateMaxHp final : public ClientCmdBase
{
public:
    int32_t Max_Hp = 0;
    int32_t Hp = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdUpdateMaxMp final : public ClientCmdBase
{
public:
    int32_t Max_Mp = 0;
    int32_t Mp = 0;

    bool Parse() override;
    void Reset() override;
};

class ClientCmdCatch final : public ClientCmdBase
{
public:
    uint8_t Result = 0;

    bool Parse() override;
};

class ClientCmdActFailed final : public ClientCmdBase
{
public:
    bool Parse() override;
};

// The attack: the root of a command tree, or the wrapper around results that follow no attack.
class ClientCmdDo final : public ClientCmdBase
{
public:
    static inline float Speed = 40.0f;

    ECmdType cmdFinder_Target = ECmdType::CMD_COUNT;
    bool IsCounter = false;
    bool IsNormalAttack = false;
    uint32_t MagicId = 0;
    std::string Name;
    int16_t Projection = -1;
    uint32_t SelfMagicId = 0;
    int32_t ActIndex = -1;
    uint16_t Size = 0;
    int32_t SkillId = 0;
    int32_t ConfigSkillId = 0;
    std::vector<uint16_t> TargetBattleSites;
    std::vector<uint16_t> TargetIds;

    // Ignores markers; a damage right after a critical mark takes the mark's target and type. Inline
    // below: a bout's decode adds every result through it.
    void AddChildCmd(Pooled<ClientCmdBase> command);
    bool HasLastTargetCmd() const;
    // The first last-target child's target, or 0.
    int32_t GetLastTargetID() const;
    // The battle ids of the children's deaths of die type 0, in child order.
    std::vector<int32_t> GetAllDelWarrior() const;
    const std::vector<Pooled<ClientCmdBase>>& ChildCmds() const { return m_ChildCmds; }
    bool cmdFinder(const ClientCmdBase* command) const
    {
        return command != nullptr && command->CmdType == cmdFinder_Target;
    }
    // The latest start over the unit's behaviours that cannot be ignored (at least attackedDelayTime), and
    // in dieDelayTime how far the ignorable start lies from it; attackedDelayTime alone without the unit.
    static int GetAttackDelayTime(int attackedDelayTime, int attackId, int& dieDelayTime);
    // The latest end over the unit's behaviours that cannot be ignored; 0 without the unit.
    static int GetActionUnitLifeTime(int cmdType, int index);

    // The skill's groups (walk out, skill name, effects), then the children's actions merged in by their
    // start times, then the walks back; the children go back to their pools.
    bool Parse() override;
    void Reset() override;

private:
    struct Merge;

    // A walk back of a fighter to the site of `toward` on its own side.
    static void AddGoBack(ActionGroup& group, int fighter, int toward, int delay, float speed);
    void ParseLoneLastTarget();
    void ParseSkill(CSkillCL& skill);
    void MergeChildren(Merge& merge);
    void ParseChildrenOnly();
    // Counter and critical rules on a child's action before it moves to the attack's group.
    void PrepareChildAction(const ClientCmdBase& child, CAction& action) const;
    void ReleaseChildren();
    void LogPlayed() const;

    std::vector<Pooled<ClientCmdBase>> m_ChildCmds;
    ClientCmdBase* m_TmpLastCmd = nullptr;
    // The merge table of damage and heal numbers while parsing: target (negative for heals) to number.
    std::map<int32_t, ClientCmdHpChange*> m_TargetHpChange;
};

inline void ClientCmdDo::AddChildCmd(Pooled<ClientCmdBase> command)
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

} // namespace CorvaGame
