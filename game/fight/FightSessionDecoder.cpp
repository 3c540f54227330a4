/*
 * Connects the fight-script decoder to the running fight session. The installed function takes one
 * bout's script, resets the session's own decoder, and lets it read and change the session through
 * a small host adapter. Each command tree that comes back is then parsed and handed on in the same
 * order. Everything works on the one FightDataManager instance, so decoding also changes live
 * state: fighters join, die types are set and buffs are announced while the script is being read.
 */
#include "game/fight/FightSessionDecoder.h"

#include "framework/base/ClassStatic.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightBoutScript.h"
#include "game/fight/FightDataImpl.h"
#include "game/fight/FightDataManager.h"
#include "game/role/Role.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleModel.h"
#include "game/role/RoleOutbox.h"
#include "game/role/RoleWeapon.h"
#include "protocol/messages/fight_session.h"
#include "tables/skills.h"

namespace CorvaGame
{
namespace
{

// What the decoder reads and writes of the running session.
class SessionHost final : public FightDecodeHost
{
public:
    explicit SessionHost(FightDataManager& session) : m_Session(session) {}

    uint16_t OwnFighter() const override { return m_Session.FighterID; }
    uint16_t OwnPet() const override { return m_Session.SelfPetID; }
    bool IsFighter(uint16_t fighterId) const override { return m_Session.TryGetFightInfo(fighterId) != nullptr; }
    // An empty result means the fighter is unknown, which keeps it apart from a fighter standing
    // at site 0.
    std::optional<uint16_t> SiteOf(uint16_t fighterId) const override
    {
        const auto record = m_Session.TryGetFightInfo(fighterId);
        return record != nullptr ? std::optional<uint16_t>(record->pos) : std::nullopt;
    }
    std::optional<uint16_t> GroupOf(uint16_t fighterId) const override
    {
        const auto record = m_Session.TryGetFightInfo(fighterId);
        return record != nullptr ? std::optional<uint16_t>(record->group_index) : std::nullopt;
    }
    // An id with no record in the session is ignored; no record is made for it.
    void SetDieType(uint16_t fighterId, int32_t dieType) override
    {
        if (const auto record = m_Session.TryGetFightInfo(fighterId))
        {
            record->die_type = dieType;
        }
    }
    void AddBountEndDelRole(uint16_t fighterId) override { m_Session.AddBountEndDelRole(fighterId); }
    void AddJoiningFighter(const NetworkProtocol::FIGHTER_INFO& fighter) override
    {
        // A join counts against the fight's cap as a fighter of the fighter list does.
        if (!m_Session.HasRoomFor(fighter.fighter_id))
        {
            return;
        }
        m_Session.AddFighter(fighter);
        m_Session.AddFighterToScene(fighter);
        // The role is looked up only after AddFighterToScene, because before that step there may
        // be none to find. It is then moved to DisappearPos, so the newcomer does not stand on the
        // field as soon as the script is decoded.
        Role* role = BattleManager::Instance().GetRoleByBattleID(fighter.fighter_id);
        if (RoleModel* model = role != nullptr ? role->Model() : nullptr)
        {
            model->SetLocalPosition(FightDataManager::DisappearPos);
        }
    }
    void OnBuff(uint16_t targetId, uint32_t buffId, uint8_t add) override
    {
        RoleManager* roles = Managers::Role();
        // The buff message goes out only for a target that has a role at this moment; for others
        // it is dropped, not queued.
        if (roles != nullptr && roles->GetRole(targetId, true) != nullptr)
        {
            RoleOutbox::ToBus(GM::BuffAdd, targetId, buffId, add);
        }
    }
    void SetRoleLastUsedSkillId(uint16_t skill) override { m_Session.RoleLastUsedSkillId = skill; }
    void SetPetLastUsedSkillId(uint16_t skill) override { m_Session.PetLastUsedSkillId = skill; }
    // By the template of the actor's fight role and the index of its weapon; 0 for a missing one.
    int32_t SkillConfigId(uint16_t skill, uint16_t actor) const override
    {
        const Role* role = BattleManager::Instance().GetRoleByBattleID(actor);
        const RoleWeapon* weapon = role != nullptr ? role->Weapon() : nullptr;
        // Both fallbacks are independent: a role with template 7 and no weapon asks for (skill, 7,
        // 0), and a missing role asks for (skill, 0, 0).
        return ActionParser::GetSkillConfigId(skill, role != nullptr ? role->TemplateID() : 0,
                                              weapon != nullptr ? weapon->WeaponIndex() : 0);
    }
    std::string SkillName(uint16_t skill) const override
    {
        const auto row = skillDataPool::Instance().Get(skill);
        return row != nullptr ? row->Name : std::string();
    }

private:
    FightDataManager& m_Session;
};

FightTrees DecodeBout(std::span<const uint8_t> script)
{
    FightDataManager& session = FightDataManager::Instance();
    FightDataImpl& decoder = session.FightDataParser;
    // Must come before Parse, as the session keeps one decoder object and uses it again for every
    // bout.
    decoder.BeginParse();
    SessionHost host(session);
    FightTrees trees;
    for (Pooled<ClientCmdDo>& tree : decoder.Parse(script, host))
    {
        // Parsed while still held here, so the caller receives only trees whose own Parse has
        // already run.
        tree->Parse();
        trees.emplace_back(std::move(tree));
    }
    return trees;
}

} // namespace

void InstallFightSessionDecoder()
{
    FightBoutScript::SetDecoder(&DecodeBout);
}

} // namespace CorvaGame
