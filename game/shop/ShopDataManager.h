#pragma once
// The NPC shop: the open shop as the server sends it, the window each shop type opens, a pet shop's
// goods by carry level, the buy-back list, the stock updates, the faction shop, the purchase, buy-back,
// money exchange and one-key purchase requests, and the sell list with its picks, total and sale. The
// manager checks no money, stock or space: the server decides. Records and lists handed to scripts are
// the manager's own, shared and read-only. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/utility/PooledRecord.h"
#include "game/app/BaseDataManager.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class TradeNpcShopNumNtf;
class FACTION_SHOP_ITEM_INFO;
class InGodExchItemAck;
class SHOP_ITEM_INFO;
class TradeNpcBuyAck;
class TradeNpcBuyBackItemNtf;
class TradeNpcBuyBackNtf;
class TradeNpcFactionShopNtf;
class TradeNpcShopNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class m_ITEM_INFO;

// One good of a shop, copied from the server's record; pooled.
class m_SHOP_ITEM_INFO : public CorvaFramework::PooledRecord<m_SHOP_ITEM_INFO>
{
public:
    uint16_t id = 0;  // the item id; in a pet shop the pet id
    uint16_t num = 0; // stock
    uint32_t last_refresh_time = 0;
    uint32_t refresh_time = 0;
    uint32_t price = 0;
    uint32_t discount = 0;

    static CorvaFramework::ObjectPool<m_SHOP_ITEM_INFO>& Pool();
    static std::shared_ptr<m_SHOP_ITEM_INFO> Create(const NetworkProtocol::SHOP_ITEM_INFO& info);
    // A pooled record as it is; Clean gives it back to the pool, which resets it.
    using PooledRecord::Create;
    void Reset() { Reset(*this); }
    static void Reset(m_SHOP_ITEM_INFO& info);
};

// One good of the faction shop, copied from the server's record; pooled.
class m_Faction_SHOP_ITEM_INFO : public CorvaFramework::PooledRecord<m_Faction_SHOP_ITEM_INFO>
{
public:
    uint16_t id = 0;  // item id
    uint16_t num = 0; // stock
    uint32_t gold_bind = 0;
    uint32_t contribution = 0;

    static CorvaFramework::ObjectPool<m_Faction_SHOP_ITEM_INFO>& Pool();
    static std::shared_ptr<m_Faction_SHOP_ITEM_INFO>
    Create(const NetworkProtocol::FACTION_SHOP_ITEM_INFO& info);
    using PooledRecord::Create;
    void Reset() { Reset(*this); }
    static void Reset(m_Faction_SHOP_ITEM_INFO& info);
};

// The open shop. The counts never exceed their lists: a notice's count larger than its array counts
// what arrived.
class ShopInfo
{
public:
    uint16_t shop_id = 0;
    uint8_t shop_type = 0; // 0 ordinary, 1 pet, 2 bag, 3 exchange
    uint8_t cost_type = 0; // the currency of the prices; 101 in the faction shop
    uint16_t select_item_id = 0;
    uint8_t item_count = 0;
    std::vector<std::shared_ptr<m_SHOP_ITEM_INFO>> item_list;
    uint8_t buy_back_item_count = 0;
    std::vector<std::shared_ptr<m_ITEM_INFO>> buy_back_item_list;
    uint8_t reset_count = 0;
    std::vector<std::shared_ptr<m_Faction_SHOP_ITEM_INFO>> factionItem_list;

    // Every count 0, every record back to its pool.
    void Clear();
    void SetShopInfo(const NetworkProtocol::TradeNpcShopNtf& protocol);
};

// One entry of the sell list: a bag item and the pieces picked for selling.
class SellItemInfo
{
public:
    uint64_t guid = 0;
    int32_t SelectedTimes = 0;

    SellItemInfo(uint64_t itemGuid, int32_t times) : guid(itemGuid), SelectedTimes(times) {}
    void ResetSelectedTimes() { SelectedTimes = 0; }
};

class ShopDataManager : public BaseDataManager<ShopDataManager>
{
public:
    using GoodPtr = std::shared_ptr<const m_SHOP_ITEM_INFO>;
    using FactionGoodPtr = std::shared_ptr<const m_Faction_SHOP_ITEM_INFO>;
    using ItemInfoPtr = std::shared_ptr<const m_ITEM_INFO>;
    using LevelList = std::shared_ptr<const std::vector<uint32_t>>;

    // ShopInfo.cost_type of the faction shop.
    static constexpr uint8_t FactionCostType = 101;
    // A stock of this value is stored without telling the windows.
    static constexpr uint16_t SilentStock = 0xFFFF;
    // The most goods one one-key purchase names: its count is one byte.
    static constexpr size_t MaxOneKeyEntries = 255;

    ShopDataManager();

    // ---- lifecycle, shop messages and requests (ShopDataManager.cpp) -------------------------------
    // Registers the window requests.
    void Initialization() override;
    // The last shop, its buy-back list and the default selection stay until the next shop message.
    void Clear() override {}

    void SetShopInfo(const NetworkProtocol::TradeNpcShopNtf& protocol);
    void SetFactionShopInfo(const NetworkProtocol::TradeNpcFactionShopNtf& protocol);
    void OnReceiveNpcShopNumNtf(uint16_t shop_id, uint16_t item_index, uint16_t item_amount);
    void OnReceiveNpcShopNumNtf(const NetworkProtocol::TradeNpcShopNumNtf& notice);
    void OnReceiveFactionShopNumNtf(uint16_t shop_id, uint16_t item_id, uint16_t item_amount);
    void OnRev_TradeNpcBuyBackNtf(const NetworkProtocol::TradeNpcBuyBackNtf& protocol);
    void OnRev_TradeNpcBuyBackItemNtf(const NetworkProtocol::TradeNpcBuyBackItemNtf& protocol);
    void OnRecv_InGodExchItemAck(const NetworkProtocol::InGodExchItemAck& protocol);
    // A purchase's acknowledgement changes nothing.
    void OnRev_TradeNpcBuyAck(const NetworkProtocol::TradeNpcBuyAck& /*protocol*/) {}

    void OnRecvBuyItemReq(const CorvaFramework::BaseMessage& message);
    void OnRecvBuyBackItemReq(const CorvaFramework::BaseMessage& message);
    void OnRecvBuyFactionShopItemReq(const CorvaFramework::BaseMessage& message);
    void OnRefreshFactionShopReq(const CorvaFramework::BaseMessage& message);
    void OnExchangeMoneyReq(const CorvaFramework::BaseMessage& message);
    // Sends the ids and as many amounts; refused, with one line, for fewer amounts than ids or more than
    // MaxOneKeyEntries ids.
    void OneKeyPurchase(const std::vector<uint16_t>& item_ids, const std::vector<uint16_t>& item_amount);

    // Opens the window of a shop type; other types open nothing.
    void CheckOpenWndType(int32_t type, const std::string& parameter);

    // ---- queries (ShopGoods.cpp) -------------------------------------------------------------------
    const ShopInfo& GetShopData() const { return m_ShopData; }
    void SetDefaultSelectItem(uint16_t ItemID) { m_DefaultSelectItemID = ItemID; }
    uint16_t GetDefaultSelectItem() const { return m_DefaultSelectItemID; }
    // 1-based; 1 without a default or when it is not on sale.
    int32_t GetDefaultSelectItemIndex() const;
    // (carry level, its 1-based place among the levels, the good's 1-based place in its level); empty
    // when the default good is not in the pet shop.
    std::vector<int32_t> GetDefaultPetSelectIndex() const;
    GoodPtr GetItemInfoByIndex(int32_t index) const;
    GoodPtr GetItemInfoById(int32_t id) const;
    FactionGoodPtr GetFactionShopItemInfoByIndex(int32_t index) const;
    ItemInfoPtr GetBuyBackItemInfoByIndex(int32_t index) const;
    uint8_t GetItemShopCostType() const { return m_ShopData.cost_type; }
    int32_t GetItemCount() const { return m_ShopData.item_count; }
    int32_t GetBuyBackItemCount() const { return static_cast<int32_t>(m_BuyBackList.size()); }
    // The shop's own field, so 0 without a shop (the cleared shop), not the script face's -1: the face
    // hands the manager's answer on unchanged.
    int32_t GetFactionShopResetCount() const { return m_ShopData.reset_count; }
    // Ascending.
    LevelList GetPetCarryLevelList() const { return m_CarryLevels; }
    int32_t GetPetCountByLevel(uint32_t carryLevel) const;
    // Null for a level that is not present. An index outside a present level's list, like one outside
    // the carry levels below, throws std::out_of_range, which a calling script sees as its error: the
    // windows keep to GetPetCountByLevel and GetPetCarryLevelList.
    GoodPtr GetPetInfoByIndex(uint32_t carryLevel, int32_t index) const;
    uint32_t GetPetCarryLevelByIndex(int32_t index) const;

    // ---- selling (ShopSell.cpp) --------------------------------------------------------------------
    // The sellable items of the bag, then of the token bag, in slot order, none picked.
    void RefreshSellInfo();
    void RestItemInfo();
    void SetItemSelectedStatus(uint64_t itemGUID);
    void SetItemUnSelectedStatus(uint64_t itemGUID);
    int32_t GetItemSelectedTimes(uint64_t itemGUID) const;
    uint16_t GetItemModelIDByIndex(int32_t index) const;
    uint64_t GetItemGUIDByIndex(int32_t index) const;
    uint16_t GetItemNumByIndex(int32_t index) const;
    int32_t GetCurSelectedSellItemIndex() const { return m_CurSelectedSellItemIndex; }
    // The price of everything picked; an item that has left every bag counts for nothing.
    int64_t GetCurSelectedAllSellItemPrice() const;
    void SelectAllBuyBackItem();
    void UnSelectAllBuyBackItem();
    // Sells everything picked in one request, also when nothing is.
    void OnRecvSellItemReq(const CorvaFramework::BaseMessage& message);
    void SendSellReq(uint64_t guid, uint16_t amount);
    const std::vector<SellItemInfo>& GetSellItemInfo() const { return m_SellItemInfo; }
    const std::vector<int32_t>& GetSelectedSellItemIndexList() const { return mySelectedSellItemIndexList; }

private:
    using GoodList = std::vector<std::shared_ptr<m_SHOP_ITEM_INFO>>;

    // ShopGoods.cpp
    void SortByDefaultId();
    void AnalyzePetInfo();
    void FillBuyBackList();
    // The goods the counts cover: never past the list.
    size_t GoodsCount() const;
    // The pet goods, the carry levels and the buy-back list emptied.
    void ForgetShopViews();

    // ShopSell.cpp
    // The item's pieces now; none for an item in no bag.
    static std::optional<int32_t> ItemAmount(uint64_t guid);
    void Unpick(int32_t index);

    ShopInfo m_ShopData;
    Platform::Runtime::OrderedDictionary<uint32_t, GoodList> m_PetInfos;
    std::shared_ptr<std::vector<uint32_t>> m_CarryLevels = std::make_shared<std::vector<uint32_t>>();
    std::vector<std::shared_ptr<m_ITEM_INFO>> m_BuyBackList;
    uint16_t m_DefaultSelectItemID = 0;
    std::vector<SellItemInfo> m_SellItemInfo;
    std::vector<int32_t> mySelectedSellItemIndexList;
    int32_t m_CurSelectedSellItemIndex = -1;
};

// Installs the shop manager in the feature registry and its rows of the game server module.
void RegisterShopServices();

} // namespace CorvaGame
