#pragma once

namespace CorvaFramework
{

// Installs the one native runtime as the application's native-runtime service and as the file IO
// utility's native reader. Called once at start-up; idempotent.
void InstallNativeServices();

} // namespace CorvaFramework
