#include "game/pet/PetDataManager.h"

#include "game/pet/PetSupport.h"

namespace CorvaGame
{

PetDataManager::PetDataManager() : HandBookTypeComparer{1, 2, 3, 5, 4, 6, 7, 8, 9} {}

// ---- lifecycle ---------------------------------------------------------------------------------------

void PetDataManager::Initialization()
{
    RegisterRequestHandlers();
    BaseDataManager::Initialization();
}

void PetDataManager::Clear()
{
    m_PetMap.clear();
    m_PetWarehouseMap.Clear();
    m_mapPetSkills.clear();
    m_CurFightPet = 0;
    m_normalSlotNum = 0;
    m_lockLevelSlotNum = 0;
    m_vecLockLevelArray.clear();
    m_lockSlotNum = 0;
    m_mapItemUseInfo.clear();
    for (auto& [guid, record] : m_QueryPetInfos)
    {
        if (record != nullptr)
        {
            record->Clean();
        }
    }
    m_QueryPetInfos.clear();
    m_PetDisplayGUID.clear();
    m_EduItems.clear();
    m_vecItems.clear();
    m_vecNotGainItems.clear();
    m_PetStarData.clear();
    m_PetLineupData.clear();
    m_PetAutoSkillData.clear();
    m_PetShowData.clear();
}

// ---- queries -----------------------------------------------------------------------------------------

PetDataManager::PetPtr PetDataManager::GetPetInfoByGUID(uint64_t guid) const
{
    if (auto carried = m_PetMap.find(guid); carried != m_PetMap.end())
    {
        return carried->second;
    }
    const PetPtr* kept = m_PetWarehouseMap.Find(guid);
    return kept != nullptr ? *kept : nullptr;
}

PetDataManager::PetPtr PetDataManager::GetPetInfo(const std::optional<std::string>& guid) const
{
    const std::optional<uint64_t> value = PetSupport::ParseGuid("GetPetInfo", guid.value_or(std::string()));
    return value ? GetPetInfoByGUID(*value) : nullptr;
}

} // namespace CorvaGame
