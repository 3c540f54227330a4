#pragma once
// The map messages of the game server: the map to load, the jump points shown or hidden, the map
// effects. Main thread.

namespace NetworkProtocol
{
class EnterMapNtf;
class JumpPointNtf;
class NotifyMapEffect;
} // namespace NetworkProtocol

namespace CorvaGame
{

class MapEntry
{
public:
    // A logic name that is not a plain name is refused with one log line and loads nothing; a plain
    // name that no map row knows still loads.
    static void OnRecv_EnterMapNtf(NetworkProtocol::EnterMapNtf& protocol);
    static void OnRecv_JumpPointNtf(NetworkProtocol::JumpPointNtf& protocol);
    static void OnRecv_NotifyMapEffect(NetworkProtocol::NotifyMapEffect& protocol);

    MapEntry() = delete;
};

} // namespace CorvaGame
