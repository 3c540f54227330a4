#pragma once
// The item, enhancement, guard and function-opening managers' functions of the script table "LD": each
// calls the manager's operation of the same name and hands back its result unchanged, except the few
// composed ones, which pick a field of a manager record or fall back to 0, "" or null. Enumeration
// numbers from scripts are range-checked before any lookup. Main thread only.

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
    static ItemPtr GetItemInfoInBagByGUIDStr(const std::optional<std::string>& itemGuidStr);
    static int32_t GetItemAmountByItemId(uint16_t itemId, container_type bagType);
    static std::string GetItemGuidByid(uint16_t id);
    static std::string GetItemGuidByid(uint16_t id, container_type bagType);
    static int32_t GetSurprisePosXByGuid(uint64_t id);
    static int32_t GetSurprisePosXByGuid(const std::string& id);
    static int32_t GetSurprisePosYByGuid(uint64_t id);
    static int32_t GetSurprisePosYByGuid(const std::string& id);
    static int32_t GetSurpriseMapIdByGuid(uint64_t id);
    static int32_t GetSurpriseMapIdByGuid(const std::string& id);
    static int32_t GetSurprisePosXByItemInfo(const InfoPtr& itemInfo);
    static int32_t GetSurprisePosYByItemInfo(const InfoPtr& itemInfo);
    static int32_t GetSurpriseMapIdByItemInfo(const InfoPtr& itemInfo);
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
    static std::string GetPetEquipmentList(const std::optional<std::string>& guidStr);
    static std::string GetSuitInfo();
    static int32_t GetIdByKeyName(const std::string& keyname);
    static Guids GetAllItemGuidByType(container_type bagType);
    // Null without the container or when the Lua function fails.
    static Guids GetItemGuidinBagByMatch(container_type type, const std::string& functionname);
    static int32_t GetEquipSite(uint16_t itemId);
    static int64_t GetEquipEnhanceEffectId(uint16_t itemId, int32_t enhanceLevel);
    static std::vector<ItemPtr> GetItemsInBagByItemId(uint16_t itemId, container_type bagType);
    static void SendTeloportationReqEx(uint16_t mapId, uint16_t x, uint16_t y);
    static void SendApplyFlightPointReq(uint64_t guid, uint8_t index);
    static void SendSetFlightPointReq(uint64_t guid, uint8_t index, const std::string& name);
    static void SelectItemInBag(uint64_t guid);
    static bool IsUnSelectItem(uint64_t guid);
    static uint64_t PopQuickUseItem();
    static void DeleteQuickUseItem(uint64_t guid);
    static int32_t GetPetWareHouseMaxLimit();

    // ---- enhancement, gems, reels and production red dots ------------------------------------------
    static bool CheckCanPruduceByType(uint8_t type);
    static bool CheckCanPruduce(uint16_t formulaFoodId);
    static bool CheckRedPointInEquipPage();
    static bool CheckRedPointInGemPage();
    static bool CheckRedPointInMergeSubPage(int32_t level);
    static bool CheckRedPointCanMerge(uint16_t id);
    static bool CheckRedPointInEmbedSubPage(int32_t type);
    static int32_t GetReelsCountByID(int32_t reelID);
    static std::optional<std::string> GetReelsGuidByID(int32_t reelID);
    static bool CheckRedPointCanRefineryReel(int32_t pos, int32_t type);
    static bool CheckRedPointCanEmbed(uint64_t guid);
    static bool CheckRedPointCanEmbed(uint64_t EquipGuid, uint64_t GemGuid);
    static bool CheckRedPointInRepairSubPage(int32_t type);
    static bool CheckRedPointCanRepair(uint64_t guid);
    static bool CheckRedPointInEnhanceSubPage(int32_t type);
    static bool CheckRedPointCanEnhance(uint64_t guid);
    static bool CheckRedPointInProuceSubPage(int32_t level);
    static bool CheckRedPointCanProduce(uint16_t formulaEquipId);
    static uint64_t GetFirstRedPointGuidInEquipUI();
    static void SetEnhanceDefaultFirstGuid(uint64_t guid);
    static uint64_t GetEnhanceDefaultFirstGuid();
    static void SetEnhanceDefaultFirstId(uint16_t id);
    static uint16_t GetEnhanceDefaultFirstId();
    static void SetDefaultFirstGemGuid(uint64_t guid);
    static uint64_t GetDefaultFirstGemGuid();
    static void SetDefaultFirstReelGuid(uint64_t guid);
    static uint64_t GetDefaultFirstGReelGuid();
    static void SetLivingSkillItemId(uint16_t id);
    static uint16_t GetLivingSkillItemId();
    static std::vector<uint32_t> GetEquipCanEmbedGemExtra1(uint16_t itemEquipId);
    static bool CheckCanEmbedGem(uint16_t itemEquipId, uint16_t gemId);

    // ---- guards ------------------------------------------------------------------------------------
    static bool GetUpdateQualityState();
    static bool GetCallGuardState();
    static bool CanUpdateGuardQuality(uint16_t guardId);
    static Guids GetGuardGuid_Active();
    static void RefreshGuardQualityState();
    static bool GetGuardRedPointByTemplateId(uint16_t id);
    static bool ShowMainRedPoint();
    static bool ShowRedPoint_GuardType(uint8_t type);
    static std::shared_ptr<GuardInfo> GetGuardAttribute_ByGuid(const std::optional<std::string>& guid);
    static GuardRow GetGuardInfoByKeyName(const std::string& keyname);
    static int32_t GuardCount_Have();
    static int32_t GuardCount_HaveByType(uint8_t type);
    static std::shared_ptr<Guard_Info> GetGuardInfo_ById(uint16_t id);
    static GuardRow GetGuardConfig(uint16_t ID);
    static void CommitExpItem();
    static GuardRows GetGuardList_Have_Sorted();
    static std::shared_ptr<Guard_Info> GteInfoBy_Guid(const std::optional<std::string>& str);
    static uint8_t GetCurrentLineIndex();
    static std::shared_ptr<LineUp_Info> GetLineUpInfoByIndex(uint8_t index);
    static Indexes GetLineIndex();

    // ---- function opening --------------------------------------------------------------------------
    static void InitFunctionOpen(uint16_t id);
    static void SetFunctionOpen(uint16_t id);
    static bool GetFunctionOpen(uint16_t id);
    static int32_t IsFunctionReachLevelLimit(const std::string& FuncName);

    ItemsScriptAPI() = delete;
};

} // namespace CorvaGame
