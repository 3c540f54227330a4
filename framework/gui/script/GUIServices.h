#pragma once

namespace CorvaFramework
{

// Registers the GUI module with the factory ("CorvaFramework.GUIModule"), fills the loading services'
// window hooks (whether a live window exists, hiding one), tells the script module which scripts own a
// visible window, gives elements the UI camera, and installs the window scripts' services
// (InstallGUIScriptServices). Called once at start-up.
void InstallGUIServices();

} // namespace CorvaFramework
