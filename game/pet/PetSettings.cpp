// The settings the pet windows keep per pet (stars, the lineup, the shown pets, auto skills) and the
// carried pets in the order the windows list them.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "game/role/base/ShareObjectUtility.h"
#include "game/team/TeamSeatData.h"
#include "game/team/TeamSeatHooks.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

std::optional<uint64_t> GuidOf(std::string_view text)
{
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

bool Holds(const std::vector<uint64_t>& list, uint64_t guid)
{
    return std::find(list.begin(), list.end(), guid) != list.end();
}

// The guards that stand with the player's team, as the seat data of the team manager has them.
size_t TeamGuardCount()
{
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    const TeamSeatData* seats = hooks.Seats ? hooks.Seats() : nullptr;
    return seats != nullptr ? seats->GetTeamGuards().size() : 0;
}

} // namespace

// ---- stars -------------------------------------------------------------------------------------------

void PetDataManager::SetPetStarInfo(uint64_t guid, const std::string& star)
{
    m_PetStarData[guid] = star;
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::PetStarUpdate, guid, star);
    }
}

void PetDataManager::SetAllPetStarInfo(const std::string& guids, const std::string& stars)
{
    if (guids.empty() || stars.empty())
    {
        return;
    }
    const std::vector<std::string_view> guidParts = PetSupport::Split(guids, ',');
    const std::vector<std::string_view> starParts = PetSupport::Split(stars, ';');
    if (guidParts.size() != starParts.size())
    {
        CDebug::LogError("设置的数据不匹配");
        return;
    }
    for (size_t i = 0; i < guidParts.size(); ++i)
    {
        if (const std::optional<uint64_t> guid = GuidOf(guidParts[i]))
        {
            m_PetStarData[*guid] = std::string(starParts[i]);
        }
    }
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::PetStarUpdate, int32_t{0}, std::string());
    }
}

std::string PetDataManager::GetPetStarInfo(uint64_t guid) const
{
    const auto found = m_PetStarData.find(guid);
    return found != m_PetStarData.end() ? found->second : std::string();
}

// ---- the lineup and the shown pets -------------------------------------------------------------------

namespace
{

// Empties the list, then appends every GUID of the text, with one line for each of the player's pets.
void FillPetList(const PetDataManager& pets, std::vector<uint64_t>& list, const std::string& guids,
                 std::string_view lineFormat)
{
    list.clear();
    if (guids.empty())
    {
        return;
    }
    const std::vector<std::string_view> parts = PetSupport::Split(guids, ',');
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const std::optional<uint64_t> guid = GuidOf(parts[i]);
        if (!guid)
        {
            continue;
        }
        if (const PetDataManager::PetPtr pet = pets.GetPetInfoByGUID(*guid))
        {
            CDebug::Log(lineFormat, static_cast<int32_t>(i), std::to_string(*guid),
                        CorvaFramework::LogSafeText(pet->name));
        }
        // A pet the player does not (yet) have keeps its place too.
        list.push_back(*guid);
    }
}

} // namespace

void PetDataManager::SetPetLineUpInfo(const std::string& guids)
{
    FillPetList(*this, *m_PetLineupData, guids, "上阵index:{0}, guid:{1}, name:{2}");
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::PetLineupUpdate);
    }
}

bool PetDataManager::IsPetInLineUp(uint64_t guid) const
{
    return guid != 0 && Holds(*m_PetLineupData, guid);
}

bool PetDataManager::IsPetCanJoinFight(uint64_t guid) const
{
    if (guid == m_CurFightPet)
    {
        return true;
    }
    const auto found = std::find(m_PetLineupData->begin(), m_PetLineupData->end(), guid);
    if (found == m_PetLineupData->end())
    {
        return false;
    }
    // The lineup pet at position p fights only beside at least p guards.
    const size_t position = static_cast<size_t>(found - m_PetLineupData->begin()) + 1;
    return TeamGuardCount() >= position;
}

void PetDataManager::SetPetShowInfo(const std::string& guids)
{
    FillPetList(*this, *m_PetShowData, guids, "显示index:{0}, guid:{1}, name:{2}");
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::PetShowUpdate);
    }
}

bool PetDataManager::IsPetShow(uint64_t guid) const
{
    return guid != 0 && Holds(*m_PetShowData, guid);
}

// ---- auto skills -------------------------------------------------------------------------------------

void PetDataManager::SetPetAutoSkill(uint64_t guid, uint16_t skillId)
{
    if (!ShareObjectUtility::IsPet(guid))
    {
        return;
    }
    m_PetAutoSkillData[guid] = skillId;
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::PetAutoSkillUpdate, guid, skillId);
    }
}

int32_t PetDataManager::GetPetAutoSkill(uint64_t guid) const
{
    const auto found = m_PetAutoSkillData.find(guid);
    return found != m_PetAutoSkillData.end() ? found->second : 0;
}

// ---- the sorted pet list -----------------------------------------------------------------------------

namespace
{

// The first field of the pet's star text; 1 without a text, 0 when the field is no number.
int32_t StarCount(const std::map<uint64_t, std::string>& starData, uint64_t guid)
{
    const auto found = starData.find(guid);
    if (found == starData.end() || found->second.empty())
    {
        return 1;
    }
    int32_t stars = 0;
    const std::string_view text = found->second;
    if (!Platform::Runtime::TryParse(text.substr(0, text.find(',')), stars))
    {
        return 0;
    }
    return stars;
}

} // namespace

std::vector<uint64_t> PetDataManager::GetSortedPetGUIDs() const
{
    std::vector<uint64_t> result;
    if (m_CurFightPet != 0 && m_PetMap.contains(m_CurFightPet))
    {
        result.push_back(m_CurFightPet);
    }
    // A fight pet that is also in the lineup is listed twice, as the windows expect.
    for (const uint64_t guid : *m_PetLineupData)
    {
        if (m_PetMap.contains(guid))
        {
            result.push_back(guid);
        }
    }

    struct Entry
    {
        std::tuple<uint16_t, int32_t, uint32_t> key; // type, stars, level: higher first
        uint64_t guid;
    };
    std::vector<Entry> rest;
    for (const auto& [guid, pet] : m_PetMap)
    {
        if (Holds(result, guid))
        {
            continue;
        }
        const uint16_t type = pet != nullptr ? pet->type : 0;
        const uint32_t level = pet != nullptr ? pet->level : 0;
        rest.push_back({{type, StarCount(m_PetStarData, guid), level}, guid});
    }
    // Stable on a key: pets equal on every key keep the carried map's order.
    std::stable_sort(rest.begin(), rest.end(), [](const Entry& x, const Entry& y) { return x.key > y.key; });
    for (const Entry& entry : rest)
    {
        result.push_back(entry.guid);
    }
    return result;
}

} // namespace CorvaGame
