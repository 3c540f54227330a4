#pragma once
// One skill of the player or of a pet as the server reports it: level, cool-downs and status. Scripts
// read and write its fields by name.

#include <cstdint>

namespace CorvaGame
{

// The bits of skill_Info::skill_status.
namespace Logic_define
{
enum eSkillStatus : uint8_t
{
    SKILL_NONE = 0,
    SKILL_BIND = 1,
    SKILL_SUIT = 2,
    SKILL_PRI = 4,
    SKILL_MUST_HAVE = 8,
};
} // namespace Logic_define

struct skill_Info
{
    uint16_t skill_id = 0;
    uint32_t skill_lv = 0;
    uint16_t bout_cd = 0;     // cool-down in fight rounds
    uint32_t time_cd = 0;     // cool-down in time
    uint8_t skill_status = 0; // Logic_define::eSkillStatus bits
};

} // namespace CorvaGame
