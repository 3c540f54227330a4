// The shop messages, the stock and buy-back notices, the windows' purchase requests and the window each
// shop type opens.

#include "game/shop/ShopDataManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/m_ITEM_INFO.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

using FeatureSupport::Bus;
using FeatureSupport::Raise;
using FeatureSupport::Send;

// The enum is cast because SendNotify takes a plain integer id. The arguments keep their order:
// CheckOpenWndType, for example, puts the window name first and an optional extra text second.
void Notify(NOTIFY id, std::vector<Boxed> args)
{
    GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(id), args);
}

// A whole number parameter (its decimal text, or a number) of T's range; none, with one line naming the
// request, when it is missing or is none.
template <class T>
std::optional<T> NumberParam(std::string_view request, const BaseMessage& message, int32_t index)
{
    const Boxed& value = message.Get(index);
    // A null value skips the conversion and falls through to the error line, so a missing
    // parameter and an unusable one end the same way.
    if (!value.IsNull())
    {
        try
        {
            // ConvertParam throws for what does not fit T instead of wrapping it: for uint16_t,
            // 70000 is refused and never becomes 4464.
            return CorvaFramework::ConvertParam<T>(value);
        }
        catch (const Platform::Runtime::BoxedCastError&)
        {
        }
    }
    CDebug::LogError("{0}: parameter {1} ({2}) is not a number of its range; nothing is sent",
                     std::string(request), index, CorvaFramework::DescribeParam(value));
    return std::nullopt;
}

// The buy-back notices: kind 0 adds the items, 1 removes them by GUID; others change nothing.
constexpr uint8_t BuyBackAdd = 0;
constexpr uint8_t BuyBackRemove = 1;

} // namespace

ShopDataManager::ShopDataManager() = default;

// ---- lifecycle -----------------------------------------------------------------------------------------

void ShopDataManager::Initialization()
{
    // Without a message module no request is registered, yet the base initialization below still
    // runs.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::OnMessage;
        // The registered handlers point at this manager, so it must stay alive as long as the bus
        // can call them.
        bus->Register(NOTIFY::SellItem, OnMessage(this, &ShopDataManager::OnRecvSellItemReq));
        bus->Register(NOTIFY::BuyItem, OnMessage(this, &ShopDataManager::OnRecvBuyItemReq));
        bus->Register(NOTIFY::BuyBackItem, OnMessage(this, &ShopDataManager::OnRecvBuyBackItemReq));
        bus->Register(NOTIFY::BuyFactionShopItem,
                      OnMessage(this, &ShopDataManager::OnRecvBuyFactionShopItemReq));
        bus->Register(NOTIFY::RefreshFactionShopItem,
                      OnMessage(this, &ShopDataManager::OnRefreshFactionShopReq));
        bus->Register(NOTIFY::ExchangeMoneyReq, OnMessage(this, &ShopDataManager::OnExchangeMoneyReq));
    }
    BaseDataManager::Initialization();
}

// ---- shop messages -------------------------------------------------------------------------------------

void ShopDataManager::SetShopInfo(const NetworkProtocol::TradeNpcShopNtf& protocol)
{
    // The views let go of the old goods first, so that they can go back to their pools.
    ForgetShopViews();
    // The goods are stored first, the sell list is rebuilt next and the window is opened last, so
    // a window that queries the manager on opening finds the new shop.
    m_ShopData.SetShopInfo(protocol);
    RefreshSellInfo();
    CheckOpenWndType(protocol.shop_type, std::to_string(protocol.shop_id));
}

// Builds the open shop field by field, since this notice fills factionItem_list instead of
// item_list. The views are released before Clear for the same reason as in SetShopInfo.
void ShopDataManager::SetFactionShopInfo(const NetworkProtocol::TradeNpcFactionShopNtf& protocol)
{
    ForgetShopViews();
    m_ShopData.Clear();
    m_ShopData.shop_id = protocol.shop_id;
    // The stored type is 0, while the window is chosen by the literal 3 passed to CheckOpenWndType
    // at the end. Code that reads shop_type later therefore sees 0 for a faction shop.
    m_ShopData.shop_type = 0;
    m_ShopData.cost_type = FactionCostType;
    m_ShopData.select_item_id = 0;
    m_ShopData.reset_count = protocol.reset_count;
    // Bounds the loop by both the count and the array: a count of 10 with 8 records reads 8, and a
    // count of 5 with 8 records reads 5 and ignores the rest.
    const size_t goods = std::min<size_t>(protocol.item_count, protocol.item_list.size());
    for (size_t i = 0; i < goods; ++i)
    {
        const auto& good = protocol.item_list[i];
        if (good == nullptr)
        {
            continue;
        }
        // The list is empty only until the first record is added, so this logs the stock of the
        // first non-null good and of no other.
        if (m_ShopData.factionItem_list.empty())
        {
            CDebug::Test("num-----------------------------------:{0}", good->num);
        }
        m_ShopData.factionItem_list.push_back(m_Faction_SHOP_ITEM_INFO::Create(*good));
    }
    // Counted from the list and not from goods, because null records were skipped: 8 carried with
    // one null gives 7. SetStock uses this count as its search limit.
    m_ShopData.item_count = static_cast<uint8_t>(m_ShopData.factionItem_list.size());
    // True only when the array is shorter than the count. Surplus records are dropped without a
    // line, and null records do not trigger it either.
    if (goods != protocol.item_count)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error("TradeNpcFactionShopNtf: shop {0} counts {1} goods but carries {2}; the carried ones "
                      "are kept",
                      protocol.shop_id, static_cast<int32_t>(protocol.item_count),
                      static_cast<int64_t>(protocol.item_list.size()));
    }
    m_ShopData.buy_back_item_count = 0;
    // Raised once the goods and counts are in place, so that a listener reading them at once gets
    // the new stock. The sell list is rebuilt just after.
    Raise(GM::RefreshFactionShop);
    RefreshSellInfo();
    CheckOpenWndType(3, std::to_string(protocol.shop_id));
}

// Prepares the data a shop type needs and asks for its window. The parameter is used by type 3
// alone; the other types ignore it.
void ShopDataManager::CheckOpenWndType(int32_t type, const std::string& parameter)
{
    switch (type)
    {
    case 0:
        SortByDefaultId();
        Notify(NOTIFY::OpenWnd, {Boxed(std::string("ShopUI"))});
        FillBuyBackList();
        break;
    case 1:
        // The pet goods and carry levels were emptied when the shop message arrived, so they are
        // rebuilt before the window that browses them by level is opened.
        AnalyzePetInfo();
        Notify(NOTIFY::OpenWnd, {Boxed(std::string("PetShopUI"))});
        break;
    case 2:
        // Types 0 and 2 share one window; the second argument tells it that this is the bag shop.
        // The goods are not sorted by the default item here.
        Notify(NOTIFY::OpenWnd, {Boxed(std::string("ShopUI")), Boxed(std::string("BagShop"))});
        FillBuyBackList();
        break;
    case 3:
        SortByDefaultId();
        // The shop id travels inside the text: shop 12 gives "Shop:12".
        Notify(NOTIFY::OpenWnd, {Boxed(std::string("MallExUI")), Boxed("Shop:" + parameter)});
        break;
    default:
        break;
    }
}

// ---- stock ---------------------------------------------------------------------------------------------

namespace
{

// The first of the first `count` goods of the id takes the stock.
template <class Good>
void SetStock(std::vector<std::shared_ptr<Good>>& goods, size_t count, uint16_t id, uint16_t amount)
{
    // Keeps the search inside the list even if the caller's count is larger: a count of 8 over 5
    // goods searches 5. An id that is not found changes nothing.
    count = std::min(count, goods.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (goods[i] != nullptr && goods[i]->id == id)
        {
            goods[i]->num = amount;
            return;
        }
    }
}

} // namespace

void ShopDataManager::OnReceiveNpcShopNumNtf(const NetworkProtocol::TradeNpcShopNumNtf& notice)
{
    OnReceiveNpcShopNumNtf(notice.shop_id, notice.item_index, notice.item_amount);
}

void ShopDataManager::OnReceiveNpcShopNumNtf(uint16_t shop_id, uint16_t item_index, uint16_t item_amount)
{
    if (shop_id == m_ShopData.shop_id)
    {
        // SetStock compares item_index with the goods' ids, so it works as an item id here and not
        // as a position in the list.
        SetStock(m_ShopData.item_list, m_ShopData.item_count, item_index, item_amount);
    }
    // The event depends on the amount alone: it is raised even when the notice names another shop
    // or an unknown good. An amount of 65535 is stored as the stock but raises nothing.
    if (item_amount != SilentStock)
    {
        Raise(GM::ShopItemNumChanged);
    }
}

void ShopDataManager::OnReceiveFactionShopNumNtf(uint16_t shop_id, uint16_t item_id, uint16_t item_amount)
{
    if (shop_id == m_ShopData.shop_id)
    {
        // While a faction shop is open, item_count counts factionItem_list, as SetFactionShopInfo
        // set it, so it is the right limit for this list.
        SetStock(m_ShopData.factionItem_list, m_ShopData.item_count, item_id, item_amount);
    }
    if (item_amount != SilentStock)
    {
        Raise(GM::ShopItemNumChanged);
    }
}

// ---- buy-back notices ----------------------------------------------------------------------------------

namespace
{

// Changes only the list handed in, which for both notices is the manager's m_BuyBackList; the
// shop's own buy_back_item_list and its count stay as they are.
void ApplyBuyBack(std::vector<std::shared_ptr<m_ITEM_INFO>>& list, uint8_t kind,
                  const NetworkProtocol::ITEM_INFO& info)
{
    if (kind == BuyBackRemove)
    {
        // Every entry of the GUID; the records are only let go, as the shop's own list may still hold them.
        std::erase_if(list,
                      [&info](const auto& entry) { return entry != nullptr && entry->guid == info.guid; });
    }
    else if (kind == BuyBackAdd)
    {
        // No check for an entry with the same GUID: adding one item twice gives two entries, and a
        // single later removal takes out both.
        list.push_back(m_ITEM_INFO::Create(info));
    }
}

} // namespace

void ShopDataManager::OnRev_TradeNpcBuyBackNtf(const NetworkProtocol::TradeNpcBuyBackNtf& protocol)
{
    const size_t count = std::min<size_t>(protocol.item_num, protocol.item_info.size());
    if (count != protocol.item_num)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error("TradeNpcBuyBackNtf: counts {0} items but carries {1}; the carried ones are taken",
                      static_cast<int32_t>(protocol.item_num),
                      static_cast<int64_t>(protocol.item_info.size()));
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.item_info[i] != nullptr)
        {
            ApplyBuyBack(m_BuyBackList, protocol.opr_type, *protocol.item_info[i]);
        }
    }
    // Raised once for the whole batch and not per item, also when the batch was empty or of an
    // unknown kind.
    Raise(GM::ShopBuyBackItemNumChanged);
}

// The single-item form of the notice above. A null record leaves the list alone, but the event is
// still raised.
void ShopDataManager::OnRev_TradeNpcBuyBackItemNtf(const NetworkProtocol::TradeNpcBuyBackItemNtf& protocol)
{
    if (protocol.item_info != nullptr)
    {
        ApplyBuyBack(m_BuyBackList, protocol.opr_type, *protocol.item_info);
    }
    Raise(GM::ShopBuyBackItemNumChanged);
}

// ---- purchases -----------------------------------------------------------------------------------------

void ShopDataManager::OnRecvBuyItemReq(const BaseMessage& message)
{
    // Each parameter is read only if the one before it was valid, so a bad request logs one line,
    // and a value in bind proves that itemId and amount hold values too.
    const auto itemId = NumberParam<uint16_t>("TradeNpcBuy", message, 0);
    const auto amount = itemId ? NumberParam<uint16_t>("TradeNpcBuy", message, 1) : std::nullopt;
    const auto bind = amount ? NumberParam<uint8_t>("TradeNpcBuy", message, 2) : std::nullopt;
    if (!bind)
    {
        return;
    }
    auto request = NetworkProtocol::TradeNpcBuy::Create();
    // The shop is the one currently open, not something the window passes, so a purchase always
    // goes to the shop last stored here.
    request->shop_id = m_ShopData.shop_id;
    request->item_id = *itemId;
    request->item_amount = *amount;
    request->is_bind = *bind;
    Send(request);
    // 0 means that no default item was set, and the window then stays open for further purchases.
    if (m_DefaultSelectItemID == 0)
    {
        return;
    }
    // A shop opened for one item closes after its first purchase.
    m_DefaultSelectItemID = 0;
    // The window closes as soon as the request is sent, without waiting for the server's answer.
    // For a shop type other than 0 or 1 the default is cleared but no window is closed.
    if (m_ShopData.shop_type == 1)
    {
        Notify(NOTIFY::CloseWnd, {Boxed(std::string("PetShopUI"))});
    }
    else if (m_ShopData.shop_type == 0)
    {
        Notify(NOTIFY::CloseWnd, {Boxed(std::string("ShopUI"))});
    }
}

void ShopDataManager::OnRecvBuyBackItemReq(const BaseMessage& message)
{
    // The GUID is read at its full 64 bits and is all the request carries; unlike a purchase, it
    // names no shop.
    const auto guid = NumberParam<uint64_t>("TradeNpcBuyBack", message, 0);
    if (!guid)
    {
        return;
    }
    auto request = NetworkProtocol::TradeNpcBuyBack::Create();
    request->item_guid = *guid;
    Send(request);
}

void ShopDataManager::OnRecvBuyFactionShopItemReq(const BaseMessage& message)
{
    const auto itemId = NumberParam<uint16_t>("TradeNpcFactionBuy", message, 0);
    // As in the ordinary purchase, a valid amount implies a valid item id. This request has no
    // bind flag.
    const auto amount = itemId ? NumberParam<uint16_t>("TradeNpcFactionBuy", message, 1) : std::nullopt;
    if (!amount)
    {
        return;
    }
    auto request = NetworkProtocol::TradeNpcFactionBuy::Create();
    request->shop_id = m_ShopData.shop_id;
    request->item_id = *itemId;
    request->item_amount = *amount;
    Send(request);
}

// The window's message carries nothing that is read. Only the request goes out: reset_count is not
// lowered here and keeps its value until a later shop message.
void ShopDataManager::OnRefreshFactionShopReq(const BaseMessage& /*message*/)
{
    auto request = NetworkProtocol::TradeNpcFactionReset::Create();
    request->shop_id = m_ShopData.shop_id;
    Send(request);
}

void ShopDataManager::OnExchangeMoneyReq(const BaseMessage& message)
{
    // The kinds read as 0 when missing, unconvertible or beyond a byte; an amount that is no whole
    // number is 0.
    const auto kind = [&message](int32_t index) -> uint8_t
    {
        const Boxed& value = message.Get(index);
        // A script may pass the kind as an enum member, whose number is taken directly; anything
        // else is read as an int32. Both end in 64 bits, so the range check sees the full value
        // before it is narrowed to a byte.
        const std::optional<int64_t> member = value.AsEnum();
        const int64_t number = member ? *member : message.Get<int32_t>(index);
        if (number < 0 || number > 255)
        {
            CDebug::LogWarning("MoneyExchangeReq: money kind {0} is no money kind; 0 is sent",
                               std::to_string(number));
            return 0;
        }
        return static_cast<uint8_t>(number);
    };
    int64_t amount = 0;
    const Boxed& amountValue = message.Get(2);
    // A missing amount stays 0 without a line, while one that cannot be converted is logged and
    // also sent as 0.
    if (!amountValue.IsNull())
    {
        try
        {
            amount = CorvaFramework::ConvertParam<int64_t>(amountValue);
        }
        catch (const Platform::Runtime::BoxedCastError&)
        {
            CDebug::LogWarning("MoneyExchangeReq: amount {0} is no whole number; 0 is sent",
                               CorvaFramework::DescribeParam(amountValue));
        }
    }
    // Unlike the purchases, this request is sent even when parameters were unusable, with 0 in
    // their place. Parameter 0 is the source kind, 1 the target kind and 2 the amount.
    auto request = NetworkProtocol::MoneyExchangeReq::Create();
    request->src_type = kind(0);
    request->dst_type = kind(1);
    request->amount = amount;
    Send(request);
}

// ---- one-key purchase ----------------------------------------------------------------------------------

void ShopDataManager::OneKeyPurchase(const std::vector<uint16_t>& item_ids,
                                     const std::vector<uint16_t>& item_amount)
{
    // One count, of the ids, describes both arrays: the wire carries that many amounts, so amounts past
    // it are never read, while fewer amounts, or more ids than one byte counts, cannot be written.
    if (item_amount.size() < item_ids.size() || item_ids.size() > MaxOneKeyEntries)
    {
        CDebug::LogError("InGodExchItemReq: {0} items and {1} amounts (at most {2} items); nothing is sent",
                         static_cast<int64_t>(item_ids.size()), static_cast<int64_t>(item_amount.size()),
                         static_cast<int64_t>(MaxOneKeyEntries));
        return;
    }
    auto request = NetworkProtocol::InGodExchItemReq::Create();
    // The check above caps the ids at 255, so the cast loses nothing. An empty id list passes that
    // check and is sent with a count of 0.
    request->num = static_cast<uint8_t>(item_ids.size());
    request->item_id = item_ids;
    // Copies just the amounts that have an id: 3 ids with 5 amounts send the first 3. The check
    // above guarantees that the end of the range lies inside the list.
    request->item_amount.assign(item_amount.begin(),
                                item_amount.begin() + static_cast<std::ptrdiff_t>(item_ids.size()));
    Send(request);
}

void ShopDataManager::OnRecv_InGodExchItemAck(const NetworkProtocol::InGodExchItemAck& protocol)
{
    if (protocol.errcode != 0)
    {
        Notify(NOTIFY::ShowMessageBubble, {Boxed(protocol.errmsg)});
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // Sent on success and on failure alike, with true only for error code 0. On failure the
        // server's text has already been shown in a bubble.
        bus->Send(GM::OneKeyPurchaseNotify, protocol.errcode == 0);
    }
}

} // namespace CorvaGame
