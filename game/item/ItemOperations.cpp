// The item manager's requests to the game server, the server's answers to them, the capacities of the
// own appearance, the quick-use list and the new-item marks.

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemRequests.h"
#include "game/item/ItemSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/base/RoleUtility.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

#include <algorithm>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::container_type;

namespace
{

using FeatureSupport::Send;

// Brings a capacity from the server into 0..MaxCapacity before it is stored, so a maximum set
// through here is never negative: -3 becomes 0. A value already in range comes back unchanged and
// writes no log line.
int32_t Clamped(const std::string& key, int32_t value)
{
    const int32_t clamped = std::clamp(value, 0, ItemDataManager::MaxCapacity);
    if (clamped != value)
    {
        static CorvaFramework::ReceivedValueLine s_outside;
        s_outside.Warning("PlayerAppearNtf: capacity {0} = {1} outside 0..{2}; {3} used", key, value,
                          ItemDataManager::MaxCapacity, clamped);
    }
    return clamped;
}

} // namespace

// The send queue's requests go out through the manager's senders.
class ItemNetRequests final : public IItemRequests
{
public:
    void SendItemArrange(container_type type) override { Items().SendItemArrange(type); }
    void SendItemApply(uint64_t guid) override { Items().SendItemApply(guid); }
    void SendItemMove(uint64_t guid, container_type target, std::optional<int16_t> site) override
    {
        // A request without a site goes out with site -1, the same value the text form of
        // SendItemMove passes on.
        Items().SendItemMove(guid, target, site.value_or(int16_t{-1}));
    }
    void SendExpandSiteReq(expand_site_type type) override { Items().SendExpandSiteReq(type); }
    void SendWareHouseCoinOperate(warehousecoin_operation_type operation, uint64_t amount) override
    {
        Items().SendWareHouseCoinOperate(operation, amount);
    }
    void SendRecycleItemListReq(uint8_t costType, const std::vector<uint64_t>& guids,
                                const std::vector<uint16_t>& amounts) override
    {
        // The shorter list decides how many pairs are sent, and 255 is the most that the one-byte
        // count can carry. With 300 guids and 280 amounts, the first 255 of each go out and the
        // rest are left off.
        const size_t count = std::min({guids.size(), amounts.size(), size_t{255}});
        auto request = NetworkProtocol::RecycleItemListReq::Create();
        request->cost_type = costType;
        request->count = static_cast<uint8_t>(count);
        // Both lists are cut to the same count, so a guid and its amount keep the same index and
        // count is the true length of both.
        request->item_guid.assign(guids.begin(), guids.begin() + static_cast<std::ptrdiff_t>(count));
        request->item_amount.assign(amounts.begin(), amounts.begin() + static_cast<std::ptrdiff_t>(count));
        Send(request);
    }
    void SendItemConsumeReq(uint64_t guid, uint16_t amount) override
    {
        auto request = NetworkProtocol::ItemConsumeReq::Create();
        request->item_guid = guid;
        request->item_amount = amount;
        Send(request);
    }

private:
    // Looked up on each call instead of being stored, so these objects hold no state and no share
    // in the manager's lifetime.
    static ItemDataManager& Items() { return ItemDataManager::Instance(); }
};

// The class is defined in this source file, so other code gets a sender here and sees the
// interface alone.
std::shared_ptr<IItemRequests> MakeItemNetRequests()
{
    return std::make_shared<ItemNetRequests>();
}

// ---- senders -------------------------------------------------------------------------------------------

void ItemDataManager::SendItemArrange(container_type type)
{
    auto request = NetworkProtocol::ItemArrange::Create();
    request->dst_container = static_cast<uint16_t>(type);
    Send(request);
}

// Asks the server to drop the item; the local containers are left as they are.
void ItemDataManager::SendItemDrop(uint64_t guid)
{
    auto request = NetworkProtocol::ItemDrop::Create();
    request->item_guid = guid;
    Send(request);
}

void ItemDataManager::SendItemApply(uint64_t guid)
{
    auto request = NetworkProtocol::ItemApply::Create();
    request->item_guid = guid;
    Send(request);
}

// The text parameter is not used. The move names a container but no slot, which is what site -1
// stands for.
void ItemDataManager::SendItemMove(uint64_t guid, container_type target, const std::string& /*error*/)
{
    SendItemMove(guid, target, int16_t{-1});
}

void ItemDataManager::SendItemMove(uint64_t guid, container_type target, int16_t site)
{
    // Without the own role there is no id for dst_role, so nothing is sent.
    if (Role* self = ItemSupport::Self())
    {
        SendItemMove(guid, target, site, self->ID());
    }
}

// The other forms of SendItemMove end here. The item must be in a container the manager holds,
// because the container it lies in now helps decide which site is sent.
void ItemDataManager::SendItemMove(uint64_t guid, container_type target, int16_t site, uint64_t targetRole)
{
    // The lookup needs a place for the container it finds; this method does not read it
    // afterwards.
    BagPtr bag;
    const ItemPtr item = GetItemInfoInBag(guid, bag);
    if (!item)
    {
        return;
    }
    // Either direction between bag and warehouse counts. A move from bag to warehouse asked for
    // with site 12 goes out with -1, while a move from bag to equipment keeps its 12.
    const bool betweenBagAndWarehouse = (target == container_type::container_type_warehouse &&
                                         item->bagType == container_type::container_type_bag) ||
                                        (target == container_type::container_type_bag &&
                                         item->bagType == container_type::container_type_warehouse);
    Role* self = ItemSupport::Self();
    auto request = NetworkProtocol::ItemMove::Create();
    // This form can be called directly with a target role, without the check for the own role made
    // above, so a missing role is handled here and sent as 0.
    request->src_role = self != nullptr ? self->ID() : 0;
    request->dst_role = targetRole;
    request->dst_container = static_cast<uint16_t>(target);
    request->dst_site = betweenBagAndWarehouse ? int16_t{-1} : site;
    request->item_guid = guid;
    Send(request);
}

void ItemDataManager::SendWareHouseCoinOperate(warehousecoin_operation_type operation, uint64_t amount)
{
    CDebug::Log("SendWareHouseCoinOperate");
    auto request = NetworkProtocol::SaveMoney::Create();
    request->type = static_cast<uint8_t>(operation);
    request->gold_num = amount;
    Send(request);
}

// Bag slots through ExpandSiteReq, warehouse pages through ComtainerExpandReq; pet slots are not the
// item manager's to expand.
void ItemDataManager::SendExpandSiteReq(expand_site_type type)
{
    switch (type)
    {
    case expand_site_type::bag_size_expand:
    {
        auto request = NetworkProtocol::ExpandSiteReq::Create();
        request->expand_site_type = static_cast<uint8_t>(type);
        Send(request);
        break;
    }
    // Both warehouse kinds share one message, and expand_type tells the server which of them is
    // meant.
    case expand_site_type::warehouse_item_expand:
    case expand_site_type::warehouse_pet_expand:
    {
        auto request = NetworkProtocol::ComtainerExpandReq::Create();
        request->expand_type = static_cast<uint8_t>(type);
        Send(request);
        break;
    }
    // The method returns nothing, so a caller that passes another kind gets no sign that no
    // request went out.
    default:
        break;
    }
}

// ---- answers -------------------------------------------------------------------------------------------

bool ItemDataManager::ItemArrangeRecv(const NetworkProtocol::ItemArrange& /*proto*/)
{
    // The whole bags' text is a developer's aid, written at the test level only: a server that repeats
    // the answer must not fill the log. Not even built outside the test state.
    if (CDebug::IsTestState.load(std::memory_order_relaxed))
    {
        CDebug::Test("{0}：{1}", std::string("CorvaGame.ItemDataManager"), ToString());
    }
    return true;
}

// The answer is left unread, as are the answers to a move and to an expansion below: none of the
// three handlers changes a container.
bool ItemDataManager::ItemDropRecv(const NetworkProtocol::ItemDrop& /*proto*/)
{
    return true;
}

bool ItemDataManager::ItemMoveRecv(const NetworkProtocol::ItemMove& /*proto*/)
{
    return true;
}

bool ItemDataManager::ExpandSiteReqRecv(const NetworkProtocol::ExpandSiteReq& /*proto*/)
{
    return true;
}

bool ItemDataManager::ItemApplyRecv(const NetworkProtocol::ItemApply& /*proto*/)
{
    Log("ItemApplyRecv");
    return true;
}

void ItemDataManager::OpenWareHouseAck(const NetworkProtocol::OpenWareHouseAck& proto)
{
    // Only ret 0 opens the window. With another value the answer ends here, without a message or a
    // log line.
    if (proto.ret != 0)
    {
        return;
    }
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        // The window is asked for by name over the message bus, so this code needs no UI class.
        // The order of the boxed values matters: the window's name comes first, its argument
        // second.
        bus->Send(static_cast<int32_t>(NOTIFY::OpenWnd),
                  std::vector<Boxed>{Boxed(std::string("BagUI")), Boxed(std::string("UIindex:1"))});
    }
}

void ItemDataManager::WareHouseInfo(const NetworkProtocol::WareHouseInfo& proto)
{
    Role* self = ItemSupport::Self();
    // The deposit is kept as an attribute of the own role, so both must exist already. An answer
    // that comes earlier is dropped, and nothing keeps it for later.
    if (self == nullptr || self->Attribute() == nullptr)
    {
        return;
    }
    // The stored value keeps the wire's 64 bits unchanged.
    self->Attribute()->Set(Logic_define::role_attr_ext::role_gold_deposit,
                           static_cast<int64_t>(proto.gold_num));
}

void ItemDataManager::OnRecv_PlayerAppearNtf(const NetworkProtocol::PlayerAppearNtf& proto)
{
    const auto& custom = proto.custom;
    // The custom block may be absent, empty or without entries. In these cases the maxima keep
    // their present values.
    if (custom && !custom->buf.empty() && custom->num > 0)
    {
        Platform::Runtime::OrderedDictionary<std::string, int32_t> ints;
        Platform::Runtime::OrderedDictionary<std::string, std::string> texts;
        RoleUtility::ParseCustomInfo(custom->buf, custom->num, ints, texts);
        // Only the integer entries matter here; texts is filled because the parser hands out both
        // kinds. A key other than the three below is passed over, and a maximum whose key is
        // absent stays as it was.
        for (const auto& [key, value] : ints)
        {
            if (key == "__mb")
            {
                MAX_BAG_SLOT = Clamped(key, value);
            }
            else if (key == "__mw")
            {
                MAX_WAREHOUSE_SIZE = Clamped(key, value);
            }
            else if (key == "__mwp")
            {
                MAX_WAREHOUSE_PET_SIZE = Clamped(key, value);
            }
        }
    }
    // Runs after the loop so that it sees all the new maxima at once, and also when the message
    // brought none.
    BagResize();
}

// ---- the windows' small state --------------------------------------------------------------------------

void ItemDataManager::Log(const std::string& text) const
{
    CDebug::Log("{0}：{1}", std::string("CorvaGame.ItemDataManager"), text);
}

void ItemDataManager::SelectItemInBag(uint64_t guid)
{
    // Marks only a guid that already has an entry; an unknown guid is not added.
    if (const auto found = m_selectedState.find(guid); found != m_selectedState.end())
    {
        found->second = true;
    }
}

// This is not the plain opposite of selected: an entry with false answers true, but a guid without
// an entry answers false, just as a selected one does.
bool ItemDataManager::IsUnSelectItem(uint64_t guid) const
{
    const auto found = m_selectedState.find(guid);
    return found != m_selectedState.end() && !found->second;
}

// Works from the end of the list and removes stale guids on the way. The guid it returns stays in
// the list, so the next call gives the same one until DeleteQuickUseItem takes it out. With 5, 7,
// 9 in the list and 9 no longer held, 9 is removed, 7 is returned and 5, 7 remain. An emptied list
// gives 0.
uint64_t ItemDataManager::PopQuickUseItem()
{
    while (!m_quickUseItemGuids.empty())
    {
        const uint64_t guid = m_quickUseItemGuids.back();
        BagPtr bag;
        const ItemPtr item = GetItemInfoInBag(guid, bag);
        const auto info = item ? item->Info() : nullptr;
        // An entry counts only while the item is held, has a server record with a nonzero id, and
        // that id has a row in the item table.
        if (info && info->id != 0 && itemDataPool::Instance().Get(info->id) != nullptr)
        {
            return guid;
        }
        m_quickUseItemGuids.pop_back();
    }
    return 0;
}

void ItemDataManager::DeleteQuickUseItem(uint64_t guid)
{
    // Removes the first match only; if the guid is in the list twice, the later entry stays.
    const auto found = std::find(m_quickUseItemGuids.begin(), m_quickUseItemGuids.end(), guid);
    if (found != m_quickUseItemGuids.end())
    {
        m_quickUseItemGuids.erase(found);
    }
}

void ItemDataManager::SetMiscData(const Boxed& key, const Boxed& value)
{
    // A value already stored under the same key is replaced.
    m_MiscellaneousData[key] = value;
}

} // namespace CorvaGame
