#pragma once
// The pet, skill and quest managers' functions of the script table "LD" that do more than call the
// manager's operation of the same name (those are rows of game/script/Game.bind alone). Records are the
// managers' own and shared. The pet dictionaries the manager keeps (carried pets, warehouse) go out as
// views of the manager's own maps, and the skill manager's table lists and the pet manager's own lists
// (a pet's skills, lock levels, training items, lineup, shown pets) and the quest tracker's records as
// read-only views of those lists, so a window that keeps one sees it change; the lists and pages built
// per call are new. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/fight/ClientPetInfo.h"
#include "game/growth/SkillDataManager.h"
#include "game/pet/PetRecords.h"
#include "game/quest/QuestDataManager.h"
#include "platform/runtime/OrderedDictionary.h"

class pet;
class skill;
class skill_spell;

namespace CorvaFramework
{
class GUIRichText;
}

namespace CorvaGame
{

// The teleport kinds scripts ask the quest manager for.
enum class TransferType : uint8_t
{
    kTransferToDrama = 0,
    kTransferToSchool = 1,
    kTransferToNb = 2,
    kTransferToShop = 3,
    kTransferToFlag = 4,
    kTransferToQuest = 5,
    kTransferToAny = 6,
};

// Pets by GUID in the manager's order, as a script reads them; the records are the manager's. Either
// its own list of entries, or a read-only view of a manager's own dictionary (the carried map or the
// warehouse), which it looks up anew at every read: a script holding the view sees the manager's
// current pets, and none once the manager is gone (the source then answers null).
class PetInfoDic
{
public:
    using Entry = std::shared_ptr<ClientPetInfo>;
    using Map = std::map<uint64_t, Entry>;
    using Warehouse = Platform::Runtime::OrderedDictionary<uint64_t, Entry>;
    using Source = std::function<const Map*()>;
    using WarehouseSource = std::function<const Warehouse*()>;

    explicit PetInfoDic(std::vector<std::pair<uint64_t, Entry>> pets) : m_Pets(std::move(pets)) {}
    explicit PetInfoDic(Source source) : m_Source(std::move(source)) {}
    explicit PetInfoDic(WarehouseSource source) : m_WarehouseSource(std::move(source)) {}
    // Null for a GUID it does not hold.
    Entry Get(uint64_t guid) const;
    bool ContainsKey(uint64_t guid) const { return Get(guid) != nullptr; }
    std::vector<uint64_t> Keys() const;
    int32_t Count() const;

private:
    std::vector<std::pair<uint64_t, Entry>> m_Pets;
    Source m_Source;
    WarehouseSource m_WarehouseSource;
};

class PetsScriptAPI
{
public:
    using PetPtr = std::shared_ptr<ClientPetInfo>;
    using Pets = std::shared_ptr<PetInfoDic>;
    using Guids = std::vector<uint64_t>;
    using SkillInfos = std::optional<std::vector<std::shared_ptr<skill_Info>>>;
    using SpellRows = std::optional<std::vector<std::shared_ptr<const skill_spell>>>;
    // A table list of the skill manager itself; nil where the manager answers none.
    using SpellList = CorvaFramework::KeyListView<std::shared_ptr<const skill_spell>>;
    using SkillRows = std::vector<std::shared_ptr<const skill>>;
    // The pet manager's own lists; a pet without a skill list reads nil.
    using PetSkillList = CorvaFramework::KeyListView<std::shared_ptr<skill_Info>>;
    using GuidList = CorvaFramework::KeyListView<uint64_t>;
    using LevelList = CorvaFramework::KeyListView<int32_t>;
    using ItemIdList = CorvaFramework::KeyListView<uint32_t>;
    using Quests = std::vector<std::vector<std::shared_ptr<Quest>>>;
    // The quest tracker's own list of records.
    using QuestExts = CorvaFramework::KeyListView<QuestDataManager::QuestExportPtr>;
    using Texts = std::optional<std::vector<std::string>>;

    // The detail record's own skill and equipment lists (nil where the record has none).
    using DetailSkills = CorvaFramework::KeyListView<std::shared_ptr<skill_Info>>;
    using DetailEquipment = CorvaFramework::KeyListView<std::shared_ptr<m_ITEM_INFO>>;
    static DetailSkills skill_info(const std::shared_ptr<const Pet_Detail_Info>& self);
    static DetailEquipment equip_info(const std::shared_ptr<const Pet_Detail_Info>& self);

    // ---- pets: records, lists and the warehouse ----------------------------------------------------
    static std::shared_ptr<pet> GetPetInfoByKeyName(const std::string& keyname);
    static std::string GetPetGUIDs(const std::string& id);
    static Guids GetPetGUIDs();
    static uint64_t GetPetGUIDByIndex(int32_t index, Logic_define::pet_container_type type);
    static Pets GetPetData();
    static Pets GetWareHousePetInfos();
    static Pets GetWareHousePetInfosByPage(int32_t index);
    static LevelList GetLockLevelArray();

    // ---- pets: skills, equipment and education items -----------------------------------------------
    static PetSkillList GetPetSkills(const std::optional<std::string>& petGuidStr);
    static SkillInfos GetPetSkillsByPetId(uint16_t petId);
    static std::optional<Guids> GetAvailableEquip(int32_t equipSite, int32_t petId, int32_t petLevel);
    static std::optional<std::vector<uint16_t>> GetNotGainEquip(int32_t equipSite, int32_t petId,
                                                                int32_t petLevel);
    static std::string GetEffectMountNodeByModelId(int32_t modelId);
    static GuidList GetGainedItems();
    static ItemIdList GetNotGainItems();

    // ---- pets: stars, lineup and display -----------------------------------------------------------
    static GuidList GetPetLineUpInfo();
    static GuidList GetPetShowInfo();

    // ---- skills ------------------------------------------------------------------------------------
    static SpellList GetHeartSkill();
    static SpellList GetTalentSkill();
    static SpellRows GetTalentSkill_ByLevel(int32_t level);
    static SpellList GetPracticeSkill();
    static SpellList GetFactionSkillList();

    // ---- quests, path finding and teleports --------------------------------------------------------
    static QuestExts GetQuestExts();
    static std::shared_ptr<QuestDetailInfo> GetQuestShowInfo(uint32_t ID);
    static std::shared_ptr<QuestDetailInfo> GetQuestShowInfo(uint32_t TypeID, uint32_t ID);
    static int64_t GetTickCount();
    static uint64_t StringToUlong(const std::string& StrUlong);
    static void StartAutoMove(uint16_t NpcID);
    static void StartAutoMove(uint16_t MapID, int32_t X, int32_t Y);
    static void TransferReq(TransferType transferType, uint32_t _Param);

    PetsScriptAPI() = delete;
};

} // namespace CorvaGame
