/*
 * Answers scripts' questions about items, containers, equipment and guards by asking the data
 * managers and reducing what they return to simple values. Small helpers share the work: Known
 * checks an enumeration's number, SlotItem and SiteItem find an item, and AttrOf, IdOf and
 * SurpriseOf take one fact from it. An equipment site is treated as a slot of the equip container,
 * so both ways of addressing end in the same lookup. For a container outside the listed range the
 * lookup is skipped, and the script gets null, 0, -1, an empty text or an empty or absent list,
 * depending on the method.
 */
#include "game/script/ItemsScriptAPI.h"

#include "game/growth/EnhanceDataManager.h"
#include "game/growth/FunctionOpenDataManager.h"
#include "game/item/Bag.h"
#include "game/item/ItemData.h"
#include "protocol/messages/gs_items.h"

namespace CorvaGame
{

namespace
{

using container_type = ItemsScriptAPI::container_type;
using item_attr = ItemsScriptAPI::item_attr;

// Fetched anew at each call, so no reference to the manager is stored here.
ItemDataManager& ItemMgr()
{
    return ItemDataManager::Instance();
}

EnhanceDataManager& Enhance()
{
    return EnhanceDataManager::Instance();
}

// A script can make any number an enumeration value (TOOLKIT.IntToEnum); only the listed ones reach a
// manager lookup.
bool Known(container_type type)
{
    // The signed conversion lets one test refuse negative numbers. container_type_max is an
    // exclusive end: it is refused itself, and an enumerator placed after it would be refused too.
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < static_cast<int32_t>(container_type::container_type_max);
}

bool Known(item_equip_site site)
{
    const auto value = static_cast<int32_t>(site);
    // site_equip_end is likewise exclusive, so the last accepted site is the number just below it.
    return value >= 0 && value < static_cast<int32_t>(item_equip_site::site_equip_end);
}

bool Known(item_attr type)
{
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < static_cast<int32_t>(item_attr::item_att_max);
}

// Null covers both an unlisted container and a null bag from the manager, so callers test the
// pointer once.
ItemDataManager::BagPtr BagOf(container_type type)
{
    return Known(type) ? ItemMgr().GetBag(type) : nullptr;
}

ItemsScriptAPI::ItemPtr SlotItem(int32_t index, container_type type)
{
    // Only the container is checked; the index goes to the manager as given.
    return Known(type) ? ItemMgr().GetItemInfoInBag(index, type) : nullptr;
}

// The site's number is used directly as the slot index, so site 3 reads slot 3 of the equip
// container. Renumbering item_equip_site would therefore change which slot is read.
ItemsScriptAPI::ItemPtr SiteItem(item_equip_site site)
{
    return Known(site) ? SlotItem(static_cast<int32_t>(site), container_type::container_type_equip) : nullptr;
}

// Callers look the item up before the type is tested, and a null item is passed on to GetItemAttr,
// which decides the text for it.
std::string AttrOf(item_attr type, const ItemsScriptAPI::ItemPtr& item)
{
    return Known(type) ? ItemDataManager::GetItemAttr(static_cast<int32_t>(type), item) : std::string();
}

// Checks Info() as well as the item, since an item may come without it; 0 stands for either case.
uint16_t IdOf(const ItemsScriptAPI::ItemPtr& item)
{
    return item && item->Info() ? item->Info()->id : 0;
}

// The treasure-map data of the item with this GUID; null without the item or the data.
std::shared_ptr<Surprise> SurpriseOf(uint64_t guid)
{
    const ItemsScriptAPI::ItemPtr item = ItemMgr().GetItemInfoInBag(guid);
    // Returns a shared pointer, so the data stays alive after the local item is released.
    return item ? item->surprise : nullptr;
}

} // namespace

// ---- items and containers --------------------------------------------------------------------------

ItemsScriptAPI::ItemPtr ItemsScriptAPI::GetItemInfoInBag(uint64_t itemGuid)
{
    return ItemMgr().GetItemInfoInBag(itemGuid);
}

ItemsScriptAPI::ItemPtr ItemsScriptAPI::GetItemInfoInBag(item_type Type, int32_t SubType, int32_t ThirdType)
{
    return ItemMgr().GetItemInfoInBag(Type, SubType, ThirdType);
}

ItemsScriptAPI::ItemPtr ItemsScriptAPI::GetItemInfoInBag(int32_t bagIndex, container_type bagType)
{
    return SlotItem(bagIndex, bagType);
}

ItemsScriptAPI::ItemPtr ItemsScriptAPI::GetItemInfoInBag(item_equip_site bagIndex)
{
    return SiteItem(bagIndex);
}

int32_t ItemsScriptAPI::GetItemAmountByItemId(uint16_t itemId, container_type bagType)
{
    return Known(bagType) ? ItemMgr().GetItemAmountByItemId(itemId, bagType) : 0;
}

std::string ItemsScriptAPI::GetItemGuidByid(uint16_t id)
{
    return ItemMgr().GetItemGuidInBagById(id);
}

std::string ItemsScriptAPI::GetItemGuidByid(uint16_t id, container_type bagType)
{
    return Known(bagType) ? ItemMgr().GetItemGuidInBagById(id, bagType) : std::string();
}

// The result 0 can mean no item, no treasure-map data or a real coordinate of 0, so it does not
// prove that the item is missing.
int32_t ItemsScriptAPI::GetSurprisePosXByGuid(uint64_t id)
{
    const std::shared_ptr<Surprise> surprise = SurpriseOf(id);
    return surprise ? surprise->x : 0;
}

// The text form leaves reading the GUID to the manager, unlike the numeric form, which goes
// through SurpriseOf.
int32_t ItemsScriptAPI::GetSurprisePosXByGuid(const std::string& id)
{
    return ItemMgr().GetSurprisePosXByGuid(id);
}

int32_t ItemsScriptAPI::GetSurprisePosYByGuid(uint64_t id)
{
    const std::shared_ptr<Surprise> surprise = SurpriseOf(id);
    return surprise ? surprise->y : 0;
}

int32_t ItemsScriptAPI::GetSurprisePosYByGuid(const std::string& id)
{
    return ItemMgr().GetSurprisePosYByGuid(id);
}

int32_t ItemsScriptAPI::GetSurpriseMapIdByGuid(uint64_t id)
{
    const std::shared_ptr<Surprise> surprise = SurpriseOf(id);
    return surprise ? surprise->map_id : 0;
}

int32_t ItemsScriptAPI::GetSurpriseMapIdByGuid(const std::string& id)
{
    return ItemMgr().GetSurpriseMapIdByGuid(id);
}

std::vector<uint16_t> ItemsScriptAPI::GetEquipSkillByItemInfo(const InfoPtr& itemInfo, int32_t type)
{
    return ItemDataManager::GetEquipSkillByItemInfo(itemInfo, type);
}

std::string ItemsScriptAPI::GetItemAttrByGuid(item_attr type, uint64_t itemGuid)
{
    return AttrOf(type, ItemMgr().GetItemInfoInBag(itemGuid));
}

std::string ItemsScriptAPI::GetItemAttrByItemInfo(item_attr type, const WirePtr& info)
{
    // The null test has to come first because the wire record is dereferenced for the call below.
    if (!Known(type) || !info)
    {
        return {};
    }
    return ItemMgr().GetItemAttrByItemInfo(static_cast<int32_t>(type), *info);
}

std::string ItemsScriptAPI::GetItemAttrByItemInfo(item_attr type, const InfoPtr& info)
{
    // Here the pointer itself is handed over, so a null info reaches the manager and is answered
    // there.
    return Known(type) ? ItemMgr().GetItemAttrByItemInfo(static_cast<int32_t>(type), info) : std::string();
}

std::string ItemsScriptAPI::GetItemAttrByIndex(item_attr type, item_equip_site bagIndex)
{
    return AttrOf(type, SiteItem(bagIndex));
}

std::string ItemsScriptAPI::GetItemAttrByIndex(item_attr type, int32_t bagIndex, container_type bagType)
{
    return AttrOf(type, SlotItem(bagIndex, bagType));
}

uint16_t ItemsScriptAPI::GetItemIdByGuid(uint64_t itemGuid)
{
    return IdOf(ItemMgr().GetItemInfoInBag(itemGuid));
}

uint16_t ItemsScriptAPI::GetItemIdByGuid(const std::string& itemGuid)
{
    return ItemMgr().GetItemIdByGuid(itemGuid);
}

// Gives the GUID as a number, whereas GetItemGuidByid gives text; 0 means that no item was found
// in the slot.
uint64_t ItemsScriptAPI::GetItemGuidByIndex(int32_t bagIndex, container_type bagType)
{
    const ItemPtr item = SlotItem(bagIndex, bagType);
    return item ? item->guid : 0;
}

uint16_t ItemsScriptAPI::GetItemIdByIndex(int32_t bagIndex, container_type bagType)
{
    return IdOf(SlotItem(bagIndex, bagType));
}

uint16_t ItemsScriptAPI::GetItemIdByIndex(item_equip_site bagIndex)
{
    return IdOf(SiteItem(bagIndex));
}

// Reads limitIndex, while GetBagMaxLimit reads limitMax of the same bag; without a bag both answer
// 0.
int32_t ItemsScriptAPI::GetBagLimit(container_type bagType)
{
    const ItemDataManager::BagPtr bag = BagOf(bagType);
    return bag ? bag->limitIndex : 0;
}

int32_t ItemsScriptAPI::GetBagMaxLimit(container_type bagType)
{
    const ItemDataManager::BagPtr bag = BagOf(bagType);
    return bag ? bag->limitMax : 0;
}

int32_t ItemsScriptAPI::GetEmptyIndex(container_type bagType)
{
    // An unlisted container gives -1 because 0 is itself a usable slot index.
    return Known(bagType) ? ItemMgr().GetEmptyIndex(bagType) : -1;
}

int32_t ItemsScriptAPI::GetEmptyCount(container_type bagType)
{
    // An unlisted container answers 0 and so looks the same as one without free slots.
    return Known(bagType) ? ItemMgr().GetEmptyCount(bagType) : 0;
}

int32_t ItemsScriptAPI::GetBagCount(container_type bagType)
{
    return Known(bagType) ? ItemMgr().GetBagCount(bagType) : 0;
}

ItemsScriptAPI::Guids ItemsScriptAPI::GetAllItemGuidByType(container_type bagType)
{
    // An unlisted container gives no list at all, which a caller can tell from an empty one.
    return Known(bagType) ? ItemMgr().GetAllItemGuidByType(bagType) : std::nullopt;
}

ItemsScriptAPI::Guids ItemsScriptAPI::GetItemGuidinBagByMatch(container_type type,
                                                              const std::string& functionname)
{
    return Known(type) ? ItemMgr().GetItemGuidinBagByMatch(type, functionname) : std::nullopt;
}

int32_t ItemsScriptAPI::GetEquipSite(uint16_t itemId)
{
    return ItemDataManager::GetEquipSite(itemId);
}

int64_t ItemsScriptAPI::GetEquipEnhanceEffectId(uint16_t itemId, int32_t enhanceLevel)
{
    return ItemDataManager::GetEquipEnhanceEffectId(itemId, enhanceLevel);
}

std::vector<ItemsScriptAPI::ItemPtr> ItemsScriptAPI::GetItemsInBagByItemId(uint16_t itemId,
                                                                           container_type bagType)
{
    // Unlike the GUID lists above, this result is a plain vector, so an unlisted container gives
    // an empty list.
    return Known(bagType) ? ItemMgr().GetItemsInBagByItemId(itemId, bagType) : std::vector<ItemPtr>();
}

int32_t ItemsScriptAPI::GetPetWareHouseMaxLimit()
{
    return ItemMgr().MAX_WAREHOUSE_PET_SIZE;
}

// ---- enhancement, gems, reels and production red dots ----------------------------------------------

bool ItemsScriptAPI::CheckRedPointCanEmbed(uint64_t guid)
{
    return Enhance().CheckRedPointCanEmbed(guid);
}

// Both GUIDs have the same type, so exchanging equipment and gem would still compile; keep the
// equipment first.
bool ItemsScriptAPI::CheckRedPointCanEmbed(uint64_t EquipGuid, uint64_t GemGuid)
{
    return Enhance().CheckRedPointCanEmbed(EquipGuid, GemGuid);
}

// ---- guards ----------------------------------------------------------------------------------------

ItemsScriptAPI::GuardRow ItemsScriptAPI::GetGuardInfoByKeyName(const std::string& keyname)
{
    return GuardDataManager::GetGuardInfoByKeyName(keyname);
}

// Finds the row by its 16-bit number instead of its key name; both lookups are static and need no
// manager instance.
ItemsScriptAPI::GuardRow ItemsScriptAPI::GetGuardConfig(uint16_t ID)
{
    return GuardDataManager::GetGuardConfig(ID);
}

// ---- function opening ------------------------------------------------------------------------------

} // namespace CorvaGame
