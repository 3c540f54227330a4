#pragma once

#include <string>

namespace Platform::Engine
{

// A font for texts. Glyph metrics are fixed so layouts are the same everywhere and testable, in units of
// the font size: characters below U+1100 (Latin, Greek, Cyrillic, the no-break space) advance half the
// size, those from U+1100 (Hangul, CJK, full-width forms, emoji) the whole size, control characters and
// U+200B nothing; a line is one size high.
class Font
{
public:
    explicit Font(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const noexcept { return m_name; }

    // The advance of one character at the given size.
    static float Advance(char32_t character, float size) noexcept
    {
        if (character < 0x20 || character == 0x7F || character == 0x200B)
        {
            return 0.0f;
        }
        return character < 0x1100 ? size * 0.5f : size;
    }
    // A character after which a line may wrap, or (for wide ones) before which.
    static bool IsWide(char32_t character) noexcept { return character >= 0x1100; }
    static float LineHeight(float size) noexcept { return size; }

private:
    std::string m_name;
};

} // namespace Platform::Engine
