#pragma once
// Debug mode of the whole run. The application object decides it at start-up (the marker file in the
// persistent data folder); every layer reads it here, below the application object.

namespace CorvaFramework::DebugMode
{

bool IsOn();
void Set(bool on);

} // namespace CorvaFramework::DebugMode
