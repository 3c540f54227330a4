/*
 * Builds a guild member request from a script's count and id text, splits a guild's event text
 * into lines and looks up the permission sets of a position. The functions share no state. A
 * refusal shows only in the result, as a null request or an empty optional, so callers have to
 * test it.
 */
#include "protocol/messages/GuildRules.h"

#include "protocol/messages/ScriptIdList.h"

#include <iterator>

namespace NetworkProtocol
{

using namespace Logic_define;

GuildMemberListReq::Ptr GuildRules::MemberListRequest(int32_t count, std::string_view ids)
{
    // ParseIds and not Parse, because Parse demands that count and ids agree, while here the count
    // may be the smaller one.
    std::optional<std::vector<uint64_t>> parsed = ScriptIdList::ParseIds(ids, ',');
    if (!parsed || count < 0 || static_cast<uint64_t>(count) > parsed->size())
    {
        return nullptr;
    }
    // The check above makes this a cut, never a growth that would add zero ids: "3,5,9" with count
    // 2 sends 3 and 5, and count 0 sends an empty list.
    parsed->resize(static_cast<size_t>(count));
    return ScriptIdList::MakeRequest(std::move(*parsed), &GuildMemberListReq::query_num,
                                     &GuildMemberListReq::query_list);
}

std::vector<std::string> GuildRules::EventLines(std::string_view eventMsg)
{
    std::vector<std::string> lines;
    while (!eventMsg.empty())
    {
        // Searching from the back gives the last line first: "a\n\nb" yields "b", then an empty
        // piece that is dropped, then "a".
        const size_t end = eventMsg.rfind('\n');
        const std::string_view line = end == std::string_view::npos ? eventMsg : eventMsg.substr(end + 1);
        if (!line.empty())
        {
            lines.emplace_back(line);
        }
        // The line feed is cut off with its line, so the text shrinks in each round and the loop
        // also ends on a text of line feeds alone.
        eventMsg = end == std::string_view::npos ? std::string_view() : eventMsg.substr(0, end);
    }
    return lines;
}

std::optional<GuildPermissionSet> GuildRules::PermissionsOf(uint8_t guildJob)
{
    static constexpr GuildPermissionSet normal{guild_permission_normal_max, guild_permission_normal_change,
                                               guild_permission_normal_default};
    static constexpr GuildPermissionSet elite{guild_permission_elite_max, guild_permission_elite_change,
                                              guild_permission_elite_default};
    static constexpr GuildPermissionSet chief{guild_permission_chief_max, guild_permission_chief_change,
                                              guild_permission_chief_default};
    static constexpr GuildPermissionSet deputy{guild_permission_deputy_max, guild_permission_deputy_change,
                                               guild_permission_deputy_default};
    static constexpr GuildPermissionSet leader{guild_permission_leader_max, guild_permission_leader_change,
                                               guild_permission_leader_default};
    // By guild_member_job, normal to leader.
    static constexpr GuildPermissionSet byJob[] = {normal, elite, chief, chief, chief, chief, deputy, leader};
    // A position added to the enumeration stops the build until the table has a row for it. The
    // order of the rows is not checked.
    static_assert(std::size(byJob) == guild_member_job_end);
    if (guildJob >= std::size(byJob))
    {
        return std::nullopt;
    }
    return byJob[guildJob];
}

} // namespace NetworkProtocol
