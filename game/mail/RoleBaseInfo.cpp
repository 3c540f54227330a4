// Other players' base information: the queries, the cache by name with its GUID index, and its cap.

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/mail/MailDataManager.h"
#include "game/mail/MailSupport.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;

// Any one of the three keys is enough; an empty name or a 0 means that key isn't given. With none
// given the player sees a bubble and no request leaves.
void MailDataManager::SendRoleBaseInfoQueryReq(const std::string& name, int32_t sn, uint64_t guid)
{
    if (guid == 0 && sn == 0 && name.empty())
    {
        CDebug::Test("name:{0} sn: {1} guid: {2}", name, sn, guid);
        GameGeneralScriptUtility::SendNotify(
            NOTIFY::ShowMessageBubble,
            std::vector<Platform::Runtime::Boxed>{Platform::Runtime::Boxed(NoPlayerText)});
        return;
    }
    auto request = NetworkProtocol::RoleBaseInfoQueryReq::Create();
    request->name = name;
    request->sn = sn;
    request->player_guid = guid;
    // A GUID is listed once however often it is asked for, though each call still sends its
    // request. Queries by name or serial number share the single entry 0.
    if (std::find(m_curReqRoleGuids.begin(), m_curReqRoleGuids.end(), guid) == m_curReqRoleGuids.end())
    {
        // Unanswered queries stay pending; the list keeps the newest as the cache does.
        if (m_curReqRoleGuids.size() >= m_BaseInfoMax)
        {
            m_curReqRoleGuids.erase(m_curReqRoleGuids.begin());
        }
        m_curReqRoleGuids.push_back(guid);
    }
    MailSupport::Send(request);
}

void MailDataManager::OnRecv_RoleBaseInfoQueryAck(const NetworkProtocol::RoleBaseInfoQueryAck& protocol)
{
    // On failure the notice carries the error code alone; on success it carries 0, the name and
    // the GUID.
    if (protocol.errcode != 0)
    {
        // The answer names no GUID of its own: every pending player's record goes, the list stays. The
        // GUID's name goes with its record: kept, a later rename of that player would remove whatever
        // another player has stored under the old name since.
        for (const uint64_t guid : m_curReqRoleGuids)
        {
            if (const auto named = m_roleInfos.find(guid); named != m_roleInfos.end())
            {
                // The name is copied because RemoveBaseInfo erases the m_roleInfos entry that owns
                // it and goes on using its argument afterwards.
                RemoveBaseInfo(std::string(named->second));
            }
        }
        MailSupport::Raise(GM::PlayerBaseInfoNotify, protocol.errcode);
        return;
    }
    const auto pending = std::find(m_curReqRoleGuids.begin(), m_curReqRoleGuids.end(), protocol.player_guid);
    if (pending != m_curReqRoleGuids.end())
    {
        m_curReqRoleGuids.erase(pending);
    }
    // A renamed player leaves no record under the old name.
    if (const auto named = m_roleInfos.find(protocol.player_guid); named != m_roleInfos.end())
    {
        // If GUID 42 was cached as "A" and now answers as "B", "A" is removed here; StoreBaseInfo
        // clears only the new name.
        RemoveBaseInfo(std::string(named->second));
    }
    auto record = std::make_shared<ClientRoleBaseInfo>();
    record->sn = protocol.sn;
    record->name = protocol.name;
    record->player_guid = protocol.player_guid;
    record->role = protocol.role;
    record->job = protocol.job;
    record->level = protocol.level;
    record->online = protocol.online;
    // Stored before the notice is raised, so that a listener can already look the record up by
    // name or GUID.
    StoreBaseInfo(std::move(record));
    MailSupport::Raise(GM::PlayerBaseInfoNotify, int32_t{0}, protocol.name, protocol.player_guid);
}

// Keeps four containers in step: the records, the GUID index, and the age order with its reverse
// map. The record must not be null, and the caller must already have removed this GUID's record
// under another name.
void MailDataManager::StoreBaseInfo(BaseInfoPtr record)
{
    const std::string name = record->name;
    // One record per name: a record of another player under this name goes first.
    RemoveBaseInfo(name);
    // Stamps only grow, so the first entry of m_BaseInfoAge is the record stored longest ago.
    // Storing a name again gives it a fresh stamp and makes it the newest.
    const uint64_t stamp = ++m_BaseInfoStamp;
    m_BaseInfoAge[stamp] = name;
    m_BaseInfoStamps[name] = stamp;
    m_roleInfos[record->player_guid] = name;
    m_QueryPlayer.Set(name, std::move(record));
    while (m_BaseInfoAge.size() > m_BaseInfoMax)
    {
        if (!m_BaseInfoCapLogged)
        {
            m_BaseInfoCapLogged = true;
            CDebug::LogWarning("MailDataManager: {0} players' base records are held; the oldest go",
                               static_cast<int64_t>(m_BaseInfoMax));
        }
        // With a cap of 2, storing A, B, C drops A. The loop ends because every name in the age
        // order has a record: for an unknown name RemoveBaseInfo returns early and the size would
        // not shrink.
        RemoveBaseInfo(std::string(m_BaseInfoAge.begin()->second));
    }
}

void MailDataManager::RemoveBaseInfo(const std::string& name)
{
    const BaseInfoPtr* held = m_QueryPlayer.Find(name);
    if (held == nullptr)
    {
        return;
    }
    if (*held != nullptr)
    {
        // The GUID is read before the record leaves the dictionary, as the held pointer refers
        // into it. The index entry goes only if it still points to this name.
        const auto named = m_roleInfos.find((*held)->player_guid);
        if (named != m_roleInfos.end() && named->second == name)
        {
            m_roleInfos.erase(named);
        }
    }
    m_QueryPlayer.Remove(name);
    if (const auto stamp = m_BaseInfoStamps.find(name); stamp != m_BaseInfoStamps.end())
    {
        m_BaseInfoAge.erase(stamp->second);
        m_BaseInfoStamps.erase(stamp);
    }
}

MailDataManager::BaseInfoPtr MailDataManager::GetPlayerBaseInfoByName(const std::string& name) const
{
    const BaseInfoPtr* held = m_QueryPlayer.Find(name);
    return held != nullptr ? *held : nullptr;
}

MailDataManager::BaseInfoPtr MailDataManager::GetPlayerBaseInfoByGUID(const std::string& guidStr) const
{
    const std::optional<uint64_t> guid = MailSupport::ParseGuid(guidStr);
    if (!guid)
    {
        return nullptr;
    }
    const auto named = m_roleInfos.find(*guid);
    return named != m_roleInfos.end() ? GetPlayerBaseInfoByName(named->second) : nullptr;
}

// Unreadable text does nothing, whereas "0" parses and ends in the no-player bubble.
void MailDataManager::ReqPlayerBaseInfoByGUID(const std::string& guidStr)
{
    if (const std::optional<uint64_t> guid = MailSupport::ParseGuid(guidStr))
    {
        SendRoleBaseInfoQueryReq(std::string(), 0, *guid);
    }
}

void MailDataManager::OnQueryRoleBaseInfoMsg(const BaseMessage& message)
{
    if (message.Params().Count() < 3)
    {
        return;
    }
    const std::string name = message.Get<std::string>(0);
    // Widened to 64 bits so that subtracting the offset from a very low number can't overflow.
    // 1000025 gives 25; 0 gives -1000000, which is passed on as 0, meaning no number.
    const int64_t seen = static_cast<int64_t>(message.Get<int32_t>(1)) - SnOffset;
    // An unreadable GUID becomes 0, and the query still goes out if the name or number is given.
    const uint64_t guid = MailSupport::ParseGuid(message.Get<std::string>(2)).value_or(0);
    SendRoleBaseInfoQueryReq(name, seen < 0 ? 0 : static_cast<int32_t>(seen), guid);
}

} // namespace CorvaGame
