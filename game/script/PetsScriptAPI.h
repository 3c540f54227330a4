#pragma once
// The pet, skill and quest managers' functions of the script table "LD": each calls the manager's
// operation of the same name with the script's arguments and hands back its result. Records are the
// managers' own and shared; a list or dictionary a script gets is a new one over those records (the
// managers keep theirs as members, which a script must not outlive). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/fight/ClientPetInfo.h"
#include "game/growth/SkillDataManager.h"
#include "game/pet/PetRecords.h"
#include "game/quest/QuestDataManager.h"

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

// Pets by GUID in the manager's order, as a script reads them; the records are the manager's.
class PetInfoDic
{
public:
    using Entry = std::shared_ptr<ClientPetInfo>;
    explicit PetInfoDic(std::vector<std::pair<uint64_t, Entry>> pets) : m_Pets(std::move(pets)) {}
    // Null for a GUID it does not hold.
    Entry Get(uint64_t guid) const;
    bool ContainsKey(uint64_t guid) const { return Get(guid) != nullptr; }
    std::vector<uint64_t> Keys() const;
    int32_t Count() const { return static_cast<int32_t>(m_Pets.size()); }

private:
    std::vector<std::pair<uint64_t, Entry>> m_Pets;
};

class PetsScriptAPI
{
public:
    using PetPtr = std::shared_ptr<ClientPetInfo>;
    using Pets = std::shared_ptr<PetInfoDic>;
    using Guids = std::vector<uint64_t>;
    using SkillInfos = std::optional<std::vector<std::shared_ptr<skill_Info>>>;
    using SpellRows = std::optional<std::vector<std::shared_ptr<const skill_spell>>>;
    using SkillRows = std::vector<std::shared_ptr<const skill>>;
    using Quests = std::vector<std::vector<std::shared_ptr<Quest>>>;
    using Texts = std::optional<std::vector<std::string>>;

    // ---- pets: records, lists and the warehouse ----------------------------------------------------
    static std::shared_ptr<pet> GetPetInfoByKeyName(const std::string& keyname);
    static PetPtr GetPetInfo(const std::optional<std::string>& guidStr);
    static std::shared_ptr<Pet_Detail_Info> GetPetDetailInfo(const std::optional<std::string>& guid);
    static void DeletePetDetailInfo(const std::optional<std::string>& guid);
    static std::string GetPetGUIDs(const std::string& id);
    static Guids GetPetGUIDs();
    static Guids GetWareHousePetGUIDs();
    static uint64_t GetPetGUIDByIndex(int32_t index, Logic_define::pet_container_type type);
    static Guids GetSortedPetGUIDs();
    static Pets GetPetData();
    static Pets GetWareHousePetInfos();
    static int32_t GetWareHousePetCount();
    static int32_t GetWareHouseLastPetPageIndex();
    static Pets GetWareHousePetInfosByPage(int32_t index);
    static Guids GetWareHousePetGuidsByPage(int32_t index);
    static uint64_t GetCurFightPet();
    static std::vector<std::vector<uint16_t>> GetHandbookData();
    static int32_t GetNormalSlotNum();
    static int32_t GetlockLevelSlotNum();
    static int32_t GetLockSlotNum();
    static std::vector<int32_t> GetLockLevelArray();

    // ---- pets: skills, equipment and education items -----------------------------------------------
    static SkillInfos GetPetSkills(const std::optional<std::string>& petGuidStr);
    static int32_t GetPetSkillsCount(const std::optional<std::string>& petGuidStr);
    static SkillInfos GetPetSkillsByPetId(uint16_t petId);
    static void SetPetAutoSkill(uint64_t petGuid, uint16_t skillId);
    static int32_t GetPetAutoSkill(uint64_t petGuid);
    static void LoadAllPetEquipment();
    static std::optional<Guids> GetAvailableEquip(int32_t equipSite, int32_t petId, int32_t petLevel);
    static std::optional<std::vector<uint16_t>> GetNotGainEquip(int32_t equipSite, int32_t petId,
                                                                int32_t petLevel);
    static int32_t IsPetWearOrnaments(const std::optional<std::string>& petGuidStr);
    static std::string GetEffectMountNodeByModelId(int32_t modelId);
    static void LoadAllEduItems();
    static void UpdateItemList(PetEduSubType subtype, uint16_t toTopItemId);
    static void UpdateRestoreItemList(uint16_t petId, uint16_t toTopItemId);
    static Guids GetGainedItems();
    static std::vector<uint32_t> GetNotGainItems();
    static int32_t GetItemUseCount(const std::optional<std::string>& petGUIDStr, uint16_t itemId);
    static void SetUseLuckyCharmGuid(uint64_t guid);
    static uint64_t GetUseLuckyCharmGuid();

    // ---- pets: stars, lineup and display -----------------------------------------------------------
    static std::string GetPetStarInfo(uint64_t guid);
    static void SetPetStarInfo(uint64_t guid, const std::string& data);
    static void SetAllPetStarInfo(const std::string& guidStr, const std::string& datas);
    static void SetPetLineUpInfo(const std::string& guidList);
    static Guids GetPetLineUpInfo();
    static bool IsPetInLineUp(uint64_t petGuid);
    static bool IsPetCanJoinFight(uint64_t petGuid);
    static void SetPetShowInfo(const std::string& guidList);
    static Guids GetPetShowInfo();
    static bool IsPetShow(uint64_t petGuid);
    static bool GetPetDisplayStatus();
    static uint64_t GetPetDisplayGUID();

    // ---- skills ------------------------------------------------------------------------------------
    static void GetRoleSkillConfigInfo(int32_t job);
    static SpellRows GetHeartSkill();
    static int32_t GetHeartSkillCount();
    static SkillRows GetSkillListById(uint16_t mainSkillId);
    static int32_t GetSchoolSkillCount(uint16_t mainSkillId);
    static uint32_t GetMainSkillLevel_ById(uint16_t skillId);
    static SpellRows GetTalentSkill();
    static SpellRows GetTalentSkill_ByLevel(int32_t level);
    static int32_t GetTalentSkillCount();
    static int32_t GetTalentLevel_ById(uint16_t id);
    static bool HaveTalentSkill(uint16_t id);
    static SpellRows GetPracticeSkill();
    static int32_t GetPracticeSkillCount();
    static std::shared_ptr<practice_skill_Info> GetPracticeSkillInfo_ById(uint16_t id);
    static SpellRows GetFactionSkillList();
    static std::shared_ptr<Guild_Skill_Info> GetFactionSkillById(uint16_t id);
    static SkillInfos GetFactionSkill();
    static int32_t GetFactionSkillCount();
    static SkillInfos GetOtherSkill();
    static SkillInfos GetInFightskillList();
    static uint16_t GetEquipTalentSkillBySkill(int32_t skillId);
    static std::shared_ptr<skill_Info> GetSkillInfo(uint16_t type, uint16_t skill_Id);
    static bool UpdateMainSkillRedPointState(uint16_t skillId, uint16_t skillLevel);
    static bool IsShowTalentRedPoint(uint16_t id);
    static int32_t UpdatePracticeSkillRedPointState(uint16_t id);
    static int32_t UpdateFactionSkillRedPoint(uint16_t id);
    static void RefreshIsShowRedPoint_All();
    static bool GetIsShowRedPoint(uint8_t type);

    // ---- quests, path finding and teleports --------------------------------------------------------
    static std::vector<std::shared_ptr<QuestExportInfo>> GetQuestExts();
    static Quests GetAllQuest(bool IsReceived);
    static std::shared_ptr<QuestDetailInfo> GetQuestShowInfo(uint32_t ID);
    static std::shared_ptr<QuestDetailInfo> GetQuestShowInfo(uint32_t TypeID, uint32_t ID);
    static bool GetIsDirectTransfer();
    static bool IsNeedInitPos();
    static int64_t GetTickCount();
    static uint64_t StringToUlong(const std::string& StrUlong);
    static void OnParsePathFinding(const std::string& Info);
    static bool OnPathFindingTargetDistanceInScope(const std::string& Info);
    static Texts GetRichTextUrlInfo(const std::shared_ptr<CorvaFramework::GUIRichText>& obj);
    static void StartAutoMove(uint16_t NpcID);
    static void StartAutoMove(uint16_t MapID, int32_t X, int32_t Y);
    static void ParseJinDouYunTransfer(int32_t TaskID);
    static void TransferReq(TransferType transferType, uint32_t _Param);

    PetsScriptAPI() = delete;
};

} // namespace CorvaGame
