#pragma once
// The questions an A* search asks about its grid, answered by the caller's method object: the cost of a
// step, the estimate to the goal, the surcharge for a turn and whether a step is allowed.

#include <cstdint>

#include "framework/utility/Tile.h"
#include "game/world/scene/Direction8.h"

namespace CorvaGame
{

class AStarMethod
{
public:
    virtual ~AStarMethod() = default;

    // The cost of one step from `point` in `direction`.
    virtual int32_t GetG(const CorvaFramework::Tile& point, eDirection8 direction) = 0;
    // The estimate from `point` to `target`.
    virtual int32_t GetH(const CorvaFramework::Tile& point, const CorvaFramework::Tile& target) = 0;
    // Added to a step whose direction differs from the step before it.
    virtual int32_t GetGOnTurn() = 0;
    // Whether the step from `point` to its neighbour `next` is allowed.
    virtual bool CanMove(const CorvaFramework::Tile& point, const CorvaFramework::Tile& next) = 0;
};

} // namespace CorvaGame
