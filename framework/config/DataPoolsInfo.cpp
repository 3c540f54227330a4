/*
 * Fills two cached lists, pools and row types, from a table of named slots. A slot that has no
 * accessor adds to neither list. A slot registered after a list was filled appears in it only when
 * that list has been emptied and is asked for again.
 */
#include "framework/config/DataPoolsInfo.h"

#include <algorithm>

namespace CorvaFramework
{

void DataPoolsInfo::SetSlots(const std::vector<std::string>& slots)
{
    m_Slots.clear();
    for (const std::string& name : slots)
    {
        m_Slots.push_back(Slot{name, nullptr, nullptr});
    }
}

bool DataPoolsInfo::Register(std::string_view poolName, PoolAccessor accessor,
                             const Platform::Runtime::TypeInfo* rowType)
{
    const auto slot =
        std::find_if(m_Slots.begin(), m_Slots.end(), [&](const Slot& s) { return s.name == poolName; });
    if (slot == m_Slots.end() || !accessor)
    {
        return false;
    }
    slot->accessor = std::move(accessor);
    slot->rowType = rowType;
    return true;
}

std::vector<IDataPool*>& DataPoolsInfo::GetDataPools()
{
    if (pools.empty())
    {
        for (const Slot& slot : m_Slots)
        {
            if (slot.accessor)
            {
                if (IDataPool* pool = slot.accessor())
                {
                    pools.push_back(pool);
                }
            }
        }
    }
    return pools;
}

std::vector<const Platform::Runtime::TypeInfo*>& DataPoolsInfo::GetDataTypes()
{
    if (poolTypes.empty())
    {
        for (const Slot& slot : m_Slots)
        {
            if (slot.accessor)
            {
                // Taken without calling the accessor, so a null row type is stored too, and a pool
                // whose accessor gives null still has its entry here.
                poolTypes.push_back(slot.rowType);
            }
        }
    }
    return poolTypes;
}

} // namespace CorvaFramework
