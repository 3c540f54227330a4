#pragma once
// The game's message id vocabularies as script enumerations: the globals "GM" (game to scripts) and
// "NOTIFY" (scripts to the managers). "UM" is the GUI's and is bound with its table.

namespace Platform::Lua
{
class LuaState;
}

namespace CorvaGame
{

void BindGameScriptEnums(Platform::Lua::LuaState& state);

} // namespace CorvaGame
