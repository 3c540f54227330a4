// The battlefield layer's registration: its five rows of the game server module and the scene manager's
// map-entry hook. The manager is not one of the feature registry's managers.

#include "game/activity/PVPServices.h"

#include "game/activity/PVPDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/world/SceneRoleHooks.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (PVPDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

void RegisterPVPServices()
{
    using namespace NetworkProtocol;
    using M = PVPDataManager;
    Forward<PVPBattleFiledEntryNtf::protocolid>("PVPDataManager.OnRecv_PVPBattleFiledEntryNtf",
                                                &M::OnRecv_PVPBattleFiledEntryNtf);
    Forward<PVPBattleFiledTimeNtf::protocolid>("PVPDataManager.OnRecv_PVPBattleFiledTimeNtf",
                                               &M::OnRecv_PVPBattleFiledTimeNtf);
    Forward<PVPBattleFiledReportNtf::protocolid>("PVPDataManager.OnRecv_PVPBattleFiledReportNtf",
                                                 &M::OnRecv_PVPBattleFiledReportNtf);
    Forward<PVPBattleFiledBriefReportNtf::protocolid>("PVPDataManager.OnRecv_PVPBattleFiledBriefReportNtf",
                                                      &M::OnRecv_PVPBattleFiledBriefReportNtf);
    Forward<PVPBattleFiledResultNtf::protocolid>("PVPDataManager.OnRecv_PVPBattleFiledResultNtf",
                                                 &M::OnRecv_PVPBattleFiledResultNtf);
    SceneRoleHooks::Current().EnteredMap = [] { PVPDataManager::Instance().OnEnterMap(); };
}

} // namespace CorvaGame
