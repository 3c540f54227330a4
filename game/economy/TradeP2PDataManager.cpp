/*
 * Keeps a local mirror of one player-to-player trade and carries its traffic both ways. Window
 * requests arrive over the message bus, are turned into protocol messages and sent, and leave the
 * mirror untouched. The mirror changes when a server notice reaches an OnRev_ method, which for a
 * per-player notice picks the affected side through SideOf, writes through it and raises an event
 * for listeners to read the new state. An open notice empties the mirror before naming the
 * partner, and a close notice empties it again. The partner GUID set by the invitation is also
 * what the player's answer is addressed to.
 */
#include "game/economy/TradeP2PDataManager.h"

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/PlayerTextGate.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/QueryRoleAttr.h"
#include "game/economy/EconomySupport.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/pet/PetRecords.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/settings/SystemSettingManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Raise;
using FeatureSupport::Send;

// A GUID parameter: its decimal text or a whole number; a missing one reads as 0. A text that is no
// GUID is logged (the text may name a player another client sent, so the line is bounded) and reads
// as 0 like any failed conversion: the request still goes out and the server answers it.
uint64_t GuidParam(CorvaFramework::ReceivedValueLine& line, std::string_view caller,
                   const BaseMessage& message, int32_t index)
{
    // Text and numeric parameters take different paths: "12345" is parsed to 12345, "abc" is
    // logged and gives 0, and a non-text parameter goes to the typed read at the end.
    if (const std::string* text = message.Get(index).AsString())
    {
        uint64_t value = 0;
        if (!Platform::Runtime::TryParse(*text, value))
        {
            line.Error("{0}: parameter {1} \"{2}\" is not a GUID; read as 0", std::string(caller), index,
                       CorvaFramework::LogSafeText(*text));
            return 0;
        }
        return value;
    }
    return message.Get<uint64_t>(index);
}

// The last record whose guid is `guid`.
template <class List> typename List::iterator FindLast(List& list, uint64_t guid)
{
    // Searching from the back makes the latest of several records with the same guid win. Null
    // entries are skipped before their guid is read.
    const auto found =
        std::find_if(list.rbegin(), list.rend(),
                     [guid](const auto& record) { return record != nullptr && record->guid == guid; });
    // A reverse iterator's base() lies one past the element it refers to, hence the step back.
    // With guids 5, 7, 7 a search for 7 stops at index 2, base() is end(), and prev gives index 2
    // again. The rend() case is handled first because its base() is begin(), which has no
    // predecessor.
    return found == list.rend() ? list.end() : std::prev(found.base());
}

// Takes the last record of that guid off the list and hands it back to its pool; false when none.
template <class List> bool TakeOff(List& list, uint64_t guid)
{
    const auto found = FindLast(list, guid);
    if (found == list.end())
    {
        return false;
    }
    // Copies the shared pointer before the erase, which invalidates the iterator and could
    // otherwise drop the last reference before Clean() runs.
    const auto record = *found;
    list.erase(found);
    record->Clean();
    return true;
}

// The trade window's requests, in the order they are registered.
constexpr NOTIFY Requests[] = {NOTIFY::TradeP2PReq,      NOTIFY::TradeP2PRsp,  NOTIFY::TradeP2PClose,
                               NOTIFY::TradeP2PArrange,  NOTIFY::QueryByGuid,  NOTIFY::TradeP2PGold,
                               NOTIFY::TradeP2PClearReq, NOTIFY::TradeP2PLock, NOTIFY::TradeP2PConfirm};

} // namespace

// ---- lifecycle ---------------------------------------------------------------------------------------

void TradeP2PDataManager::Initialization()
{
    BaseDataManager::Initialization();
    CorvaFramework::MessageModule* bus = FeatureSupport::Bus();
    if (bus == nullptr)
    {
        // Without a bus the base part is still initialized, but no window request is handled.
        return;
    }
    using Handler = void (TradeP2PDataManager::*)(const BaseMessage&);
    // Paired by index with Requests, so both arrays must keep the same order. The assertion below
    // compares their lengths and would not notice two swapped entries.
    constexpr Handler handlers[] = {
        &TradeP2PDataManager::OnTradeP2PReq,      &TradeP2PDataManager::OnTradeP2PRsp,
        &TradeP2PDataManager::OnTradeP2PClose,    &TradeP2PDataManager::OnTradeP2PArrange,
        &TradeP2PDataManager::OnQueryByGuid,      &TradeP2PDataManager::OnTradeP2PGold,
        &TradeP2PDataManager::OnTradeP2PClearReq, &TradeP2PDataManager::OnTradeP2PLock,
        &TradeP2PDataManager::OnTradeP2PConfirm};
    static_assert(std::size(handlers) == std::size(Requests));
    for (size_t i = 0; i < std::size(Requests); ++i)
    {
        bus->Register(Requests[i], CorvaFramework::OnMessage(this, handlers[i]));
    }
}

// The four lists are emptied, not replaced, so a list pointer handed out earlier by a getter still
// refers to the live list afterwards. Callers that need a partner must set it after this call,
// since the GUID and name are reset too.
void TradeP2PDataManager::Clear()
{
    m_anotherGuid = 0;
    m_anotherName.clear();
    m_anotherInfo = nullptr;
    CleanItems(*m_my_ItemInfos);
    CleanItems(*m_another_ItemInfos);
    CleanPets(*m_my_petInfos);
    CleanPets(*m_another_petInfos);
    if (m_queryPetInfo != nullptr)
    {
        m_queryPetInfo->Clean();
        m_queryPetInfo = nullptr;
    }
    if (m_queryItemInfo != nullptr)
    {
        m_queryItemInfo->Clean();
        m_queryItemInfo = nullptr;
    }
    m_my_isLock = m_another_isLock = m_my_confirmed = m_another_confirmed = false;
    m_my_gold = m_another_gold = 0;
}

// Swaps the records into a local list first, so the shared list is already empty while the records
// are cleaned. A holder of a record pointer still sees that record after Clean().
void TradeP2PDataManager::CleanItems(ItemList& items)
{
    ItemList taken;
    taken.swap(items);
    for (const ItemPtr& item : taken)
    {
        if (item != nullptr)
        {
            item->Clean();
        }
    }
}

void TradeP2PDataManager::CleanPets(PetList& pets)
{
    PetList taken;
    taken.swap(pets);
    for (const PetPtr& pet : taken)
    {
        if (pet != nullptr)
        {
            pet->Clean();
        }
    }
}

// ---- requests ----------------------------------------------------------------------------------------

void TradeP2PDataManager::OnTradeP2PReq(const BaseMessage& message)
{
    // Static, so the line's state lasts from one request to the next; each handler that reads a
    // GUID has its own.
    static CorvaFramework::ReceivedValueLine s_notGuid;
    auto request = NetworkProtocol::TradeP2PReq::Create();
    request->joiner = GuidParam(s_notGuid, "OnTradeP2PReq", message, 0);
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PRsp(const BaseMessage& message)
{
    auto request = NetworkProtocol::TradeP2PRsp::Create();
    // The inviter is not a parameter of the request: it is the GUID stored by the last invitation
    // or open notice, and 0 after Clear().
    request->inviter = m_anotherGuid;
    request->accepted = message.Get<uint8_t>(0);
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PClose(const BaseMessage&)
{
    auto request = NetworkProtocol::TradeP2PClose::Create();
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PArrange(const BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_notGuid;
    auto request = NetworkProtocol::TradeP2PArrange::Create();
    // The parameters are positional: remove flag, type, GUID, amount. The first two use the
    // Arrange constants of the header, so 1, 0, guid, n asks to take an item off.
    request->remove = message.Get<uint8_t>(0);
    request->type = message.Get<uint8_t>(1);
    request->guid = GuidParam(s_notGuid, "OnTradeP2PArrange", message, 2);
    request->num = message.Get<uint16_t>(3);
    Send(request);
}

void TradeP2PDataManager::OnQueryByGuid(const BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_notGuid;
    auto request = NetworkProtocol::GUIDQuery::Create();
    request->guid = GuidParam(s_notGuid, "OnQueryByGuid", message, 0);
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PGold(const BaseMessage& message)
{
    auto request = NetworkProtocol::TradeP2PGold::Create();
    request->gold = message.Get<int64_t>(0);
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PClearReq(const BaseMessage&)
{
    auto request = NetworkProtocol::TradeP2PClearReq::Create();
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PLock(const BaseMessage&)
{
    auto request = NetworkProtocol::TradeP2PLock::Create();
    // Asks for the opposite of the mirrored state. The flag moves when the lock notice arrives, so
    // two requests sent before that notice carry the same value instead of toggling twice.
    request->locked = m_my_isLock ? 0 : 1;
    Send(request);
}

void TradeP2PDataManager::OnTradeP2PConfirm(const BaseMessage&)
{
    auto request = NetworkProtocol::TradeP2PConfirme::Create();
    Send(request);
}

// Takes the inviter as an argument because a refused invitation is never stored in m_anotherGuid,
// which OnTradeP2PRsp relies on.
void TradeP2PDataManager::SendDecline(uint64_t inviter)
{
    auto request = NetworkProtocol::TradeP2PRsp::Create();
    request->inviter = inviter;
    request->accepted = 0;
    Send(request);
}

// ---- notices -----------------------------------------------------------------------------------------

std::optional<TradeP2PDataManager::Side> TradeP2PDataManager::SideOf(uint64_t playerGuid)
{
    if (playerGuid == IRoleRegistry::CurrentSelfID())
    {
        // Side holds references to the manager's own fields, so a notice that writes side->gold
        // changes m_my_gold itself. Only the last member, which tells whose side it is, is a plain
        // value.
        return Side{*m_my_ItemInfos, *m_my_petInfos, m_my_gold, m_my_isLock, m_my_confirmed, true};
    }
    if (playerGuid == m_anotherGuid)
    {
        return Side{*m_another_ItemInfos, *m_another_petInfos, m_another_gold,
                    m_another_isLock,     m_another_confirmed, false};
    }
    return std::nullopt;
}

void TradeP2PDataManager::OnRev_TradeP2PNtf(const NetworkProtocol::TradeP2PNtf& protocol)
{
    // With the refusal setting on, the invitation is declined at once: the current partner stays
    // as it was and no event is raised.
    if (SystemSettingManager::Instance().RefuseTransaction())
    {
        SendDecline(protocol.inviter);
        return;
    }
    m_anotherGuid = protocol.inviter;
    // The name passes the text gate before it is stored, so both the event and the getter deliver
    // the gated text.
    m_anotherName = PlayerTextGate::Pass(protocol.inviter_name);
    Raise(GM::TradeP2PNtf, m_anotherName);
}

void TradeP2PDataManager::OnRev_TradeP2POpenNtf(const NetworkProtocol::TradeP2POpenNtf& protocol)
{
    // Must come before the partner is assigned, because it resets the GUID and name, including
    // those the invitation stored. They are taken afresh from this notice, which also serves the
    // inviting player, who may have received no invitation.
    Clear();
    const uint64_t self = IRoleRegistry::CurrentSelfID();
    // The partner is whichever end is not the player: with inviter 10 and joiner 20, player 20
    // gets partner 10. If the player is neither, the mirror stays empty and no event is raised.
    if (self == protocol.inviter)
    {
        m_anotherGuid = protocol.joiner;
        m_anotherName = PlayerTextGate::Pass(protocol.joiner_name);
    }
    else if (self == protocol.joiner)
    {
        m_anotherGuid = protocol.inviter;
        m_anotherName = PlayerTextGate::Pass(protocol.inviter_name);
    }
    else
    {
        return;
    }
    Raise(GM::TradeP2POpenNtf);
}

void TradeP2PDataManager::OnRev_TradeP2PArrangeNtf(const NetworkProtocol::TradeP2PArrangeNtf& protocol)
{
    std::optional<Side> side = SideOf(protocol.player_guid);
    if (!side)
    {
        return;
    }
    const bool isItem = protocol.type == ArrangeItem;
    // Rejects a missing record before any branch below dereferences it. Only the record that
    // matches the type is required; for an unknown type neither is read.
    if ((isItem && protocol.item_info == nullptr) ||
        (protocol.type == ArrangePet && protocol.pet_info == nullptr))
    {
        static CorvaFramework::ReceivedValueLine s_noRecord;
        s_noRecord.Error("TradeP2PArrangeNtf: the record of type {0} is missing",
                         static_cast<int32_t>(protocol.type));
        return;
    }
    // A remove flag or type outside the Arrange constants matches no branch, so the offer stays
    // unchanged and the event still goes out.
    if (protocol.remove == ArrangeTakeOff && (isItem || protocol.type == ArrangePet))
    {
        // Goods the offer does not hold change nothing; the event is raised all the same.
        if (isItem)
        {
            TakeOff(side->items, protocol.item_info->guid);
        }
        else
        {
            TakeOff(side->pets, protocol.pet_info->guid);
        }
    }
    else if (protocol.remove == ArrangePut && isItem)
    {
        // An item already on offer keeps its record and has its amount replaced, not added to.
        // Putting guid 7 with amount 3 and then with amount 5 leaves one record of 5.
        const auto found = FindLast(side->items, protocol.item_info->guid);
        if (found != side->items.end())
        {
            (*found)->amount = protocol.item_info->amount;
        }
        else
        {
            side->items.push_back(m_ITEM_INFO::Create(*protocol.item_info));
        }
    }
    else if (protocol.remove == ArrangePut && protocol.type == ArrangePet)
    {
        side->pets.push_back(Pet_Detail_Info::Create(*protocol.pet_info));
    }
    Raise(GM::TradeP2PArrangeNtf);
}

void TradeP2PDataManager::OnRev_TradeP2PGoldNtf(const NetworkProtocol::TradeP2PGoldNtf& protocol)
{
    if (std::optional<Side> side = SideOf(protocol.player_guid))
    {
        side->gold = protocol.gold;
        Raise(GM::TradeP2PGoldNtf);
    }
}

void TradeP2PDataManager::OnRev_TradeP2PClearNtf(const NetworkProtocol::TradeP2PClearNtf& protocol)
{
    // Empties one side's goods and gold only. The lock and confirmation flags of both sides stay
    // as they are.
    if (std::optional<Side> side = SideOf(protocol.player_guid))
    {
        side->gold = 0;
        CleanItems(side->items);
        CleanPets(side->pets);
        Raise(GM::TradeP2PClearNtf);
    }
}

void TradeP2PDataManager::OnRev_TradeP2PLockNtf(const NetworkProtocol::TradeP2PLockNtf& protocol)
{
    if (std::optional<Side> side = SideOf(protocol.player_guid))
    {
        // Any value other than 1 counts as unlocked.
        side->isLock = protocol.locked == 1;
        // Whatever changed, both sides must confirm again.
        m_my_confirmed = m_another_confirmed = false;
        Raise(GM::TradeP2PLockNtf);
    }
}

void TradeP2PDataManager::OnRev_TradeP2PConfirmeNtf(const NetworkProtocol::TradeP2PConfirmeNtf& protocol)
{
    std::optional<Side> side = SideOf(protocol.player_guid);
    if (!side)
    {
        return;
    }
    side->confirmed = protocol.confirmed == 1;
    if (!side->mine && !m_my_confirmed)
    {
        ChatDataManager::Instance().OnSendChatMsg_ClientLocal(PartnerConfirmedText, true);
    }
    Raise(GM::TradeP2PConfirmNtf);
}

void TradeP2PDataManager::OnRev_TradeP2PCloseNtf(const NetworkProtocol::TradeP2PCloseNtf& protocol)
{
    // Either participant's GUID closes the trade; a notice for anyone else leaves the mirror
    // intact.
    if (SideOf(protocol.player_guid))
    {
        // Queued: the window handles it after the mirror below is empty.
        Raise(GM::TradeP2PCloseNtf);
        Clear();
    }
}

void TradeP2PDataManager::OnRev_TradeP2PQueryItemNtf(const NetworkProtocol::ItemQueryNtf& protocol)
{
    if (protocol.info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noItem;
        s_noItem.Error("ItemQueryNtf: the item record is missing");
        return;
    }
    // Only the latest answer is kept. The previous record is cleaned before its replacement is
    // stored, so a pointer obtained earlier from the getter refers to a cleaned record.
    if (m_queryItemInfo != nullptr)
    {
        m_queryItemInfo->Clean();
    }
    m_queryItemInfo = m_ITEM_INFO::Create(*protocol.info);
    Raise(GM::QueryItemNtf);
}

void TradeP2PDataManager::OnRev_TradeP2PQueryPetNtf(const NetworkProtocol::PetQueryNtf& protocol)
{
    if (protocol.info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noPet;
        s_noPet.Error("PetQueryNtf: the pet record is missing");
        return;
    }
    // Same replacement as for items; the item and pet answers are held separately, so one lookup
    // does not displace the other.
    if (m_queryPetInfo != nullptr)
    {
        m_queryPetInfo->Clean();
    }
    m_queryPetInfo = Pet_Detail_Info::Create(*protocol.info);
    Raise(GM::QueryPetNtf);
}

void TradeP2PDataManager::OnRecv_PlayerQueryNtf(const NetworkProtocol::PlayerQueryNtf& protocol)
{
    // The card is stored without comparing its player to m_anotherGuid, so it may describe someone
    // other than the trade partner.
    m_anotherInfo = ChatDataManager::TransformPlayerQueryNtf(protocol);
    Raise(GM::TradeP2PQueryPlayerNtf);
}

} // namespace CorvaGame
