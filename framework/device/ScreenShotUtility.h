#pragma once
// Renders a list of cameras into one picture of the screen's size; the bug reporter attaches it to a
// report. Main thread.

#include <memory>
#include <vector>

namespace Platform::Engine
{
class Camera;
class Texture2D;
} // namespace Platform::Engine

namespace CorvaFramework
{

class ScreenShotUtility
{
public:
    // The cameras that are present and enabled render once each, in list order, into an off-screen
    // target without depth; the picture is read from it as 24-bit RGB without mipmaps. Each camera
    // gets its own target back. The caller owns the texture.
    static std::unique_ptr<Platform::Engine::Texture2D>
    ScreenShoot(const std::vector<Platform::Engine::Camera*>& cameras);

    ScreenShotUtility() = delete;
};

} // namespace CorvaFramework
