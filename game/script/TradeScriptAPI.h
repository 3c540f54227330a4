#pragma once
// The few functions of "LD" over the shop, stall and trade managers whose results the binding cannot
// take as the managers give them: a shared constant list becomes a list of its shared records, and the
// stall's plain entries (kept by value) become records of their own. Everything else of these managers
// is bound directly. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/economy/StallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"

namespace CorvaGame
{

class m_ITEM_INFO;
class Pet_Detail_Info;

class TradeScriptAPI
{
public:
    using PutAways = std::vector<std::shared_ptr<const PutAway_Info>>;
    using Records = std::vector<std::shared_ptr<const TradingRecord_Info>>;
    using Items = std::vector<std::shared_ptr<m_ITEM_INFO>>;
    using Pets = std::vector<std::shared_ptr<Pet_Detail_Info>>;

    // The pet shop's carry levels, as held now.
    static std::vector<uint32_t> GetPetCarryLevelList();

    // Copies of the stall's entries: a script keeps what it read even when the list changes later.
    static PutAways GetPutAwayItemInfos();
    static PutAways GetPutAwayPetInfos();
    static std::shared_ptr<const PutAway_Info> GetPutAwayItemInfoByIndex(int32_t index);
    static std::shared_ptr<const PutAway_Info> GetPutAwayPetInfoByIndex(int32_t index);
    static Records GetTradingRecordInfos();

    // The trade's offers: the manager's own records, in a new list.
    static Items GetMyItemInfosInTrading();
    static Items GetAnotherItemInfosInTrading();
    static Pets GetMyPetInfosInTrading();
    static Pets GetAnotherPetInfosInTrading();
};

} // namespace CorvaGame
