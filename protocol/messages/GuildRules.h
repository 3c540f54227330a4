#pragma once
// Rules of the guild messages beside their fields: the member request that a window script asks
// for, the event lines of a guild, and the permission sets of each position.

#include "protocol/messages/guild.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NetworkProtocol
{

struct GuildPermissionSet
{
    uint32_t max;      // the largest set the position can hold
    uint32_t change;   // the part of it that can be changed
    uint32_t default_; // what the position starts with
};

class GuildRules
{
public:
    // The member request of a window script: its count and the role ids as one text separated by
    // ",". The count is sent as given with the first that many ids (0 asks for every member); null,
    // so that nothing is sent, when it is negative or above the number of ids, or an id is no number.
    static GuildMemberListReq::Ptr MemberListRequest(int32_t count, std::string_view ids);

    // The lines of GUILD_INFO.event_msg: split at line feeds, empty lines dropped, last line first.
    static std::vector<std::string> EventLines(std::string_view eventMsg);

    // The sets of a guild_member_job code (the four chief positions share one); none outside it.
    static std::optional<GuildPermissionSet> PermissionsOf(uint8_t guildJob);
};

} // namespace NetworkProtocol
