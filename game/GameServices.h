#pragma once
// Installs what the lower layers reach of the game shell: the launcher and game client services of
// the start-up, the loading pipeline's in-game query, the network's way back to server selection, the
// bundles' on-demand resource queries (through the update manager), and the manager classes by name.
// Called once at start-up, after the framework's own registrations.

namespace CorvaGame
{

void RegisterGameServices();

} // namespace CorvaGame
