#pragma once
// The screen's orientation and the part of it that window content keeps to. The device reports its
// safe area (DeviceUtility::SafeArea); windows trim only the sides of the screen by it, never the top or
// bottom. Headless, the orientation is what the platform side (or a test) sets. Main thread.

#include <cstdint>
#include <functional>

#include "platform/engine/math/Rect.h"

namespace CorvaFramework
{

enum class ScreenOrientation : int32_t
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

class SafeArea
{
public:
    using OrientationListener = std::function<void(ScreenOrientation)>;

    // Landscape-left until set: the game runs in landscape.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // Whether the screen counted as landscape when last updated (UpdateLandscape); true until then.
    static bool IsLandscape();
    // A landscape orientation, or a screen wider than high when the orientation says neither.
    static void UpdateLandscape();

    // The device's area with y 0 and the screen's height; in landscape-right the width becomes the screen
    // width - x and x becomes 0, in landscape-left the width becomes the screen width - x.
    static Platform::Engine::Rect SideTrimmed(Platform::Engine::Rect deviceArea, int screenWidth,
                                              int screenHeight, ScreenOrientation orientation);

    // Called with the new orientation when a watcher sees it change; answers a token for removal.
    static int AddOrientationListener(OrientationListener listener);
    static void RemoveOrientationListener(int token);
    static void NotifyOrientation(ScreenOrientation orientation);

    SafeArea() = delete;
};

} // namespace CorvaFramework
