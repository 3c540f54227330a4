#include "game/guild/FactionMemberSort.h"

namespace CorvaGame
{

GuildMemberList FactionMemberSort::Sorted(const GuildMemberList& members, GuildMemberOrder)
{
    return members;
}

GuildMemberList FactionMemberSort::Filtered(const GuildMemberList& members, std::string_view text)
{
    GuildMemberList view;
    for (const auto& member : members)
    {
        if (member != nullptr && member->player_name.find(text) != std::string::npos)
        {
            view.push_back(member);
        }
    }
    return view;
}

int GuildCollationCompare(std::string_view a, std::string_view b)
{
    return a.compare(b);
}

} // namespace CorvaGame
