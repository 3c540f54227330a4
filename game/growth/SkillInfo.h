#pragma once
// One skill of the player or of a pet as the server reports it: level, cool-downs and status. Scripts
// read and write its fields by name.

#include <cstdint>

namespace CorvaGame
{

struct skill_Info
{
    uint16_t skill_id = 0;
    uint32_t skill_lv = 0;
    uint16_t bout_cd = 0; // cool-down in fight rounds
    uint32_t time_cd = 0; // cool-down in time
    uint8_t skill_status = 0;
};

} // namespace CorvaGame
