#pragma once
// Points the framework's text lookup at the framework language table and the network's global value
// hook at the game's global table. Called at start-up, after the tables are registered.

namespace CorvaTables
{

void InstallSettingLookups();

} // namespace CorvaTables
