#pragma once
// Installs the message boxes and bubbles: their manager classes by name for the client kernel's slots,
// the script table "GameGeneralScriptUtility" in every later Lua state, and the global module's pop-up
// notices as message boxes. Called from the game layer's registration.

namespace CorvaGame
{

void RegisterMessageBoxServices();

} // namespace CorvaGame
