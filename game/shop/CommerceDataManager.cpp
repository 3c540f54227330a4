#include "game/shop/CommerceDataManager.h"

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageParams.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "framework/text/LogText.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/item/ItemDataManager.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using container_type = Logic_define::container_type;

namespace
{

using FeatureSupport::Bus;
using FeatureSupport::Send;

// The global configuration's value under `key`, or the unknown name.
std::string ConfigName(const std::string& key)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    return row != nullptr ? row->Value : std::string(CommerceDataManager::UnknownName);
}

template <class T> std::string JoinIds(const std::vector<T>& ids)
{
    std::string text;
    for (const T id : ids)
    {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

} // namespace

ClientExchangeItemInfo::ClientExchangeItemInfo(const NetworkProtocol::EXCHANGE_ITEM_INFO& info)
    : item_id(info.item_id), buy_price(info.buy_price), sell_price(info.sell_price),
      sell_rise_fall(info.sell_rise_fall), count_limit(info.count_limit), buy_sell_limit(info.buy_sell_limit)
{
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void CommerceDataManager::Initialization()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::ExchangeItemListReq,
                      OnMessage(this, &CommerceDataManager::OnExchangeItemListReqMsg));
        bus->Register(NOTIFY::ExchangeItemOperate,
                      OnMessage(this, &CommerceDataManager::OnExchangeItemOperateMsg));
    }
    BaseDataManager::Initialization();
}

void CommerceDataManager::Clear()
{
    m_RealtimeInfo.clear();
}

// ---- catalogue ---------------------------------------------------------------------------------------

void CommerceDataManager::LoadCommerceData()
{
    LoadFromDB();
    LoadFromGameGlobalConfig();
}

void CommerceDataManager::LoadFromDB()
{
    if (!m_DBInfo.empty())
    {
        return;
    }
    m_TypeInfo.clear();
    for (const auto& [key, row] : exchangeDataPool::Instance().Data())
    {
        if (row == nullptr)
        {
            continue;
        }
        m_ItemNameMap[row->Id] = row->Name;
        std::shared_ptr<GoodList>& goods = m_DBInfo[row->Type][row->SubType];
        if (goods == nullptr)
        {
            goods = std::make_shared<GoodList>();
        }
        goods->push_back(row->Id);
        std::vector<uint16_t>& subtypes = m_TypeInfo[row->Type];
        if (std::find(subtypes.begin(), subtypes.end(), row->SubType) == subtypes.end())
        {
            subtypes.push_back(row->SubType);
        }
    }
}

void CommerceDataManager::LoadFromGameGlobalConfig()
{
    if (m_TypeInfo.empty())
    {
        return;
    }
    m_MainTypeName.clear();
    m_SubtypeName.clear();
    for (const auto& [mainType, subtypes] : m_TypeInfo)
    {
        const std::string main = std::to_string(mainType);
        m_MainTypeName[mainType] = ConfigName("CommerceType" + main);
        std::map<uint16_t, std::string>& names = m_SubtypeName[mainType];
        for (const uint16_t subtype : subtypes)
        {
            names[subtype] = ConfigName("CommerceSubtype" + main + "_" + std::to_string(subtype));
        }
    }
}

// ---- queries -----------------------------------------------------------------------------------------

std::vector<std::string> CommerceDataManager::GetMainType()
{
    if (m_MainTypeName.empty())
    {
        LoadCommerceData();
    }
    std::vector<std::string> texts;
    for (const auto& [mainType, name] : m_MainTypeName)
    {
        texts.push_back(std::to_string(mainType) + ":" + name);
    }
    return texts;
}

std::vector<int32_t> CommerceDataManager::GetMainTypeWithoutXml() const
{
    std::vector<int32_t> types;
    for (const auto& entry : m_DBInfo)
    {
        types.push_back(entry.first);
    }
    return types;
}

std::optional<std::vector<std::string>> CommerceDataManager::GetSubtype(int32_t mainType) const
{
    if (mainType < 0 || mainType > UINT16_MAX)
    {
        return std::nullopt;
    }
    const auto names = m_SubtypeName.find(static_cast<uint16_t>(mainType));
    if (names == m_SubtypeName.end())
    {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const auto& [subtype, name] : names->second)
    {
        texts.push_back(std::to_string(subtype) + ":" + name);
    }
    return texts;
}

// In the order the catalogue first names each subtype, not ascending: the exchange manager's rule holds
// over the script face's listing, which only forwards this list.
std::vector<int32_t> CommerceDataManager::GetSubtypeWithoutXml(int32_t mainType) const
{
    if (mainType < 0 || mainType > UINT16_MAX)
    {
        return {};
    }
    const auto subtypes = m_TypeInfo.find(static_cast<uint16_t>(mainType));
    if (subtypes == m_TypeInfo.end())
    {
        return {};
    }
    return {subtypes->second.begin(), subtypes->second.end()};
}

CommerceDataManager::InfoPtr CommerceDataManager::GetExchangeItemRealtimeInfo(int32_t id) const
{
    const auto found = m_RealtimeInfo.find(id);
    return found != m_RealtimeInfo.end() ? found->second : nullptr;
}

CommerceDataManager::GoodListPtr
CommerceDataManager::GetShowExchangeItems(uint16_t mainType, uint16_t subtype,
                                          const std::optional<std::string>& searchContent)
{
    GoodListPtr result;
    if (!searchContent || searchContent->empty())
    {
        const auto types = m_DBInfo.find(mainType);
        if (types != m_DBInfo.end())
        {
            if (const auto goods = types->second.find(subtype); goods != types->second.end())
            {
                result = goods->second;
            }
        }
    }
    else
    {
        auto found = std::make_shared<GoodList>();
        for (const auto& [key, row] : exchangeDataPool::Instance().Data())
        {
            if (row != nullptr && row->Name.find(*searchContent) != std::string::npos)
            {
                found->push_back(row->Id);
            }
        }
        result = std::move(found);
    }
    if (result == nullptr)
    {
        result = std::make_shared<const GoodList>();
    }
    SendExchangeItemListReq(*result);
    return result;
}

std::vector<uint64_t> CommerceDataManager::GetCanSellItems() const
{
    std::vector<uint64_t> guids;
    const ItemDataManager& items = ItemDataManager::Instance();
    for (const container_type type :
         {container_type::container_type_bag, container_type::container_type_token})
    {
        const auto bag = items.GetBag(type);
        if (bag == nullptr)
        {
            continue;
        }
        for (int32_t index = 0; index < bag->limitMax; ++index)
        {
            const auto item = bag->getItemInfoByIndex(index);
            if (item != nullptr && item->Info() != nullptr && m_ItemNameMap.contains(item->Info()->id))
            {
                guids.push_back(item->guid);
            }
        }
    }
    return guids;
}

// ---- requests ----------------------------------------------------------------------------------------

void CommerceDataManager::SendExchangeItemListReq(const GoodList& items)
{
    // The count travels in one byte: a longer list goes out in requests of at most 255 goods, in order.
    for (size_t first = 0; first < items.size(); first += MaxGoodsPerRequest)
    {
        const size_t count = std::min(MaxGoodsPerRequest, items.size() - first);
        auto request = NetworkProtocol::ExchangeItemListReq::Create();
        request->item_num = static_cast<uint8_t>(count);
        request->item_id_list.assign(items.begin() + static_cast<std::ptrdiff_t>(first),
                                     items.begin() + static_cast<std::ptrdiff_t>(first + count));
        Send(request);
    }
}

void CommerceDataManager::SendExchangeItemOperate(uint8_t operateType, uint64_t id, uint16_t num,
                                                  uint32_t price)
{
    if (num == 0)
    {
        return;
    }
    auto request = NetworkProtocol::ExchangeItemOperateReq::Create();
    request->operate_type = operateType;
    request->item_id = id;
    request->item_num = num;
    request->price = price;
    Send(request);
}

void CommerceDataManager::OnExchangeItemListReqMsg(const CorvaFramework::BaseMessage& message)
{
    const Platform::Runtime::Boxed& value = message.Get(0);
    if (value.IsNull())
    {
        return;
    }
    const std::string text = value.ToString();
    GoodList ids;
    size_t skipped = 0;
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find(',', start), text.size());
        uint16_t id = 0;
        if (Platform::Runtime::TryParse(std::string_view(text).substr(start, end - start), id))
        {
            ids.push_back(id);
        }
        else
        {
            ++skipped;
        }
        start = end + 1;
    }
    if (skipped > 0)
    {
        CDebug::LogError("OnExchangeItemListReqMsg: {0} parts of \"{1}\" are not good ids and are left out",
                         skipped, text);
    }
    SendExchangeItemListReq(ids);
}

bool CommerceDataManager::IsDuplicateSell(uint64_t guid, int64_t now) const
{
    // A clock that went back counts as within the window.
    const int64_t passed = now - m_LastSellOutTick;
    return guid == m_LastSellOutId && passed <= DuplicateSellTicks;
}

void CommerceDataManager::OnExchangeItemOperateMsg(const CorvaFramework::BaseMessage& message)
{
    // The kind, the count and the price read as the framework reads them: 0 when unconvertible. Only the
    // item's text must be a number, and a count of 0 is no request.
    if (message.Params().Count() < 4)
    {
        return;
    }
    const Platform::Runtime::Boxed& idValue = message.Get(1);
    uint64_t id = 0;
    if (idValue.IsNull() || !Platform::Runtime::TryParse(idValue.ToString(), id))
    {
        // A window's request, not a peer's: written each time, as the other refused requests are.
        CDebug::LogError("OnExchangeItemOperateMsg: item {0} is not a number; nothing is sent",
                         CorvaFramework::LogSafeText(CorvaFramework::DescribeParam(idValue)));
        return;
    }
    const auto operation = message.Get<uint8_t>(0);
    const auto count = message.Get<uint16_t>(2);
    const auto price = message.Get<uint32_t>(3);
    if (count == 0)
    {
        return;
    }
    if (operation == OperateSell)
    {
        if (ItemDataManager::Instance().GetItemInfoInBag(id) == nullptr)
        {
            return;
        }
        const int64_t now = Platform::Engine::Time::LocalNowTicks();
        if (IsDuplicateSell(id, now))
        {
            return;
        }
        m_LastSellOutTick = now;
        m_LastSellOutId = id;
    }
    SendExchangeItemOperate(operation, id, count, price);
}

// ---- answers -----------------------------------------------------------------------------------------

void CommerceDataManager::OnRecv_ExchangeItemListAck(const NetworkProtocol::ExchangeItemListAck& protocol)
{
    const size_t count = std::min<size_t>(protocol.item_num, protocol.item_list.size());
    std::vector<uint16_t> updated;
    updated.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& record = protocol.item_list[i];
        if (record == nullptr)
        {
            continue;
        }
        m_RealtimeInfo[record->item_id] = std::make_shared<ClientExchangeItemInfo>(*record);
        updated.push_back(record->item_id);
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::ExchangeItemListUpdate, JoinIds(updated));
    }
}

void CommerceDataManager::OnRecv_ExchangeItemOperateAck(
    const NetworkProtocol::ExchangeItemOperateAck& protocol)
{
    uint16_t good = 0;
    if (protocol.operate_type == OperateBuy)
    {
        good = static_cast<uint16_t>(protocol.item_id & 0xFFFF);
    }
    else
    {
        const auto item = ItemDataManager::Instance().GetItemInfoInBag(protocol.item_id);
        good = item != nullptr && item->Info() != nullptr ? item->Info()->id : 0;
        m_LastSellOutId = 0;
    }
    // The commerce manager's order holds: the refresh request goes out before the windows are told
    // (the bus delivers on its next update either way).
    SendExchangeItemListReq({good});
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // The window takes 32-bit numbers: the wire's unsigned values are narrowed bit for bit.
        bus->Send(GM::ExchangeItemOperateNotify, static_cast<int32_t>(protocol.result),
                  static_cast<int32_t>(protocol.operate_type), protocol.item_id,
                  static_cast<int32_t>(protocol.item_num), static_cast<int32_t>(protocol.price));
    }
}

} // namespace CorvaGame
