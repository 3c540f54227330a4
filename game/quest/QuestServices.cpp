// The quest layer's registration: the manager in the feature registry, its game-server rows, the quest
// mark of an NPC coming into view and the server's text-driven windows.

#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (QuestDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

void RegisterQuestServices()
{
    LogicDataManager::RegisterFeature("QuestDataManager",
                                      []() -> IBaseDataManager& { return QuestDataManager::Instance(); });
    Forward<NpcQuestTalkAck::protocolid>("QuestDataManager.OnRecv_NpcQuestTalkAck",
                                         &QuestDataManager::OnRecv_NpcQuestTalkAck);
    Forward<CommitTaskItemNtf::protocolid>("QuestDataManager.OnRecv_CommitTaskItemNtf",
                                           &QuestDataManager::OnRecv_CommitTaskItemNtf);
    Forward<QuestAddNtf::protocolid>("QuestDataManager.OnRecv_QuestAddNtf",
                                     &QuestDataManager::OnRecv_QuestAddNtf);
    Forward<QuestAddListNtf::protocolid>("QuestDataManager.OnRecv_QuestAddListNtf",
                                         &QuestDataManager::OnRecv_QuestAddListNtf);
    Forward<QuestStateNtf::protocolid>("QuestDataManager.OnRecv_QuestStateNtf",
                                       &QuestDataManager::OnRecv_QuestStateNtf);
    Forward<QuestTrackCountNtf::protocolid>("QuestDataManager.OnRecv_QuestTrackCountNtf",
                                            &QuestDataManager::OnRecv_QuestTrackCountNtf);
    Forward<QuestNpcStateNtf::protocolid>("QuestDataManager.OnRecv_QuestNpcStateNtf",
                                          &QuestDataManager::OnRecv_QuestNpcStateNtf);
    Forward<TeamLeaderOprNtf::protocolid>("QuestDataManager.OnRecv_TeamLeaderOprNtf",
                                          &QuestDataManager::OnRecv_TeamLeaderOprNtf);
    Forward<TeloportationAck::protocolid>("QuestDataManager.OnRecv_TeloportationAck",
                                          &QuestDataManager::OnRecv_TeloportationAck);
    RoleCustomHooks::Current().OnInitNpcState = [](uint64_t guid, uint16_t templateId)
    { QuestDataManager::Instance().OnInitNpcState(guid, templateId); };
    RegisterQuestForms();
}

} // namespace CorvaGame
