/*
 * Holds the client's copy of the mall and moves data between the server and the windows. Requests
 * start as bus notifications hooked up in Initialization, or in GetShowList while no offers are
 * known, and leave as protocol objects. A list or chart answer replaces its container as a whole
 * and then raises an event, so a listener reads the new state. The offers and the chart arrive
 * separately and meet only through item_index, so the show order depends on which answers have
 * come in by the time of the call.
 */
#include "game/economy/MallDataManager.h"

#include <algorithm>
#include <tuple>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/economy/EconomySupport.h"
#include "game/pet/PetRecords.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Raise;
using FeatureSupport::Send;

// The records of a list or chart answer: at most `count`, never past the list, without missing ones.
template <class Ack>
std::vector<const NetworkProtocol::MALL_ITEM_INFO*> Entries(const char* name, const Ack& protocol)
{
    // Five announced and three arrived gives 3 and an error line; three announced and five arrived
    // gives 3 without one, and the two surplus records are ignored.
    const size_t count = std::min(static_cast<size_t>(protocol.item_count), protocol.item_list.size());
    if (count != protocol.item_count)
    {
        // A static in a template exists once per answer type, so the list and the chart each have
        // their own line object.
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error("{0}: {1} offers announced, {2} arrived", std::string(name),
                      static_cast<int32_t>(protocol.item_count), static_cast<int64_t>(count));
    }
    std::vector<const NetworkProtocol::MALL_ITEM_INFO*> entries;
    entries.reserve(count);
    // Skipped null records can make the result shorter than count. The pointers borrow from the
    // message, so callers must copy what they keep before it goes away.
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.item_list[i] != nullptr)
        {
            entries.push_back(protocol.item_list[i].get());
        }
    }
    return entries;
}

std::shared_ptr<ClientMallItemInfo> Copy(const NetworkProtocol::MALL_ITEM_INFO& info)
{
    auto offer = std::make_shared<ClientMallItemInfo>();
    offer->ConvertFromProtocol(info);
    return offer;
}

} // namespace

// A field added to the struct needs a line here too, or the client copy keeps its default of 0.
void ClientMallItemInfo::ConvertFromProtocol(const NetworkProtocol::MALL_ITEM_INFO& info)
{
    item_index = info.item_index;
    item_id = info.item_id;
    item_type = info.item_type;
    template_type = info.template_type;
    num = info.num;
    max_num = info.max_num;
    value_type = info.value_type;
    price = info.price;
    discount = info.discount;
    time = info.time;
    is_new = info.is_new;
    is_commend = info.is_commend;
    integral = info.integral;
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void MallDataManager::Initialization()
{
    BaseDataManager::Initialization();
    // Without a bus nothing is registered, and GetShowList is then the only way left in this class
    // to ask for the list and chart.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::MallBuyReq, OnMessage(this, &MallDataManager::OnMallBuyReqMsg));
        bus->Register(NOTIFY::MallMallListReq, OnMessage(this, &MallDataManager::OnMallMallListReqMsg));
        bus->Register(NOTIFY::MallChartsReq, OnMessage(this, &MallDataManager::OnMallChartsReqMsg));
        bus->Register(NOTIFY::MallQueryPet, OnMessage(this, &MallDataManager::OnMallQueryPetMsg));
    }
}

void MallDataManager::Clear()
{
    m_MallItemData.Clear();
    m_RankListData.clear();
    // The member map is emptied before the first Clean, so a lookup made while the pets are being
    // handed back finds none of them.
    std::map<uint64_t, PetPtr> pets;
    pets.swap(m_QueryPetInfo);
    for (const auto& [guid, pet] : pets)
    {
        if (pet != nullptr)
        {
            pet->Clean();
        }
    }
}

// ---- queries -----------------------------------------------------------------------------------------

MallDataManager::OfferPtr MallDataManager::GetMallItemInfo(int32_t index) const
{
    // Without this test the cast would turn -1 into 4294967295, which is a possible offer number.
    if (index < 0)
    {
        return nullptr;
    }
    const OfferPtr* offer = m_MallItemData.Find(static_cast<uint32_t>(index));
    return offer != nullptr ? *offer : nullptr;
}

MallDataManager::OfferPtr MallDataManager::GetMallItemInfoById(int32_t templateId, int32_t templateType) const
{
    // Both arguments are cut to the width of the stored fields before comparing: template 65537 is
    // looked up as 1.
    const auto id = static_cast<uint16_t>(templateId);
    const auto type = static_cast<uint8_t>(templateType);
    for (const auto& [index, offer] : m_MallItemData)
    {
        if (offer->item_id == id && offer->template_type == type)
        {
            return offer;
        }
    }
    return nullptr;
}

uint32_t MallDataManager::IsItemOnSale(int32_t templateId) const
{
    for (const auto& [index, offer] : m_MallItemData)
    {
        // Here the full int is compared, so template 65537 matches nothing, unlike in
        // GetMallItemInfoById.
        if (offer->template_type == 0 && offer->item_id == templateId)
        {
            return offer->item_index;
        }
    }
    return 0;
}

int32_t MallDataManager::ChartPosition(uint32_t index) const
{
    // Counting down with the decrement inside the test ends cleanly at index 0, where an unsigned
    // i >= 0 would never fail. On a chart of 7, 9, 7 the number 7 gives position 2.
    for (size_t i = m_RankListData.size(); i-- > 0;)
    {
        if (m_RankListData[i]->item_index == index)
        {
            return static_cast<int32_t>(i);
        }
    }
    return NotOnChart;
}

std::vector<uint32_t> MallDataManager::GetShowList(int32_t category, int32_t valueType)
{
    // Only the offers are tested: with offers known and the chart empty, nothing is requested and
    // each offer sorts as NotOnChart. The call doesn't wait for the answers, so the caller should
    // ask again after MallListUpdate.
    if (m_MallItemData.Count() == 0)
    {
        SendMallListReq();
        SendMallChartsReq();
    }
    // Larger flags and times first, then the chart's order, then the larger template; the offer number
    // settles offers equal in all of these, so the order is strict.
    using Key = std::tuple<int32_t, int64_t, int32_t, int32_t, int32_t, uint32_t>;
    std::vector<std::pair<Key, uint32_t>> shown;
    for (const auto& [index, offer] : m_MallItemData)
    {
        if (offer->item_type == category && offer->value_type == valueType)
        {
            // Negated members make the ascending sort put large values first: times 100 and 200
            // become -100 and -200, so 200 leads. time is widened before the minus because an
            // unsigned 5 would wrap to 4294967291. NotOnChart is the largest int32, which puts
            // offers off the chart behind charted ones that tie on the earlier members.
            shown.push_back({Key{-offer->is_new, -static_cast<int64_t>(offer->time), -offer->is_commend,
                                 ChartPosition(offer->item_index), -offer->item_id, offer->item_index},
                             offer->item_index});
        }
    }
    std::sort(shown.begin(), shown.end());
    std::vector<uint32_t> numbers;
    numbers.reserve(shown.size());
    for (const auto& entry : shown)
    {
        numbers.push_back(entry.second);
    }
    return numbers;
}

// Null until a query answer has stored this pet. The query goes out by offer number, but the cache
// is keyed by the pet's guid.
MallDataManager::PetPtr MallDataManager::GetMallPetInfo(uint64_t guid) const
{
    const auto found = m_QueryPetInfo.find(guid);
    return found != m_QueryPetInfo.end() ? found->second : nullptr;
}

// ---- requests ----------------------------------------------------------------------------------------

void MallDataManager::SendMallListReq()
{
    auto request = NetworkProtocol::TradeMallListReq::Create();
    Send(request);
}

void MallDataManager::SendMallChartsReq()
{
    auto request = NetworkProtocol::TradeMallChartsReq::Create();
    Send(request);
}

void MallDataManager::SendMallBuyReq(uint32_t index, uint16_t amount)
{
    // A purchase of nothing is dropped here, so no MallBuyAck follows it.
    if (amount == 0)
    {
        return;
    }
    auto request = NetworkProtocol::TradeMallBuy::Create();
    request->item_index = index;
    request->item_amount = amount;
    Send(request);
}

void MallDataManager::SendMallQueryPetReq(uint32_t index)
{
    auto request = NetworkProtocol::TradeMallQueryReq::Create();
    request->item_index = index;
    Send(request);
}

void MallDataManager::OnMallBuyReqMsg(const BaseMessage& message)
{
    // The offer number comes first and the amount second; a shorter message is ignored.
    if (message.Params().Count() >= 2)
    {
        SendMallBuyReq(message.Get<uint32_t>(0), message.Get<uint16_t>(1));
    }
}

void MallDataManager::OnMallMallListReqMsg(const BaseMessage&)
{
    SendMallListReq();
}

void MallDataManager::OnMallChartsReqMsg(const BaseMessage&)
{
    SendMallChartsReq();
}

void MallDataManager::OnMallQueryPetMsg(const BaseMessage& message)
{
    if (message.Params().Count() >= 1)
    {
        SendMallQueryPetReq(message.Get<uint32_t>(0));
    }
}

// ---- server answers ----------------------------------------------------------------------------------

void MallDataManager::OnRecv_TradeMallListAck(const NetworkProtocol::TradeMallListAck& protocol)
{
    // Replaced rather than merged, so offers the server has withdrawn disappear. A caller still
    // holding an old OfferPtr keeps the old values.
    m_MallItemData.Clear();
    for (const NetworkProtocol::MALL_ITEM_INFO* info : Entries("TradeMallListAck", protocol))
    {
        m_MallItemData.Set(info->item_index, Copy(*info));
    }
    // The event carries the announced count, which can be higher than the number of offers stored.
    Raise(GM::MallListUpdate, static_cast<int32_t>(protocol.item_count));
}

void MallDataManager::OnRecv_TradeMallChartsAck(const NetworkProtocol::TradeMallChartsAck& protocol)
{
    // Chart entries are separate copies, not the objects in m_MallItemData. Their place in the
    // vector is the chart position, and a skipped null record moves the later ones up by one.
    m_RankListData.clear();
    for (const NetworkProtocol::MALL_ITEM_INFO* info : Entries("TradeMallChartsAck", protocol))
    {
        m_RankListData.push_back(Copy(*info));
    }
    Raise(GM::MallChartsUpdate, static_cast<int32_t>(protocol.item_count));
}

void MallDataManager::OnRecv_TradeMallBuyAck(const NetworkProtocol::TradeMallBuyAck& protocol)
{
    CDebug::Log("OnRecv_TradeMallBuyAck");
    // Only the event goes out; the cached offer keeps its num and max_num until the next list
    // answer.
    Raise(GM::MallBuyAck, static_cast<int32_t>(protocol.item_index),
          static_cast<int32_t>(protocol.item_amount));
}

void MallDataManager::OnRecv_TradeMallQueryAck(const NetworkProtocol::TradeMallQueryAck& protocol)
{
    // Nothing is raised in this case, and pets cached earlier stay as they are.
    if (protocol.pet_info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noPet;
        s_noPet.Error("TradeMallQueryAck: the pet record is missing");
        return;
    }
    PetPtr record = Pet_Detail_Info::Create(*protocol.pet_info);
    // Read before the move below, which leaves record empty.
    const uint64_t guid = record->guid;
    // The earlier record is dropped, not handed back to its pool: a window may still hold it, and a
    // pooled record would be reset and reused under it.
    m_QueryPetInfo[guid] = std::move(record);
    // The guid travels as decimal text, so a listener has to parse it back before calling
    // GetMallPetInfo.
    Raise(GM::MallQueryPetUpdate, std::to_string(guid));
}

} // namespace CorvaGame
