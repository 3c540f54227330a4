#pragma once

namespace Platform::Engine
{

// The text layout's global vertical spacing between lines, in pixels (0 at first). The mark-up's inline
// items read it to sit on a line's bottom. Main thread.
class TextLayoutSpacing
{
public:
    static float SpacingY() noexcept { return s_spacingY; }
    static void SetSpacingY(float pixels) noexcept { s_spacingY = pixels; }

    TextLayoutSpacing() = delete;

private:
    static inline float s_spacingY = 0.0f;
};

} // namespace Platform::Engine
