#pragma once
// The game server's updates of roles in sight: moves, appearance, 32- and 64-bit attributes, buffs, the
// spouse's name, titles, speech bubbles, the own custom counters, objects' custom appearance data and
// the team's walk.
// A notice for a role not in sight changes nothing. Main thread.

namespace NetworkProtocol
{
class BuffUpdateNtf;
class MoveAck;
class MoveNtf;
class ObjCustomNtf;
class PlayerCustomAck;
class RoleAppNtf;
class RoleAttrExtNtf;
class RoleAttrNtf;
class RoleSpouseInfoNtf;
class RoleTalkNtf;
class RoleTitleInfoNtf;
class RoleColorAck;
class TeamMoveNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class RoleUpdates
{
public:
    // The server walks a role to a tile, unless it is a team member walking with the player.
    static void OnRecv_MoveNtf(NetworkProtocol::MoveNtf& protocol);
    static void OnRecv_MoveAck(NetworkProtocol::MoveAck& protocol);
    static void OnRecv_RoleAppNtf(NetworkProtocol::RoleAppNtf& protocol);
    static void OnRecv_RoleAttrNtf(NetworkProtocol::RoleAttrNtf& protocol);
    static void OnRecv_RoleAttrExtNtf(NetworkProtocol::RoleAttrExtNtf& protocol);
    static void OnRecv_RoleSpouseInfoNtf(NetworkProtocol::RoleSpouseInfoNtf& protocol);
    static void OnRecv_RoleTitleInfoNtf(NetworkProtocol::RoleTitleInfoNtf& protocol);
    static void OnRecv_BuffUpdateNtf(NetworkProtocol::BuffUpdateNtf& protocol);
    static void OnRecv_RoleTalkNtf(NetworkProtocol::RoleTalkNtf& protocol);
    static void OnRecv_PlayerCustomAck(NetworkProtocol::PlayerCustomAck& protocol);
    static void OnRecv_ObjCustomNtf(NetworkProtocol::ObjCustomNtf& protocol);
    // The team's walk for the own role, unless it walks as a team without a team state.
    static void OnRecv_TeamMoveNtf(NetworkProtocol::TeamMoveNtf& protocol);
    // A pet dyed (its GUID to the windows) or the own role's two dye plans; result 0 changes nothing.
    static void OnRecv_RoleColorAck(NetworkProtocol::RoleColorAck& protocol);

    // Installs the handlers on their routing rows.
    static void Install();

    RoleUpdates() = delete;
};

} // namespace CorvaGame
