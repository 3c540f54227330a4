#include "framework/android/AndroidScreen.h"

#include <memory>

#include "framework/android/AndroidToolkit.h"
#include "platform/android/MainActivity.h"

namespace CorvaFramework::AndroidUtility
{

void SetActivityScreenBrightness(float bright)
{
    std::shared_ptr<Platform::Android::MainActivity> activity = AndroidToolkit::RequireRunningActivity();
    // The window's layout attributes take the value on the UI thread.
    activity->runOnUiThread(
        [weak = std::weak_ptr(activity), bright]
        {
            if (auto running = weak.lock())
            {
                running->setScreenBrightness(bright);
            }
        });
}

} // namespace CorvaFramework::AndroidUtility
