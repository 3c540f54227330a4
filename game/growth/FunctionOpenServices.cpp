// The function-open manager's registration: it has no message rows, only its place in the registry.

#include "game/app/LogicDataManager.h"
#include "game/growth/FunctionOpenDataManager.h"

namespace CorvaGame
{

void RegisterFunctionOpenServices()
{
    LogicDataManager::RegisterFeature(
        "FunctionOpenDataManager", 8, []() -> IBaseDataManager& { return FunctionOpenDataManager::Instance(); });
}

} // namespace CorvaGame
