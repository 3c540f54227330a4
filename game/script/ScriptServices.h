#pragma once
// Installs the game layer's script faces (Game.bind: "CL", "LD", "GameGeneralScriptUtility", the box
// enumerations and the classes they hand out) and the "GM" and "NOTIFY" enumerations in every Lua
// state the script module builds from then on. Called from the game layer's registration.

namespace CorvaGame
{

void RegisterScriptServices();

} // namespace CorvaGame
