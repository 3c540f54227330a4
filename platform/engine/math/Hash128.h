#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Engine
{

// A 128-bit hash of four 32-bit words. Its text is 32 lower-case hexadecimal digits, two per byte in
// memory order (each word little-endian, word 0 first), as the engine writes it.
class Hash128
{
public:
    constexpr Hash128() = default;
    constexpr Hash128(std::uint32_t u32_0, std::uint32_t u32_1, std::uint32_t u32_2, std::uint32_t u32_3)
        : m_Words{u32_0, u32_1, u32_2, u32_3}
    {
    }

    // A hash that is not all zero.
    constexpr bool isValid() const { return (m_Words[0] | m_Words[1] | m_Words[2] | m_Words[3]) != 0; }
    constexpr std::uint32_t Word(int index) const { return m_Words.at(static_cast<std::size_t>(index)); }

    std::string ToString() const;
    // Exactly 32 hexadecimal digits in either letter case; any other text gives false and the zero hash.
    static bool TryParse(std::string_view text, Hash128& hash);
    // As TryParse, a bad text giving the zero (invalid) hash.
    static Hash128 Parse(std::string_view text);

    constexpr auto operator<=>(const Hash128&) const = default;

private:
    std::array<std::uint32_t, 4> m_Words{};
};

} // namespace Platform::Engine
