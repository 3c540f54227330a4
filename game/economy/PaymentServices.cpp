// The recharge layer's registration: the manager in the feature registry. It takes no server rows.

#include "game/app/LogicDataManager.h"
#include "game/economy/PaymentDataManager.h"

namespace CorvaGame
{

void RegisterPaymentServices()
{
    LogicDataManager::RegisterFeature("PaymentDataManager", 25,
                                      []() -> IBaseDataManager& { return PaymentDataManager::Instance(); });
}

} // namespace CorvaGame
