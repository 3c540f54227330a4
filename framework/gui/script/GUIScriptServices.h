#pragma once

namespace CorvaFramework
{

// Installs the window scripts' services: the application's GUI windows service (whether a window is
// visible, closing one), the loading services' window hooks (opening a window, loading its script) and,
// once, the script API's binder for every later Lua state. Called by InstallGUIServices.
void InstallGUIScriptServices();

} // namespace CorvaFramework
