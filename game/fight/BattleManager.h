#pragma once
// The fight roles: one role of type Actor per fighter, registered under the fighter id, dressed and placed
// from the fighter's record; which fighter is the own player and which fight role was clicked last; the
// effect tables of pets and guards to re-apply to their fight roles. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "framework/base/Singleton.h"
#include "game/app/Manager.h"
#include "game/role/core/RoleFight.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaFramework
{
class BaseMessage;
} // namespace CorvaFramework

namespace CorvaGame
{

class Role;

class BattleManager : public CorvaFramework::Singleton<BattleManager>
{
public:
    // The model of a fighter whose shape has no avatar model.
    static constexpr int DefaultModelId = 5101;

    ~BattleManager();

    // Listens to role clicks (again on a repeated call, never twice).
    void OnInitialization();
    void OnRelease();

    // The fight role of a fighter; the weapon is the equipment model id already.
    void PushRole(const NetworkProtocol::FIGHTER_INFO& info, uint16_t weaponModelId);
    Role* GetRoleByBattleID(uint32_t fighterId) const;
    void DelRole(Role* role);
    void DelAllRole();
    void OnRoleClickMessage(const CorvaFramework::BaseMessage& message);

    // The effect ids of a skill's presentation for a role template, for preloading; none without a
    // configuration, its row or its groups. Ids may repeat in every list.
    static std::optional<std::vector<int>> GetAllEffectIdsByTemplateId(int templateId, uint16_t skillId, int weaponId);
    // Appends the skill's ids; nothing for no list or skill 0. The weapon is not used.
    static void AddEffectIds(std::vector<int>* effects, int id, uint16_t skillId, int weaponId);
    // The ids of every skill-spell row of the job (or of every job).
    static void GetRoleAllEffectIds(std::vector<int>* effects, int job, uint16_t roleId, int weaponId);
    static std::optional<std::vector<int>> GetGuardAllEffectIds(uint16_t guardId);
    static std::optional<std::vector<int>> GetPetAllEffectIds(uint16_t petId);

    // The renderers whose shared material a fight shader took, by model id (the fight view's map).
    RoleFight::SharedRendererMap& sharedMaterialDic = RoleFight::SharedRenderers();
    std::map<uint64_t, std::map<int64_t, int32_t>> PetEffectCache;
    std::map<uint64_t, std::map<int64_t, int32_t>> GuardQualityEffectCache;
    // The pet manager's skill ids of a pet template, installed by the pet manager; none without a list.
    std::function<std::optional<std::vector<uint16_t>>(uint16_t petId)> GetPetSkillsByPetId;
    uint64_t PlayerSelfId = 0;
    uint64_t RoleSelectedId = 0;

private:
    bool m_Listening = false;
};

// The battle manager's place in the client kernel's slot 7 ("CorvaGame.BattleManager"): the kernel
// creates it with the other managers, which initialises the one battle manager (its click message), and
// releases it at shutdown (ids cleared, message unregistered). The battle manager is a plain single
// instance, since the fight layer reaches it before and after the kernel's managers live, so the slot
// holds this stand-in; Managers::BattleMgr answers the battle manager itself while the slot is created.
class BattleManagerSlot final : public Manager
{
protected:
    bool OnInitialization() override;
    void OnRelease() override;
};

} // namespace CorvaGame
