#pragma once
// The guild window's member views: the seven orders, each with its opposite, and the name filter,
// built from the members in the member map's order. The records are shared with the map.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/guild/GuildRecords.h"

namespace CorvaGame
{

using GuildMemberList = std::vector<std::shared_ptr<const Guild_Member_Info>>;

enum class GuildMemberOrder : uint8_t
{
    Name,
    NameOpposite,
    Level,
    LevelOpposite,
    School,
    SchoolOpposite,
    Position,
    PositionOpposite,
    Contribution,
    ContributionOpposite,
    JoinTime,
    JoinTimeOpposite,
    OutLineTime,
    OutLineTimeOpposite,
};

class FactionMemberSort
{
public:
    // The view of `members` (in map order) in `order`; members with equal keys keep no fixed order.
    static GuildMemberList Sorted(const GuildMemberList& members, GuildMemberOrder order);
    // The members whose name contains `text` (ordinal, case-sensitive), in map order.
    static GuildMemberList Filtered(const GuildMemberList& members, std::string_view text);
};

// The one collation of member names and pinyin keys: ICU's root collation, the invariant culture's
// (letters by the alphabet first, then accents, then case with lower case first). Negative, zero or
// positive; texts that differ only in ignorable characters compare equal.
int GuildCollationCompare(std::string_view a, std::string_view b);
// The collation key of `text`: two keys compare as bytes (std::string's order) as their texts collate.
std::string GuildCollationKey(std::string_view text);

} // namespace CorvaGame
