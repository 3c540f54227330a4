/*
 * Reads and writes the level and a counter held in the engine state.
 */
#include "platform/engine/QualitySettings.h"

#include <algorithm>

#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

int QualitySettings::GetQualityLevel()
{
    return detail::State().qualityLevel;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges)
{
    auto& state = detail::State();
    // With six levels, 9 becomes 5 and -1 becomes 0.
    state.qualityLevel = std::clamp(level, 0, LevelCount - 1);
    if (applyExpensiveChanges)
    {
        // Counts requests, even when the level stays the same.
        ++state.qualityExpensiveApplies;
    }
}

int QualitySettings::ExpensiveChangeCount()
{
    return detail::State().qualityExpensiveApplies;
}

} // namespace Platform::Engine
