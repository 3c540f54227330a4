// The ladder's registration: the manager in the feature registry and its rows of the chat and social
// module.

#include "game/activity/LadderServices.h"

#include "game/activity/LadderDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (LadderDataManager::*operation)(const Message&))
{
    InstallManagerOperation<ClientCSRouting, Id>(slot, operation);
}

} // namespace

void RegisterLadderServices()
{
    LogicDataManager::RegisterFeature("LadderDataManager",
                                      []() -> IBaseDataManager& { return LadderDataManager::Instance(); });
    Forward<LadderChallengeResNtf::protocolid>("LadderDataManager.OnRecv_LadderChallengeResNtf",
                                               &LadderDataManager::OnRecv_LadderChallengeResNtf);
    Forward<LadderBeatPlayersNtf::protocolid>("LadderDataManager.OnRecv_LadderBeatPlayersNtf",
                                              &LadderDataManager::OnRecv_LadderBeatPlayersNtf);
    Forward<LadderRecordNtf::protocolid>("LadderDataManager.OnRecv_LadderRecordNtf",
                                         &LadderDataManager::OnRecv_LadderRecordNtf);
    Forward<LadderChallengeCntNtf::protocolid>("LadderDataManager.OnRecv_LadderChallengeCntNtf",
                                               &LadderDataManager::OnRecv_LadderChallengeCntNtf);
}

} // namespace CorvaGame
