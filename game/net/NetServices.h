#pragma once
// Installs the network manager and the message transfer to the scripts: their classes by name for the
// client kernel's slots, the net module's receive frame check that notes the keep-alive return, the loading
// steps' keep-alive, and the transfer record's script class. Called from the game layer's registration.

namespace CorvaGame
{

void RegisterNetServices();

} // namespace CorvaGame
