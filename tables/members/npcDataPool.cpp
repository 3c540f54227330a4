/*
 * Linear lookup of an npc row by key name; the guard turns away a missing name before the loop
 * dereferences it.
 */
#include "tables/world.h"

npcDataPool::Row npcDataPool::GetNpcByKeyName(const std::optional<std::string>& keyName) const
{
    if (Count() < 1 || !keyName || keyName->empty())
    {
        return nullptr;
    }
    for (const auto& entry : Data())
    {
        if (entry.second->KeyName == *keyName)
        {
            return entry.second;
        }
    }
    return nullptr;
}
