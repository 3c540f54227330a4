#pragma once
// Installs the update flow behind the launcher's update interface (AppServices::UpdateManager). Called
// once at start-up, after the game layer's registrations.

namespace CorvaGame
{

void RegisterUpdateServices();

} // namespace CorvaGame
