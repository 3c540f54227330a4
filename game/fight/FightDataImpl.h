#pragma once
// The fight-script decoder: a bout's script decoded, the records the client acts on selected and grouped
// into acts (protocol/fight), and each act turned into a tree of pooled client commands, an attack with
// the results it caused as children. What the records change in the session (deaths, revivals, joining
// fighters, buffs, the bout's skills) goes through the host, which the session implements.

#include "game/fight/ClientCmd.h"
#include "protocol/fight/FightCommand.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace NetworkProtocol
{
class FIGHTER_INFO;
}

namespace CorvaGame
{

// What the decoder reads and writes of the fight session.
class FightDecodeHost
{
public:
    virtual ~FightDecodeHost() = default;

    virtual uint16_t OwnFighter() const = 0;
    virtual uint16_t OwnPet() const = 0;
    virtual bool IsFighter(uint16_t fighterId) const = 0;
    // The fighter's site and side (group index); none without a record.
    virtual std::optional<uint16_t> SiteOf(uint16_t fighterId) const = 0;
    virtual std::optional<uint16_t> GroupOf(uint16_t fighterId) const = 0;
    virtual void SetDieType(uint16_t fighterId, int32_t dieType) = 0;
    virtual void AddBountEndDelRole(uint16_t fighterId) = 0;
    // The fighter joins, its record's site already moved to its side; its fight role is made at once and
    // parked out of sight until the command shows it.
    virtual void AddJoiningFighter(const NetworkProtocol::FIGHTER_INFO& fighter) = 0;
    // A buff record for a role the role manager knows (not the own role): GM.BuffAdd.
    virtual void OnBuff(uint16_t targetId, uint32_t buffId, uint8_t add) = 0;
    virtual void SetRoleLastUsedSkillId(uint16_t skill) = 0;
    virtual void SetPetLastUsedSkillId(uint16_t skill) = 0;
    // The presentation config of a skill for the actor's fight role and weapon; 0 for none.
    virtual int32_t SkillConfigId(uint16_t skill, uint16_t actor) const = 0;
    // The skill's display name; empty without a skill row.
    virtual std::string SkillName(uint16_t skill) const = 0;
};

class FightDataImpl
{
public:
    // Empties the decoded lists and the bout's skills.
    void BeginParse() { ClearData(); }
    void ClearData();

    // The bout's trees from its script, in playback order. A script that stops early (a cut record, an
    // unknown command) gives the trees of what came before; the decode logs why.
    std::vector<Pooled<ClientCmdDo>> Parse(std::span<const uint8_t> script, FightDecodeHost& host);
    // The same from decoded commands.
    std::vector<Pooled<ClientCmdDo>> Build(std::span<const NetworkProtocol::FightCommand> commands,
                                          FightDecodeHost& host);

    int32_t CurBoutPlayerSkillId = 0;
    int32_t CurBoutPetSkillId = 0;

private:
    Pooled<ClientCmdBase> MakeResult(const NetworkProtocol::FightCommand& command, FightDecodeHost& host,
                                     uint8_t messageUnit);
    Pooled<ClientCmdDo> MakeAct(const NetworkProtocol::FightCommand* actDo, FightDecodeHost& host);
};

} // namespace CorvaGame
