#pragma once

namespace CorvaGame
{

// Registers the voice module with the framework's factory and installs what it reads of the game (the
// player's nick name, role id and area). Called once at start-up, before the framework is made.
void RegisterRecordServices();

} // namespace CorvaGame
