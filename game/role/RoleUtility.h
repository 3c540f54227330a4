#pragma once
// Role operations that need no role object.

#include <cstdint>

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

    RoleUtility() = delete;
};

} // namespace CorvaGame
