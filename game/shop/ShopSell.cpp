// Selling to the shop: the sell list of the bag's and token bag's sellable items, the pieces picked of
// each, the price of what is picked and the one request that sells it all.

#include <algorithm>
#include <limits>

#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/item/ItemDataManager.h"
#include "game/shop/ShopDataManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

using container_type = Logic_define::container_type;

// item_att_amount of the item attribute query.
constexpr int32_t ItemAttAmount = 3;
// item.Sale of an item a shop takes.
constexpr uint8_t SaleToShop = 1;

using FeatureSupport::Send;

// The item's id leads to its table row. An id of 0 means the guid belongs to no held item, and the
// table is then not asked at all.
std::shared_ptr<item> RowOf(uint64_t guid)
{
    const uint16_t id = ItemDataManager::Instance().GetItemIdByGuid(guid);
    return id != 0 ? itemDataPool::Instance().Get(id) : nullptr;
}

// Keeps each index once and in the order of first picking, an order Unpick relies on when it
// chooses the next current entry.
void AddIndex(std::vector<int32_t>& indices, int32_t index)
{
    if (std::find(indices.begin(), indices.end(), index) == indices.end())
    {
        indices.push_back(index);
    }
}

} // namespace

// The attribute query answers in text. Empty or non-numeric text becomes nullopt, which the pick
// methods read as 0 pieces.
std::optional<int32_t> ShopDataManager::ItemAmount(uint64_t guid)
{
    const std::string text = ItemDataManager::Instance().GetItemAttrByGuid(ItemAttAmount, guid);
    int32_t amount = 0;
    if (text.empty() || !Platform::Runtime::TryParse(text, amount))
    {
        return std::nullopt;
    }
    return amount;
}

// ---- the sell list -------------------------------------------------------------------------------------

void ShopDataManager::RefreshSellInfo()
{
    // Entries are known by their place in this list, so a rebuild makes the earlier indices
    // meaningless. The picked indices go with it and the current one becomes -1, for none.
    m_SellItemInfo.clear();
    mySelectedSellItemIndexList.clear();
    m_CurSelectedSellItemIndex = -1;
    ItemDataManager& items = ItemDataManager::Instance();
    // The order fixes the indices: the bag's items come first and the token bag's follow.
    for (const container_type type :
         {container_type::container_type_bag, container_type::container_type_token})
    {
        const std::optional<std::vector<uint64_t>> guids = items.GetAllItemGuidByType(type);
        // A container that gives no list is passed over, so the other one is still shown.
        if (!guids)
        {
            continue;
        }
        for (const uint64_t guid : *guids)
        {
            // An item without a table row can't be judged sellable and is left out like one whose
            // Sale has another value.
            if (const auto row = RowOf(guid); row != nullptr && row->Sale == SaleToShop)
            {
                m_SellItemInfo.emplace_back(guid, 0);
            }
        }
    }
}

void ShopDataManager::RestItemInfo()
{
    m_SellItemInfo.clear();
    mySelectedSellItemIndexList.clear();
}

// ---- picks ---------------------------------------------------------------------------------------------

void ShopDataManager::SetItemSelectedStatus(uint64_t itemGUID)
{
    // Each call picks one more piece of the item: three calls on a stack of 5 leave SelectedTimes
    // at 3, and from the sixth call on it stays at 5. The entry also becomes the current one.
    for (size_t i = 0; i < m_SellItemInfo.size(); ++i)
    {
        SellItemInfo& entry = m_SellItemInfo[i];
        if (entry.guid != itemGUID)
        {
            continue;
        }
        const auto index = static_cast<int32_t>(i);
        m_CurSelectedSellItemIndex = index;
        AddIndex(mySelectedSellItemIndexList, index);
        // Below the amount, not "until equal": after the stack shrank a pick would otherwise go on past
        // it and offer more pieces than the bag holds. An item that has left every bag has none to pick.
        if (entry.SelectedTimes < ItemAmount(entry.guid).value_or(0))
        {
            ++entry.SelectedTimes;
        }
    }
}

void ShopDataManager::SetItemUnSelectedStatus(uint64_t itemGUID)
{
    for (size_t i = 0; i < m_SellItemInfo.size(); ++i)
    {
        SellItemInfo& entry = m_SellItemInfo[i];
        // An entry with nothing picked is skipped, which keeps SelectedTimes from falling below 0.
        if (entry.guid != itemGUID || entry.SelectedTimes <= 0)
        {
            continue;
        }
        // The index leaves the picked list only with the last piece. Going from 3 to 2 keeps it
        // there, going from 1 to 0 removes it.
        if (--entry.SelectedTimes == 0)
        {
            Unpick(static_cast<int32_t>(i));
        }
    }
}

// The entry picked earliest among those left becomes current, or -1 if none is left. With 2, 0, 5
// picked in that order, removing 2 leaves 0, 5 and makes 0 current.
void ShopDataManager::Unpick(int32_t index)
{
    std::erase(mySelectedSellItemIndexList, index);
    m_CurSelectedSellItemIndex =
        mySelectedSellItemIndexList.empty() ? -1 : mySelectedSellItemIndexList.front();
}

// An item that is not in the sell list gives 0, the same as one that is listed but not picked.
int32_t ShopDataManager::GetItemSelectedTimes(uint64_t itemGUID) const
{
    const auto found = std::find_if(m_SellItemInfo.begin(), m_SellItemInfo.end(),
                                    [itemGUID](const SellItemInfo& entry) { return entry.guid == itemGUID; });
    return found != m_SellItemInfo.end() ? found->SelectedTimes : 0;
}

// Despite its name this works on the sell list, not on the buy-back items.
void ShopDataManager::SelectAllBuyBackItem()
{
    if (m_SellItemInfo.empty())
    {
        return;
    }
    for (size_t i = 0; i < m_SellItemInfo.size(); ++i)
    {
        // Sets the pick to the whole amount instead of adding to it, so pieces picked before are
        // not counted twice.
        m_SellItemInfo[i].SelectedTimes = ItemAmount(m_SellItemInfo[i].guid).value_or(0);
        AddIndex(mySelectedSellItemIndexList, static_cast<int32_t>(i));
    }
    // Index 0 is sure to exist here, because an empty list has already returned.
    m_CurSelectedSellItemIndex = 0;
}

void ShopDataManager::UnSelectAllBuyBackItem()
{
    if (m_SellItemInfo.empty())
    {
        return;
    }
    for (SellItemInfo& entry : m_SellItemInfo)
    {
        entry.ResetSelectedTimes();
    }
    mySelectedSellItemIndexList.clear();
    m_CurSelectedSellItemIndex = 0;
}

// ---- entries by index ----------------------------------------------------------------------------------

uint16_t ShopDataManager::GetItemModelIDByIndex(int32_t index) const
{
    // A guid of 0 is how GetItemGUIDByIndex reports an index outside the list, so the item manager
    // is asked only for real entries.
    const uint64_t guid = GetItemGUIDByIndex(index);
    return guid != 0 ? ItemDataManager::Instance().GetItemIdByGuid(guid) : 0;
}

uint64_t ShopDataManager::GetItemGUIDByIndex(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_SellItemInfo.size()
               ? m_SellItemInfo[static_cast<size_t>(index)].guid
               : 0;
}

uint16_t ShopDataManager::GetItemNumByIndex(int32_t index) const
{
    const uint64_t guid = GetItemGUIDByIndex(index);
    if (guid == 0)
    {
        return 0;
    }
    // Parsed straight into 16 bits, the width the function returns. Text that does not parse to
    // such a number counts as 0 pieces.
    uint16_t amount = 0;
    return Platform::Runtime::TryParse(ItemDataManager::Instance().GetItemAttrByGuid(ItemAttAmount, guid),
                                       amount)
               ? amount
               : 0;
}

// ---- the total and the sale ----------------------------------------------------------------------------

int64_t ShopDataManager::GetCurSelectedAllSellItemPrice() const
{
    int64_t total = 0;
    for (const SellItemInfo& entry : m_SellItemInfo)
    {
        if (entry.SelectedTimes < 1)
        {
            continue;
        }
        // An item in no bag has no id, so no row: it counts for nothing.
        const auto row = RowOf(entry.guid);
        if (row == nullptr)
        {
            continue;
        }
        // The SaleGoldBind price is used only when SaleGold is 0; the two are never added. With
        // SaleGold 0 and SaleGoldBind 20, three pieces come to 60.
        const uint32_t unit = row->SaleGold != 0 ? row->SaleGold : row->SaleGoldBind;
        // Widened before multiplying. The largest 32-bit price times the largest pick count still
        // fits in 64 signed bits, so only the sum below needs a guard.
        const int64_t price = static_cast<int64_t>(unit) * entry.SelectedTimes;
        // Saturates rather than overflowing: no real bag comes near it.
        total = price > std::numeric_limits<int64_t>::max() - total ? std::numeric_limits<int64_t>::max()
                                                                    : total + price;
    }
    return total;
}

void ShopDataManager::OnRecvSellItemReq(const CorvaFramework::BaseMessage& /*message*/)
{
    // Counts entries, not pieces: three pieces of one item and one of another make 2. It uses the
    // same test as the loop below, so item_num matches the length of both lists.
    const auto picked = std::count_if(m_SellItemInfo.begin(), m_SellItemInfo.end(),
                                      [](const SellItemInfo& entry) { return entry.SelectedTimes > 0; });
    // item_num has 16 bits, and a larger count would be cut by the cast. Returning here, before
    // any entry is reset, leaves the picks as they were.
    if (picked > UINT16_MAX)
    {
        CDebug::LogError(
            "TradeNPCMassiveSell: {0} items picked, more than one request names; nothing is sent",
            static_cast<int64_t>(picked));
        return;
    }
    auto request = NetworkProtocol::TradeNPCMassiveSell::Create();
    request->shop_id = m_ShopData.shop_id;
    request->item_num = static_cast<uint16_t>(picked);
    for (SellItemInfo& entry : m_SellItemInfo)
    {
        if (entry.SelectedTimes <= 0)
        {
            continue;
        }
        // The guid and its amount are pushed together, because the two lists belong together by
        // position.
        request->item_guids.push_back(entry.guid);
        // An entry's picks never pass its item's 16-bit amount.
        request->item_amounts.push_back(
            static_cast<uint16_t>(std::min<int32_t>(entry.SelectedTimes, UINT16_MAX)));
        // The picks are dropped as the request is built, without waiting for the server's answer,
        // so the same pieces aren't offered again by a second call.
        entry.ResetSelectedTimes();
    }
    Send(request);
}

// Sells one item by guid and amount alone; the sell list and its picks are neither read nor
// changed.
void ShopDataManager::SendSellReq(uint64_t guid, uint16_t amount)
{
    auto request = NetworkProtocol::TradeNpcSell::Create();
    request->shop_id = m_ShopData.shop_id;
    request->item_guid = guid;
    request->item_amount = amount;
    Send(request);
}

} // namespace CorvaGame
