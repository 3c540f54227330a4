#include "game/script/TradeScriptAPI.h"

#include <utility>

#include "game/shop/ShopDataManager.h"

namespace CorvaGame
{

namespace
{

template <class K> CorvaFramework::KeyListView<K> Listed(std::shared_ptr<const std::vector<K>> held)
{
    return CorvaFramework::KeyListView<K>(std::move(held));
}

} // namespace

TradeScriptAPI::Levels TradeScriptAPI::GetPetCarryLevelList()
{
    return Listed(ShopDataManager::Instance().GetPetCarryLevelList());
}

TradeScriptAPI::PutAways TradeScriptAPI::GetPutAwayItemInfos()
{
    return Listed(StallDataManager::Instance().GetPutAwayItemInfos());
}

TradeScriptAPI::PutAways TradeScriptAPI::GetPutAwayPetInfos()
{
    return Listed(StallDataManager::Instance().GetPutAwayPetInfos());
}

std::shared_ptr<const PutAway_Info> TradeScriptAPI::GetPutAwayItemInfoByIndex(int32_t index)
{
    return StallDataManager::Instance().GetPutAwayItemInfoByIndex(index);
}

std::shared_ptr<const PutAway_Info> TradeScriptAPI::GetPutAwayPetInfoByIndex(int32_t index)
{
    return StallDataManager::Instance().GetPutAwayPetInfoByIndex(index);
}

TradeScriptAPI::Records TradeScriptAPI::GetTradingRecordInfos()
{
    return Listed(StallDataManager::Instance().GetTradingRecordInfos());
}

TradeScriptAPI::Items TradeScriptAPI::GetMyItemInfosInTrading()
{
    return Listed(TradeP2PDataManager::Instance().GetMyItemInfosInTrading());
}

TradeScriptAPI::Items TradeScriptAPI::GetAnotherItemInfosInTrading()
{
    return Listed(TradeP2PDataManager::Instance().GetAnotherItemInfosInTrading());
}

TradeScriptAPI::Pets TradeScriptAPI::GetMyPetInfosInTrading()
{
    return Listed(TradeP2PDataManager::Instance().GetMyPetInfosInTrading());
}

TradeScriptAPI::Pets TradeScriptAPI::GetAnotherPetInfosInTrading()
{
    return Listed(TradeP2PDataManager::Instance().GetAnotherPetInfosInTrading());
}

} // namespace CorvaGame
