// The pet layer's registration: the manager in the feature registry, the pet rows of the game server
// module, and the pet answers the roles ask for (a pet's attribute notices, its leaving the scene, the
// pet shown in the world).

#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/pet/PetDataManager.h"
#include "game/role/RoleCustomNotices.h"
#include "game/role/RoleNeighbours.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (PetDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

void RegisterPetServices()
{
    LogicDataManager::RegisterFeature("PetDataManager",
                                      []() -> IBaseDataManager& { return PetDataManager::Instance(); });
    Forward<PetSkillListNtf::protocolid>("PetDataManager.OnRecv_PetSkillListNtf",
                                         &PetDataManager::OnRecv_PetSkillListNtf);
    Forward<PetSlotNtf::protocolid>("PetDataManager.OnRecv_PetSlotNtf", &PetDataManager::OnRecv_PetSlotNtf);
    Forward<PetInfoNtf::protocolid>("PetDataManager.OnRecv_PetInfoNtf", &PetDataManager::OnRecv_PetInfoNtf);
    Forward<PetItemUseCntNtf::protocolid>("PetDataManager.OnRecv_PetItemUseCntNtf",
                                          &PetDataManager::OnRecv_PetItemUseCntNtf);
    Forward<PetDestroyNtf::protocolid>("PetDataManager.OnRecv_PetDestroyNtf",
                                       &PetDataManager::OnRecv_PetDestroyNtf);
    Forward<PetOpeAck::protocolid>("PetDataManager.OnRecv_PetOpeAck", &PetDataManager::OnRecv_PetOpeAck);
    Forward<PetAppearNtf::protocolid>("PetDataManager.OnRecv_PetAppear", &PetDataManager::OnRecv_PetAppear);
    Forward<PetPreBlendAck::protocolid>("PetDataManager.OnRecv_PetPreBlendAck",
                                        &PetDataManager::OnRecv_PetPreBlendAck);
    RoleCustomHooks& roles = RoleCustomHooks::Current();
    roles.RecvPetAttr = [](uint64_t guid, const RoleAttrNtf& notice)
    { PetDataManager::Instance().RecvPetAttr(guid, notice); };
    roles.RecvPetAttrExt = [](uint64_t guid, const RoleAttrExtNtf& notice)
    { PetDataManager::Instance().RecvPetAttrExt(guid, notice); };
    roles.OnRecv_PetDisappearNtf = [](uint64_t guid)
    { PetDataManager::Instance().OnRecv_PetDisappearNtf(guid); };
    RoleNeighbours::Current().GetPetDisplayGUID = []()
    { return PetDataManager::Instance().GetPetDisplayGUID(); };
}

} // namespace CorvaGame
