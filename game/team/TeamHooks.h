#pragma once
// What the team manager needs of the seat data (built beside it), the guard manager, the friend manager
// and the bag, none of which it includes. Each slot has a neutral default: no seats, no lineup (index
// 0), no guard manager, no friend, no item in the bag. Class-wide; tests reset it with
// TeamHooks::Current() = {}.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class LineupInfoNtf;
class SeatInfoNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

// A bag item offered for going back to the team.
struct TeamReturnItem
{
    uint64_t guid = 0;
    std::string name;
};

struct TeamHooks
{
    // The seat data: the seat notice, the lineup notice, the upgrade window notice, the reset of its
    // catalogue (Clear) and of its initialisation flag (ClearData), and the current lineup index.
    std::function<void(const NetworkProtocol::SeatInfoNtf&)> OnSeatInfo;
    std::function<void(const NetworkProtocol::LineupInfoNtf&)> OnLineupInfo;
    std::function<void(const CorvaFramework::BaseMessage&)> OnBattleSeatUpgrade;
    std::function<void()> ClearSeats;
    std::function<void()> ResetSeatInit;
    std::function<uint8_t()> CurrentLineupIndex;
    // GuardDataManager.OnRecvLineupInfo, after the team manager's own handling.
    std::function<void(const NetworkProtocol::LineupInfoNtf&)> GuardOnRecvLineupInfo;
    // The friend manager's contact details of this role: online (last logout 0) or not; none without details.
    std::function<std::optional<bool>(uint64_t guid)> FriendOnline;
    // The first bag item of a table id, when the bag holds one.
    std::function<std::optional<TeamReturnItem>(uint16_t itemId)> BagItemById;
    // The item id on the own role's weapon site; 0 without one.
    std::function<uint16_t()> SelfWeaponItemId;

    static TeamHooks& Current();
};

} // namespace CorvaGame
