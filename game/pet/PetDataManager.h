#pragma once
// The pet manager: the player's carried and warehouse pets, their skills, slots, the fight pet, the pets
// following the player, item use counts, cached detail records, and the settings the pet windows keep
// (stars, lineup, shown pets, auto skills), with the catalogues of pet equipment, handbook and training
// items. Records handed to scripts are the manager's own, never a received message. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "game/item/ItemDefine.h"
#include "game/pet/PetRecords.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class ObjDisappearNtf;
class PET_DETAIL_INFO;
class PetAppearNtf;
class PetDestroyNtf;
class PetInfoNtf;
class PetItemUseCntNtf;
class PetOpeAck;
class PetPreBlendAck;
class PetSkillListNtf;
class PetSlotNtf;
class RoleAttrExtNtf;
class RoleAttrNtf;
} // namespace NetworkProtocol

class pet;
class skill_group;

namespace CorvaGame
{

class PetDataManager : public BaseDataManager<PetDataManager>
{
public:
    using PetPtr = std::shared_ptr<ClientPetInfo>;
    using SkillList = std::vector<std::shared_ptr<skill_Info>>;
    using SkillListPtr = std::shared_ptr<SkillList>;
    using DetailPtr = std::shared_ptr<Pet_Detail_Info>;
    using PetRow = std::shared_ptr<pet>;
    // Lists scripts keep: shared, so a kept one never outlives its storage.
    template <class T> using SharedList = std::shared_ptr<const std::vector<T>>;
    // Carried pets in ascending GUID order.
    using PetMap = std::map<uint64_t, PetPtr>;
    // Warehouse pets in the order they entered.
    using WarehouseMap = Platform::Runtime::OrderedDictionary<uint64_t, PetPtr>;

    static constexpr int32_t PET_TRAINING =
        static_cast<int32_t>(Logic_define::material_type::material_pet_train);
    static constexpr int32_t PET_EQUIP_TYPE = 7;
    static constexpr int32_t WarehousePageSize = 5;

    PetDataManager();

    // ---- lifecycle and queries (PetDataManager.cpp) -------------------------------------------------
    void Initialization() override;
    void Clear() override;

    PetPtr GetPetInfoByGUID(uint64_t guid) const;
    // Null for a text that is not an unsigned 64-bit decimal (with one warning).
    PetPtr GetPetInfo(const std::optional<std::string>& guid) const;
    static PetRow GetPetInfoByKeyName(const std::string& keyName);
    const PetMap& GetPetData() const { return m_PetMap; }
    int32_t GetPetCount() const { return static_cast<int32_t>(m_PetMap.size()); }
    std::vector<uint64_t> GetPetGUIDs() const;
    std::string GetPetGUIDs(const std::string& templateId) const;
    std::vector<uint64_t> GetWareHousePetGUIDs() const;
    uint64_t GetPetGUIDByIndex(int32_t index, uint16_t containerType) const;
    const WarehouseMap& GetWareHousePetInfos() const { return m_PetWarehouseMap; }
    int32_t GetWareHousePetCount() const { return m_PetWarehouseMap.Count(); }
    int32_t GetWareHouseLastPetPageIndex() const;
    // A page by value: for an empty warehouse a copy of the (empty) warehouse, where the pet Part answers
    // the live one; the script face, where that difference shows, hands the warehouse itself then.
    WarehouseMap GetWareHousePetInfosByPage(int32_t page) const;
    std::vector<uint64_t> GetWareHousePetGuidsByPage(int32_t page) const;
    int32_t GetNormalSlotNum() const { return m_normalSlotNum; }
    int32_t GetlockLevelSlotNum() const { return m_lockLevelSlotNum; }
    const std::vector<int32_t>& GetLockLevelArray() const { return *m_vecLockLevelArray; }
    SharedList<int32_t> SharedLockLevelArray() const { return m_vecLockLevelArray; }
    int32_t GetLockSlotNum() const { return m_lockSlotNum; }
    SkillListPtr GetPetSkills(uint64_t guid) const;
    SkillListPtr GetPetSkills(const std::optional<std::string>& guid) const;
    int32_t GetPetSkillsCount(const std::optional<std::string>& guid) const;
    uint64_t GetCurFightPet() const { return m_CurFightPet; }
    void SetCurFightPet(uint64_t guid);
    uint64_t GetPetDisplayGUID() const;
    bool GetPetDisplayStatus() const { return m_IsPetDisplay; }
    void SetUseLuckyCharmGuid(uint64_t guid) { m_useLuckyCharmGuid = guid; }
    uint64_t GetUseLuckyCharmGuid();
    DetailPtr GetPetDetailInfo(const std::optional<std::string>& guid) const;
    // The trade mall's cached pets, which the detail lookup asks last; the economy layer installs it.
    static std::function<DetailPtr(uint64_t guid)>& MallPetSource();
    void AddPetDetailInfo(const NetworkProtocol::PET_DETAIL_INFO& info);
    void DeletePetDetailInfo(const std::optional<std::string>& guid);

    // ---- sync from the server (PetSync.cpp) ---------------------------------------------------------
    void OnRecv_PetInfoNtf(const NetworkProtocol::PetInfoNtf& protocol);
    void RecvPetAttr(uint64_t guid, const NetworkProtocol::RoleAttrNtf& protocol);
    // The extended attributes of a pet: its experience, then GM.PetAttrUpdate with 1.
    void RecvPetAttrExt(uint64_t guid, const NetworkProtocol::RoleAttrExtNtf& protocol);
    void OnRecv_PetSlotNtf(const NetworkProtocol::PetSlotNtf& protocol);
    void OnRecv_PetDestroyNtf(const NetworkProtocol::PetDestroyNtf& protocol);
    void OnRecv_PetSkillListNtf(const NetworkProtocol::PetSkillListNtf& protocol);
    void OnRecv_PetAppear(const NetworkProtocol::PetAppearNtf& protocol);
    void OnPetAppear(const NetworkProtocol::PetAppearNtf& protocol);
    void OnRecv_PetDisappearNtf(uint64_t guid);
    void OnRecv_PetOpeAck(const NetworkProtocol::PetOpeAck& protocol);
    void OnRecv_PetPreBlendAck(const NetworkProtocol::PetPreBlendAck& protocol);
    void OnRecv_PetItemUseCntNtf(const NetworkProtocol::PetItemUseCntNtf& protocol);
    // The item use counts of a pet (item template id to times used), null before any notice for it.
    const std::map<uint16_t, uint16_t>* GetItemUseCounts(uint64_t guid) const;

    // ---- requests (PetRequests.cpp) -----------------------------------------------------------------
    void OnAddPointMsg(const CorvaFramework::BaseMessage& message);
    void OnRenameMsg(const CorvaFramework::BaseMessage& message);
    void OnSelectFightMsg(const CorvaFramework::BaseMessage& message);
    void OnSlotUnlcokMsg(const CorvaFramework::BaseMessage& message);
    void OnReleasePetMsg(const CorvaFramework::BaseMessage& message);
    void OnLockMsg(const CorvaFramework::BaseMessage& message);
    void OnShowMsg(const CorvaFramework::BaseMessage& message);
    void OnHatchMsg(const CorvaFramework::BaseMessage& message);
    void OnTrainMsg(const CorvaFramework::BaseMessage& message);
    void OnMergeMsg(const CorvaFramework::BaseMessage& message);
    void OnRefineMsg(const CorvaFramework::BaseMessage& message);
    void OnPreBlendMsg(const CorvaFramework::BaseMessage& message);
    void OnPetEquipOperate(const CorvaFramework::BaseMessage& message);
    void OnRecvMovePetReq(const CorvaFramework::BaseMessage& message);
    void OnAutoAddPointMsg(const CorvaFramework::BaseMessage& message);
    void SetPetRecommendAutoSkill(uint64_t petGuid);
    // The manual skill of the highest grade (the later of equal grades only when the table prefers it);
    // skill 1 when there is none.
    static uint16_t ChooseRecommendAutoSkill(const SkillList& skills);

    // ---- equipment and ornaments (PetEquipment.cpp) -------------------------------------------------
    void LoadAllPetEquipment();
    std::shared_ptr<std::vector<uint64_t>> GetAvailableEquip(int32_t equipSite, int32_t petId,
                                                             int32_t petLevel) const;
    std::shared_ptr<std::vector<uint16_t>> GetNotGainEquip(int32_t equipSite, int32_t petId,
                                                           int32_t petLevel) const;
    std::string GetPetOrnamentsItemByKeyName(const std::string& keyName) const;
    std::string GetPetEffectIdByKeyName(const std::string& keyName) const;
    int32_t IsPetWearOrnaments(uint64_t petGuid) const;
    int32_t IsPetWearOrnaments(const std::optional<std::string>& petGuid) const;
    static std::string GetEffectMountNodeByModelId(int32_t modelId);

    // ---- handbook and skills by kind (PetHandbook.cpp) ----------------------------------------------
    // Scripts get the groups as a new list: the handbook is built once (on this first call) and never
    // changes, so a copy reads as the manager's own list would.
    const std::vector<std::vector<uint16_t>>& GetHandbookData();
    void LoadAllPetHandbook();
    SkillListPtr GetPetSkillsByPetId(uint16_t petId) const;
    // The non-zero Skill1 to Skill5 of the group row in column order; empty without a row.
    static std::vector<uint16_t> AddSkillGroupData(const std::shared_ptr<skill_group>& row);
    uint64_t GetPetGUIDByPetId(uint16_t petId) const;

    // ---- stars, lineup, shown pets, auto skills, sorted list (PetSettings.cpp) ----------------------
    void SetPetStarInfo(uint64_t guid, const std::string& star);
    void SetAllPetStarInfo(const std::string& guids, const std::string& stars);
    std::string GetPetStarInfo(uint64_t guid) const;
    void SetPetLineUpInfo(const std::string& guids);
    const std::vector<uint64_t>& GetPetLineUpInfo() const { return *m_PetLineupData; }
    SharedList<uint64_t> SharedPetLineUpInfo() const { return m_PetLineupData; }
    bool IsPetInLineUp(uint64_t guid) const;
    bool IsPetCanJoinFight(uint64_t guid) const;
    void SetPetShowInfo(const std::string& guids);
    const std::vector<uint64_t>& GetPetShowInfo() const { return *m_PetShowData; }
    SharedList<uint64_t> SharedPetShowInfo() const { return m_PetShowData; }
    bool IsPetShow(uint64_t guid) const;
    void SetPetAutoSkill(uint64_t guid, uint16_t skillId);
    int32_t GetPetAutoSkill(uint64_t guid) const;
    std::vector<uint64_t> GetSortedPetGUIDs() const;

    // ---- training items (PetTraining.cpp) -----------------------------------------------------------
    void LoadAllEduItems();
    void UpdateItemList(PetEduSubType subtype, uint16_t toTopItemId);
    void UpdateRestoreItemList(uint16_t petId, uint16_t toTopItemId);
    const std::vector<uint64_t>& GetGainedItems() const { return *m_vecItems; }
    const std::vector<uint32_t>& GetNotGainItems() const { return *m_vecNotGainItems; }
    SharedList<uint64_t> SharedGainedItems() const { return m_vecItems; }
    // A training-kind build replaces this list; a restore build and Clear refill it in place.
    SharedList<uint32_t> SharedNotGainItems() const { return m_vecNotGainItems; }
    // The training order; 0 for two different kinds the order does not list (the lists sort by a key
    // that keeps such kinds grouped).
    int32_t CompareTo(uint64_t itemGuidA, uint64_t itemGuidB) const;
    static int32_t CompareTo(uint32_t itemIdM, uint32_t itemIdN);
    int32_t GetItemUseCount(uint64_t petGuid, uint16_t itemId) const;
    // A null text or one that is no unsigned 64-bit decimal throws FormatException (or OverflowException).
    int32_t GetItemUseCount(const std::optional<std::string>& petGuid, uint16_t itemId) const;

private:
    // Registers the request handlers in their order (PetRequests.cpp).
    void RegisterRequestHandlers();

    PetMap m_PetMap;
    WarehouseMap m_PetWarehouseMap;
    std::map<uint64_t, SkillListPtr> m_mapPetSkills;
    uint64_t m_CurFightPet = 0;
    bool m_IsPetDisplay = false;
    std::vector<uint64_t> m_PetDisplayGUID;
    int32_t m_normalSlotNum = 0;
    int32_t m_lockLevelSlotNum = 0;
    std::shared_ptr<std::vector<int32_t>> m_vecLockLevelArray = std::make_shared<std::vector<int32_t>>();
    int32_t m_lockSlotNum = 0;
    std::map<uint64_t, std::map<uint16_t, uint16_t>> m_mapItemUseInfo;
    std::map<uint64_t, DetailPtr> m_QueryPetInfos;
    uint64_t m_useLuckyCharmGuid = 0;
    std::map<PetEduSubType, std::vector<uint32_t>> m_EduItems;
    std::shared_ptr<std::vector<uint64_t>> m_vecItems = std::make_shared<std::vector<uint64_t>>();
    std::shared_ptr<std::vector<uint32_t>> m_vecNotGainItems = std::make_shared<std::vector<uint32_t>>();
    std::map<int32_t, std::vector<uint16_t>> m_PetEquipments;
    std::vector<std::vector<uint16_t>> m_HandbookData;
    std::vector<int32_t> HandBookTypeComparer;
    std::map<uint64_t, std::string> m_PetStarData;
    std::shared_ptr<std::vector<uint64_t>> m_PetLineupData = std::make_shared<std::vector<uint64_t>>();
    std::map<uint64_t, uint16_t> m_PetAutoSkillData;
    std::shared_ptr<std::vector<uint64_t>> m_PetShowData = std::make_shared<std::vector<uint64_t>>();
};

// Installs the pet manager in the feature registry, its routing rows and the pet answers the roles ask
// for (a pet's attribute notices, its leaving the scene, the shown pet, the effect node).
void RegisterPetServices();

} // namespace CorvaGame
