// The stall being looked at: the signboard's click, the query and its answer (which for the own stall
// restores the own goods), purchases, pet details and the looked-at and followed marks.

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/app/PlayerTextGate.h"
#include "game/economy/EconomySupport.h"
#include "game/economy/StallDataManager.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/pet/PetRecords.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

// Keeps one looked-at stall as parallel lists for goods, prices and amounts, which the window
// reads by index. A click or window message sends a query; its answer either refills the own
// put-away lists or replaces the looked-at stall, then shows the matching window. Purchases and
// pet detail requests take the owner from that last answer, so a query has to be answered before
// they can name a stall. Two guid lists hold the looked-at and followed marks, which choose the
// signboard text.
template <class T> T ValueAt(const std::vector<T>& values, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)]
                                                                    : T{};
}

// The entries every parallel array covers; a shorter array than its count is logged once.
size_t Covered(const char* what, size_t count, std::initializer_list<size_t> sizes)
{
    // Takes the smallest of the count and the array sizes, so one index is valid in all three
    // arrays. With a count of 3 and sizes 3, 2 and 3 the result is 2, and the third good is left
    // out.
    size_t covered = count;
    for (const size_t size : sizes)
    {
        covered = std::min(covered, size);
    }
    if (covered != count)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error("TradeStallQueryNtf: counts {0} {1} but carries {2}; the carried ones are kept",
                      static_cast<int64_t>(count), std::string(what), static_cast<int64_t>(covered));
    }
    return covered;
}

} // namespace

// Owner guid 0 means that no stall is being looked at, which the close notice tests. The pet
// detail and the waiting flag are not touched here; Clear resets them separately.
void StallDataManager::InitQueryStall()
{
    m_query_playerGuid = 0;
    m_query_stallName.clear();
    for (const auto& item : m_query_ItemInfos)
    {
        // A good may still be held by a caller of GetQueryItemInfoByIndex, as the pointers are
        // shared; such a holder is left with the cleaned object.
        if (item != nullptr)
        {
            item->Clean();
        }
    }
    m_query_ItemInfos.clear();
    m_query_ItemPrices.clear();
    m_query_ItemAmounts.clear();
    m_query_PetInfos.clear();
    m_query_PetPrices.clear();
    m_query_PetAmounts.clear();
}

// Releases the record after cleaning it, and does nothing when none is held, so it can be called
// before each new answer.
void StallDataManager::DropPetDetail()
{
    if (m_query_petDetailInfo != nullptr)
    {
        m_query_petDetailInfo->Clean();
        m_query_petDetailInfo = nullptr;
    }
}

// ---- requests ------------------------------------------------------------------------------------------

void StallDataManager::OnStallClick(uint64_t guid)
{
    if (guid == SelfId())
    {
        EconomySupport::OpenWnd("StallUI");
    }
    else if (Role* role = FindRole(guid, true);
             role != nullptr && role->Attribute() != nullptr &&
             role->Attribute()->Get(Logic_define::role_attr::role_stall) == 2)
    {
        // Attribute value 2 is the one OnRev_StallNtf sets for an open stall. The flag makes the
        // coming answer open the window itself instead of raising ShowWnd.
        m_waitOpenQueryUI = true;
    }
    // The query goes out for the own stall too; its answer then rebuilds the own goods from the
    // server's data.
    OnStallQueryReq(guid);
}

void StallDataManager::OnStallQueryReq(const BaseMessage& message)
{
    OnStallQueryReq(message.Get<uint64_t>(0));
}

void StallDataManager::OnStallQueryReq(uint64_t guid)
{
    auto request = NetworkProtocol::TradeStallQuery::Create();
    request->player_guid = guid;
    FeatureSupport::Send(request);
}

void StallDataManager::OnStallBuyReq(const BaseMessage& message)
{
    // The message carries type, guid and amount at positions 0, 1 and 2, read as 8, 64 and 16
    // bits. The owner is not among them; it is the guid stored by the last query answer.
    auto request = NetworkProtocol::TradeStallBuyReq::Create();
    request->player_guid = m_query_playerGuid;
    request->stuff_type = message.Get<uint8_t>(0);
    request->guid = message.Get<uint64_t>(1);
    request->amount = message.Get<uint16_t>(2);
    FeatureSupport::Send(request);
}

void StallDataManager::OnStallQueryPetInfoReq(const BaseMessage& message)
{
    auto request = NetworkProtocol::TradeStallQueryPetInfoReq::Create();
    request->player_guid = m_query_playerGuid;
    request->pet_guid = message.Get<uint64_t>(0);
    FeatureSupport::Send(request);
}

// ---- answers -------------------------------------------------------------------------------------------

void StallDataManager::OnRev_StallQueryNtf(const NetworkProtocol::TradeStallQueryNtf& protocol)
{
    const size_t items =
        Covered("items", protocol.item_num,
                {protocol.item_infos.size(), protocol.item_prices.size(), protocol.item_amounts.size()});
    const size_t pets =
        Covered("pets", protocol.pet_num,
                {protocol.pet_infos.size(), protocol.pet_prices.size(), protocol.pet_amounts.size()});
    if (protocol.player_guid == SelfId())
    {
        // Resets before refilling, since the loops below append. The lists are refilled in place,
        // so a window holding one sees the restored goods. The reset also sets the name and
        // offline fields, so these must be assigned after it.
        InitMyStall();
        m_stallName = protocol.stall_name;
        m_offlineState = protocol.offline_stall;
        m_offlineStallTime = protocol.offline_stall_time;
        for (size_t i = 0; i < items; ++i)
        {
            // A null record is skipped in both the guid list and the info list, which keeps the
            // two at equal length and order.
            if (protocol.item_infos[i] != nullptr)
            {
                const uint64_t guid = protocol.item_infos[i]->guid;
                m_putAwayItemGuids.push_back(guid);
                m_putAwayItemInfos->push_back(std::make_shared<PutAway_Info>(
                    PutAway_Info{guid, protocol.item_prices[i], protocol.item_amounts[i]}));
            }
        }
        for (size_t i = 0; i < pets; ++i)
        {
            if (protocol.pet_infos[i] != nullptr)
            {
                const uint64_t guid = protocol.pet_infos[i]->guid;
                m_putAwayPetGuids.push_back(guid);
                m_putAwayPetInfos->push_back(std::make_shared<PutAway_Info>(
                    PutAway_Info{guid, protocol.pet_prices[i], protocol.pet_amounts[i]}));
            }
        }
        FeatureSupport::Raise(GM::ShowWnd, std::string("StallUI"));
        return;
    }
    // Must run before the owner and name are stored, as it resets both.
    InitQueryStall();
    m_query_playerGuid = protocol.player_guid;
    m_query_stallName = PlayerTextGate::Pass(protocol.stall_name);
    for (size_t i = 0; i < items; ++i)
    {
        // Info, price and amount are skipped together. Records A, null, C with prices 5, 6, 7
        // become A, C with 5, 7, so index 1 still gives C its own price.
        if (protocol.item_infos[i] != nullptr)
        {
            m_query_ItemInfos.push_back(m_ITEM_INFO::Create(*protocol.item_infos[i]));
            m_query_ItemPrices.push_back(protocol.item_prices[i]);
            m_query_ItemAmounts.push_back(protocol.item_amounts[i]);
        }
    }
    for (size_t i = 0; i < pets; ++i)
    {
        if (protocol.pet_infos[i] != nullptr)
        {
            m_query_PetInfos.push_back(std::make_shared<m_PET_BRIEF_INFO>(*protocol.pet_infos[i]));
            m_query_PetPrices.push_back(protocol.pet_prices[i]);
            m_query_PetAmounts.push_back(protocol.pet_amounts[i]);
        }
    }
    if (m_waitOpenQueryUI)
    {
        m_waitOpenQueryUI = false;
        EconomySupport::OpenWnd("StallQueryUI");
    }
    else
    {
        FeatureSupport::Raise(GM::ShowWnd, std::string("StallQueryUI"));
    }
    // The first look at a stall since the mark was last absent changes its signboard. A followed
    // stall is recorded as looked at but keeps its "3_2" board, because following outranks
    // looking.
    if (!Holds(m_hasClickPlayerGuids, protocol.player_guid))
    {
        m_hasClickPlayerGuids.push_back(protocol.player_guid);
        if (!Holds(m_specialFocusPlayerGuid, protocol.player_guid))
        {
            SetSignboard(FindRole(protocol.player_guid, true), "3_1");
        }
    }
}

void StallDataManager::OnRev_StallQueryPetInfoAck(const NetworkProtocol::TradeStallQueryPetInfoAck& protocol)
{
    // Dropped before the null check, so an answer without a record leaves no earlier pet's details
    // behind.
    DropPetDetail();
    if (protocol.pet_info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noPet;
        s_noPet.Error("TradeStallQueryPetInfoAck: no pet record; nothing is shown");
        return;
    }
    m_query_petDetailInfo = Pet_Detail_Info::Create(*protocol.pet_info);
    FeatureSupport::Raise(GM::StallQueryPetInfoAck);
}

// ---- the stall's goods ---------------------------------------------------------------------------------

std::shared_ptr<const m_ITEM_INFO> StallDataManager::GetQueryItemInfoByIndex(int32_t index) const
{
    // An index outside the list gives a null pointer, so the caller has to test the result.
    return ValueAt(m_query_ItemInfos, index);
}

std::shared_ptr<const m_PET_BRIEF_INFO> StallDataManager::GetQueryPetInfoByIndex(int32_t index) const
{
    return ValueAt(m_query_PetInfos, index);
}

int64_t StallDataManager::GetQueryItemPriceByIndex(int32_t index) const
{
    // Gives 0 for an index outside the list, which can't be told from a listed price of 0.
    return ValueAt(m_query_ItemPrices, index);
}

int64_t StallDataManager::GetQueryPetPriceByIndex(int32_t index) const
{
    return ValueAt(m_query_PetPrices, index);
}

uint16_t StallDataManager::GetQueryItemAmountByIndex(int32_t index) const
{
    return ValueAt(m_query_ItemAmounts, index);
}

uint16_t StallDataManager::GetQueryPetAmountByIndex(int32_t index) const
{
    return ValueAt(m_query_PetAmounts, index);
}

// ---- marks ---------------------------------------------------------------------------------------------

int32_t StallDataManager::GetStallSubState(uint64_t guid) const
{
    // Following is tested first: a stall that is both followed and looked at answers 2.
    if (Holds(m_specialFocusPlayerGuid, guid))
    {
        return 2;
    }
    return Holds(m_hasClickPlayerGuids, guid) ? 1 : 0;
}

void StallDataManager::AddSpecialFocusPlayerGuid(uint64_t guid)
{
    if (Holds(m_specialFocusPlayerGuid, guid))
    {
        return;
    }
    m_specialFocusPlayerGuid.push_back(guid);
    // The guid is kept even if the role isn't found now. SetSignboard ignores a null role, and the
    // next open notice builds its board from the stored mark.
    SetSignboard(FindRole(guid, true), "3_2");
}

void StallDataManager::RemoveSpecialFocusPlayerGuid(uint64_t guid)
{
    if (!Holds(m_specialFocusPlayerGuid, guid))
    {
        return;
    }
    std::erase(m_specialFocusPlayerGuid, guid);
    // The guid must be erased first, because the state is computed from what remains: "3_1" if the
    // stall was looked at, otherwise "3_0".
    SetSignboard(FindRole(guid, true), "3_" + std::to_string(GetStallSubState(guid)));
}

} // namespace CorvaGame
