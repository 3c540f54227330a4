#include "framework/utility/Tile.h"

namespace CorvaFramework
{

std::string Tile::ToString() const
{
    return "(" + std::to_string(x) + "," + std::to_string(z) + ")";
}

} // namespace CorvaFramework
