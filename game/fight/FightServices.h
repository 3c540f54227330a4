#pragma once

namespace CorvaGame
{

// The fight layer's services: the fight session as a feature manager, its game server messages, and the
// own role's fight flag handed to it.
void RegisterFightServices();

} // namespace CorvaGame
