// The ladder: deep copies of the offered opponents and the records, the reward band, and the refresh,
// challenge and ladder shop requests.

#include "game/activity/LadderDataManager.h"

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/shop/ShopDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tables/skills.h"

namespace CorvaGame
{

namespace
{

using FeatureSupport::Bus;
using FeatureSupport::Send;

// Tells the windows to read the ladder data again. The message carries no arguments, so a listener
// has to fetch the current state through GetLadderData. Without a message bus nothing is sent.
void RaiseRefresh()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(static_cast<int32_t>(GM::LadderRefreshPlayers), std::vector<Platform::Runtime::Boxed>{});
    }
}

} // namespace

// ---- records -------------------------------------------------------------------------------------------

std::shared_ptr<Ladder_Role_Info> Ladder_Role_Info::Copy(const NetworkProtocol::LADDER_ROLE_INFO* info)
{
    // A null input gives a null copy, so an opponent without a pet keeps a null petinfo instead of
    // a snapshot full of zeros.
    if (info == nullptr)
    {
        return nullptr;
    }
    auto copy = std::make_shared<Ladder_Role_Info>();
// The column lists in the header both declare the fields and drive this copy. A column added there
// is copied here without further change, provided the wire record has a field of the same name.
#define CORVA_LADDER_COPY(name) copy->name = info->name;
    CORVA_LADDER_ROLE_HEAD(CORVA_LADDER_COPY)
    CORVA_LADDER_ROLE_TAIL(CORVA_LADDER_COPY)
#undef CORVA_LADDER_COPY
    if (info->dye)
    {
        // The dye record already exists, made by the member's initializer, so its numbers are
        // filled in. When the wire record has no dye, the copy keeps a default dye and readers
        // still find a non-null pointer.
        copy->dye->color_plan1 = info->dye->color_plan1;
        copy->dye->color_plan2 = info->dye->color_plan2;
    }
    return copy;
}

// Builds a deep copy: the player, pet and guard snapshots become objects of their own, so the copy
// stays valid after the protocol object is gone.
std::shared_ptr<Ladder_Player_Info> Ladder_Player_Info::Copy(const NetworkProtocol::LADDER_PLAYER_INFO* info)
{
    if (info == nullptr)
    {
        return nullptr;
    }
    auto copy = std::make_shared<Ladder_Player_Info>();
    copy->guid = info->guid;
    copy->rank = info->rank;
    copy->name = info->name;
    copy->petname = info->petname;
    copy->seat_id = info->seat_id;
    copy->playerinfo = Ladder_Role_Info::Copy(info->playerinfo.get());
    copy->petinfo = Ladder_Role_Info::Copy(info->petinfo.get());
    copy->guard_num = info->guard_num;
    copy->guardsinfo.reserve(info->guardsinfo.size());
    for (const auto& guard : info->guardsinfo)
    {
        // A missing guard is stored as null rather than skipped, so the positions match the wire
        // list. Code that walks guardsinfo has to check each entry.
        copy->guardsinfo.push_back(Ladder_Role_Info::Copy(guard.get()));
    }
    return copy;
}

// ---- lifecycle -----------------------------------------------------------------------------------------

void LadderDataManager::Initialization()
{
    BaseDataManager::Initialization();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(GM::ExitGame, OnMessage(this, &LadderDataManager::OnExitGame));
        bus->Register(GM::BackToSelectRole, OnMessage(this, &LadderDataManager::OnExitGame));
    }
}

// Undoes Initialization as well as emptying the data: after this the manager no longer hears the
// two leaving messages until Initialization runs again.
void LadderDataManager::Clear()
{
    m_LadderData.reset();
    // The vector is emptied, not replaced, because the views from SharedLadderRecordList share it
    // and would otherwise hold on to the old records.
    m_RecordList->clear();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::OnMessage;
        bus->UnRegister(GM::ExitGame, OnMessage(this, &LadderDataManager::OnExitGame));
        bus->UnRegister(GM::BackToSelectRole, OnMessage(this, &LadderDataManager::OnExitGame));
    }
}

// Drops the data of the role being left but keeps the registrations, so the manager goes on
// working for the next role.
void LadderDataManager::OnExitGame(const CorvaFramework::BaseMessage& /*message*/)
{
    m_LadderData.reset();
    m_RecordList->clear();
}

// ---- requests ------------------------------------------------------------------------------------------

void LadderDataManager::SendRefreshPlayers()
{
    Send(NetworkProtocol::LadderFreshReq::Create());
}

// Shows the list at hand or asks for one. With data present the refresh is raised at once; without
// it the request goes out and OnRecv_LadderBeatPlayersNtf raises the same refresh when the list
// arrives.
void LadderDataManager::GetPlayersInfo()
{
    if (!m_LadderData)
    {
        SendRefreshPlayers();
        return;
    }
    RaiseRefresh();
}

void LadderDataManager::SendChallenge(int32_t index, uint16_t itemId)
{
    // The test for a negative index comes before the cast to size_t, where -1 would turn into a
    // huge value. Null entries are possible because the list keeps the gaps of the notice.
    if (!m_LadderData || index < 0 || static_cast<size_t>(index) >= m_LadderData->palyer_array.size() ||
        m_LadderData->palyer_array[static_cast<size_t>(index)] == nullptr)
    {
        return;
    }
    auto request = NetworkProtocol::LadderChallengeReq::Create();
    // The server is given the opponent's rank, not the list index: choosing index 2 whose rank is
    // 118 sends 118.
    request->rank = m_LadderData->palyer_array[static_cast<size_t>(index)]->rank;
    request->item_id = itemId;
    Send(request);
}

void LadderDataManager::OpenShopByID(uint16_t npcId, uint16_t shopId, uint16_t itemId)
{
    uint64_t npcGuid = 0;
    RoleManager::RoleList found;
    // The conditions run left to right, so the list is read only after a successful search. If any
    // of them fails, the request still goes out with npc_guid 0.
    if (RoleManager* roles = Managers::Role(); roles != nullptr &&
                                               roles->FindRole(eRoleType::Npc, npcId, found, true) &&
                                               !found.empty() && found.front() != nullptr)
    {
        npcGuid = found.front()->ID();
    }
    auto request = NetworkProtocol::NpcOpenShopReq::Create();
    request->npc_guid = npcGuid;
    request->shop_id = shopId;
    request->item_id = itemId;
    Send(request);
    ShopDataManager::Instance().SetDefaultSelectItem(itemId);
}

// ---- tables --------------------------------------------------------------------------------------------

std::shared_ptr<seat> LadderDataManager::GetSeatByID(uint16_t seatId)
{
    return seatDataPool::Instance().Get(seatId);
}

// Returns the first row whose band holds the own place, both ends included: with a band of 11 to
// 20, place 20 matches and 21 goes on to the next row. Without a list the place is UnrankedPlace,
// and null comes back when no band fits.
std::shared_ptr<rank_award> LadderDataManager::GetRankReward() const
{
    const int64_t place = m_LadderData ? static_cast<int64_t>(m_LadderData->myrank) : UnrankedPlace;
    for (const auto& [key, row] : rank_awardDataPool::Instance().Data())
    {
        if (row != nullptr && static_cast<int64_t>(row->RangeMin) <= place &&
            place <= static_cast<int64_t>(row->RangeMax))
        {
            return row;
        }
    }
    return nullptr;
}

// ---- server notices ------------------------------------------------------------------------------------

void LadderDataManager::OnRecv_LadderBeatPlayersNtf(const NetworkProtocol::LadderBeatPlayersNtf& protocol)
{
    m_LadderData.reset();
    auto data = std::make_shared<LadderBeatPlayersInfo>();
    data->palyer_array.reserve(protocol.palyer_array.size());
    for (const auto& player : protocol.palyer_array)
    {
        // Null players keep their slot, so indexes into this list agree with those of the notice,
        // myindex among them.
        data->palyer_array.push_back(Ladder_Player_Info::Copy(player.get()));
    }
    data->myindex = protocol.myindex;
    data->myrank = protocol.myrank;
    data->rest_cnt = protocol.rest_cnt;
    // The new list is published only once it is complete, and before the refresh, whose listeners
    // read it.
    m_LadderData = std::move(data);
    RaiseRefresh();
}

void LadderDataManager::OnRecv_LadderChallengeResNtf(
    const NetworkProtocol::LadderChallengeResNtf& /*protocol*/)
{
    // A finished challenge makes the offered list stale. Dropping it forces the next
    // GetPlayersInfo to ask the server instead of showing the old opponents.
    m_LadderData.reset();
}

void LadderDataManager::OnRecv_LadderChallengeCntNtf(const NetworkProtocol::LadderChallengeCntNtf& protocol)
{
    // Without a list there is nowhere to keep the count; the next full notice brings its own
    // rest_cnt.
    if (!m_LadderData)
    {
        return;
    }
    m_LadderData->rest_cnt = protocol.rest_cnt;
    RaiseRefresh();
}

void LadderDataManager::OnRecv_LadderRecordNtf(const NetworkProtocol::LadderRecordNtf& protocol)
{
    // Reads no further than both the claimed count and the records present: a claim of 5 with 3
    // records reads 3.
    const size_t count = std::min<size_t>(protocol.cnt, protocol.records.size());
    for (size_t i = 0; i < count; ++i)
    {
        const NetworkProtocol::LADDER_RECORD_INFO* record = protocol.records[i].get();
        if (record == nullptr)
        {
            continue;
        }
        auto copy = std::make_shared<Ladder_Record_Info>();
        copy->record_guid = record->record_guid;
        copy->challenger_name = record->challenger_name;
        copy->challenged_name = record->challenged_name;
        copy->challenger_rank = record->challenger_rank;
        copy->challenged_rank = record->challenged_rank;
        copy->is_win = record->is_win;
        copy->type = record->type;
        copy->rank = record->rank;
        copy->time = record->time;
        // Records are appended in order of arrival and not compared with those already held, so
        // two notices of 3 valid records leave 6.
        m_RecordList->push_back(std::move(copy));
    }
}

} // namespace CorvaGame
