#pragma once
// What the role states read of a role-list reply: the records its count covers and which statuses
// are offered for selection. Main thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/net/ProtocolObjectPool.h"
#include "game/app/GameDataManager.h"

namespace NetworkProtocol
{
class ROLE_BRIEF_INFO;
} // namespace NetworkProtocol

namespace CorvaGame
{

class RoleListReply
{
public:
    using Record = CorvaFramework::ProtocolPtr<NetworkProtocol::ROLE_BRIEF_INFO>;
    using Records = std::vector<Record>;

    // How many of the records a reply's count covers: never more than are present (a larger count is
    // logged as an error).
    static size_t CountedRecords(uint8_t rolenum, const Records& rolelist);
    // Statuses 0, 1, 2, 4 and 6 are offered for selection; 3, 5 and unknown ones are not.
    static bool IsListed(uint8_t status);
    // The summaries of the counted records whose status is listed, in reply order.
    static std::vector<GameDataManager::RoleBrief> Listed(uint8_t rolenum, const Records& rolelist);
    // Largest delete time first; a strict weak order by that key alone.
    static void SortByDeleteTime(std::vector<GameDataManager::RoleBrief>& briefs);

    RoleListReply() = delete;
};

} // namespace CorvaGame
