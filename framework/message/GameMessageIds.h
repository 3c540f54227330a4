#pragma once
// The game's message ids on the framework bus: game events (GM) and the requests and notices of the
// window scripts (NOTIFY). Each range continues where the one before ends; None and Count are never sent.
// The enumerations, their member tables and the ids carried to the scripts are generated from
// framework/message/message_ids.txt.

#include "framework/message/GameMessageIdEnums.h"

namespace CorvaGame
{

// Declares the ids above that need it with the bus message type (those whose parameters carry
// credentials are secret). The bus calls it when it is made; idempotent.
void RegisterMessageIds();

} // namespace CorvaGame
