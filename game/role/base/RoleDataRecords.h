#pragma once
// The small records the role data keeps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvaGame
{

struct AutoFightData
{
    bool auto_switch = false;
    uint16_t skill_id = 0;
    uint16_t pet_skill_id = 0;
    uint16_t remain_count = 0;
    uint16_t remain_count_time = 0;
    bool skill_set_result = false;
};

// An owned cloth or wing; a last_time below 1 means permanent.
struct EachClothInfo
{
    int32_t id = 0;
    int32_t last_time = 0;
};
using EachWingInfo = EachClothInfo;

struct RoleAllClothInfo
{
    // 0 or less: none worn.
    int32_t dressed_id = 0;
    std::vector<EachClothInfo> all;
    // False when the collection came without a list ("all" absent or null): no list to compare with.
    bool hasAll = true;
};

struct RoleAllWingInfo
{
    int32_t dressed_id = 0;
    int32_t level = 0;
    int32_t grade = 0;
    int32_t exp = 0;
    std::vector<EachWingInfo> all;
    bool hasAll = true;
};

// The pasture pet an object is associated with.
struct PasturePetInfo
{
    int64_t place_time = 0;
    int64_t max_place_time = 0;
    uint64_t player_guid = 0;
};

struct mentor_brief
{
    uint64_t guid = 0;
    uint32_t sn = 0;
    std::string name;
    uint8_t role = 0;
    uint8_t job = 0;
    uint32_t level = 0;
    uint8_t offline_state = 0;
    uint32_t fight_value = 0;
};

struct report_buff_info
{
    uint16_t buff_id = 0;
    uint16_t remain_bout = 0;
    // 1: shown.
    uint16_t need_show = 0;
};

struct buff_info
{
    uint16_t id = 0;
    uint32_t start_time = 0;
    int32_t param = 0;
    uint64_t host = 0;
};

// An owned title.
struct RoleTitleInfo
{
    uint16_t id = 0;
    uint8_t type = 0;
    std::string name;

    // By content, where the runtime's record would compare by identity: the title map tells its listeners
    // (the name plate, the title window) only of a real change, and the appearance and look notices repeat
    // a role's title as a new record each time, which by identity would retell every listener for nothing.
    friend bool operator==(const RoleTitleInfo&, const RoleTitleInfo&) = default;
};

} // namespace CorvaGame
