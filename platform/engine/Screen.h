#pragma once

namespace Platform::Engine
{

// The current engine's screen size in pixels: 1280 x 720 until set, afresh with every engine.
// Headless, so it is whatever the client or a test sets. Main thread; throws std::logic_error without an
// engine.
class Screen
{
public:
    static int Width();
    static int Height();
    // Sizes below 1 are logged as an error and ignored. Root canvases take the new size at once.
    static void SetResolution(int width, int height);

    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    Screen() = delete;
};

} // namespace Platform::Engine
