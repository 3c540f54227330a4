#include "game/app/Managers.h"

#include "framework/kernel/Framework.h"

namespace CorvaGame
{

bool Managers::CallCondition(ManagerType type)
{
    if (CorvaFramework::Kernels::Modules() == nullptr || !Client::Exists() || !Client::Instance().IsCreated())
    {
        return false;
    }
    IManager* manager = Client::Instance().Manager(type);
    return manager != nullptr && manager->IsCreated();
}

} // namespace CorvaGame
