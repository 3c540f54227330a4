/*
 * Edits the role summaries held by GameDataManager after a role list, a deletion or a recovery is
 * reported. Listed turns reply records into summaries, trusting neither the count nor the
 * pointers. OnDeleted and OnRecovered find their role by guid in the shared RoleBriefInfos, which
 * may be unset. Only a deletion sorts the list again; a recovery keeps the role's position.
 */
#include "game/app/RoleBriefList.h"

#include <algorithm>

#include "framework/log/CDebug.h"
#include "protocol/messages/ClientDBMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

size_t RoleBriefList::CountedRecords(uint8_t rolenum, const Records& rolelist)
{
    // With a count of 5 and 3 records the answer is 3; with a count of 2 and 3 records it is 2 and
    // the third is ignored.
    if (rolenum > rolelist.size())
    {
        CDebug::LogError("Role list counts {0} roles but holds {1}; only those present are read", rolenum,
                         rolelist.size());
        return rolelist.size();
    }
    return rolenum;
}

bool RoleBriefList::IsListed(uint8_t status)
{
    return status == 0 || status == 1 || status == 2 || status == 4 || status == 6;
}

std::vector<GameDataManager::RoleBrief> RoleBriefList::Listed(uint8_t rolenum, const Records& rolelist)
{
    std::vector<GameDataManager::RoleBrief> listed;
    const size_t count = CountedRecords(rolenum, rolelist);
    for (size_t i = 0; i < count; ++i)
    {
        // A null record is skipped but still uses up one of the counted places.
        if (rolelist[i] && IsListed(rolelist[i]->status))
        {
            listed.push_back(GameDataManager::GetRole_Brief_Info(*rolelist[i]));
        }
    }
    return listed;
}

void RoleBriefList::SortByDeleteTime(std::vector<GameDataManager::RoleBrief>& briefs)
{
    // The comparison dereferences both entries, so the list must hold no null. Equal times keep
    // their order.
    std::stable_sort(briefs.begin(), briefs.end(),
                     [](const GameDataManager::RoleBrief& a, const GameDataManager::RoleBrief& b)
                     { return a->delete_time > b->delete_time; });
}

namespace
{
// The index of the first summary with that guid, or the list's size.
size_t IndexOf(const std::vector<GameDataManager::RoleBrief>& briefs, uint64_t guid)
{
    size_t i = 0;
    // Null entries are passed over, so they never match a guid.
    while (i < briefs.size() && !(briefs[i] && briefs[i]->guid == guid))
    {
        ++i;
    }
    return i;
}
} // namespace

GameDataManager::RoleBrief RoleBriefList::OnDeleted(uint64_t guid, uint64_t nowSeconds)
{
    GameDataManager& data = GameDataManager::Instance();
    if (!data.RoleBriefInfos)
    {
        CDebug::LogError("Role {0} deleted while no role list is held; the list stays as it is", guid);
        return nullptr;
    }
    std::vector<GameDataManager::RoleBrief> briefs = *data.RoleBriefInfos;
    const size_t found = IndexOf(briefs, guid);
    if (found == briefs.size())
    {
        CDebug::LogError("Role {0} deleted but not in the role list; the list stays as it is", guid);
        return nullptr;
    }
    // Taken before the erase below, which would leave `found` pointing at another entry.
    GameDataManager::RoleBrief role = briefs[found];
    if (role->status == 2 || role->status == 4)
    {
        briefs.erase(briefs.begin() + static_cast<std::ptrdiff_t>(found));
    }
    else
    {
        // A first confirmation at time 1000 turns status 0 into status 2 with delete time 1000; a
        // second one then removes the role.
        role->status = 2;
        role->delete_time = nowSeconds;
    }
    // Must come before the sort, whose comparison cannot take null.
    std::erase(briefs, nullptr);
    SortByDeleteTime(briefs);
    data.RoleBriefInfos = std::move(briefs);
    return role;
}

bool RoleBriefList::OnRecovered(const NetworkProtocol::ROLE_BRIEF_INFO& recoverrole)
{
    GameDataManager& data = GameDataManager::Instance();
    const size_t found =
        data.RoleBriefInfos ? IndexOf(*data.RoleBriefInfos, recoverrole.guid) : static_cast<size_t>(0);
    // The 0 used for a missing list is never taken as a position, because the list itself is
    // tested first.
    if (!data.RoleBriefInfos || found == data.RoleBriefInfos->size())
    {
        CDebug::LogError("Role {0} recovered but not in the role list; the list stays as it is", recoverrole.guid);
        return false;
    }
    GameDataManager::RoleBrief recovered = GameDataManager::GetRole_Brief_Info(recoverrole);
    CDebug::Log("角色状态:{0}", recovered->status);
    (*data.RoleBriefInfos)[found] = std::move(recovered);
    return true;
}

} // namespace CorvaGame
