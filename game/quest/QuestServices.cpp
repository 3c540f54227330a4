// The quest layer's registration: the manager in the feature registry, its game-server rows, the quest
// mark of an NPC coming into view and the server's text-driven windows.

#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterQuestServices()
{
    LogicDataManager::RegisterFeature("QuestDataManager", 1,
                                      []() -> IBaseDataManager& { return QuestDataManager::Instance(); });
    ManagerRoutes::InstallQuestDataManager<QuestDataManager>();
    RoleCustomHooks::Current().OnInitNpcState = [](uint64_t guid, uint16_t templateId)
    { QuestDataManager::Instance().OnInitNpcState(guid, templateId); };
    RegisterQuestForms();
}

} // namespace CorvaGame
