#pragma once
// A queried player's public details, kept by the chat manager by GUID text.

#include <cstdint>
#include <string>

namespace CorvaGame
{

struct QueryRoleAttr
{
    std::string guid;
    std::string name;
    int32_t job = 0;
    int32_t sn = 0;
    int32_t templateId = 0;
    std::string faction;
    int32_t level = 0;
    uint8_t gender = 0;
    std::string alias;
    int32_t role_HasTeam = 0;
    int32_t role_has_guild_id = 0;
    int32_t role_stall = 0;
    int32_t role_give_switch = 0;
    int32_t role_query_switch = 0;
    int32_t role_trade_switch = 0;
    int32_t role_friend_switch = 0;
    int32_t role_team_switch = 0;
    int32_t role_msg_switch = 0;
    int32_t role_pk_switch = 0;
};

} // namespace CorvaGame
