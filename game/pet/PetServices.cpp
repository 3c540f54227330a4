// The pet layer's registration: the manager in the feature registry, the pet rows of the game server
// module, and the pet answers the roles ask for (a pet's attribute notices, its leaving the scene, the
// pet shown in the world, the effect node), the fight's pet table, born skills and the chat's own-pet check.

#include "game/app/LogicDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleNeighbours.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using namespace NetworkProtocol;

void RegisterPetServices()
{
    LogicDataManager::RegisterFeature("PetDataManager", 4,
                                      []() -> IBaseDataManager& { return PetDataManager::Instance(); });
    ManagerRoutes::InstallPetDataManager<PetDataManager>();
    RoleCustomHooks& roles = RoleCustomHooks::Current();
    roles.RecvPetAttr = [](uint64_t guid, const RoleAttrNtf& notice)
    { PetDataManager::Instance().RecvPetAttr(guid, notice); };
    roles.RecvPetAttrExt = [](uint64_t guid, const RoleAttrExtNtf& notice)
    { PetDataManager::Instance().RecvPetAttrExt(guid, notice); };
    roles.OnRecv_PetDisappearNtf = [](uint64_t guid)
    { PetDataManager::Instance().OnRecv_PetDisappearNtf(guid); };
    RoleNeighbours::Current().GetPetDisplayGUID = []()
    { return PetDataManager::Instance().GetPetDisplayGUID(); };
    roles.GetPetEffectMountNode = [](int32_t shape)
    { return PetDataManager::GetEffectMountNodeByModelId(shape); };
    FightPetSource::Current() = {[]() { return PetDataManager::Instance().GetPetData(); },
                                 []() { return PetDataManager::Instance().GetCurFightPet(); },
                                 [](uint64_t guid) { PetDataManager::Instance().SetCurFightPet(guid); }};
    BattleManager::Instance().GetPetSkillsByPetId = [](uint16_t petId) -> std::optional<std::vector<uint16_t>>
    {
        const PetDataManager::SkillListPtr skills = PetDataManager::Instance().GetPetSkillsByPetId(petId);
        if (skills == nullptr)
        {
            return std::nullopt;
        }
        std::vector<uint16_t> ids;
        ids.reserve(skills->size());
        for (const auto& skill : *skills)
        {
            if (skill != nullptr)
            {
                ids.push_back(skill->skill_id);
            }
        }
        return ids;
    };
    ChatHooks::Current().IsOwnPet = [](uint64_t guid)
    { return PetDataManager::Instance().GetPetInfoByGUID(guid) != nullptr; };
}

} // namespace CorvaGame
