// The own stall: the goods for sale, the prepare, open, offline and close requests and their answers, the
// signboards and stall attribute they set, and the trading records.

#include "game/economy/StallDataManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/app/PlayerTextGate.h"
#include "game/chat/ChatDataManager.h"
#include "game/economy/EconomySupport.h"
#include "game/item/ItemDataManager.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetRecords.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

// Holds the goods, name and offline setting of the own stall and turns them into requests when
// window messages arrive on the bus. Server notices then move a role through the ready, open and
// closed states by setting its signboard and stall attribute, for the own role and for others
// alike. Goods are kept as a guid list and an info list that must stay equal in length and order,
// since a position found in one is used in the other. The setters change local data; the server
// learns of it when a request is sent.
StallDataManager::StallDataManager() : m_stallName(DefaultStallName) {}

StallDataManager::~StallDataManager() = default;

// ---- lifecycle -----------------------------------------------------------------------------------------

void StallDataManager::Initialization()
{
    BaseDataManager::Initialization();
    // Without a bus no handler is registered, and the window messages do not reach this manager.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::StallReadyReq, OnMessage(this, &StallDataManager::OnStallReadyReq));
        bus->Register(NOTIFY::StallReq, OnMessage(this, &StallDataManager::OnStallReq));
        bus->Register(NOTIFY::StallCloseReq, OnMessage(this, &StallDataManager::OnStallCloseReq));
        // OnStallQueryReq has two overloads, one taking a message and one taking a guid, so the
        // cast is needed to pick the one for messages.
        bus->Register(NOTIFY::StallQueryReq,
                      OnMessage(this, static_cast<void (StallDataManager::*)(const BaseMessage&)>(
                                          &StallDataManager::OnStallQueryReq)));
        bus->Register(NOTIFY::StallBuyReq, OnMessage(this, &StallDataManager::OnStallBuyReq));
        bus->Register(NOTIFY::StallQueryPetInfoReq,
                      OnMessage(this, &StallDataManager::OnStallQueryPetInfoReq));
        bus->Register(NOTIFY::StallQueryRecordReq, OnMessage(this, &StallDataManager::OnStallQueryRecordReq));
        bus->Register(NOTIFY::StallOfflineReq, OnMessage(this, &StallDataManager::OnStallOfflineReq));
    }
}

// Resets the own stall, the looked-at stall, the marks and the records. The two Init calls leave
// the waiting flag, marks, pet detail, records and default guid alone, so these are reset one by
// one.
void StallDataManager::Clear()
{
    InitMyStall();
    InitQueryStall();
    m_waitOpenQueryUI = false;
    m_hasClickPlayerGuids.clear();
    m_specialFocusPlayerGuid.clear();
    DropPetDetail();
    m_tradingRecordInfos->clear();
    m_defaultPutAwayItemGuid = 0;
}

// Also run when the own stall closes with state 0 and before the own query answer refills the
// goods. The info lists are emptied rather than replaced, because callers may hold the same list.
void StallDataManager::InitMyStall()
{
    m_putAwayItemGuids.clear();
    m_putAwayItemInfos->clear();
    m_putAwayPetGuids.clear();
    m_putAwayPetInfos->clear();
    m_stallName = DefaultStallName;
    m_offlineState = 0;
    m_offlineStallTime = 0;
}

// ---- roles ---------------------------------------------------------------------------------------------

Role* StallDataManager::FindRole(uint64_t guid, bool exceptSelf)
{
    // Gives null when the role manager is absent or finds no role, so callers have to test it or
    // pass it to a helper that accepts null.
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->GetRole(guid, exceptSelf) : nullptr;
}

uint64_t StallDataManager::SelfId()
{
    RoleManager* roles = Managers::Role();
    // Answers 0 while there is no role manager.
    return roles != nullptr ? roles->SelfID() : 0;
}

void StallDataManager::SetSignboard(Role* role, const std::string& text)
{
    // Role and name plate may both be missing; the text is then dropped and nothing is stored for
    // later.
    if (role != nullptr)
    {
        if (RoleName* plate = role->Name())
        {
            plate->SetTop(TopName::Stall, text, {});
        }
    }
}

void StallDataManager::SetStallAttribute(Role* role, int32_t state)
{
    // The notices write 1 for ready, 2 for open and the server's own state on closing. The value 2
    // is what the click and the offline request test for.
    if (role != nullptr)
    {
        if (RoleAttribute* attributes = role->Attribute())
        {
            attributes->Set(Logic_define::role_attr::role_stall, state);
        }
    }
}

// ---- the goods for sale --------------------------------------------------------------------------------

bool StallDataManager::Holds(const std::vector<uint64_t>& guids, uint64_t guid)
{
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

bool StallDataManager::CheckItemIsPutAway(uint64_t guid) const
{
    return Holds(m_putAwayItemGuids, guid);
}

bool StallDataManager::CheckPetIsPutAway(uint64_t guid) const
{
    return Holds(m_putAwayPetGuids, guid);
}

namespace
{

// Both lists lose every entry whose good fails `kept`; the rest keep their order.
template <class Kept>
void Prune(std::vector<uint64_t>& guids, StallDataManager::PutAwayList& infos, Kept kept)
{
    // Compacts both lists in one pass: `out` is the next free place and never passes `i`. If A, B,
    // C lose B, then C moves from 2 to 1 and both lists shrink to 2. The guid list must be at
    // least as long as the info list on entry.
    size_t out = 0;
    for (size_t i = 0; i < infos.size(); ++i)
    {
        if (kept(infos[i]->guid))
        {
            // Skips the move while nothing has been dropped yet, so an entry is not moved onto
            // itself.
            if (out != i)
            {
                infos[out] = std::move(infos[i]);
                guids[out] = guids[i];
            }
            ++out;
        }
    }
    infos.resize(out);
    guids.resize(out);
}

} // namespace

std::shared_ptr<const StallDataManager::PutAwayList> StallDataManager::GetPutAwayItemInfos()
{
    // Asking for the list can shorten it, also for those already holding it. Indexes taken before
    // this call may then point at another good or past the end.
    const ItemDataManager& items = ItemDataManager::Instance();
    Prune(m_putAwayItemGuids, *m_putAwayItemInfos,
          [&](uint64_t guid) { return items.GetItemInfoInBag(guid) != nullptr; });
    return m_putAwayItemInfos;
}

std::shared_ptr<const StallDataManager::PutAwayList> StallDataManager::GetPutAwayPetInfos()
{
    const PetDataManager::PetMap& pets = PetDataManager::Instance().GetPetData();
    // The same pruning, tested against the player's current pets instead of the bag.
    Prune(m_putAwayPetGuids, *m_putAwayPetInfos, [&](uint64_t guid) { return pets.contains(guid); });
    return m_putAwayPetInfos;
}

void StallDataManager::Modify(std::vector<uint64_t>& guids, PutAwayList& infos, uint64_t guid, int64_t price,
                              uint16_t amount)
{
    if (guids.size() >= MaxPutAway)
    {
        return;
    }
    const auto at = std::find(guids.begin(), guids.end(), guid);
    if (at != guids.end())
    {
        // The position in the guid list is the position in the info list. The entry is changed
        // through its shared pointer, so a holder sees the new price and amount.
        PutAway_Info& info = *infos[static_cast<size_t>(at - guids.begin())];
        info.price = price;
        info.amount = amount;
        return;
    }
    // Both lists grow together, and a new good goes to the end, so the indexes of listed goods
    // don't shift.
    guids.push_back(guid);
    infos.push_back(std::make_shared<PutAway_Info>(PutAway_Info{guid, price, amount}));
}

void StallDataManager::ModifyPutAwayItemInfo(uint64_t guid, int64_t price, uint16_t amount)
{
    Modify(m_putAwayItemGuids, *m_putAwayItemInfos, guid, price, amount);
}

void StallDataManager::ModifyPutAwayPetInfo(uint64_t guid, int64_t price, uint16_t amount)
{
    Modify(m_putAwayPetGuids, *m_putAwayPetInfos, guid, price, amount);
}

void StallDataManager::RemoveAt(std::vector<uint64_t>& guids, PutAwayList& infos, int32_t index)
{
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number. An index out of range leaves both lists as they are.
    if (index < 0 || static_cast<size_t>(index) >= infos.size())
    {
        return;
    }
    // Goods behind the removed one move up by one, so a caller removing several by index should
    // start with the highest.
    guids.erase(guids.begin() + index);
    infos.erase(infos.begin() + index);
}

void StallDataManager::RemovePutAwayItemInfoByIndex(int32_t index)
{
    RemoveAt(m_putAwayItemGuids, *m_putAwayItemInfos, index);
}

void StallDataManager::RemovePutAwayPetInfoByIndex(int32_t index)
{
    RemoveAt(m_putAwayPetGuids, *m_putAwayPetInfos, index);
}

namespace
{

std::shared_ptr<const PutAway_Info> At(const StallDataManager::PutAwayList& infos, int32_t index)
{
    // Returns a shared entry that stays readable after it is removed from the list, and shows
    // later price changes while it is listed.
    return index >= 0 && static_cast<size_t>(index) < infos.size() ? infos[static_cast<size_t>(index)]
                                                                   : nullptr;
}

} // namespace

std::shared_ptr<const PutAway_Info> StallDataManager::GetPutAwayItemInfoByIndex(int32_t index) const
{
    return At(*m_putAwayItemInfos, index);
}

std::shared_ptr<const PutAway_Info> StallDataManager::GetPutAwayPetInfoByIndex(int32_t index) const
{
    return At(*m_putAwayPetInfos, index);
}

int64_t StallDataManager::GetPredictTotalSellPrice() const
{
    // Unsigned, so that prices past the range wrap instead of overflowing.
    uint64_t total = 0;
    for (const PutAwayList* infos : {m_putAwayItemInfos.get(), m_putAwayPetInfos.get()})
    {
        for (const PutAwayPtr& info : *infos)
        {
            // The amount is widened to 64 bits for the product. Goods at 100 times 3 and 50 times
            // 2 give 400.
            total += static_cast<uint64_t>(info->price) * info->amount;
        }
    }
    return static_cast<int64_t>(total);
}

void StallDataManager::SetStallName(const std::string& name)
{
    // An empty name falls back to the default, so this setter never leaves the name empty.
    m_stallName = name.empty() ? std::string(DefaultStallName) : name;
}

void StallDataManager::SetOfflineStallState(uint8_t state)
{
    // Values above 1 are ignored and the earlier setting stays.
    if (state <= 1)
    {
        m_offlineState = state;
    }
}

std::string StallDataManager::GetOfflineStallTime() const
{
    char text[16];
    // The stored time counts minutes. 1505 gives 25 hours and 5 minutes; 25 modulo 24 is 1, so the
    // text is "01:05:00".
    std::snprintf(text, sizeof(text), "%02u:%02u:00", (m_offlineStallTime / 60) % 24,
                  m_offlineStallTime % 60);
    return text;
}

uint64_t StallDataManager::GetDefaultPutAwayItemGuid()
{
    const uint64_t guid = m_defaultPutAwayItemGuid;
    m_defaultPutAwayItemGuid = 0;
    return guid;
}

// ---- requests ------------------------------------------------------------------------------------------

void StallDataManager::OnStallReadyReq(const BaseMessage& /*message*/)
{
    FeatureSupport::Send(NetworkProtocol::TradeStallReadyReq::Create());
}

void StallDataManager::OnStallReq(const BaseMessage& /*message*/)
{
    // The name can still be empty here, because the own query answer stores the server's name
    // without the fallback that SetStallName applies.
    if (m_stallName.empty())
    {
        EconomySupport::Say("摊位名为空，不能摆摊");
        return;
    }
    if (m_putAwayItemGuids.empty() && m_putAwayPetGuids.empty())
    {
        EconomySupport::Say("您没有出售任何物品或宠物，不能摆摊");
        return;
    }
    auto request = NetworkProtocol::TradeStallReq::Create();
    request->stall_name = m_stallName;
    request->item_num = static_cast<uint8_t>(m_putAwayItemInfos->size());
    // Guid, price and amount are appended together, so position i describes the same good in all
    // three arrays.
    for (const PutAwayPtr& info : *m_putAwayItemInfos)
    {
        request->item_guids.push_back(info->guid);
        request->item_prices.push_back(info->price);
        request->item_amounts.push_back(info->amount);
    }
    request->pet_num = static_cast<uint8_t>(m_putAwayPetInfos->size());
    for (const PutAwayPtr& info : *m_putAwayPetInfos)
    {
        request->pet_guids.push_back(info->guid);
        request->pet_prices.push_back(info->price);
        request->pet_amounts.push_back(info->amount);
    }
    FeatureSupport::Send(request);
}

void StallDataManager::OnStallCloseReq(const BaseMessage& message)
{
    auto request = NetworkProtocol::TradeStallCloseReq::Create();
    request->req = message.Get<uint8_t>(0);
    FeatureSupport::Send(request);
}

void StallDataManager::OnStallQueryRecordReq(const BaseMessage& /*message*/)
{
    FeatureSupport::Send(NetworkProtocol::TradeStallQueryRecordReq::Create());
}

namespace
{

// Serves both the window's request and the follow-up after the stall has opened, so both send the
// same two fields.
void SendOffline(uint8_t state, uint32_t time)
{
    auto request = NetworkProtocol::TradeStallOfflineReq::Create();
    request->offline_stall = state;
    request->offline_stall_time = time;
    FeatureSupport::Send(request);
}

} // namespace

void StallDataManager::OnStallOfflineReq(const BaseMessage& /*message*/)
{
    // The setting is sent only while the own stall is open. Before that it stays in this manager,
    // and OnRev_StallNtf sends a chosen offline state once the stall opens.
    Role* self = FindRole(SelfId(), false);
    const RoleAttribute* attributes = self != nullptr ? self->Attribute() : nullptr;
    if (attributes != nullptr && attributes->Get(Logic_define::role_attr::role_stall) == 2)
    {
        SendOffline(m_offlineState, m_offlineStallTime);
    }
}

// ---- answers -------------------------------------------------------------------------------------------

void StallDataManager::OnRev_StallReadyNtf(const NetworkProtocol::TradeStallReadyNtf& protocol)
{
    if (protocol.errcode == NotStallPlace)
    {
        const GameSceneManager* scene = Managers::Scene();
        // A map row whose region is "0" ends with a text for the player. With any other region, or
        // when the scene or row is missing, StallMoveNtf is raised instead.
        const auto row = scene != nullptr ? mapDataPool::Instance().Get(scene->MapID()) : nullptr;
        if (row != nullptr && row->StallRegion == "0")
        {
            EconomySupport::Say("此处非摆摊区，请前往长安城摆摊");
            return;
        }
        FeatureSupport::Raise(GM::StallMoveNtf);
        return;
    }
    if (protocol.errcode != 0)
    {
        EconomySupport::Say(protocol.errmsg);
        return;
    }
    // May be null when the role isn't found; the two setters below accept that, while the
    // pathfinding step tests for it itself.
    Role* role = FindRole(protocol.player_guid, false);
    SetSignboard(role, "1");
    SetStallAttribute(role, 1);
    // For other players only the board and attribute change. For the own role walking stops before
    // the stall window opens.
    if (protocol.player_guid == SelfId())
    {
        if (role != nullptr && role->Pathfinding() != nullptr)
        {
            role->Pathfinding()->StopMove(false);
        }
        EconomySupport::OpenWnd("StallUI");
        FeatureSupport::Raise(GM::StallReadyNtf);
    }
}

void StallDataManager::OnRev_StallNtf(const NetworkProtocol::TradeStallNtf& protocol)
{
    Role* role = FindRole(protocol.player_guid, false);
    // Joins state, mark and name: a looked-at stall named Tea whose name passes the gate unchanged
    // gives "2_1_Tea". Taking the mark from the stored guids restores it when a stall opens again.
    SetSignboard(role, "2_" + std::to_string(GetStallSubState(protocol.player_guid)) + "_" +
                           PlayerTextGate::Pass(protocol.stall_name));
    SetStallAttribute(role, 2);
    if (protocol.player_guid == SelfId())
    {
        FeatureSupport::Raise(GM::StallNtf);
        // Sends the offline setting when the player chose it but the notice says the stall is not
        // offline. If the notice already reports it, or the choice is 0, nothing is sent.
        if (protocol.offline_stall == 0 && m_offlineState == 1)
        {
            SendOffline(m_offlineState, m_offlineStallTime);
        }
    }
}

void StallDataManager::OnRev_StallCloseNtf(const NetworkProtocol::TradeStallCloseNtf& protocol)
{
    const std::string state = std::to_string(protocol.stall_state);
    if (protocol.player_guid != SelfId())
    {
        // Closing forgets that the stall was looked at, so it counts as new when it opens again.
        // The followed mark is kept.
        std::erase(m_hasClickPlayerGuids, protocol.player_guid);
        // Owner 0 is no stall being looked at.
        if (m_query_playerGuid != 0 && protocol.player_guid == m_query_playerGuid)
        {
            InitQueryStall();
            FeatureSupport::Raise(GM::StallCloseNtf);
        }
    }
    else
    {
        // The goods and name are dropped only for state 0; with another state they stay for the
        // next open request. The notice to the window follows the reset, so its handlers see the
        // new data.
        if (protocol.stall_state == 0)
        {
            InitMyStall();
        }
        FeatureSupport::Raise(GM::StallCloseNtf, state);
    }
    Role* role = FindRole(protocol.player_guid, false);
    SetSignboard(role, state);
    SetStallAttribute(role, protocol.stall_state);
}

std::string StallDataManager::RecordTime(uint32_t seconds)
{
    // The zone's offset at the record's own instant, not now's: a deal on the other side of a
    // daylight-saving change shows its own hour. Only the time of day is shown.
    constexpr int64_t Day = 24 * 60 * 60;
    // Ticks of the 1970 start, computed on the first call and reused; the sum below needs both
    // parts in ticks.
    static const int64_t unixEpochTicks = Platform::Engine::LocalDateTime{1970, 1, 1}.ToTicks();
    const int64_t utcTicks =
        unixEpochTicks + static_cast<int64_t>(seconds) * Platform::Engine::TicksPerSecond;
    const int64_t local =
        static_cast<int64_t>(seconds) + int64_t{Platform::Engine::Time::UtcOffsetMinutesAt(utcTicks)} * 60;
    // The second modulo handles a time before 1970 in zones west of UTC. 3600 seconds at -300
    // minutes give -14400; adding a day gives 72000, which shows as 20 hours.
    const int64_t ofDay = ((local % Day) + Day) % Day;
    char text[32];
    std::snprintf(text, sizeof(text), "%02d时%02d分%02d秒", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
    return text;
}

void StallDataManager::OnRev_StallQueryRecordAck(const NetworkProtocol::TradeStallQueryRecordAck& protocol)
{
    // Emptied in place, so a window holding the list sees the new records. The entries are created
    // anew, so a holder of an old one keeps its contents.
    m_tradingRecordInfos->clear();
    // The smaller of the announced and the carried number bounds the loop: 5 announced with 3
    // carried reads 3.
    const size_t count = std::min<size_t>(protocol.record_num, protocol.record_info.size());
    if (count != protocol.record_num)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error(
            "TradeStallQueryRecordAck: counts {0} records but carries {1}; the carried ones are shown",
            static_cast<int32_t>(protocol.record_num), static_cast<int64_t>(protocol.record_info.size()));
    }
    for (size_t i = 0; i < count; ++i)
    {
        const auto& record = protocol.record_info[i];
        // A null record is left out, so the shown list can be shorter than `count` and its indexes
        // can differ from the answer's.
        if (record == nullptr)
        {
            continue;
        }
        auto info = std::make_shared<TradingRecord_Info>();
        info->type = record->type;
        info->time = RecordTime(record->time);
        info->buyer_name = PlayerTextGate::Pass(record->buyer_name);
        info->price = std::to_string(record->price);
        info->info = record->info;
        m_tradingRecordInfos->push_back(std::move(info));
    }
    // Opened after the list is filled, and also when there are no records.
    EconomySupport::OpenWnd("StallRecordUI");
}

} // namespace CorvaGame
