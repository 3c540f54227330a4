#pragma once
// Installs the login layer: the account, login-type and mobile login states in place of the shell's
// stand-ins, and the login module's handlers, which the network manager registers when it starts.

namespace CorvaGame
{

void RegisterLoginServices();

} // namespace CorvaGame
