#pragma once
// The battlefield manager's registration.

namespace CorvaGame
{

// Installs the battlefield manager in the feature registry, its rows of the game server module and the
// scene manager's map-entry hook.
void RegisterPVPServices();

} // namespace CorvaGame
