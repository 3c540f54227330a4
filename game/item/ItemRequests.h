#pragma once
// The server requests the item send queue turns its entries into. The item operations install the
// senders; until then each request is written to the log as not sent. Main thread.

#include "game/item/ItemDefine.h"
#include "protocol/messages/gs_item_ops.h"
#include "protocol/messages/gs_money.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace CorvaGame
{

using NetworkProtocol::expand_site_type;
using NetworkProtocol::Logic_define::warehousecoin_operation_type;

class IItemRequests
{
public:
    virtual ~IItemRequests() = default;

    virtual void SendItemArrange(Logic_define::container_type type);
    virtual void SendItemApply(uint64_t guid);
    // No site: the server chooses one.
    virtual void SendItemMove(uint64_t guid, Logic_define::container_type target,
                              std::optional<int16_t> site);
    virtual void SendExpandSiteReq(expand_site_type type);
    virtual void SendWareHouseCoinOperate(warehousecoin_operation_type operation, uint64_t amount);
    // RecycleItemListReq: the items and amounts recycled for the currency `costType`.
    virtual void SendRecycleItemListReq(uint8_t costType, const std::vector<uint64_t>& guids,
                                        const std::vector<uint16_t>& amounts);
    virtual void SendItemConsumeReq(uint64_t guid, uint16_t amount);

    // The installed senders, or the logging default.
    static IItemRequests& Current();
    // None puts the logging default back.
    static void Install(std::shared_ptr<IItemRequests> requests);
};

} // namespace CorvaGame
