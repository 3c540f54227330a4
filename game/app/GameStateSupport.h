#pragma once
// Small steps the login and role states share: the bus, listening to a notice once, windows, keys,
// the role-list request, the enter-game request and the chosen server's address. Main thread.

#include <cstdint>
#include <string>

#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/app/GameStateBase.h"

namespace CorvaFramework
{
class MessageModule;
}

class ServerData;

namespace CorvaGame
{

namespace GameStateSupport
{

// Removes the handler first, so that a second visit never adds it twice.
void Listen(NOTIFY id, const CorvaFramework::OnMessage& call);
void StopListening(NOTIFY id, const CorvaFramework::OnMessage& call);
// The window notices the window driver hears (NOTIFY OpenWnd / CloseWnd with the window's name).
void OpenWnd(const std::string& name);
void CloseWnd(const std::string& name);
void SendGM(GM id);
// Fires the key on the state's machine.
void Fire(GameStateBase& state, GameState key);
// GetRoleListReq; false without a network module.
bool SendGetRoleListReq();
// The network manager's enter-game request for that role.
void RequestEnterGame(uint64_t guid);
// The record of the chosen server (GroupID, ServerName) in the server list pool; none without a list,
// its records or a record of that name.
const ServerData* ChosenServer();
// Connects the network module to the record's address.
void Connect(const ServerData& server);
// "groupID" (the group id and "_test"), "serverName" and "areaID" into the user archive.
void SaveServerArchiver();

} // namespace GameStateSupport

} // namespace CorvaGame
