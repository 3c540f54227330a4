#pragma once
// Installs the network manager: its class by name for the client kernel's slot and the net module's
// receive frame check that notes the keep-alive return. Called from the game layer's registration.

namespace CorvaGame
{

void RegisterNetServices();

} // namespace CorvaGame
