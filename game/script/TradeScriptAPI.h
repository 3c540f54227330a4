#pragma once
// The few functions of "LD" over the shop, stall and trade managers whose results the binding cannot
// take as the managers give them: a manager's shared list goes out as a read-only view of that list, so
// a window that keeps it sees it change. Everything else of these managers is bound directly. Main
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/economy/StallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"

namespace CorvaGame
{

class m_ITEM_INFO;
class Pet_Detail_Info;

class TradeScriptAPI
{
public:
    using PutAways = CorvaFramework::KeyListView<StallDataManager::PutAwayPtr>;
    using Records = CorvaFramework::KeyListView<StallDataManager::RecordPtr>;
    using Items = CorvaFramework::KeyListView<std::shared_ptr<m_ITEM_INFO>>;
    using Pets = CorvaFramework::KeyListView<std::shared_ptr<Pet_Detail_Info>>;
    using Levels = CorvaFramework::KeyListView<uint32_t>;

    // The pet shop's own carry levels; the list stays the same object across shops.
    static Levels GetPetCarryLevelList();

    // The stall's own lists (the goods pruned first), changed and emptied in place; an entry by index is
    // the listed record itself, still readable after it left the list.
    static PutAways GetPutAwayItemInfos();
    static PutAways GetPutAwayPetInfos();
    static std::shared_ptr<const PutAway_Info> GetPutAwayItemInfoByIndex(int32_t index);
    static std::shared_ptr<const PutAway_Info> GetPutAwayPetInfoByIndex(int32_t index);
    static Records GetTradingRecordInfos();

    // The trade's offers: the manager's own lists, emptied in place when a trade ends.
    static Items GetMyItemInfosInTrading();
    static Items GetAnotherItemInfosInTrading();
    static Pets GetMyPetInfosInTrading();
    static Pets GetAnotherPetInfosInTrading();
};

} // namespace CorvaGame
