/*
 * Turns the separated texts of custom notices into tables, entries and number pairs, and builds
 * the pasture count-down text. The readers share one splitter that yields at least one part, so
 * the first field can be read without a size check. An effect text is first split and tabulated as
 * a list, and a list with exactly one entry can then be read again field by field. Unset hooks
 * fall back to a default, such as the team store's member count.
 */
#include "game/role/core/RoleCustomNotices.h"

#include "framework/base/ClassStatic.h"
#include "game/role/core/TeamWalkStore.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"

#include <string_view>

namespace CorvaGame
{

namespace
{

// Gives one part more than there are separators, keeping empty ones: "1,5,77;" split at ";" gives
// "1,5,77" and "", and an empty text gives one empty part.
std::vector<std::string> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
        {
            return parts;
        }
        start = end + 1;
    }
}

// Searches in order instead of using a map, so a replaced key keeps its first position.
void Put(RoleEffectTable& table, int64_t key, int value)
{
    for (auto& entry : table)
    {
        if (entry.first == key)
        {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(key, value);
}

} // namespace

// "1,5,77;0,3,8;1,6,77" gives three entries, a table with 77 -> 6 and the archive "77,5;77,6": the
// archive keeps both values of a repeated key. On false, out holds what was read up to the bad
// entry.
bool ReadRoleEffectList(const std::string& info, RoleEffectList& out)
{
    out = {};
    out.entries = SplitAt(info, ';');
    for (size_t i = 0; i < out.entries.size(); ++i)
    {
        if (out.entries[i].empty())
        {
            continue;
        }
        const std::vector<std::string> fields = SplitAt(out.entries[i], ',');
        int32_t kind = 0;
        if (!Platform::Runtime::TryParse(fields[0], kind))
        {
            return false;
        }
        if (kind != 1 || fields.size() < 3)
        {
            continue;
        }
        int32_t value = 0;
        if (!Platform::Runtime::TryParse(fields[1], value))
        {
            return false;
        }
        int64_t key = 0;
        // A third field that does not parse does not reject the notice, unlike the first two.
        Platform::Runtime::TryParse(fields[2], key);
        Put(out.table, key, value);
        // Goes by the entry's index, not by what the archive holds: if the first entry is skipped,
        // the archive starts with ";".
        if (i > 0)
        {
            out.archive += ";";
        }
        out.archive += std::to_string(key) + "," + std::to_string(value);
    }
    return true;
}

std::optional<RoleEffectEntry> ReadLoneEffectEntry(const RoleEffectList& list)
{
    // Empty entries count too, so a lone entry followed by ";" is two entries and gives nothing.
    if (list.entries.size() != 1)
    {
        return std::nullopt;
    }
    const std::vector<std::string> fields = SplitAt(list.entries[0], ',');
    RoleEffectEntry entry;
    // The size test comes first and guards the indexing after it; fields beyond the third are
    // ignored.
    if (fields.size() < 3 || !Platform::Runtime::TryParse(fields[0], entry.on) ||
        !Platform::Runtime::TryParse(fields[1], entry.value) ||
        !Platform::Runtime::TryParse(fields[2], entry.key))
    {
        return std::nullopt;
    }
    entry.keyText = fields[2];
    return entry;
}

// "3" gives {3, -1} and ",4" gives {-1, 4}: a bad field does not spoil the other. Each is set back
// to -1 after a failed parse, whatever the parse left in it.
std::pair<int32_t, int32_t> ReadPostureAnimation(const std::string& info)
{
    const std::vector<std::string> fields = SplitAt(info, ',');
    int32_t movement = -1;
    int32_t direction = -1;
    if (!Platform::Runtime::TryParse(fields[0], movement))
    {
        movement = -1;
    }
    if (fields.size() < 2 || !Platform::Runtime::TryParse(fields[1], direction))
    {
        direction = -1;
    }
    return {movement, direction};
}

// Placed at 1000 for at most 600, the pet has 400 left at 1200, so owner 9 reads "9_400". An
// overflow in either step gives "9_0".
std::string PastureCountDownText(const PasturePetInfo& info, int64_t nowSeconds)
{
    int64_t until = 0;
    int64_t remaining = 0;
    // A count the server cannot mean shows as run out.
    if (__builtin_add_overflow(info.place_time, info.max_place_time, &until) ||
        __builtin_sub_overflow(until, nowSeconds, &remaining))
    {
        remaining = 0;
    }
    return std::to_string(info.player_guid) + "_" + std::to_string(remaining);
}

int64_t UtcSecondsNow()
{
    // Worked out on the first call and kept for later ones.
    static const int64_t epoch = Platform::Engine::LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
    return (Platform::Engine::Time::UtcNowTicks() - epoch) / Platform::Engine::TicksPerSecond;
}

int RoleCustomHooks::TeamRoleCount() const
{
    return GetTeamRoleCount ? GetTeamRoleCount() : static_cast<int>(TeamWalkStore::Current().Members.size());
}

RoleCustomHooks& RoleCustomHooks::Current()
{
    return CorvaFramework::ClassStatic<RoleCustomHooks>();
}

} // namespace CorvaGame
