#include "tables/settings_game.h"

Platform::Runtime::OrderedDictionary<int32_t, BaseResConfigDataPool::Row>
BaseResConfigDataPool::GetBaseResConfigDictionary() const
{
    Platform::Runtime::OrderedDictionary<int32_t, Row> byId;
    for (const Row& row : Data())
    {
        byId.Set(row->ID, row);
    }
    return byId;
}
