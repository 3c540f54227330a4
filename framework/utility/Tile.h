#pragma once

#include <cstdint>
#include <string>

namespace CorvaFramework
{

// One cell of the logic grid: column x and row z.
struct Tile
{
    std::int32_t x = 0;
    std::int32_t z = 0;

    constexpr Tile() = default;
    constexpr Tile(std::int32_t x, std::int32_t z) : x(x), z(z) {}

    static constexpr Tile zero() { return {0, 0}; }
    // What searches that find no cell answer.
    static constexpr Tile invalid() { return {-1, -1}; }

    // "(x,z)", such as "(1,2)".
    std::string ToString() const;

    constexpr bool operator==(const Tile&) const = default;
};

} // namespace CorvaFramework
