#pragma once
// The objects in the player's sight: the player, NPC and item appear notices and the one that takes any
// object out of sight. A GUID of no known kind, and a player GUID 0, make no role. Main thread.

namespace NetworkProtocol
{
class ItemAppearNtf;
class NPCAppearNtf;
class ObjDisappearNtf;
class PlayerAppearNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class RoleSight
{
public:
    static void OnRecv_PlayerAppearNtf(NetworkProtocol::PlayerAppearNtf& protocol);
    static void OnRecv_ItemAppearNtf(NetworkProtocol::ItemAppearNtf& protocol);
    static void OnRecv_NPCAppearNtf(NetworkProtocol::NPCAppearNtf& protocol);
    // The own role is never taken out of sight this way.
    static void OnRecv_ObjDisappearNtf(NetworkProtocol::ObjDisappearNtf& protocol);

    RoleSight() = delete;
};

} // namespace CorvaGame
