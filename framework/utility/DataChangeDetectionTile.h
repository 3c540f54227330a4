#pragma once

#include "framework/utility/Tile.h"
#include "framework/utility/detail/ChangeDetectionHolder.h"

#include <cstdint>

namespace CorvaFramework
{

// A role's logic cell, (0, 0) at first, telling its listeners (old cell, new cell) on every real change
// of either coordinate.
class DataChangeDetectionTile final : public detail::ChangeDetectionHolder<Tile>
{
public:
    using OnDataChanged = void(Tile oldValue, Tile newValue);

    explicit DataChangeDetectionTile(int maxPoolCount);

    void SetXZ(std::int32_t x, std::int32_t z);
    // Each compares and stores its own coordinate only.
    void SetX(std::int32_t x);
    void SetZ(std::int32_t z);
};

} // namespace CorvaFramework
