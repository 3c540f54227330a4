/*
 * Walks the join slots and names the required ones still empty; ReportEmptyJoins adds the logging,
 * and an empty result means every required join is filled.
 */
#include "apps/client/JoinCheck.h"

#include "framework/log/CDebug.h"

namespace CorvaClient
{

std::vector<std::string> EmptyJoins()
{
    std::vector<std::string> empty;
    for (const JoinSlot& slot : JoinSlots())
    {
        // A slot with a fallback reason may stay empty, so its filled() is not even asked.
        if (slot.fallback == nullptr && !slot.filled())
        {
            empty.push_back(std::string(slot.owner) + "." + slot.name);
        }
    }
    return empty;
}

std::vector<std::string> ReportEmptyJoins()
{
    std::vector<std::string> empty = EmptyJoins();
    for (const std::string& name : empty)
    {
        CorvaFramework::CDebug::LogError("start-up: the join {0} was left empty", name);
    }
    return empty;
}

} // namespace CorvaClient
