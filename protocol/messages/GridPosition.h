#pragma once
// Positions and directions in game-server messages. The server counts rows from the top of the
// map's logic grid, the client from the bottom: one is the number of rows minus 1 minus the
// other. Directions are eight, clockwise from up (towards the server's row 0).

#include <cstdint>
#include <optional>

namespace NetworkProtocol
{

class GridPosition
{
public:
    static constexpr uint8_t DirectionCount = 8;

    // The client's row of a server row; none when the row lies outside a grid of `rows` rows.
    static std::optional<int32_t> ToClientRow(int64_t serverRow, int32_t rows);
    // The server's row of a client row, as MoveReq sends it; none outside the grid.
    static std::optional<uint16_t> ToServerRow(int64_t clientRow, int32_t rows);
    // A tile inside a grid of columns by rows.
    static bool IsInside(int64_t column, int64_t row, int32_t columns, int32_t rows);

    // A role's direction; none for a value outside 0 to 7.
    static std::optional<uint8_t> CheckedDirection(int64_t direction);
    // An NPC's direction: only its low three bits count.
    static uint8_t NpcDirection(uint8_t direction) { return direction & (DirectionCount - 1); }
};

} // namespace NetworkProtocol
