// The quest layer's registration: the manager in the feature registry and the server's text-driven windows.

#include "game/app/LogicDataManager.h"
#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

void RegisterQuestServices()
{
    LogicDataManager::RegisterFeature("QuestDataManager",
                                      []() -> IBaseDataManager& { return QuestDataManager::Instance(); });
    RegisterQuestForms();
}

} // namespace CorvaGame
