#pragma once
// The eight neighbour directions of a tile, clockwise from up; 0 to 7 is also the order in which path
// search tries the neighbours.

#include <cstdint>

#include "framework/utility/Tile.h"
#include "platform/engine/math/Vector2.h"

namespace CorvaGame
{

enum class eDirection8 : int32_t
{
    Up = 0,
    RightUp = 1,
    Right = 2,
    RightDown = 3,
    Down = 4,
    LeftDown = 5,
    Left = 6,
    LeftUp = 7,
    Max = 8,
    None = 9,
};

class Direction8
{
public:
    Direction8() = delete;

    // True for the four diagonals and for every value outside the eight directions.
    static bool IsDiagonal(eDirection8 d);
    // (d + 4) mod 8; Max for any other value.
    static eDirection8 GetOppositeDirection(eDirection8 d);
    // The unit step of d; (0, 0) for any other value.
    static CorvaFramework::Tile GetDirectionOffset(eDirection8 d);
    static void AddDirectionOffset(CorvaFramework::Tile& tile, eDirection8 d);
    // The corner or edge middle of the unit square that lies in that direction.
    static Platform::Engine::Vector2 GetPointByDirection(eDirection8 d);
    // Degrees clockwise from up; 0 outside the eight directions.
    static float GetAngleByDirection(eDirection8 d);
    // The sector of atan2(z, x), counter-clockwise from +x, turned by half a sector; a border goes to
    // the counter-clockwise neighbour and (0, 0) gives Right.
    static eDirection8 GetDirectionByOffset(const CorvaFramework::Tile& offset);
    static eDirection8 GetDirectionByOffset(float x, float z);
    // The same sectors on an angle counter-clockwise from +x, without the half-sector turn (so not the
    // inverse of GetAngleByDirection).
    static eDirection8 GetDirectionByAngle(float angle);

    static constexpr bool IsValid(eDirection8 d)
    {
        return static_cast<int32_t>(d) >= 0 && static_cast<int32_t>(d) < 8;
    }
};

} // namespace CorvaGame
