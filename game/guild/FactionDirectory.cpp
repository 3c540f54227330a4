// The guild directory: its download in pages, paging, the search and the guilds the player applied to.

#include <algorithm>

#include "framework/log/ReceivedValueLine.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/FactionSupport.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using namespace FactionSupport;

// Starts a fresh download. The pages that OnRecvGuildListAck takes in only add to the directory or
// replace entries, so the old one is emptied here before the request goes out. The search state is
// left as it is.
void FactionDataManager::OnGetFactionList(const BaseMessage&)
{
    isShowFactionApplyRedPoint = false;
    // Holds the ids of guilds the player applied to; m_ApplicationList, different only in case,
    // holds the applicants to the own guild.
    m_applicationList.clear();
    m_GuildBriefInfoDic.Clear();
    auto request = NetworkProtocol::GuildListReq::Create();
    Send(request);
}

void FactionDataManager::OnRecvGuildListAck(const NetworkProtocol::GuildListAck& protocol)
{
    const int64_t cap =
        CorvaFramework::DeploymentSettings::GetPositive(DirectoryMaxSetting, DefaultDirectoryMax, INT32_MAX);
    // The stated number counts only as far as the array reaches: 50 stated with 30 records sent
    // reads 30.
    const size_t count = std::min<size_t>(protocol.guild_num, protocol.guild_list.size());
    size_t dropped = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.guild_list[i] == nullptr)
        {
            continue;
        }
        auto brief = std::make_shared<const Guild_Brief_Info>(*protocol.guild_list[i]);
        // A guild already listed is replaced in its place; a new one only while there is room.
        const uint64_t guid = brief->guid;
        // With a cap of 10,000 reached, a page of 20 guilds of which 5 are already listed
        // refreshes those 5 and drops 15.
        if (!m_GuildBriefInfoDic.ContainsKey(guid) && m_GuildBriefInfoDic.Count() >= cap)
        {
            ++dropped;
            continue;
        }
        m_GuildBriefInfoDic.Set(guid, std::move(brief));
    }
    if (dropped != 0)
    {
        static CorvaFramework::ReceivedValueLine s_dropped;
        s_dropped.Error("OnRecvGuildListAck: the directory holds {0} guilds; {1} more dropped", cap,
                        static_cast<uint64_t>(dropped));
    }
    // Earlier pages fill the directory silently; the windows hear of it once the last page is in.
    if (protocol.is_finish == 1)
    {
        Raise(GM::GetFactionList);
    }
}

void FactionDataManager::OnRecvGuildApplicantGuildListNtf(
    const NetworkProtocol::GuildApplicantGuildListNtf& protocol)
{
    // Repeats stay, as the lists come; no more entries than the directory holds guilds.
    const auto cap = static_cast<size_t>(
        CorvaFramework::DeploymentSettings::GetPositive(DirectoryMaxSetting, DefaultDirectoryMax, INT32_MAX));
    const size_t count = std::min<uint64_t>(protocol.apply_guild_num, protocol.apply_guild_list.size());
    size_t dropped = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Set inside the loop, so an empty list leaves the red point as it was, while an id
        // dropped at the cap still lights it.
        isShowFactionApplyRedPoint = true;
        if (m_applicationList.size() >= cap)
        {
            ++dropped;
            continue;
        }
        m_applicationList.push_back(protocol.apply_guild_list[i]);
    }
    if (dropped != 0)
    {
        static CorvaFramework::ReceivedValueLine s_dropped;
        s_dropped.Error(
            "OnRecvGuildApplicantGuildListNtf: the applied list holds {0} guilds; {1} more dropped",
            static_cast<uint64_t>(cap), static_cast<uint64_t>(dropped));
    }
    Raise(GM::GetApplicationList);
}

int32_t FactionDataManager::GetGuildCount() const
{
    // GetGuildBriefInfoList takes its total from here, so the count and the pages describe the
    // same list, searched or whole.
    return isSearchGuild ? static_cast<int32_t>(searchGuildList.size()) : m_GuildBriefInfoDic.Count();
}

std::vector<FactionDataManager::BriefPtr> FactionDataManager::GetGuildBriefInfoList(int32_t page,
                                                                                    int32_t pageSize) const
{
    CDebug::Test("isSearchGuild:{0}", isSearchGuild ? "True" : "False");
    std::vector<BriefPtr> list;
    if (page < 1 || pageSize < 1)
    {
        return list;
    }
    // Pages count from 1, and the product is taken in 64 bits because a large page times a large
    // size overflows 32. Page 3 of size 20 starts at 40; with 45 guilds it ends at 45 and gives 5
    // records.
    const int64_t first = (static_cast<int64_t>(page) - 1) * pageSize;
    const int64_t total = GetGuildCount();
    if (first >= total)
    {
        return list;
    }
    const int64_t end = std::min<int64_t>(total, first + pageSize);
    list.reserve(static_cast<size_t>(end - first));
    if (isSearchGuild)
    {
        list.assign(searchGuildList.begin() + first, searchGuildList.begin() + end);
        return list;
    }
    // The directory is walked from its start: entries before `first` are only counted, and the
    // walk stops at `end`.
    int64_t index = 0;
    for (const auto& [guid, brief] : m_GuildBriefInfoDic)
    {
        if (index >= end)
        {
            break;
        }
        if (index++ >= first)
        {
            list.push_back(brief);
        }
    }
    return list;
}

void FactionDataManager::SearchGuildByStr(const std::string& text)
{
    // Set before anything is found, so a search without a hit shows an empty list, not the whole
    // directory, until ClearSearchList.
    isSearchGuild = true;
    searchGuildList.clear();
    BriefPtr exact;
    int32_t number = 0;
    if (Platform::Runtime::TryParse(text, number))
    {
        // Names are searched for the number written out again, not for the text as typed.
        const std::string digits = std::to_string(number);
        for (const auto& [guid, brief] : m_GuildBriefInfoDic)
        {
            // The sign is tested before the cast, since -1 would turn into 4294967295 and be
            // compared as an id.
            if (number >= 0 && brief->guild_id == static_cast<uint32_t>(number))
            {
                // Kept aside rather than appended, so that the guild whose id matches can be put
                // in front of the name matches below.
                exact = brief;
            }
            else if (brief->name.find(digits) != std::string::npos)
            {
                searchGuildList.push_back(brief);
            }
        }
    }
    else
    {
        // Plain substring search, case-sensitive; an empty text that gets here matches every
        // guild.
        for (const auto& [guid, brief] : m_GuildBriefInfoDic)
        {
            if (brief->name.find(text) != std::string::npos)
            {
                searchGuildList.push_back(brief);
            }
        }
    }
    if (exact != nullptr)
    {
        searchGuildList.insert(searchGuildList.begin(), exact);
    }
    if (searchGuildList.empty())
    {
        GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble,
                                             {GameGeneralScriptUtility::Boxed(std::string(NotFoundBubble))});
    }
}

void FactionDataManager::ClearSearchList()
{
    isSearchGuild = false;
    searchGuildList.clear();
}

FactionDataManager::BriefPtr FactionDataManager::GetGuildInfoByGuid(const std::string& guid) const
{
    return GetGuildInfoByGuid(Platform::Runtime::Parse<uint64_t>(guid));
}

FactionDataManager::BriefPtr FactionDataManager::GetGuildInfoByGuid(uint64_t guid) const
{
    // Find gives a pointer to the directory's own slot. The shared pointer is copied out, so the
    // caller's record survives a later replacement or clearing.
    const BriefPtr* brief = m_GuildBriefInfoDic.Find(guid);
    return brief != nullptr ? *brief : nullptr;
}

// Exact, case-sensitive match; the first in directory order wins. The raw pointer lasts only while
// the directory holds the record, so callers read their field at once and don't keep it.
const Guild_Brief_Info* FactionDataManager::FindByName(const std::string& name) const
{
    for (const auto& [guid, brief] : m_GuildBriefInfoDic)
    {
        if (brief->name == name)
        {
            return brief.get();
        }
    }
    return nullptr;
}

uint64_t FactionDataManager::GetGuildGuid_ByName(const std::string& name) const
{
    const Guild_Brief_Info* brief = FindByName(name);
    // 0 stands for no guild of that name, as it does in GetGuildId_ByName.
    return brief != nullptr ? brief->guid : 0;
}

uint32_t FactionDataManager::GetGuildId_ByName(const std::string& name) const
{
    const Guild_Brief_Info* brief = FindByName(name);
    return brief != nullptr ? brief->guild_id : 0;
}

bool FactionDataManager::IsApplyFactionByGuid(const std::string& id) const
{
    return IsApplyFactionByGuid(Platform::Runtime::Parse<uint32_t>(id));
}

bool FactionDataManager::IsApplyFactionByGuid(uint32_t id) const
{
    // A linear search, to which repeated ids in the list make no difference.
    return std::find(m_applicationList.begin(), m_applicationList.end(), id) != m_applicationList.end();
}

} // namespace CorvaGame
