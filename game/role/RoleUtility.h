#pragma once
// Role operations that need no role object.

#include "tables/scenes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace CorvaGame
{

class RoleUtility
{
public:
    // The logic grid's tile edge in world units.
    static constexpr float GRID_SIZE_DISTANCE = 0.16f;

    // The model id an equipment item shows on a role template; 0 for an unknown item or none for the
    // template.
    static uint16_t GetEquipModelId(uint16_t roleTemplateId, uint16_t itemId);
    // Logic tiles per second for the speed attribute.
    static float CalculateMoveSpeed(int32_t speed);
    // The movement played with the weapon of column `index` (0 or 1) of the movement choice table in hand:
    // the first row whose entry in the other column is `movement` gives its entry in column `index`;
    // without such a row, or for another index, the movement itself.
    static eRoleMovement TransformMovement(int index, eRoleMovement movement);
    // The integer a table-reading script function answers for a cloth id; none without the script
    // module or for an answer that does not parse.
    static std::optional<int32_t> ReadTableInt(const std::string& function, int32_t clothId);

    RoleUtility() = delete;
};

} // namespace CorvaGame
