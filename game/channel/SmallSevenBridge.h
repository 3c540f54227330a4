#pragma once
// The second channel's SDK side over the channel bridge: its calls go to the Android activity and its
// answers come back through a listener object named "SmallSevenSDKPlugin" to the plugin.

namespace CorvaGame
{

// Sets the bridge as the second channel's SDK for the plugins made after it.
void InstallSmallSevenBridge();

} // namespace CorvaGame
