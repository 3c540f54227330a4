/*
 * Builds whole cells for the shared holder: SetXZ passes both coordinates to Set, while SetX and
 * SetZ compare one and carry the other over, so SetX(4) on (3, 5) stores (4, 5).
 */
#include "framework/utility/DataChangeDetectionTile.h"

namespace CorvaFramework
{

DataChangeDetectionTile::DataChangeDetectionTile(int maxPoolCount)
    : ChangeDetectionHolder("DataChangeDetectionValue_", maxPoolCount)
{
}

void DataChangeDetectionTile::SetXZ(std::int32_t x, std::int32_t z)
{
    Set(Tile(x, z));
}

void DataChangeDetectionTile::SetX(std::int32_t x)
{
    if (m_Data.x != x)
    {
        Store(Tile(x, m_Data.z));
    }
}

void DataChangeDetectionTile::SetZ(std::int32_t z)
{
    if (m_Data.z != z)
    {
        Store(Tile(m_Data.x, z));
    }
}

} // namespace CorvaFramework
