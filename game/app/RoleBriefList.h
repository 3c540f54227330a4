#pragma once
// The game data manager's role summary list as the role states and the login replies change it: the
// records a role-list reply counts, which statuses are offered for selection, and the edits of a
// confirmed deletion or recovery. Main thread.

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

class RoleBriefList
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

    // A confirmed deletion step of the role: a summary of status 2 or 4 leaves the list, any other
    // becomes status 2 with `nowSeconds` as its delete time; the list is then sorted by delete time,
    // largest first. Answers the summary; with no list or an unknown guid the list is left unchanged,
    // the error logged and null answered.
    static GameDataManager::RoleBrief OnDeleted(uint64_t guid, uint64_t nowSeconds);
    // A confirmed recovery: the summary of the same guid is replaced by the recovered one. With no
    // list or an unknown guid the list is left unchanged, the error logged and false answered.
    static bool OnRecovered(const NetworkProtocol::ROLE_BRIEF_INFO& recoverrole);

    // Largest delete time first; a strict weak order by that key alone.
    static void SortByDeleteTime(std::vector<GameDataManager::RoleBrief>& briefs);

    RoleBriefList() = delete;
};

} // namespace CorvaGame
