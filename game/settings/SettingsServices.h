#pragma once

namespace CorvaGame
{

// The system settings' services: their manager as a feature manager, the archive's way of applying a
// stored setting, the shield and same-screen answers the role layer asks for, and the own role's
// appearance handed to the manager.
void RegisterSettingsServices();

} // namespace CorvaGame
