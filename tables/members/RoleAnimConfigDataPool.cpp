/*
 * Finds a clip key by model and movement, with the row of model 0 as the fallback for a missing
 * row or movement.
 */
#include "tables/scenes.h"

namespace
{

const RoleAnimData* ElementOf(const RoleAnimConfigDataPool::Row& row, int32_t movement)
{
    if (!row)
    {
        return nullptr;
    }
    for (const auto& element : row->AnimData)
    {
        if (element && static_cast<int32_t>(element->MovementType) == movement)
        {
            return element.get();
        }
    }
    return nullptr;
}

} // namespace

int32_t RoleAnimConfigDataPool::GetActionResKey(int32_t modelId, int32_t movement)
{
    const RoleAnimConfigDataPool& pool = Instance();
    const RoleAnimData* element = ElementOf(pool.Get(modelId), movement);
    if (element == nullptr)
    {
        // Only a missing element leads here; one found with ResKey 0 answers 0 itself.
        element = ElementOf(pool.Get(0), movement);
    }
    return element != nullptr ? element->ResKey : 0;
}
