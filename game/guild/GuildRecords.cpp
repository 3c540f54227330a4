/*
 * Turns four kinds of guild wire message into the records the client keeps, one converting
 * constructor for each. All the work is in the initialiser lists, so a constructed record is
 * complete and the bodies are empty. Numbers and names are taken as received, with no range check,
 * while free texts go through PlayerTextGate::Pass on their way in. A field added to a record must
 * also be added to its list here, or it silently keeps the default from its declaration.
 */
#include "game/guild/GuildRecords.h"

#include "game/app/PlayerTextGate.h"
#include "protocol/messages/guild.h"

namespace CorvaGame
{

// Both length fields keep the wire's figures and are not recounted after the gate, so take the
// size of a stored text from the string itself.
Guild_Info::Guild_Info(const NetworkProtocol::GUILD_INFO& info)
    : guid(info.guid), guild_id(info.guild_id), name(info.name), leader_name(info.leader_name),
      level(info.level), base_level(info.base_level), wing_room_level(info.wing_room_level),
      vault_level(info.vault_level), academy_level(info.academy_level), pharmacy_level(info.pharmacy_level),
      upgrade_cooldown(info.upgrade_cooldown), member_count(info.member_count),
      online_count(info.online_count), status(info.status), fund(info.fund), liveness(info.liveness),
      config(info.config), create_time(info.create_time), disband_time(info.disband_time),
      impeach_time(info.impeach_time), impeach_guid(info.impeach_guid), declaration_len(info.declaration_len),
      declaration(PlayerTextGate::Pass(info.declaration)), event_msg_len(info.event_msg_len),
      event_msg(PlayerTextGate::Pass(info.event_msg))
{
}

// IsOnline depends on the login and logout times copied here: login 200 with logout 150 reads as
// online, while equal times, such as both 0, read as offline.
Guild_Member_Info::Guild_Member_Info(const NetworkProtocol::GUILD_MEMBER_INFO& info)
    : player_guid(info.player_guid), player_name(info.player_name), level(info.level), role(info.role),
      job(info.job), guild_guid(info.guild_guid), guild_job(info.guild_job), total_contrb(info.total_contrb),
      surplus_contrb(info.surplus_contrb), last_week_contrb(info.last_week_contrb),
      this_week_contrb(info.this_week_contrb), permission(info.permission), join_time(info.join_time),
      donate_gold(info.donate_gold), donate_ingot(info.donate_ingot), last_donate_time(info.last_donate_time),
      last_dividend_time(info.last_dividend_time), last_login_time(info.last_login_time),
      last_logout_time(info.last_logout_time), forbid_end_time(info.forbid_end_time), status(info.status)
{
}

// Unlike New, which leaves the optional name unset, this fills it from the message.
Application_Info::Application_Info(const NetworkProtocol::APPLICANT_INFO& info)
    : applicant_guid(info.applicant_guid), applicant_sn(info.applicant_sn),
      applicant_name(info.applicant_name), applicant_level(info.applicant_level),
      applicant_job(info.applicant_job), reference_guid(info.reference_guid), guild_guid(info.guild_guid),
      apply_time(info.apply_time)
{
}

// Of the texts only the declaration passes the gate.
Guild_Brief_Info::Guild_Brief_Info(const NetworkProtocol::GUILD_BRIEF_INFO& info)
    : guid(info.guid), guild_id(info.guild_id), name(info.name), leader_guid(info.leader_guid),
      leader_name(info.leader_name), leader_level(info.leader_level), leader_job(info.leader_job),
      level(info.level), member_count(info.member_count), max_member_count(info.max_member_count),
      declaration_len(info.declaration_len), declaration(PlayerTextGate::Pass(info.declaration))
{
}

} // namespace CorvaGame
