#include "game/script/PetsScriptAPI.h"

#include "game/pet/PetDataManager.h"
#include "tables/skills.h"

namespace CorvaGame
{

namespace
{

PetDataManager& PetMgr()
{
    return PetDataManager::Instance();
}

SkillDataManager& SkillMgr()
{
    return SkillDataManager::Instance();
}

QuestDataManager& QuestMgr()
{
    return QuestDataManager::Instance();
}

PetsScriptAPI::Pets Dictionary(const PetDataManager::PetMap& pets)
{
    return std::make_shared<PetInfoDic>(
        std::vector<std::pair<uint64_t, PetInfoDic::Entry>>(pets.begin(), pets.end()));
}

PetsScriptAPI::Pets Dictionary(const PetDataManager::WarehouseMap& pets)
{
    return std::make_shared<PetInfoDic>(pets.Snapshot());
}

template <class T> std::optional<std::vector<T>> ListOf(const std::shared_ptr<std::vector<T>>& list)
{
    return list ? std::optional<std::vector<T>>(*list) : std::nullopt;
}

PetsScriptAPI::SpellRows RowsOf(const SkillDataManager::SpellRows& rows)
{
    return rows;
}

} // namespace

PetInfoDic::Entry PetInfoDic::Get(uint64_t guid) const
{
    for (const auto& [key, pet] : m_Pets)
    {
        if (key == guid)
        {
            return pet;
        }
    }
    return nullptr;
}

std::vector<uint64_t> PetInfoDic::Keys() const
{
    std::vector<uint64_t> keys;
    keys.reserve(m_Pets.size());
    for (const auto& entry : m_Pets)
    {
        keys.push_back(entry.first);
    }
    return keys;
}

// ---- pets: records, lists and the warehouse ------------------------------------------------------------

std::shared_ptr<pet> PetsScriptAPI::GetPetInfoByKeyName(const std::string& keyname)
{
    return PetDataManager::GetPetInfoByKeyName(keyname);
}

PetsScriptAPI::PetPtr PetsScriptAPI::GetPetInfo(const std::optional<std::string>& guidStr)
{
    return PetMgr().GetPetInfo(guidStr);
}

std::shared_ptr<Pet_Detail_Info> PetsScriptAPI::GetPetDetailInfo(const std::optional<std::string>& guid)
{
    return PetMgr().GetPetDetailInfo(guid);
}

void PetsScriptAPI::DeletePetDetailInfo(const std::optional<std::string>& guid)
{
    PetMgr().DeletePetDetailInfo(guid);
}

std::string PetsScriptAPI::GetPetGUIDs(const std::string& id)
{
    return PetMgr().GetPetGUIDs(id);
}

PetsScriptAPI::Guids PetsScriptAPI::GetPetGUIDs()
{
    return PetMgr().GetPetGUIDs();
}

PetsScriptAPI::Guids PetsScriptAPI::GetWareHousePetGUIDs()
{
    return PetMgr().GetWareHousePetGUIDs();
}

uint64_t PetsScriptAPI::GetPetGUIDByIndex(int32_t index, Logic_define::pet_container_type type)
{
    return PetMgr().GetPetGUIDByIndex(index, static_cast<uint16_t>(type));
}

PetsScriptAPI::Guids PetsScriptAPI::GetSortedPetGUIDs()
{
    return PetMgr().GetSortedPetGUIDs();
}

PetsScriptAPI::Pets PetsScriptAPI::GetPetData()
{
    return Dictionary(PetMgr().GetPetData());
}

PetsScriptAPI::Pets PetsScriptAPI::GetWareHousePetInfos()
{
    return Dictionary(PetMgr().GetWareHousePetInfos());
}

int32_t PetsScriptAPI::GetWareHousePetCount()
{
    return PetMgr().GetWareHousePetCount();
}

int32_t PetsScriptAPI::GetWareHouseLastPetPageIndex()
{
    return PetMgr().GetWareHouseLastPetPageIndex();
}

PetsScriptAPI::Pets PetsScriptAPI::GetWareHousePetInfosByPage(int32_t index)
{
    return Dictionary(PetMgr().GetWareHousePetInfosByPage(index));
}

PetsScriptAPI::Guids PetsScriptAPI::GetWareHousePetGuidsByPage(int32_t index)
{
    return PetMgr().GetWareHousePetGuidsByPage(index);
}

uint64_t PetsScriptAPI::GetCurFightPet()
{
    return PetMgr().GetCurFightPet();
}

std::vector<std::vector<uint16_t>> PetsScriptAPI::GetHandbookData()
{
    return PetMgr().GetHandbookData();
}

int32_t PetsScriptAPI::GetNormalSlotNum()
{
    return PetMgr().GetNormalSlotNum();
}

int32_t PetsScriptAPI::GetlockLevelSlotNum()
{
    return PetMgr().GetlockLevelSlotNum();
}

int32_t PetsScriptAPI::GetLockSlotNum()
{
    return PetMgr().GetLockSlotNum();
}

std::vector<int32_t> PetsScriptAPI::GetLockLevelArray()
{
    return PetMgr().GetLockLevelArray();
}

// ---- pets: skills, equipment and education items -------------------------------------------------------

PetsScriptAPI::SkillInfos PetsScriptAPI::GetPetSkills(const std::optional<std::string>& petGuidStr)
{
    return ListOf(PetMgr().GetPetSkills(petGuidStr));
}

int32_t PetsScriptAPI::GetPetSkillsCount(const std::optional<std::string>& petGuidStr)
{
    return PetMgr().GetPetSkillsCount(petGuidStr);
}

PetsScriptAPI::SkillInfos PetsScriptAPI::GetPetSkillsByPetId(uint16_t petId)
{
    return ListOf(PetMgr().GetPetSkillsByPetId(petId));
}

void PetsScriptAPI::SetPetAutoSkill(uint64_t petGuid, uint16_t skillId)
{
    PetMgr().SetPetAutoSkill(petGuid, skillId);
}

int32_t PetsScriptAPI::GetPetAutoSkill(uint64_t petGuid)
{
    return PetMgr().GetPetAutoSkill(petGuid);
}

void PetsScriptAPI::LoadAllPetEquipment()
{
    PetMgr().LoadAllPetEquipment();
}

std::optional<PetsScriptAPI::Guids> PetsScriptAPI::GetAvailableEquip(int32_t equipSite, int32_t petId,
                                                                     int32_t petLevel)
{
    return ListOf(PetMgr().GetAvailableEquip(equipSite, petId, petLevel));
}

std::optional<std::vector<uint16_t>> PetsScriptAPI::GetNotGainEquip(int32_t equipSite, int32_t petId,
                                                                    int32_t petLevel)
{
    return ListOf(PetMgr().GetNotGainEquip(equipSite, petId, petLevel));
}

int32_t PetsScriptAPI::IsPetWearOrnaments(const std::optional<std::string>& petGuidStr)
{
    return PetMgr().IsPetWearOrnaments(petGuidStr);
}

std::string PetsScriptAPI::GetEffectMountNodeByModelId(int32_t modelId)
{
    return PetDataManager::GetEffectMountNodeByModelId(modelId);
}

void PetsScriptAPI::LoadAllEduItems()
{
    PetMgr().LoadAllEduItems();
}

void PetsScriptAPI::UpdateItemList(PetEduSubType subtype, uint16_t toTopItemId)
{
    PetMgr().UpdateItemList(subtype, toTopItemId);
}

void PetsScriptAPI::UpdateRestoreItemList(uint16_t petId, uint16_t toTopItemId)
{
    PetMgr().UpdateRestoreItemList(petId, toTopItemId);
}

PetsScriptAPI::Guids PetsScriptAPI::GetGainedItems()
{
    return PetMgr().GetGainedItems();
}

std::vector<uint32_t> PetsScriptAPI::GetNotGainItems()
{
    return PetMgr().GetNotGainItems();
}

int32_t PetsScriptAPI::GetItemUseCount(const std::optional<std::string>& petGUIDStr, uint16_t itemId)
{
    return PetMgr().GetItemUseCount(petGUIDStr, itemId);
}

void PetsScriptAPI::SetUseLuckyCharmGuid(uint64_t guid)
{
    PetMgr().SetUseLuckyCharmGuid(guid);
}

uint64_t PetsScriptAPI::GetUseLuckyCharmGuid()
{
    return PetMgr().GetUseLuckyCharmGuid();
}

// ---- pets: stars, lineup and display -------------------------------------------------------------------

std::string PetsScriptAPI::GetPetStarInfo(uint64_t guid)
{
    return PetMgr().GetPetStarInfo(guid);
}

void PetsScriptAPI::SetPetStarInfo(uint64_t guid, const std::string& data)
{
    PetMgr().SetPetStarInfo(guid, data);
}

void PetsScriptAPI::SetAllPetStarInfo(const std::string& guidStr, const std::string& datas)
{
    PetMgr().SetAllPetStarInfo(guidStr, datas);
}

void PetsScriptAPI::SetPetLineUpInfo(const std::string& guidList)
{
    PetMgr().SetPetLineUpInfo(guidList);
}

PetsScriptAPI::Guids PetsScriptAPI::GetPetLineUpInfo()
{
    return PetMgr().GetPetLineUpInfo();
}

bool PetsScriptAPI::IsPetInLineUp(uint64_t petGuid)
{
    return PetMgr().IsPetInLineUp(petGuid);
}

bool PetsScriptAPI::IsPetCanJoinFight(uint64_t petGuid)
{
    return PetMgr().IsPetCanJoinFight(petGuid);
}

void PetsScriptAPI::SetPetShowInfo(const std::string& guidList)
{
    PetMgr().SetPetShowInfo(guidList);
}

PetsScriptAPI::Guids PetsScriptAPI::GetPetShowInfo()
{
    return PetMgr().GetPetShowInfo();
}

bool PetsScriptAPI::IsPetShow(uint64_t petGuid)
{
    return PetMgr().IsPetShow(petGuid);
}

bool PetsScriptAPI::GetPetDisplayStatus()
{
    return PetMgr().GetPetDisplayStatus();
}

uint64_t PetsScriptAPI::GetPetDisplayGUID()
{
    return PetMgr().GetPetDisplayGUID();
}

// ---- skills --------------------------------------------------------------------------------------------

void PetsScriptAPI::GetRoleSkillConfigInfo(int32_t job)
{
    SkillMgr().GetRoleSkillConfigInfo(job);
}

PetsScriptAPI::SpellRows PetsScriptAPI::GetHeartSkill()
{
    const std::optional<SkillDataManager::SpellRows> rows = SkillMgr().GetHeartSkill();
    return rows ? RowsOf(*rows) : std::nullopt;
}

int32_t PetsScriptAPI::GetHeartSkillCount()
{
    return SkillMgr().GetHeartSkillCount();
}

PetsScriptAPI::SkillRows PetsScriptAPI::GetSkillListById(uint16_t mainSkillId)
{
    return SkillMgr().GetSkillListById(mainSkillId);
}

int32_t PetsScriptAPI::GetSchoolSkillCount(uint16_t mainSkillId)
{
    return SkillMgr().GetSchoolSkillCount(mainSkillId);
}

uint32_t PetsScriptAPI::GetMainSkillLevel_ById(uint16_t skillId)
{
    return SkillMgr().GetMainSkillLevel_ById(skillId);
}

PetsScriptAPI::SpellRows PetsScriptAPI::GetTalentSkill()
{
    return RowsOf(SkillMgr().GetTalentSkill());
}

PetsScriptAPI::SpellRows PetsScriptAPI::GetTalentSkill_ByLevel(int32_t level)
{
    const std::optional<SkillDataManager::SpellRows> rows = SkillMgr().GetTalentSkill_ByLevel(level);
    return rows ? RowsOf(*rows) : std::nullopt;
}

int32_t PetsScriptAPI::GetTalentSkillCount()
{
    return SkillMgr().GetTalentSkillCount();
}

int32_t PetsScriptAPI::GetTalentLevel_ById(uint16_t id)
{
    return SkillMgr().GetTalentLevel_ById(id);
}

bool PetsScriptAPI::HaveTalentSkill(uint16_t id)
{
    return SkillMgr().HaveTalentSkill(id);
}

PetsScriptAPI::SpellRows PetsScriptAPI::GetPracticeSkill()
{
    return RowsOf(SkillMgr().GetPracticeSkill());
}

int32_t PetsScriptAPI::GetPracticeSkillCount()
{
    return SkillMgr().GetPracticeSkillCount();
}

std::shared_ptr<practice_skill_Info> PetsScriptAPI::GetPracticeSkillInfo_ById(uint16_t id)
{
    return SkillMgr().GetPracticeSkillInfo_ById(id);
}

PetsScriptAPI::SpellRows PetsScriptAPI::GetFactionSkillList()
{
    return RowsOf(SkillMgr().GetFactionSkillList());
}

std::shared_ptr<Guild_Skill_Info> PetsScriptAPI::GetFactionSkillById(uint16_t id)
{
    return SkillMgr().GetFactionSkillById(id);
}

PetsScriptAPI::SkillInfos PetsScriptAPI::GetFactionSkill()
{
    return SkillMgr().GetFactionSkill();
}

int32_t PetsScriptAPI::GetFactionSkillCount()
{
    return SkillMgr().GetFactionSkillCount();
}

PetsScriptAPI::SkillInfos PetsScriptAPI::GetOtherSkill()
{
    return SkillMgr().GetOtherSkill();
}

PetsScriptAPI::SkillInfos PetsScriptAPI::GetInFightskillList()
{
    return SkillMgr().GetInFightskillList();
}

uint16_t PetsScriptAPI::GetEquipTalentSkillBySkill(int32_t skillId)
{
    return SkillMgr().GetEquipTalentSkillBySkill(skillId);
}

std::shared_ptr<skill_Info> PetsScriptAPI::GetSkillInfo(uint16_t type, uint16_t skill_Id)
{
    return SkillMgr().GetSkillInfo(type, skill_Id);
}

bool PetsScriptAPI::UpdateMainSkillRedPointState(uint16_t skillId, uint16_t skillLevel)
{
    return SkillMgr().UpdateMainSkillRedPointState(skillId, skillLevel);
}

bool PetsScriptAPI::IsShowTalentRedPoint(uint16_t id)
{
    return SkillMgr().IsShowTalentRedPoint(id);
}

int32_t PetsScriptAPI::UpdatePracticeSkillRedPointState(uint16_t id)
{
    return SkillMgr().UpdatePracticeSkillRedPointState(id);
}

int32_t PetsScriptAPI::UpdateFactionSkillRedPoint(uint16_t id)
{
    return SkillMgr().UpdateFactionSkillRedPoint(id);
}

void PetsScriptAPI::RefreshIsShowRedPoint_All()
{
    SkillMgr().RefreshIsShowRedPoint_All();
}

bool PetsScriptAPI::GetIsShowRedPoint(uint8_t type)
{
    return SkillMgr().GetIsShowRedPoint(type);
}

// ---- quests, path finding and teleports ----------------------------------------------------------------

std::vector<std::shared_ptr<QuestExportInfo>> PetsScriptAPI::GetQuestExts()
{
    std::vector<std::shared_ptr<QuestExportInfo>> exts;
    for (const QuestExportInfo& ext : QuestMgr().GetQuestExts())
    {
        exts.push_back(std::make_shared<QuestExportInfo>(ext));
    }
    return exts;
}

PetsScriptAPI::Quests PetsScriptAPI::GetAllQuest(bool IsReceived)
{
    return QuestMgr().GetAllQuest(IsReceived);
}

std::shared_ptr<QuestDetailInfo> PetsScriptAPI::GetQuestShowInfo(uint32_t ID)
{
    std::optional<QuestDetailInfo> info = QuestMgr().GetQuestShowInfo(ID);
    return info ? std::make_shared<QuestDetailInfo>(std::move(*info)) : nullptr;
}

std::shared_ptr<QuestDetailInfo> PetsScriptAPI::GetQuestShowInfo(uint32_t TypeID, uint32_t ID)
{
    std::optional<QuestDetailInfo> info = QuestMgr().GetQuestShowInfo(TypeID, ID);
    return info ? std::make_shared<QuestDetailInfo>(std::move(*info)) : nullptr;
}

bool PetsScriptAPI::GetIsDirectTransfer()
{
    return QuestMgr().GetIsDirectTransfer();
}

bool PetsScriptAPI::IsNeedInitPos()
{
    return QuestMgr().IsNeedInitPos();
}

int64_t PetsScriptAPI::GetTickCount()
{
    return QuestDataManager::GetTickCount();
}

uint64_t PetsScriptAPI::StringToUlong(const std::string& StrUlong)
{
    return QuestDataManager::StringToUlong(StrUlong);
}

void PetsScriptAPI::OnParsePathFinding(const std::string& Info)
{
    QuestMgr().OnParsePathFinding(Info);
}

bool PetsScriptAPI::OnPathFindingTargetDistanceInScope(const std::string& Info)
{
    return QuestMgr().OnPathFindingTargetDistanceInScope(Info);
}

PetsScriptAPI::Texts
PetsScriptAPI::GetRichTextUrlInfo(const std::shared_ptr<CorvaFramework::GUIRichText>& obj)
{
    return QuestMgr().GetRichTextUrlInfo(obj);
}

void PetsScriptAPI::StartAutoMove(uint16_t NpcID)
{
    QuestMgr().StartAutoMove(NpcID);
}

void PetsScriptAPI::StartAutoMove(uint16_t MapID, int32_t X, int32_t Y)
{
    QuestMgr().StartAutoMove(MapID, X, Y);
}

void PetsScriptAPI::ParseJinDouYunTransfer(int32_t TaskID)
{
    QuestMgr().ParseJinDouYunTransfer(TaskID);
}

void PetsScriptAPI::TransferReq(TransferType transferType, uint32_t _Param)
{
    QuestMgr().TransferReq(static_cast<uint8_t>(transferType), _Param);
}

} // namespace CorvaGame
