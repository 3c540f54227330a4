#pragma once
// The chat and social module's handler class. Its handlers of forwarding rows hand the message to the
// operations the game's folders installed for the rows of game/net/ClientCSRouting.routes; every other
// message keeps the dispatcher's empty handler: decoded, returned to its pool, nothing else. Main thread.

#include "game/net/ClientCSRoutingTable.h"

namespace CorvaGame
{

class ClientCSImpl : public ClientCSRouted
{
};

} // namespace CorvaGame
