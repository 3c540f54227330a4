/*
 * Filters a role-list reply into the summaries offered for selection and offers a sort by delete
 * time; it holds no state and leaves the shared role list to its callers. The count bounds the
 * loop before status and null checks drop single records.
 */
#include "game/app/RoleListReply.h"

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "protocol/messages/ClientDBMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

size_t RoleListReply::CountedRecords(uint8_t rolenum, const Records& rolelist)
{
    if (rolenum > rolelist.size())
    {
        static CorvaFramework::ReceivedValueLine s_shortList;
        // The counts come from the server, so the error goes through a ReceivedValueLine kept for
        // this one place.
        s_shortList.Error("Role list counts {0} roles but holds {1}; only those present are read", rolenum,
                          rolelist.size());
        return rolelist.size();
    }
    return rolenum;
}

bool RoleListReply::IsListed(uint8_t status)
{
    return status == 0 || status == 1 || status == 2 || status == 4 || status == 6;
}

std::vector<GameDataManager::RoleBrief> RoleListReply::Listed(uint8_t rolenum, const Records& rolelist)
{
    std::vector<GameDataManager::RoleBrief> listed;
    const size_t count = CountedRecords(rolenum, rolelist);
    for (size_t i = 0; i < count; ++i)
    {
        // The null test must stay first, since the status is read through the pointer. A count of
        // 3 over A, null, B, C yields at most A and B.
        if (rolelist[i] && IsListed(rolelist[i]->status))
        {
            listed.push_back(GameDataManager::GetRole_Brief_Info(*rolelist[i]));
        }
    }
    return listed;
}

void RoleListReply::SortByDeleteTime(std::vector<GameDataManager::RoleBrief>& briefs)
{
    // Entries must not be null. Times 0, 500, 0 become 500, 0, 0, with the two zeros in their
    // former order.
    std::stable_sort(briefs.begin(), briefs.end(),
                     [](const GameDataManager::RoleBrief& a, const GameDataManager::RoleBrief& b)
                     { return a->delete_time > b->delete_time; });
}

} // namespace CorvaGame
