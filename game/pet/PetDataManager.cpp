/*
 * Keeps the pet manager's state and answers lookups on it. A GUID is looked for among the carried
 * pets first and then in the warehouse; the overloads that take text parse it and go on to the
 * numeric ones. The detail lookup reaches further, to the cached query records and then to a
 * source another layer installs. Warehouse pages count from 1 and follow the warehouse's own
 * order. Where a pet GUID is returned, 0 means that there is none.
 */
#include "game/pet/PetDataManager.h"

#include <algorithm>

#include "game/fight/FightDataManager.h"
#include "game/pet/PetSupport.h"
#include "game/role/core/FightState.h"
#include "tables/skills.h"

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
    // The lists held by shared pointer are emptied in place, so a holder of a SharedList sees them
    // become empty too. The equipment catalogue is not touched here: LoadAllPetEquipment fills it
    // once and returns early afterwards.
    m_vecLockLevelArray->clear();
    m_lockSlotNum = 0;
    m_mapItemUseInfo.clear();
    // Each record is cleaned while the map still holds it. GetPetDetailInfo hands out these same
    // records, so one kept by a caller is cleaned as well.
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
    m_vecItems->clear();
    m_vecNotGainItems->clear();
    m_PetStarData.clear();
    m_PetLineupData->clear();
    m_PetAutoSkillData.clear();
    m_PetShowData->clear();
}

// ---- queries -----------------------------------------------------------------------------------------

PetDataManager::PetPtr PetDataManager::GetPetInfoByGUID(uint64_t guid) const
{
    if (auto carried = m_PetMap.find(guid); carried != m_PetMap.end())
    {
        return carried->second;
    }
    // Find gives a pointer to the stored entry, null for an unknown GUID, so it is tested before
    // the entry is read.
    const PetPtr* kept = m_PetWarehouseMap.Find(guid);
    return kept != nullptr ? *kept : nullptr;
}

PetDataManager::PetPtr PetDataManager::GetPetInfo(const std::optional<std::string>& guid) const
{
    // An absent text is parsed as an empty one, so ParseGuid settles both cases and the caller
    // gets null for a text it refuses.
    const std::optional<uint64_t> value = PetSupport::ParseGuid("GetPetInfo", guid.value_or(std::string()));
    return value ? GetPetInfoByGUID(*value) : nullptr;
}

PetDataManager::PetRow PetDataManager::GetPetInfoByKeyName(const std::string& keyName)
{
    return petDataPool::Instance().GetPetInfoByKeyName(keyName);
}

std::vector<uint64_t> PetDataManager::GetPetGUIDs() const
{
    std::vector<uint64_t> guids;
    guids.reserve(m_PetMap.size());
    for (const auto& [guid, pet] : m_PetMap)
    {
        guids.push_back(guid);
    }
    return guids;
}

std::string PetDataManager::GetPetGUIDs(const std::string& templateId) const
{
    std::string joined;
    for (const auto& [guid, pet] : m_PetMap)
    {
        // The ids are compared as text, so "7" matches template 7 but "07" does not. Pets 12 and
        // 15 of that template give "12,15".
        if (pet != nullptr && std::to_string(pet->id) == templateId)
        {
            joined += std::to_string(guid);
            joined += ',';
        }
    }
    // Without a match there is no trailing comma to take off, and pop_back on an empty string is
    // undefined.
    if (!joined.empty())
    {
        joined.pop_back();
    }
    return joined;
}

std::vector<uint64_t> PetDataManager::GetWareHousePetGUIDs() const
{
    return m_PetWarehouseMap.KeysSnapshot();
}

uint64_t PetDataManager::GetPetGUIDByIndex(int32_t index, uint16_t containerType) const
{
    if (index < 0)
    {
        return 0;
    }
    const auto position = static_cast<size_t>(index);
    switch (static_cast<Logic_define::pet_container_type>(containerType))
    {
    case Logic_define::pet_container_type::pet_warehouse:
    {
        // Positions follow the order in which the pets entered the warehouse, while those of the
        // panel below follow ascending GUIDs. An index can therefore point to another pet after
        // either container changes.
        const std::vector<uint64_t> kept = m_PetWarehouseMap.KeysSnapshot();
        return position < kept.size() ? kept[position] : 0;
    }
    case Logic_define::pet_container_type::pet_panel:
        if (position < m_PetMap.size())
        {
            // The map has no random access, so this walks from the start. The size check above
            // must come first, since stepping past the end is undefined.
            return std::next(m_PetMap.begin(), static_cast<std::ptrdiff_t>(position))->first;
        }
        return 0;
    }
    return 0;
}

int32_t PetDataManager::GetWareHouseLastPetPageIndex() const
{
    const int32_t count = GetWareHousePetCount();
    // Five pets fill page 1, (5 - 1) / 5 + 1, and a sixth opens page 2. An empty warehouse still
    // has page 1.
    return count == 0 ? 1 : (count - 1) / WarehousePageSize + 1;
}

namespace
{

// The warehouse positions of a page, [first, last], or none.
std::optional<std::pair<int64_t, int64_t>> PageRange(int32_t page, int32_t count)
{
    // Widened to 64 bits before the arithmetic, so an extreme page number cannot overflow. With 7
    // pets, page 2 gives start 5 and end min(9, 6) = 6; page 0 starts at -5 and page 3 at 10, and
    // both give none.
    const int64_t start = (static_cast<int64_t>(page) - 1) * PetDataManager::WarehousePageSize;
    if (start < 0 || start >= count)
    {
        return std::nullopt;
    }
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(page) * PetDataManager::WarehousePageSize - 1,
                                          static_cast<int64_t>(count) - 1);
    return std::make_pair(start, end);
}

} // namespace

PetDataManager::WarehouseMap PetDataManager::GetWareHousePetInfosByPage(int32_t page) const
{
    const int32_t count = GetWareHousePetCount();
    if (count == 0)
    {
        return m_PetWarehouseMap;
    }
    WarehouseMap pets;
    const auto range = PageRange(page, count);
    if (!range)
    {
        return pets;
    }
    int64_t position = 0;
    // The map is walked once with a running position, and pets are added in the order met, so the
    // page keeps the warehouse order. The records themselves are shared with the warehouse, not
    // copied.
    for (const auto& [guid, pet] : m_PetWarehouseMap)
    {
        if (position > range->second)
        {
            break;
        }
        if (position >= range->first)
        {
            pets.Set(guid, pet);
        }
        ++position;
    }
    return pets;
}

std::vector<uint64_t> PetDataManager::GetWareHousePetGuidsByPage(int32_t page) const
{
    std::vector<uint64_t> guids;
    const auto range = PageRange(page, GetWareHousePetCount());
    if (!range)
    {
        return guids;
    }
    int64_t position = 0;
    for (const auto& [guid, pet] : m_PetWarehouseMap)
    {
        if (position > range->second)
        {
            break;
        }
        if (position >= range->first)
        {
            guids.push_back(guid);
        }
        ++position;
    }
    return guids;
}

PetDataManager::SkillListPtr PetDataManager::GetPetSkills(uint64_t guid) const
{
    auto found = m_mapPetSkills.find(guid);
    // This is the manager's own list, not a copy, so a change made through it is seen by later
    // callers. Null means that no list is held for the pet.
    return found != m_mapPetSkills.end() ? found->second : nullptr;
}

PetDataManager::SkillListPtr PetDataManager::GetPetSkills(const std::optional<std::string>& guid) const
{
    const std::optional<uint64_t> value = PetSupport::ParseGuid("GetPetSkills", guid.value_or(std::string()));
    return value ? GetPetSkills(*value) : nullptr;
}

int32_t PetDataManager::GetPetSkillsCount(const std::optional<std::string>& guid) const
{
    const std::optional<uint64_t> value =
        PetSupport::ParseGuid("GetPetSkillsCount", guid.value_or(std::string()));
    // A refused text, a pet without a list and an empty list all count as 0.
    const SkillListPtr skills = value ? GetPetSkills(*value) : nullptr;
    return skills != nullptr ? static_cast<int32_t>(skills->size()) : 0;
}

void PetDataManager::SetCurFightPet(uint64_t guid)
{
    // The status of the outgoing pet is set to 0 while m_CurFightPet still names it. Assigning
    // first would reset the pet just chosen instead.
    if (FightState::IsFighting())
    {
        FightDataManager::Instance().SetInFightPetInfo(RoleAttribute::role_attr::role_fight_status, 0,
                                                       m_CurFightPet);
    }
    m_CurFightPet = guid;
}

uint64_t PetDataManager::GetPetDisplayGUID() const
{
    for (const uint64_t guid : m_PetDisplayGUID)
    {
        // The first following pet that is not in the shown list wins: with 11 and 12 following and
        // 11 shown, the answer is 12. If all of them are shown, it is 0.
        if (std::find(m_PetShowData->begin(), m_PetShowData->end(), guid) == m_PetShowData->end())
        {
            return guid;
        }
    }
    return 0;
}

uint64_t PetDataManager::GetUseLuckyCharmGuid()
{
    // Reading uses the value up: a second call gives 0 until SetUseLuckyCharmGuid stores another
    // one.
    const uint64_t guid = m_useLuckyCharmGuid;
    m_useLuckyCharmGuid = 0;
    return guid;
}

PetDataManager::DetailPtr PetDataManager::GetPetDetailInfo(const std::optional<std::string>& guid) const
{
    const std::optional<uint64_t> value =
        PetSupport::ParseGuid("GetPetDetailInfo", guid.value_or(std::string()));
    if (!value)
    {
        return nullptr;
    }
    // An own pet comes before any cached record, and its details are created from the current data
    // on each call, so they reflect the latest sync.
    if (const PetPtr own = GetPetInfoByGUID(*value))
    {
        return Pet_Detail_Info::Create(*own);
    }
    if (auto cached = m_QueryPetInfos.find(*value); cached != m_QueryPetInfos.end())
    {
        // An entry ends the search even when it holds null; the mall source is asked only if the
        // GUID has no entry at all.
        return cached->second;
    }
    const auto& mall = MallPetSource();
    // The source stays empty until a layer installs one, and calling an empty std::function would
    // throw.
    return mall ? mall(*value) : nullptr;
}

std::function<PetDataManager::DetailPtr(uint64_t guid)>& PetDataManager::MallPetSource()
{
    // One function object for the whole program, returned by reference so that the installing
    // layer can assign to it.
    static std::function<DetailPtr(uint64_t)> source;
    return source;
}

void PetDataManager::AddPetDetailInfo(const NetworkProtocol::PET_DETAIL_INFO& info)
{
    // The record cached under the GUID goes back to the pool first, then the new one is made, so a pool
    // at its limit keeps the old record's place for it.
    if (const auto cached = m_QueryPetInfos.find(info.guid); cached != m_QueryPetInfos.end())
    {
        if (cached->second != nullptr)
        {
            cached->second->Clean();
        }
        m_QueryPetInfos.erase(cached);
    }
    m_QueryPetInfos[info.guid] = Pet_Detail_Info::Create(info);
}

void PetDataManager::DeletePetDetailInfo(const std::optional<std::string>& guid)
{
    // An absent or empty text returns before ParseGuid is called, so it is not reported as a
    // malformed GUID.
    if (!guid || guid->empty())
    {
        return;
    }
    const std::optional<uint64_t> value = PetSupport::ParseGuid("DeletePetDetailInfo", *guid);
    if (!value)
    {
        return;
    }
    if (auto cached = m_QueryPetInfos.find(*value); cached != m_QueryPetInfos.end())
    {
        // The pointer is moved out first because the erase destroys the entry. The record is then
        // cleaned when the map no longer lists it.
        DetailPtr record = std::move(cached->second);
        m_QueryPetInfos.erase(cached);
        if (record != nullptr)
        {
            record->Clean();
        }
    }
}

} // namespace CorvaGame
