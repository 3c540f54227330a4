/*
 * Hands pet, skill and quest data from three single-instance managers to scripts, converting it to
 * the types scripts hold. Some results are views over a list or map shared with the manager,
 * others are copies made for the call, and the difference decides whether a script sees later
 * changes. PetInfoDic covers both cases for pets: it either owns its entries or asks a source
 * function for the live container at each access. Quest and movement requests are passed straight
 * on.
 */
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

// Takes a snapshot, so the dictionary owns its entries and pets added or removed afterwards do not
// show in it. The pet records themselves are still shared pointers.
PetsScriptAPI::Pets Dictionary(const PetDataManager::WarehouseMap& pets)
{
    return std::make_shared<PetInfoDic>(pets.Snapshot());
}

// Copies the elements, so a script's changes to the list do not reach the manager. A null list
// becomes an empty optional, while a list with no elements stays a list, and scripts can tell the
// two apart.
template <class T> std::optional<std::vector<T>> ListOf(const std::shared_ptr<std::vector<T>>& list)
{
    return list ? std::optional<std::vector<T>>(*list) : std::nullopt;
}

PetsScriptAPI::SpellList Listed(SkillDataManager::SpellList rows)
{
    return PetsScriptAPI::SpellList(std::move(rows));
}

} // namespace

// Tries the warehouse source, then the map source, then the owned entries; Keys() and Count() must
// choose in the same order or they would describe different containers. Null means either an
// unknown GUID or a source that has no container at the moment.
PetInfoDic::Entry PetInfoDic::Get(uint64_t guid) const
{
    if (m_WarehouseSource)
    {
        // The source is asked again on each access and the pointer is not kept, so a view held by
        // a script never uses a container from an earlier call.
        const Warehouse* pets = m_WarehouseSource();
        const Entry* found = pets != nullptr ? pets->Find(guid) : nullptr;
        return found != nullptr ? *found : nullptr;
    }
    if (m_Source)
    {
        const Map* pets = m_Source();
        if (pets == nullptr)
        {
            return nullptr;
        }
        const auto found = pets->find(guid);
        return found != pets->end() ? found->second : nullptr;
    }
    // Owned entries are a plain sequence of pairs and are searched from the front.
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
    // Generic because it serves both the owned pairs and the map: each has a size and elements
    // whose first member is the GUID.
    const auto add = [&keys](const auto& entries)
    {
        keys.reserve(entries.size());
        for (const auto& entry : entries)
        {
            keys.push_back(entry.first);
        }
    };
    if (m_WarehouseSource)
    {
        // A warehouse source that answers null leads to the empty result below; it does not fall
        // through to the owned entries.
        if (const Warehouse* pets = m_WarehouseSource())
        {
            return pets->KeysSnapshot();
        }
    }
    else if (!m_Source)
    {
        add(m_Pets);
    }
    else if (const Map* pets = m_Source())
    {
        add(*pets);
    }
    return keys;
}

int32_t PetInfoDic::Count() const
{
    if (m_WarehouseSource)
    {
        const Warehouse* pets = m_WarehouseSource();
        return pets != nullptr ? pets->Count() : 0;
    }
    if (!m_Source)
    {
        // The size is narrowed to the signed 32-bit count that scripts receive.
        return static_cast<int32_t>(m_Pets.size());
    }
    const Map* pets = m_Source();
    return pets != nullptr ? static_cast<int32_t>(pets->size()) : 0;
}

// ---- pets: records, lists and the warehouse ------------------------------------------------------------

PetsScriptAPI::DetailSkills PetsScriptAPI::skill_info(const std::shared_ptr<const Pet_Detail_Info>& self)
{
    // A null record gives a view over nothing instead of a null dereference; equip_info follows
    // the same rule.
    return DetailSkills(self != nullptr ? self->skill_info : nullptr);
}

PetsScriptAPI::DetailEquipment PetsScriptAPI::equip_info(const std::shared_ptr<const Pet_Detail_Info>& self)
{
    return DetailEquipment(self != nullptr ? self->equip_info : nullptr);
}

std::shared_ptr<pet> PetsScriptAPI::GetPetInfoByKeyName(const std::string& keyname)
{
    return PetDataManager::GetPetInfoByKeyName(keyname);
}

std::string PetsScriptAPI::GetPetGUIDs(const std::string& id)
{
    return PetMgr().GetPetGUIDs(id);
}

PetsScriptAPI::Guids PetsScriptAPI::GetPetGUIDs()
{
    return PetMgr().GetPetGUIDs();
}

uint64_t PetsScriptAPI::GetPetGUIDByIndex(int32_t index, Logic_define::pet_container_type type)
{
    // The manager takes the container as a 16-bit number, so the enumeration is converted
    // explicitly.
    return PetMgr().GetPetGUIDByIndex(index, static_cast<uint16_t>(type));
}

// The manager's own map behind one shared read-only view, not a copy per call.
PetsScriptAPI::Pets PetsScriptAPI::GetPetData()
{
    // Built on the first call and returned by every later one. The lambda tests Exists() before
    // Instance(), so a script that keeps the view while there is no manager reads it as empty. The
    // address taken is that of the manager's own map, which makes changes visible at once.
    static const Pets view = std::make_shared<PetInfoDic>(PetInfoDic::Source(
        []() { return PetDataManager::Exists() ? &PetDataManager::Instance().GetPetData() : nullptr; }));
    return view;
}

// The warehouse itself, one view as for the carried pets.
PetsScriptAPI::Pets PetsScriptAPI::GetWareHousePetInfos()
{
    static const Pets view = std::make_shared<PetInfoDic>(PetInfoDic::WarehouseSource(
        []()
        { return PetDataManager::Exists() ? &PetDataManager::Instance().GetWareHousePetInfos() : nullptr; }));
    return view;
}

// A page is a new dictionary, except that an empty warehouse answers the warehouse itself.
PetsScriptAPI::Pets PetsScriptAPI::GetWareHousePetInfosByPage(int32_t index)
{
    // The two answers behave differently later: the empty case returns the live view, which fills
    // once pets arrive, while a page stays as it was when requested.
    if (PetMgr().GetWareHousePetCount() == 0)
    {
        return GetWareHousePetInfos();
    }
    return Dictionary(PetMgr().GetWareHousePetInfosByPage(index));
}

PetsScriptAPI::LevelList PetsScriptAPI::GetLockLevelArray()
{
    // The view is built on the shared array, so the levels are not copied for each call.
    return LevelList(PetMgr().SharedLockLevelArray());
}

// ---- pets: skills, equipment and education items -------------------------------------------------------

// The stored list itself: a new skill notice stores a new list, so a kept one keeps what it showed.
PetsScriptAPI::PetSkillList PetsScriptAPI::GetPetSkills(const std::optional<std::string>& petGuidStr)
{
    return PetSkillList(PetMgr().GetPetSkills(petGuidStr));
}

PetsScriptAPI::SkillInfos PetsScriptAPI::GetPetSkillsByPetId(uint16_t petId)
{
    // Unlike GetPetSkills, this answers with a copy; a null list from the manager becomes nil.
    return ListOf(PetMgr().GetPetSkillsByPetId(petId));
}

std::optional<PetsScriptAPI::Guids> PetsScriptAPI::GetAvailableEquip(int32_t equipSite, int32_t petId,
                                                                     int32_t petLevel)
{
    // Null and empty stay distinct here as well: no list is nil, and a list without matches is an
    // empty table.
    return ListOf(PetMgr().GetAvailableEquip(equipSite, petId, petLevel));
}

std::optional<std::vector<uint16_t>> PetsScriptAPI::GetNotGainEquip(int32_t equipSite, int32_t petId,
                                                                    int32_t petLevel)
{
    return ListOf(PetMgr().GetNotGainEquip(equipSite, petId, petLevel));
}

std::string PetsScriptAPI::GetEffectMountNodeByModelId(int32_t modelId)
{
    return PetDataManager::GetEffectMountNodeByModelId(modelId);
}

PetsScriptAPI::GuidList PetsScriptAPI::GetGainedItems()
{
    return GuidList(PetMgr().SharedGainedItems());
}

PetsScriptAPI::ItemIdList PetsScriptAPI::GetNotGainItems()
{
    return ItemIdList(PetMgr().SharedNotGainItems());
}

// ---- pets: stars, lineup and display -------------------------------------------------------------------

PetsScriptAPI::GuidList PetsScriptAPI::GetPetLineUpInfo()
{
    return GuidList(PetMgr().SharedPetLineUpInfo());
}

PetsScriptAPI::GuidList PetsScriptAPI::GetPetShowInfo()
{
    return GuidList(PetMgr().SharedPetShowInfo());
}

// ---- skills --------------------------------------------------------------------------------------------

PetsScriptAPI::SpellList PetsScriptAPI::GetHeartSkill()
{
    return Listed(SkillMgr().GetHeartSkill());
}

PetsScriptAPI::SpellList PetsScriptAPI::GetTalentSkill()
{
    return Listed(SkillMgr().GetTalentSkill());
}

PetsScriptAPI::SpellRows PetsScriptAPI::GetTalentSkill_ByLevel(int32_t level)
{
    // This one returns the manager's rows directly, while the other skill lists are wrapped as
    // views by Listed().
    return SkillMgr().GetTalentSkill_ByLevel(level);
}

PetsScriptAPI::SpellList PetsScriptAPI::GetPracticeSkill()
{
    return Listed(SkillMgr().GetPracticeSkill());
}

PetsScriptAPI::SpellList PetsScriptAPI::GetFactionSkillList()
{
    return Listed(SkillMgr().GetFactionSkillList());
}

// ---- quests, path finding and teleports ----------------------------------------------------------------

PetsScriptAPI::QuestExts PetsScriptAPI::GetQuestExts()
{
    return QuestExts(QuestMgr().SharedQuestExts());
}

std::shared_ptr<QuestDetailInfo> PetsScriptAPI::GetQuestShowInfo(uint32_t ID)
{
    // The manager answers by value, so the details are moved into a new shared object. Two calls
    // for one quest give two separate objects, and a quest without details gives null.
    std::optional<QuestDetailInfo> info = QuestMgr().GetQuestShowInfo(ID);
    return info ? std::make_shared<QuestDetailInfo>(std::move(*info)) : nullptr;
}

std::shared_ptr<QuestDetailInfo> PetsScriptAPI::GetQuestShowInfo(uint32_t TypeID, uint32_t ID)
{
    // Same conversion as above, with the type id narrowing the manager's lookup.
    std::optional<QuestDetailInfo> info = QuestMgr().GetQuestShowInfo(TypeID, ID);
    return info ? std::make_shared<QuestDetailInfo>(std::move(*info)) : nullptr;
}

int64_t PetsScriptAPI::GetTickCount()
{
    return QuestDataManager::GetTickCount();
}

uint64_t PetsScriptAPI::StringToUlong(const std::string& StrUlong)
{
    return QuestDataManager::StringToUlong(StrUlong);
}

void PetsScriptAPI::StartAutoMove(uint16_t NpcID)
{
    QuestMgr().StartAutoMove(NpcID);
}

void PetsScriptAPI::StartAutoMove(uint16_t MapID, int32_t X, int32_t Y)
{
    QuestMgr().StartAutoMove(MapID, X, Y);
}

void PetsScriptAPI::TransferReq(TransferType transferType, uint32_t _Param)
{
    // The cast keeps only the low 8 bits, so a transfer type has to stay within 0 to 255 to arrive
    // unchanged.
    QuestMgr().TransferReq(static_cast<uint8_t>(transferType), _Param);
}

} // namespace CorvaGame
