#pragma once
// Installs the script faces "CL" (with the "GM" and "NOTIFY" enumerations) and "LD" in every Lua
// state the script module builds from then on. Called from the game layer's registration.

namespace CorvaGame
{

void RegisterScriptServices();

} // namespace CorvaGame
