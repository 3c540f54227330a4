#pragma once
// The item, enhancement, guard and function-opening managers' functions of the script table "LD" that
// do more than call the manager's operation of the same name (those are rows of game/script/Game.bind
// alone): they pick a field of a manager record or fall back to 0, "" or null, and range-check
// enumeration numbers from scripts before any lookup. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/growth/GuardDataManager.h"
#include "game/item/ItemDataManager.h"

class guard;

namespace NetworkProtocol
{
class ITEM_INFO;
}

namespace CorvaGame
{

class ItemsScriptAPI
{
public:
    using container_type = Logic_define::container_type;
    using item_attr = Logic_define::item_attr;
    using item_type = Logic_define::item_type;
    using ItemPtr = std::shared_ptr<ItemData>;
    using InfoPtr = std::shared_ptr<m_ITEM_INFO>;
    using WirePtr = std::shared_ptr<NetworkProtocol::ITEM_INFO>;
    using Guids = std::optional<std::vector<uint64_t>>;
    using GuardRow = std::shared_ptr<guard>;
    using GuardRows = std::optional<std::vector<GuardRow>>;
    using Indexes = std::optional<std::vector<uint8_t>>;

    // ---- items and containers ----------------------------------------------------------------------
    static ItemPtr GetItemInfoInBag(uint64_t itemGuid);
    static ItemPtr GetItemInfoInBag(item_type Type, int32_t SubType, int32_t ThirdType);
    static ItemPtr GetItemInfoInBag(int32_t bagIndex, container_type bagType);
    static ItemPtr GetItemInfoInBag(item_equip_site bagIndex);
    static int32_t GetItemAmountByItemId(uint16_t itemId, container_type bagType);
    static std::string GetItemGuidByid(uint16_t id);
    static std::string GetItemGuidByid(uint16_t id, container_type bagType);
    static int32_t GetSurprisePosXByGuid(uint64_t id);
    static int32_t GetSurprisePosXByGuid(const std::string& id);
    static int32_t GetSurprisePosYByGuid(uint64_t id);
    static int32_t GetSurprisePosYByGuid(const std::string& id);
    static int32_t GetSurpriseMapIdByGuid(uint64_t id);
    static int32_t GetSurpriseMapIdByGuid(const std::string& id);
    static std::vector<uint16_t> GetEquipSkillByItemInfo(const InfoPtr& itemInfo, int32_t type);
    // "" for an unknown GUID and for any attribute of item_att_max or more.
    static std::string GetItemAttrByGuid(item_attr type, uint64_t itemGuid);
    static std::string GetItemAttrByItemInfo(item_attr type, const WirePtr& info);
    static std::string GetItemAttrByItemInfo(item_attr type, const InfoPtr& info);
    static std::string GetItemAttrByIndex(item_attr type, item_equip_site bagIndex);
    static std::string GetItemAttrByIndex(item_attr type, int32_t bagIndex, container_type bagType);
    static uint16_t GetItemIdByGuid(uint64_t itemGuid);
    static uint16_t GetItemIdByGuid(const std::string& itemGuid);
    static uint64_t GetItemGuidByIndex(int32_t bagIndex, container_type bagType);
    static uint16_t GetItemIdByIndex(int32_t bagIndex, container_type bagType);
    static uint16_t GetItemIdByIndex(item_equip_site bagIndex);
    // 0 without the container.
    static int32_t GetBagLimit(container_type bagType);
    static int32_t GetBagMaxLimit(container_type bagType);
    static int32_t GetEmptyIndex(container_type bagType);
    static int32_t GetEmptyCount(container_type bagType);
    static int32_t GetBagCount(container_type bagType);
    static Guids GetAllItemGuidByType(container_type bagType);
    // Null without the container or when the Lua function fails.
    static Guids GetItemGuidinBagByMatch(container_type type, const std::string& functionname);
    static int32_t GetEquipSite(uint16_t itemId);
    static int64_t GetEquipEnhanceEffectId(uint16_t itemId, int32_t enhanceLevel);
    static std::vector<ItemPtr> GetItemsInBagByItemId(uint16_t itemId, container_type bagType);
    static int32_t GetPetWareHouseMaxLimit();

    // ---- enhancement and guards --------------------------------------------------------------------
    static bool CheckRedPointCanEmbed(uint64_t guid);
    static bool CheckRedPointCanEmbed(uint64_t EquipGuid, uint64_t GemGuid);
    static GuardRow GetGuardInfoByKeyName(const std::string& keyname);
    static GuardRow GetGuardConfig(uint16_t ID);

    ItemsScriptAPI() = delete;
};

} // namespace CorvaGame
