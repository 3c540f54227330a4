#pragma once
// The chat channels and the chat windows' views, by the byte the server and the windows use.

#include <cstdint>

namespace CorvaGame
{

enum class ChatChannel : uint8_t
{
    Current = 1,
    Team = 2,
    Faction = 3,
    Trumpet = 7,
    Recruit = 8,
    School = 9,
    World = 10,
    System = 20,
    AllChannels = 100,
    PersonalView = 101,
    SystemView = 102,
};

} // namespace CorvaGame
