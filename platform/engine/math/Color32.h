#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/math/Color.h"

namespace Platform::Engine
{

// A colour of four bytes.
struct Color32
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a)
    {
    }
    // Each channel clamped to [0, 1], times 255, rounded with halves to even.
    explicit Color32(Color c);
    // Each channel divided by 255.
    explicit operator Color() const;

    // "RGBA(255, 0, 0, 255)"
    std::string ToString() const;

    constexpr bool operator==(const Color32&) const = default;
};

} // namespace Platform::Engine
