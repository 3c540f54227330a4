/*
 * Holds the one process-wide slot for the item request senders, and the default bodies that log a
 * warning with their arguments and send nothing. A derived sender that leaves a method out
 * therefore ends in a log line for that request. Install fills or empties the slot, and Current
 * reads it afresh on each call, so a change takes effect at the caller's next Current.
 */
#include "game/item/ItemRequests.h"

#include "framework/log/CDebug.h"

#include <algorithm>

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

// Returned by reference because Install assigns through it. The local static is built on first
// use, so it does not depend on the order in which files initialise their globals.
std::shared_ptr<IItemRequests>& Installed()
{
    static std::shared_ptr<IItemRequests> requests;
    return requests;
}

} // namespace

void IItemRequests::SendItemArrange(Logic_define::container_type type)
{
    CDebug::LogWarning("item request not sent: ItemArrange of container {0}", ContainerTypeName(type));
}

void IItemRequests::SendItemApply(uint64_t guid)
{
    CDebug::LogWarning("item request not sent: ItemApply of item {0}", guid);
}

void IItemRequests::SendItemMove(uint64_t guid, Logic_define::container_type target,
                                 std::optional<int16_t> site)
{
    // Only an absent site is logged as "any"; a present site 0 is logged as 0.
    CDebug::LogWarning("item request not sent: ItemMove of item {0} to {1} site {2}", guid,
                       ContainerTypeName(target), site ? std::to_string(*site) : std::string("any"));
}

void IItemRequests::SendExpandSiteReq(expand_site_type type)
{
    CDebug::LogWarning("item request not sent: ExpandSiteReq of kind {0}", static_cast<int32_t>(type));
}

void IItemRequests::SendWareHouseCoinOperate(warehousecoin_operation_type operation, uint64_t amount)
{
    CDebug::LogWarning("item request not sent: warehouse coin operation {0} of {1}",
                       static_cast<int32_t>(operation), amount);
}

void IItemRequests::SendRecycleItemListReq(uint8_t costType, const std::vector<uint64_t>& guids,
                                           const std::vector<uint16_t>& amounts)
{
    // Counts pairs, so the shorter list decides: 3 guids with 2 amounts log 2 items.
    CDebug::LogWarning("item request not sent: RecycleItemListReq of {0} items for currency {1}",
                       static_cast<int32_t>(std::min(guids.size(), amounts.size())),
                       static_cast<int32_t>(costType));
}

void IItemRequests::SendItemConsumeReq(uint64_t guid, uint16_t amount)
{
    CDebug::LogWarning("item request not sent: ItemConsumeReq of item {0} amount {1}", guid, amount);
}

IItemRequests& IItemRequests::Current()
{
    // Lives until the program ends, so Current has something to return with nothing installed. A
    // reference to an installed object lasts only as long as its shared owners, so fetch it anew
    // instead of keeping it across an Install.
    static IItemRequests fallback;
    return Installed() ? *Installed() : fallback;
}

void IItemRequests::Install(std::shared_ptr<IItemRequests> requests)
{
    Installed() = std::move(requests);
}

} // namespace CorvaGame
