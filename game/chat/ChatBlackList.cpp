// The chat black list, sent by the server as the text form "ShieldList" and edited by the windows in
// memory, and the cache of the server's answers about other players.

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/chat/ChatMarkup.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

// Pieces in one black list entry. The code here reads index 0 as the guid and index 1 as the name,
// and writes the time of adding to index 5.
constexpr size_t EntryPieces = 6;

using FeatureSupport::Bus;

int64_t ServerSeconds()
{
    // Calling an empty std::function throws, so the hook is tested first and the tick count stands
    // in when none is set.
    const auto& clock = ChatHooks::Current().ServerSeconds;
    return clock ? clock() : CorvaFramework::NetworkUtility::GetTickCount();
}

} // namespace

void ChatDataManager::SetBlackListStr(const std::string& str)
{
    // Only the text is kept here. Parsing waits for the next read, so several forms in a row cost
    // one parse, and that parse replaces whatever SendToBlackList changed in memory.
    m_BlackListStr = str;
    m_BlackListStale = true;
}

// Parses the text form on every call, stale or not. SendToBlackList does not write its changes
// back to that text, so a call here drops them; the other readers test the stale flag first for
// that reason.
const ChatDataManager::BlackList& ChatDataManager::GetBlackListData()
{
    // A new list is made instead of clearing the old one, so whoever still holds the old pointer
    // keeps its entries.
    m_BlackListInfos = std::make_shared<BlackList>();
    m_BlackListStale = false;
    if (m_BlackListStr.empty())
    {
        return *m_BlackListInfos;
    }
    // A last group of fewer than six pieces makes no entry.
    const std::vector<std::string> pieces = ChatSplit(m_BlackListStr, ",", false);
    // The bound keeps both iterators inside the pieces. With 14 pieces, groups start at 0 and 6; a
    // group at 12 would need 18, so the last two pieces are left.
    for (size_t at = 0; at + EntryPieces <= pieces.size(); at += EntryPieces)
    {
        m_BlackListInfos->emplace_back(pieces.begin() + static_cast<std::ptrdiff_t>(at),
                                       pieces.begin() + static_cast<std::ptrdiff_t>(at + EntryPieces));
    }
    return *m_BlackListInfos;
}

ChatDataManager::BlackListView ChatDataManager::GetBlackList(const std::optional<std::string>& searchContent)
{
    if (m_BlackListStale)
    {
        GetBlackListData();
    }
    // Without a search text the view gets the shared list itself; a search builds a separate list
    // that later edits do not touch.
    if (!searchContent || searchContent->empty())
    {
        return BlackListView(m_BlackListInfos);
    }
    auto found = std::make_shared<BlackList>();
    for (const BlackEntry& entry : *m_BlackListInfos)
    {
        // A plain, case-sensitive substring test on the name: "ob" finds "Bob" but not "OBI". An
        // entry without a name is skipped.
        if (entry.size() > 1 && entry[1] && entry[1]->find(*searchContent) != std::string::npos)
        {
            found->push_back(entry);
        }
    }
    return BlackListView(std::move(found));
}

bool ChatDataManager::IsRoleInBlackList(const std::optional<std::string>& name)
{
    if (!name || name->empty())
    {
        return false;
    }
    // A list the windows emptied comes back from the last form, so those players stay silenced.
    if (m_BlackListStale || m_BlackListInfos->empty())
    {
        GetBlackListData();
    }
    // The whole name must match here, unlike the substring search in GetBlackList.
    return std::any_of(m_BlackListInfos->begin(), m_BlackListInfos->end(),
                       [&](const BlackEntry& entry) { return entry.size() > 1 && entry[1] == *name; });
}

// Works as a switch: a name already listed is taken out, another one is added. A line without a
// second piece, or with an empty one, changes nothing and sends no notification.
void ChatDataManager::SendToBlackList(const std::string& info)
{
    const std::vector<std::string> pieces = ChatSplit(info, ",", false);
    if (pieces.size() < 2 || pieces[1].empty())
    {
        return;
    }
    const std::string& name = pieces[1];
    // This check also parses a stale text form. Without that, the edit below would land in an old
    // list and be lost at the next read.
    if (IsRoleInBlackList(name))
    {
        // The check above has just found the name in this same list, so the search cannot end at
        // rend. Indexing without a size test holds because both ways of making an entry give it
        // six pieces.
        const auto last = std::find_if(m_BlackListInfos->rbegin(), m_BlackListInfos->rend(),
                                       [&](const BlackEntry& entry) { return entry[1] == name; });
        // A reverse iterator's base is one past its element, and erase needs the element itself.
        // For a match at index 2, last.base() is index 3 and std::next(last).base() is index 2.
        m_BlackListInfos->erase(std::next(last).base());
    }
    else
    {
        // Pieces past the sixth are dropped: the black list's own rule holds over the script face's
        // error for a longer line.
        BlackEntry entry(EntryPieces);
        // Pieces the line does not give stay without a value, which differs from empty text:
        // "7,Bob" fills 0 and 1 and leaves 2 to 4 unset.
        for (size_t i = 0; i < EntryPieces && i < pieces.size(); ++i)
        {
            entry[i] = pieces[i];
        }
        // Written after the copy, so the time replaces a sixth piece the caller may have sent.
        entry[5] = std::to_string(ServerSeconds());
        m_BlackListInfos->push_back(std::move(entry));
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::UpdateBlackListNtf);
    }
}

std::optional<std::string> ChatDataManager::GetBlackPlayerGuidByName(const std::string& name)
{
    if (name.empty())
    {
        return std::nullopt;
    }
    if (m_BlackListStale)
    {
        GetBlackListData();
    }
    // Runs from the back so that, among entries with the same name, the newest answers. That is
    // the same entry SendToBlackList would remove.
    for (auto entry = m_BlackListInfos->rbegin(); entry != m_BlackListInfos->rend(); ++entry)
    {
        if ((*entry)[1] == name)
        {
            return (*entry)[0];
        }
    }
    return std::nullopt;
}

// ---- player queries ------------------------------------------------------------------------------------

void ChatDataManager::OnQueryPlayerInfo(const CorvaFramework::BaseMessage& message)
{
    // Without a name the query still goes out, with an empty one.
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        auto request = NetworkProtocol::PlayerQuery::Create();
        request->player_name = message.Get(0).IsNull() ? std::string() : message.Get<std::string>(0);
        net->Send(request);
    }
}

std::shared_ptr<QueryRoleAttr> ChatDataManager::TransformPlayerQueryNtf(const NetworkProtocol::PlayerQueryNtf& protocol)
{
    auto attr = std::make_shared<QueryRoleAttr>();
    attr->name = protocol.name;
    attr->guid = std::to_string(protocol.player_guid);
    attr->level = static_cast<int32_t>(protocol.level);
    attr->job = protocol.job;
    attr->gender = protocol.gender;
    attr->faction = protocol.guild_name;
    // The smallest of the three sizes keeps both arrays in bounds: 5 announced with 4 ids and 3
    // values reads 3.
    const size_t count =
        std::min({static_cast<size_t>(protocol.att_num), protocol.att_id.size(), protocol.att_val.size()});
    if (count != protocol.att_num)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Warning("PlayerQueryNtf: {0} attributes announced, {1} read",
                        static_cast<int32_t>(protocol.att_num), static_cast<int64_t>(count));
    }
    using Logic_define::role_attr;
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t value = protocol.att_val[i];
        // Id and value are paired by index. If an id occurs twice, the later value stays.
        switch (static_cast<role_attr>(protocol.att_id[i]))
        {
        case role_attr::role_id:
            attr->templateId = value;
            break;
        case role_attr::role_sn:
            attr->sn = value;
            break;
        case role_attr::role_has_team:
            attr->role_HasTeam = value;
            break;
        case role_attr::role_has_guild_id:
            attr->role_has_guild_id = value;
            break;
        case role_attr::role_stall:
            attr->role_stall = value;
            break;
        case role_attr::role_give_switch:
            attr->role_give_switch = value;
            break;
        case role_attr::role_query_switch:
            attr->role_query_switch = value;
            break;
        case role_attr::role_trade_switch:
            attr->role_trade_switch = value;
            break;
        case role_attr::role_friend_switch:
            attr->role_friend_switch = value;
            break;
        case role_attr::role_team_switch:
            attr->role_team_switch = value;
            break;
        // An id not listed above is passed over, and the rest of the reply is still read.
        default:
            break;
        }
    }
    return attr;
}

void ChatDataManager::OnRecv_PlayerQueryNtf(const NetworkProtocol::PlayerQueryNtf& protocol)
{
    std::shared_ptr<QueryRoleAttr> attr = TransformPlayerQueryNtf(protocol);
    // Copied before the move below, which leaves attr null; the key and the notification both need
    // it.
    const std::string guid = attr->guid;
    // Stored before the notification goes out, so a listener can already look the player up by
    // guid. A newer answer replaces the older record, and holders of the old pointer keep theirs.
    m_QueryPlayerInfoDic[guid] = std::move(attr);
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // Guid and name travel as one text, for example "42#internal#Bob".
        bus->Send(GM::QueryPlayerNtf, guid + "#internal#" + protocol.name);
    }
}

std::shared_ptr<QueryRoleAttr> ChatDataManager::GetQueryPlayerInfo(const std::string& guid) const
{
    // Using find instead of the index operator leaves the cache unchanged on a miss; the caller
    // gets null for a player without a stored answer.
    const auto found = m_QueryPlayerInfoDic.find(guid);
    return found != m_QueryPlayerInfoDic.end() ? found->second : nullptr;
}

} // namespace CorvaGame
