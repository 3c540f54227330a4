#pragma once

namespace CorvaFramework
{

// Registers the GUI module with the factory ("CorvaFramework.GUIModule"), fills the loading services'
// window hooks (whether a live window exists, hiding one), tells the script module which scripts own a
// visible window, and gives elements the UI camera. Called once at start-up. Opening a window and
// loading its script come with the window scripts; their hooks keep their defaults until then.
void InstallGUIServices();

} // namespace CorvaFramework
