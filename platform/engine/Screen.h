#pragma once

namespace Platform::Engine
{

// The size of the screen in pixels: 1280 x 720 until set. Headless, so it is whatever the client or a
// test sets; it belongs to the process, not to one engine (tests that change it set it back).
class Screen
{
public:
    static int Width() noexcept;
    static int Height() noexcept;
    // Sizes below 1 are logged as an error and ignored.
    static void SetResolution(int width, int height);

    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    Screen() = delete;
};

} // namespace Platform::Engine
