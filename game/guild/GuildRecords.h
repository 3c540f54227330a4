#pragma once
// The guild manager's client records: the own guild, a member, an applicant and a directory entry,
// each copied field by field from its wire record, so nothing refers to a received message after it
// goes back to its pool; the texts players write (declarations, the event log) pass the player-text
// gate. The manager replaces a record when newer data arrives and never changes a stored one in place,
// so windows and scripts may hold them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace NetworkProtocol
{
class APPLICANT_INFO;
class GUILD_BRIEF_INFO;
class GUILD_INFO;
class GUILD_MEMBER_INFO;
} // namespace NetworkProtocol

namespace CorvaGame
{

struct Guild_Info
{
    uint64_t guid = 0;
    uint32_t guild_id = 0; // the guild number, searchable in the directory
    std::string name;
    std::string leader_name;
    uint32_t level = 0;
    uint32_t base_level = 0;
    uint32_t wing_room_level = 0;
    uint32_t vault_level = 0;
    uint32_t academy_level = 0;
    uint32_t pharmacy_level = 0;
    uint32_t upgrade_cooldown = 0;
    uint16_t member_count = 0;
    uint16_t online_count = 0;
    uint8_t status = 0; // a guild_status value
    uint32_t fund = 0;
    uint32_t liveness = 0;
    uint32_t config = 0; // guild_config_type bits
    uint32_t create_time = 0;
    uint32_t disband_time = 0;
    uint32_t impeach_time = 0; // 0 while no impeachment runs
    uint64_t impeach_guid = 0;
    uint16_t declaration_len = 0;
    std::string declaration;
    uint16_t event_msg_len = 0;
    std::string event_msg; // the event lines, separated by "\n"

    Guild_Info() = default;
    explicit Guild_Info(const NetworkProtocol::GUILD_INFO& info);
};

struct Guild_Member_Info
{
    uint64_t player_guid = 0;
    std::string player_name;
    uint32_t level = 0;
    uint8_t role = 0;
    uint8_t job = 0; // the school
    uint64_t guild_guid = 0;
    uint8_t guild_job = 0; // a guild_member_job value
    uint32_t total_contrb = 0;
    uint32_t surplus_contrb = 0;
    uint32_t last_week_contrb = 0;
    uint32_t this_week_contrb = 0;
    uint32_t permission = 0; // guild_permission bits
    uint32_t join_time = 0;
    uint32_t donate_gold = 0;
    uint32_t donate_ingot = 0;
    uint32_t last_donate_time = 0;
    uint32_t last_dividend_time = 0;
    uint32_t last_login_time = 0;
    uint32_t last_logout_time = 0;
    uint32_t forbid_end_time = 0;
    uint32_t status = 0; // guild_member_status bits

    Guild_Member_Info() = default;
    explicit Guild_Member_Info(const NetworkProtocol::GUILD_MEMBER_INFO& info);

    // Online while the last logout is before the last login.
    bool IsOnline() const { return last_logout_time < last_login_time; }
};

// The wire record's applicant_role is not kept. A new record has no name (nil for scripts).
struct Application_Info
{
    uint64_t applicant_guid = 0;
    uint32_t applicant_sn = 0;
    std::optional<std::string> applicant_name;
    uint32_t applicant_level = 0;
    uint8_t applicant_job = 0;
    uint64_t reference_guid = 0;
    uint64_t guild_guid = 0;
    uint32_t apply_time = 0;

    Application_Info() = default;
    explicit Application_Info(const NetworkProtocol::APPLICANT_INFO& info);
    static std::shared_ptr<Application_Info> New() { return std::make_shared<Application_Info>(); }
};

struct Guild_Brief_Info
{
    uint64_t guid = 0; // the directory's key
    uint32_t guild_id = 0;
    std::string name;
    uint64_t leader_guid = 0;
    std::string leader_name;
    uint32_t leader_level = 0;
    uint8_t leader_job = 0;
    uint32_t level = 0;
    uint16_t member_count = 0;
    uint16_t max_member_count = 0;
    uint16_t declaration_len = 0;
    std::string declaration;

    Guild_Brief_Info() = default;
    explicit Guild_Brief_Info(const NetworkProtocol::GUILD_BRIEF_INFO& info);
};

} // namespace CorvaGame
