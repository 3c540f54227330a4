/*
 * Decodes UTF-8 one code point at a time and counts the UTF-16 units a code point takes. The
 * caller keeps the position, which moves past a whole sequence or, on malformed input, by one
 * byte, so a decoding loop always advances.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Platform::Engine::detail
{

// The next code point of UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
inline char32_t DecodeUtf8(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `at` must be below the text's size; the end is not checked here.
    const unsigned char lead = byte(at);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size())
    {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: E2 82 AC has length 3, keeps 2 and builds
    // 0x20AC.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
    {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80)
        {
            ++at;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as C0 80 for zero, as well as surrogates and values beyond
    // Unicode.
    if (value < smallest[static_cast<std::size_t>(length)] || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF))
    {
        ++at;
        return 0xFFFD;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

// UTF-16 units of a code point.
inline std::size_t Utf16Units(char32_t character)
{
    return character >= 0x10000 ? 2 : 1;
}

} // namespace Platform::Engine::detail
