#pragma once
// What window scripts see of the GUI: the enumerations and element classes they pass around and the
// static table "GUI". Each area of the script API adds its functions to that table from a function of
// its own, called from BindGUIScriptAPI.

namespace Platform::Lua
{
class LuaState;
class LuaTableBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

// Builds the enumerations, the element classes and the table "GUI" in a new Lua state.
void BindGUIScriptAPI(Platform::Lua::LuaState& state);

// Windows, UI messages, screen points, and the members, tree and actions of elements.
void BindGUIWindowsAndElements(Platform::Lua::LuaTableBinder& gui);

} // namespace CorvaFramework
