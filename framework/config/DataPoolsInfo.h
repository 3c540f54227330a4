#pragma once
// A registry of table pools in a fixed order. Its slots are the pools' class names; the tables library
// registers each pool's accessor (and row class) under its slot at start-up, and the first GetDataPools
// fills the list in slot order from the registered slots, asking each accessor for its singleton. The
// list is the registry's own: callers may remove entries, and a list emptied completely fills again on
// the next call. No lock: the lists are filled on the main thread before other threads read them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/ClassStatic.h"
#include "framework/config/IDataPool.h"
#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

class DataPoolsInfo
{
public:
    using PoolAccessor = std::function<IDataPool*()>;

    // False, registering nothing, for a name that is not one of the slots. A slot registered again takes
    // the later accessor.
    bool Register(std::string_view poolName, PoolAccessor accessor,
                  const Platform::Runtime::TypeInfo* rowType);
    std::vector<IDataPool*>& GetDataPools();
    std::vector<const Platform::Runtime::TypeInfo*>& GetDataTypes();

    // Set once by the registry before any other use.
    void SetSlots(const std::vector<std::string>& slots);
    bool HasSlots() const { return !m_Slots.empty(); }

private:
    struct Slot
    {
        std::string name;
        PoolAccessor accessor;
        const Platform::Runtime::TypeInfo* rowType = nullptr;
    };

    std::vector<Slot> m_Slots;
    std::vector<IDataPool*> pools;
    std::vector<const Platform::Runtime::TypeInfo*> poolTypes;
};

// The class-wide face of one registry; Registry::SlotNames() gives its slots in order.
template <class Registry> class DataPoolsRegistry
{
public:
    static std::vector<IDataPool*>& GetDataPools() { return Info().GetDataPools(); }
    static std::vector<const Platform::Runtime::TypeInfo*>& GetDataTypes() { return Info().GetDataTypes(); }
    static bool Register(std::string_view poolName, DataPoolsInfo::PoolAccessor accessor,
                         const Platform::Runtime::TypeInfo* rowType = nullptr)
    {
        return Info().Register(poolName, std::move(accessor), rowType);
    }

private:
    static DataPoolsInfo& Info()
    {
        DataPoolsInfo& info = ClassStatic<DataPoolsInfo, Registry>();
        if (!info.HasSlots())
        {
            info.SetSlots(Registry::SlotNames());
        }
        return info;
    }
};

} // namespace CorvaFramework
