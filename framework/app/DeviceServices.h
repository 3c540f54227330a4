#pragma once

namespace CorvaFramework
{

// Installs the environment variables as the application's environment service and the Android
// helpers as the device utility's Android side (MAC address, clipboard, restart, screen brightness).
// Called once at start-up; idempotent.
void InstallDeviceServices();

} // namespace CorvaFramework
