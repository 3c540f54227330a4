#pragma once

namespace CorvaFramework::AndroidUtility
{

// Sets the brightness of the main activity's window on the activity's UI thread and returns at once;
// the value travels in the posted task and is not clamped. Without a running activity
// Platform::Android::ActivityError reaches the caller. Main thread.
void SetActivityScreenBrightness(float bright);

} // namespace CorvaFramework::AndroidUtility
