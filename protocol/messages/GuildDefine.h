#pragma once
// The guild codes that the guild messages carry, as the game's logic definitions (and the window
// scripts) name them: operations, positions, permission bits with their per-position sets, guild
// and member states, guild settings.

#include <cstdint>

namespace Logic_define
{

// GUILD_OPERATE.operate_type.
enum guild_operate_type : uint8_t
{
    guild_operate_begin = 0, // lower bound, no operation
    guild_operate_change_name = 1,
    guild_operate_change_declaration = 2,
    guild_operate_merge = 3,
    guild_operate_dividend = 4,
    guild_operate_join_activity = 5,
    guild_operate_donate = 6,
    guild_operate_send_notice = 7,
    guild_operate_go_back = 8,
    guild_operate_quit_guild = 9,
    guild_operate_impeach_leader = 10,
    guild_operate_expel_member = 11,
    guild_operate_forbid_talk = 12,
    guild_operate_appoint_job = 13,
    guild_operate_add_friend = 14,
    guild_operate_impeach_agree = 15,
    guild_operate_impeach_disagree = 16,
    guild_operate_verify_set = 17,
    guild_operate_clean_applicant = 18,
    guild_operate_refresh_applicant = 19,
    guild_operate_invite_applicant = 20,
    guild_operate_refuse_applicant = 21, // target_guid is the applicant
    guild_operate_agree_applicant = 22,  // target_guid is the applicant
    guild_operate_building_upgrade = 23,
    guild_operate_end = 24, // upper bound, no operation
};

// GUILD_MEMBER_INFO.guild_job.
enum guild_member_job : uint8_t
{
    guild_member_job_begin = 0,
    guild_member_normal = 0,
    guild_member_elite = 1,
    guild_member_fourth_chief = 2,
    guild_member_third_chief = 3,
    guild_member_second_chief = 4,
    guild_member_first_chief = 5,
    guild_member_deputy = 6,
    guild_member_leader = 7,
    guild_member_job_end = 8, // bound
};

// Bits of GUILD_MEMBER_INFO.permission, the sets named from them, and per position the largest
// set, the part of it that can be changed and the default.
enum guild_permission : uint32_t
{
    guild_permission_invite = 1,
    guild_permission_verify_set = 2,
    guild_permission_apply_aduit = 4,
    guild_permission_apply_clean = 8,
    guild_permission_appoint_job = 16,
    guild_permission_use_channel = 32,
    guild_permission_send_notice = 64,
    guild_permission_impeach_leader = 128,
    guild_permission_declaration = 256,
    guild_permission_expel_member = 512,
    guild_permission_forbid_talk = 1024,
    guild_permission_base = 2048,
    guild_permission_wing_room = 4096,
    guild_permission_vault = 8192,
    guild_permission_academy = 16384,
    guild_permission_pharmacy = 32768,

    guild_permission_join = 15,
    guild_permission_member = 880,
    guild_permission_building = 63488,
    guild_permission_max = 64383,

    guild_permission_leader_max = 65407,
    guild_permission_leader_change = 0,
    guild_permission_leader_default = 65407,
    guild_permission_deputy_max = 65535,
    guild_permission_deputy_change = 65407,
    guild_permission_deputy_default = 65535,
    guild_permission_chief_max = 1023,
    guild_permission_chief_change = 895,
    guild_permission_chief_default = 1023,
    guild_permission_elite_max = 101,
    guild_permission_elite_change = 101,
    guild_permission_elite_default = 33,
    guild_permission_normal_max = 33,
    guild_permission_normal_change = 33,
    guild_permission_normal_default = 33,
};

// GUILD_INFO.status.
enum guild_status : uint8_t
{
    guild_status_worst = 0,
    guild_status_bad = 1,
    guild_status_normal = 2,
    guild_status_good = 3,
    guild_status_best = 4,
};

// Bits of GUILD_MEMBER_INFO.status.
enum guild_member_status : uint32_t
{
    guild_member_daily_active = 1u << 0,
    guild_member_weekly_active = 1u << 1,
    guild_member_impeach_active = 1u << 28,
    guild_member_impeach_vote = 1u << 29,
    guild_member_impeach_agree = 1u << 30,
    guild_member_impeach_vote_agree = guild_member_impeach_vote | guild_member_impeach_agree,
    guild_member_impeach_all = guild_member_impeach_active | guild_member_impeach_vote_agree,
};

// Bits of GUILD_INFO.config.
enum guild_config_type : uint32_t
{
    guild_config_verify = 1, // applications are audited
};

} // namespace Logic_define
