// The guard layer's registration: the manager in the feature registry, the guard rows of the game
// server module, and the guard answers the roles ask for (a guard's attribute notice, its effect node).

#include "game/app/LogicDataManager.h"
#include "game/growth/GuardDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/role/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (GuardDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

void RegisterGuardServices()
{
    LogicDataManager::RegisterFeature("GuardDataManager",
                                      []() -> IBaseDataManager& { return GuardDataManager::Instance(); });
    Forward<GuardInfoNtf::protocolid>("GuardDataManager.OnRecv_GuardInfoNtf",
                                      &GuardDataManager::OnRecv_GuardInfoNtf);
    Forward<LineupOpeAck::protocolid>("GuardDataManager.OnRecv_LineupOpeAck",
                                      &GuardDataManager::OnRecv_LineupOpeAck);
    GameServerRouting::Install<GuardOpeAck::protocolid>("growth", [](GuardOpeAck& answer)
                                                        { GuardDataManager::RecvGuardOpeAck(answer); });
    RoleCustomHooks& roles = RoleCustomHooks::Current();
    roles.OnGuardAttrNtf = [](const RoleAttrNtf& notice)
    { GuardDataManager::Instance().RecvGuardAttr(notice); };
    roles.GetGuardEffectNodePath = [](int32_t shape)
    { return GuardDataManager::GetGuardEffectNodePath(shape); };
}

} // namespace CorvaGame
