#pragma once
// Who acts on each received message of the chat and social module (module 2): the rows of
// game/net/ClientCSRouting.routes, and the handlers that the game's folders install for its forwarding
// rows, under the rows' "Manager.Operation" names (ClientCSRouting::Install<id>). The handler class
// includes no feature folder; a message of a row with nothing installed is decoded and reaches nobody.
// Main thread.

#include "game/net/GameServerRouting.h"

namespace CorvaGame
{

// The message type of a routed id of the chat and social module (generated).
template <uint16_t Id> struct ClientCSMessage;

using ClientCSRouting = ModuleRouting<2, 73, ClientCSMessage>;
template <> std::span<const GameServerRoute> ClientCSRouting::Routes();

} // namespace CorvaGame
