// The guard layer's registration: the manager in the feature registry, the guard rows of the game
// server module, and the guard answers the roles ask for (a guard's attribute notice, its effect node).

#include "game/app/LogicDataManager.h"
#include "game/growth/GuardDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/role/core/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using namespace NetworkProtocol;

void RegisterGuardServices()
{
    LogicDataManager::RegisterFeature("GuardDataManager", 6,
                                      []() -> IBaseDataManager& { return GuardDataManager::Instance(); });
    ManagerRoutes::InstallGuardDataManager<GuardDataManager>();
    GameServerRouting::Install<GuardOpeAck::protocolid>("growth", [](GuardOpeAck& answer)
                                                        { GuardDataManager::RecvGuardOpeAck(answer); });
    RoleCustomHooks& roles = RoleCustomHooks::Current();
    roles.OnGuardAttrNtf = [](const RoleAttrNtf& notice)
    { GuardDataManager::Instance().RecvGuardAttr(notice); };
    roles.GetGuardEffectNodePath = [](int32_t shape)
    { return GuardDataManager::GetGuardEffectNodePath(shape); };
}

} // namespace CorvaGame
