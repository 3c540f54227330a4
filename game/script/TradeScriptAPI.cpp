#include "game/script/TradeScriptAPI.h"

#include <utility>

#include "game/shop/ShopDataManager.h"

namespace CorvaGame
{

namespace
{

TradeScriptAPI::PutAways Copies(const std::vector<PutAway_Info>& entries)
{
    TradeScriptAPI::PutAways copies;
    copies.reserve(entries.size());
    for (const PutAway_Info& entry : entries)
    {
        copies.push_back(std::make_shared<const PutAway_Info>(entry));
    }
    return copies;
}

std::shared_ptr<const PutAway_Info> Copy(const PutAway_Info* entry)
{
    return entry != nullptr ? std::make_shared<const PutAway_Info>(*entry) : nullptr;
}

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
    return Copies(StallDataManager::Instance().GetPutAwayItemInfos());
}

TradeScriptAPI::PutAways TradeScriptAPI::GetPutAwayPetInfos()
{
    return Copies(StallDataManager::Instance().GetPutAwayPetInfos());
}

std::shared_ptr<const PutAway_Info> TradeScriptAPI::GetPutAwayItemInfoByIndex(int32_t index)
{
    return Copy(StallDataManager::Instance().GetPutAwayItemInfoByIndex(index));
}

std::shared_ptr<const PutAway_Info> TradeScriptAPI::GetPutAwayPetInfoByIndex(int32_t index)
{
    return Copy(StallDataManager::Instance().GetPutAwayPetInfoByIndex(index));
}

TradeScriptAPI::Records TradeScriptAPI::GetTradingRecordInfos()
{
    const std::vector<TradingRecord_Info>& held = StallDataManager::Instance().GetTradingRecordInfos();
    Records records;
    records.reserve(held.size());
    for (const TradingRecord_Info& record : held)
    {
        records.push_back(std::make_shared<const TradingRecord_Info>(record));
    }
    return records;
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
