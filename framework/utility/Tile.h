#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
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

    constexpr void Set(std::int32_t newX, std::int32_t newZ)
    {
        x = newX;
        z = newZ;
    }
    constexpr bool Equals(const Tile& other) const { return *this == other; }
    // x + z * 65536, with the wrap of 32-bit arithmetic.
    constexpr std::int32_t GetHashCode() const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(z) * 65536u);
    }

    // x² + z² in unsigned 32-bit arithmetic.
    constexpr std::uint32_t LengthSq() const
    {
        const auto ux = static_cast<std::uint32_t>(x);
        const auto uz = static_cast<std::uint32_t>(z);
        return ux * ux + uz * uz;
    }
    float Length() const;
    // Steps of an eight-direction walk: max(|dx|, |dz|), at most INT32_MAX.
    std::int32_t Distance(const Tile& other) const;
    // Straight-line distance.
    float RealDistance(const Tile& other) const;

    // "(x,z)", such as "(1,2)".
    std::string ToString() const;
    // "x:…,z:…" with z in the server's row numbering, for log texts.
    std::string toString() const;

    constexpr bool operator==(const Tile&) const = default;
    constexpr Tile operator+(const Tile& o) const { return {x + o.x, z + o.z}; }
    constexpr Tile operator-(const Tile& o) const { return {x - o.x, z - o.z}; }
};

// What a tile's log text asks of the scene layer above: a grid row in the server's numbering on the
// current map. The scene's registration fills it; a fresh struct keeps the row as it is.
struct TileServices
{
    TileServices();

    std::function<std::int32_t(std::int32_t z)> ChangeLogicPosZ;

    static TileServices& Current();
};

} // namespace CorvaFramework

template <> struct std::hash<CorvaFramework::Tile>
{
    std::size_t operator()(const CorvaFramework::Tile& tile) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(tile.GetHashCode()));
    }
};
