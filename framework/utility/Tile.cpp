/*
 * Measures lengths and distances between grid cells and formats cells as text. The log form asks
 * the replaceable function in TileServices for the row number, while the other methods work on x
 * and z alone.
 */
#include "framework/utility/Tile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

float Tile::Length() const
{
    // (3,4) gives 25 and then 5; the sum must stay below 2^32, as LengthSq wraps there.
    return static_cast<float>(std::sqrt(static_cast<double>(LengthSq())));
}

std::int32_t Tile::Distance(const Tile& other) const
{
    // Widening before subtracting keeps INT32_MIN and INT32_MAX apart without overflow.
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x) - other.x);
    const std::int64_t dz = std::llabs(static_cast<std::int64_t>(z) - other.z);
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max(dx, dz), INT32_MAX));
}

float Tile::RealDistance(const Tile& other) const
{
    const double dx = static_cast<double>(x) - other.x;
    const double dz = static_cast<double>(z) - other.z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

std::string Tile::ToString() const
{
    return "(" + std::to_string(x) + "," + std::to_string(z) + ")";
}

std::string Tile::toString() const
{
    const auto& row = TileServices::Current().ChangeLogicPosZ;
    // An emptied function leaves the row as it is, just like the default one.
    return "x:" + std::to_string(x) + ",z:" + std::to_string(row ? row(z) : z);
}

TileServices::TileServices() : ChangeLogicPosZ([](std::int32_t z) { return z; }) {}

TileServices& TileServices::Current()
{
    return ClassStatic<TileServices>();
}

} // namespace CorvaFramework
