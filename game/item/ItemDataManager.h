#pragma once
// The item manager: the player's item containers while the client runs, the server's item notices
// applied to them, the queries every window and feature asks, and the send queue through which the
// windows' item requests reach the server once per frame. Main thread only.

#include "framework/utility/Logic_define.h"
#include "game/app/BaseDataManager.h"
#include "game/item/Bag.h"
#include "game/item/ItemDefine.h"
#include "game/item/ItemFSM.h"
#include "game/item/ItemRequests.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/OrderedDictionary.h"
#include "protocol/messages/gs_items.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class ITEM_INFO;
class ItemAddListNtf;
class ItemAddNtf;
class ItemAttrNtf;
class ItemDestroyNtf;
class ItemArrange;
class ItemDrop;
class ItemMove;
class ItemApply;
class ExpandSiteReq;
class OpenWareHouseAck;
class WareHouseInfo;
class PlayerAppearNtf;
class PathfindingNtf;
class ShowLoadingBarNtf;
class DigTreasureNtf;
class SetFlightPointAck;
class ApplyFlightPointAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

using NetworkProtocol::Logic_define::item_equip_site;

class ItemDataManager : public BaseDataManager<ItemDataManager>
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using container_type = Logic_define::container_type;
    using role_attr = Logic_define::role_attr;
    using ItemPtr = std::shared_ptr<ItemData>;
    using BagPtr = std::shared_ptr<Bag>;

    // The kind of a send queue entry: the kinds below RefreshBag become server requests.
    enum class ItemDataMgrMsg : int32_t
    {
        Arrange = 0,
        Use = 1,
        MoveItem = 2,
        ExpandSite = 3,
        OperateWareHouseCoin = 4,
        ItemDataMgrMsg_SendTotal = 5,
        RefreshBag = 5,
        ItemDataMgrMsg_Total = 6,
    };
    struct ItemDataMsg
    {
        int32_t frameIndex = 0;
        ItemDataMgrMsg type = ItemDataMgrMsg::Arrange;
        std::vector<Boxed> args;
    };

    static constexpr int MAX_ADD_ATT = ItemDataLimits::MAX_ADD_ATT;
    static constexpr int MAX_GEM_HOLE = ItemDataLimits::MAX_GEM_HOLE;
    static constexpr int MAX_FLIGHT_MARK = ItemDataLimits::MAX_FLIGHT_MARK;
    static constexpr int MAX_NAME_LENGTH = ItemDataLimits::MAX_NAME_LENGTH;
    static constexpr int MAX_SKILL_NUM = ItemDataLimits::MAX_SKILL_NUM;
    static constexpr const char* LogicScriptName = "ItemDataLogic";

    int32_t MAX_BAG_SLOT = 180;
    int32_t MAX_WAREHOUSE_SIZE = 288;
    int32_t MAX_WAREHOUSE_PET_SIZE = 40;
    // The containers in creation order, at most one per type.
    Platform::Runtime::OrderedDictionary<container_type, BagPtr> allBag;
    // Written by SetMiscData; the manager reads none of it.
    std::unordered_map<Boxed, Boxed, Platform::Runtime::BoxedHash> m_MiscellaneousData;
    std::vector<role_attr> roleAttrNotifyType;
    std::vector<ItemDataMsg> waitForSendList;
    Platform::RoutineHandle _SendQueueRoutine;
    ItemFSM m_FSM;
    // New-item marks by GUID: false new, true seen.
    std::unordered_map<uint64_t, bool> m_selectedState;
    // Offered for quick use, oldest first.
    std::vector<uint64_t> m_quickUseItemGuids;

    // Watched item template ids and the message their changes raise; filled once, never emptied.
    static std::unordered_map<uint16_t, int32_t>& NeedNotifyChangeItems();

    ItemDataManager();
    // ---- core (ItemDataManager.cpp) ------------------------------------------------------------------
    void Initialization() override;
    void Clear() override;

    BagCapacity Capacity() const { return {MAX_BAG_SLOT, MAX_WAREHOUSE_SIZE}; }
    BagPtr GetBag(container_type type) const;
    BagPtr AddBag(container_type type);
    void BagResize();
    // The first record with the GUID over all containers, with its container.
    ItemPtr GetItemInfoInBag(uint64_t itemGuid, BagPtr& bag) const;
    bool AddItemInfoInBag(int32_t bagIndex, ItemPtr item, container_type bagType);
    bool RemoveItemInfoInBag(uint64_t guid);
    std::string ToString() const;

    // The window requests: each queues its kind (OnReqUse with the equip flag moves at once).
    void OnReqArrange(const CorvaFramework::BaseMessage& message);
    void OnReqUse(const CorvaFramework::BaseMessage& message);
    void OnReqMoveItem(const CorvaFramework::BaseMessage& message);
    void OnReqExpandSite(const CorvaFramework::BaseMessage& message);
    void RecvWareHouseCoinOperate(const CorvaFramework::BaseMessage& message);
    void OnRecycleBindCoinReq(const CorvaFramework::BaseMessage& message);
    void OnConsumeAllReq(const CorvaFramework::BaseMessage& message);
    // Entering the game creates the standing containers and follows the own size attributes.
    void OnEnterGameMessage(const CorvaFramework::BaseMessage& message);
    void OnExitGameMessage(const CorvaFramework::BaseMessage& message);
    // The dig and its loading bar drive the state machine.
    void OnDragTreasure(const CorvaFramework::BaseMessage& message);
    void OnBreakLoadingBar(const CorvaFramework::BaseMessage& message);
    void OnLoadingBarFinsh(const CorvaFramework::BaseMessage& message);

    // ---- send queue (ItemSendQueue.cpp) --------------------------------------------------------------
    // Queues a request; a kind already waiting keeps its own entry and the new one is dropped.
    void SendItemDataMsg(ItemDataMgrMsg type, std::vector<Boxed> args = {});
    // One pass of the send routine: the state machine's update, then every waiting entry.
    void RunSendQueue();
    void OnRoleMoveEnd(const CorvaFramework::BaseMessage& message);

    // ---- sync from the server (ItemSync.cpp) ---------------------------------------------------------
    bool ItemAddListNtfRecv(const NetworkProtocol::ItemAddListNtf& proto);
    bool ItemAddNtfRecv(const NetworkProtocol::ItemAddNtf& proto);
    bool ItemAttrNtfRecv(const NetworkProtocol::ItemAttrNtf& proto);
    bool ItemDestroyNtfRecv(const NetworkProtocol::ItemDestroyNtf& proto);
    void OnRecv_RoleAttrNtf();
    void OnRoleAttributeChange(role_attr attr, uint64_t guid, int32_t oldval, int32_t newval);

    // ---- queries (ItemQueries.cpp) -------------------------------------------------------------------
    int32_t GetBagLimit(container_type type) const;
    int32_t GetBagMaxLimit(container_type type) const;
    int32_t GetBagCount(container_type type) const;
    // Empty slots below limitIndex, never past the slot array.
    int32_t GetEmptyIndex(container_type type) const;
    int32_t GetEmptyCount(container_type type) const;
    // Length limitIndex (bounded by the slot array), null slots where no item sits; none without container.
    std::optional<std::vector<ItemPtr>> GetItemsInfoInBag(container_type type) const;
    std::optional<std::vector<uint64_t>> GetAllItemGuidByType(container_type type) const;
    int32_t GetPetWareHouseMaxLimit() const { return MAX_WAREHOUSE_PET_SIZE; }

    ItemPtr GetItemInfoInBag(uint64_t itemGuid) const;
    // A null text reads as GUID 0; a text that is no decimal GUID throws the runtime's FormatException (or
    // OverflowException), as do the other text-GUID forms below.
    ItemPtr GetItemInfoInBagByGUIDStr(const std::optional<std::string>& guid) const;
    ItemPtr GetItemInfoInBag(int32_t index, container_type type) const;
    ItemPtr GetItemInfoInBag(item_equip_site site) const;
    ItemPtr GetItemInfoInBag(Logic_define::item_type type, int32_t subType, int32_t thirdType) const;
    std::vector<ItemPtr> GetItemsInBagByItemId(uint16_t itemId, container_type type) const;
    uint64_t GetItemGuidByIndex(int32_t index, container_type type) const;
    uint16_t GetItemIdByIndex(int32_t index, container_type type) const;
    uint16_t GetItemIdByIndex(item_equip_site site) const;
    uint16_t GetItemIdByGuid(uint64_t guid) const;
    uint16_t GetItemIdByGuid(const std::string& guid) const;
    int32_t GetItemAmountByItemId(uint16_t itemId, container_type type) const;
    std::string GetItemGuidInBagById(uint16_t itemId) const;
    std::string GetItemGuidInBagById(uint16_t itemId, container_type type) const;
    std::string GetItemGuidByid(uint16_t itemId) const { return GetItemGuidInBagById(itemId); }
    std::string GetItemGuidByid(uint16_t itemId, container_type type) const
    {
        return GetItemGuidInBagById(itemId, type);
    }
    std::optional<std::vector<uint64_t>>
    GetItemGuidinBagByMatch(container_type type, const std::function<bool(const ItemData&)>& match) const;
    // The match calls ItemDataLogic.<function>(item); none when the call fails.
    // Also none without a logic script or script module, or for a result that is not a boolean.
    std::optional<std::vector<uint64_t>> GetItemGuidinBagByMatch(container_type type,
                                                                 const std::string& function);
    int32_t GetIdByKeyName(const std::string& keyName) const;
    // The scripts' form: a nil name is refused as an invalid argument.
    int32_t GetIdByKeyName(const std::optional<std::string>& keyName) const;

    static std::string GetItemAttr(int32_t kind, const m_ITEM_INFO* info, const Equip* equip,
                                   const Consumable* consumable, const ItemMaterial* material);
    static std::string GetItemAttr(int32_t kind, const ItemPtr& item);
    // Parses a temporary extension record from ext_data; a block that does not fit answers only the
    // wire fields, with one line naming the GUID.
    static std::string GetItemAttr(int32_t kind, const std::shared_ptr<m_ITEM_INFO>& info);
    std::string GetItemAttrByGuid(int32_t kind, uint64_t guid) const;
    std::string GetItemAttrByIndex(int32_t kind, item_equip_site site) const;
    std::string GetItemAttrByIndex(int32_t kind, int32_t index, container_type type) const;
    std::string GetItemAttrByItemInfo(int32_t kind, const std::shared_ptr<m_ITEM_INFO>& info) const;
    std::string GetItemAttrByItemInfo(int32_t kind, const NetworkProtocol::ITEM_INFO& info) const;
    std::nullptr_t GetItemAttrByVirtualIndex() const { return nullptr; }

    int32_t GetSurprisePosXByGuid(uint64_t guid) const;
    int32_t GetSurprisePosYByGuid(uint64_t guid) const;
    int32_t GetSurpriseMapIdByGuid(uint64_t guid) const;
    int32_t GetSurprisePosXByGuid(const std::string& guid) const;
    int32_t GetSurprisePosYByGuid(const std::string& guid) const;
    int32_t GetSurpriseMapIdByGuid(const std::string& guid) const;
    int32_t GetSurprisePosXByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info) const;
    int32_t GetSurprisePosYByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info) const;
    int32_t GetSurpriseMapIdByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info) const;
    static std::vector<uint16_t> GetEquipSkillByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info,
                                                         int32_t group);

    static int32_t GetEquipSite(uint16_t itemId);
    static int64_t GetEquipEnhanceEffectId(uint16_t itemId, int32_t level);
    std::string GetSuitInfo() const;
    // Each GUID followed by ","; the empty text, without a warning, for a text that does not parse.
    std::string GetPetEquipmentList(const std::optional<std::string>& petGuid) const;

private:
    void AddStates();
    void StartSendQueue();

    // ItemSync.cpp
    bool AddItems(int32_t num, const std::vector<const NetworkProtocol::ITEM_INFO*>& items);
    bool AddItems(const NetworkProtocol::ITEM_INFO& items);
    bool ChangeItems(int32_t num, const std::vector<const NetworkProtocol::ITEM_INFO*>& items);
    bool ChangeItems(const NetworkProtocol::ITEM_INFO& items);
    void AddQuickUseItem(const std::vector<const NetworkProtocol::ITEM_INFO*>& infos);
    void AddUnSelectedItem(const std::vector<const NetworkProtocol::ITEM_INFO*>& infos);
    void DoAddItemAnim(uint16_t itemId);
    void OnNotifyItemChange(const std::vector<uint16_t>& IDs, bool NotifyOnce);
    void OnNotifyItemChange(uint16_t ID);
    static void InitNeedNotifyChangeItems();
    bool AddOne(const NetworkProtocol::ITEM_INFO& info);
    // The items of the list being added, its room kept for the next list.
    std::vector<const NetworkProtocol::ITEM_INFO*> m_ListedScratch;

    // ItemSendQueue.cpp
    void HandleEntry(const ItemDataMsg& entry);
    // The send routine runs while this lives; a manager dropped in tests leaves no routine behind.
    std::shared_ptr<int> m_RoutineLife = std::make_shared<int>(0);

public:
    // ---- operations (ItemOperations.cpp) -------------------------------------------------------------
    // The capacities a self appearance may set; slots are 16-bit.
    static constexpr int32_t MaxCapacity = 65536;

    void SendItemArrange(container_type type);
    void SendItemDrop(uint64_t guid);
    void SendItemApply(uint64_t guid);
    // Needs the own role: it is the source and, in the shorter forms, the target role.
    void SendItemMove(uint64_t guid, container_type target, const std::string& error);
    void SendItemMove(uint64_t guid, container_type target, int16_t site);
    // Between bag and warehouse the site is always -1; nothing for an item held nowhere.
    void SendItemMove(uint64_t guid, container_type target, int16_t site, uint64_t targetRole);
    void SendWareHouseCoinOperate(warehousecoin_operation_type operation, uint64_t amount);
    void SendExpandSiteReq(expand_site_type type);

    bool ItemArrangeRecv(const NetworkProtocol::ItemArrange& proto);
    bool ItemDropRecv(const NetworkProtocol::ItemDrop& proto);
    bool ItemMoveRecv(const NetworkProtocol::ItemMove& proto);
    bool ExpandSiteReqRecv(const NetworkProtocol::ExpandSiteReq& proto);
    bool ItemApplyRecv(const NetworkProtocol::ItemApply& proto);
    void OpenWareHouseAck(const NetworkProtocol::OpenWareHouseAck& proto);
    // The own role's warehouse coin; dropped without an own role.
    void WareHouseInfo(const NetworkProtocol::WareHouseInfo& proto);
    // The own appearance's capacities ("__mb", "__mw", "__mwp"), then every container resized.
    void OnRecv_PlayerAppearNtf(const NetworkProtocol::PlayerAppearNtf& proto);

    void Log(const std::string& text) const;
    void SelectItemInBag(uint64_t guid);
    bool IsUnSelectItem(uint64_t guid) const;
    // The newest entry whose item is still held with a row; entries failing that are removed.
    uint64_t PopQuickUseItem();
    void DeleteQuickUseItem(uint64_t guid);
    // Any value under any key, replacing an earlier value.
    void SetMiscData(const Boxed& key, const Boxed& value);

    // ---- world notices (ItemWorldNotices.cpp) ----------------------------------------------------------
    bool PathfindingNtfRecv(const NetworkProtocol::PathfindingNtf& proto);
    bool ShowLoadingBarNtfRecv(const NetworkProtocol::ShowLoadingBarNtf& proto);
    bool DigTreasureNtfRecv(const NetworkProtocol::DigTreasureNtf& proto);
    bool OnRecv_SetFlightPointAck(const NetworkProtocol::SetFlightPointAck& proto);
    bool OnRecv_ApplyFlightPointAck(const NetworkProtocol::ApplyFlightPointAck& proto);
    void SendTeloportationReqEx(uint16_t mapId, uint16_t x, uint16_t y);
    void SendApplyFlightPointReq(uint64_t guid, uint8_t index);
    void SendSetFlightPointReq(uint64_t guid, uint8_t index, const std::string& name);
};

} // namespace CorvaGame

namespace CorvaGame
{

// The item layer's registration: the manager in the feature registry, its rows of the game server
// module and the own role's attribute notice.
void RegisterItemServices();

} // namespace CorvaGame
