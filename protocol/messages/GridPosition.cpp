/*
 * Converts and checks grid values, giving none instead of clamping what is out of range.
 */
#include "protocol/messages/GridPosition.h"

#include <limits>

namespace NetworkProtocol
{

namespace
{

bool InRows(int64_t row, int32_t rows)
{
    // Compared in 64 bits before any narrowing, so a huge row cannot wrap into the grid.
    return rows > 0 && row >= 0 && row < rows;
}

} // namespace

std::optional<int32_t> GridPosition::ToClientRow(int64_t serverRow, int32_t rows)
{
    if (!InRows(serverRow, rows))
    {
        return std::nullopt;
    }
    // In 10 rows, server row 0 becomes 9 and row 9 becomes 0.
    return static_cast<int32_t>(rows - 1 - serverRow);
}

std::optional<uint16_t> GridPosition::ToServerRow(int64_t clientRow, int32_t rows)
{
    // The result must also fit 16 bits: client row 0 of 70000 rows would be 69999, so it gives
    // none.
    if (!InRows(clientRow, rows) || rows - 1 - clientRow > std::numeric_limits<uint16_t>::max())
    {
        return std::nullopt;
    }
    return static_cast<uint16_t>(rows - 1 - clientRow);
}

bool GridPosition::IsInside(int64_t column, int64_t row, int32_t columns, int32_t rows)
{
    return InRows(row, rows) && columns > 0 && column >= 0 && column < columns;
}

std::optional<uint8_t> GridPosition::CheckedDirection(int64_t direction)
{
    if (direction < 0 || direction >= DirectionCount)
    {
        return std::nullopt;
    }
    return static_cast<uint8_t>(direction);
}

} // namespace NetworkProtocol
