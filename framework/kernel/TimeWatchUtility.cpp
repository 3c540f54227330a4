/*
 * Measures elapsed wall-clock time, either from a start the caller holds or from one stored under
 * a key in a shared table.
 */
#include "framework/kernel/TimeWatchUtility.h"

#include <unordered_map>

#include "framework/base/ClassState.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
std::unordered_map<int, TimeSpan>& StopwatchSpans()
{
    static std::unordered_map<int, TimeSpan>* spans = []
    {
        // The table is created on first use, and its clearing is registered with ClassState just
        // once.
        static std::unordered_map<int, TimeSpan> s;
        ClassState::Register([] { s.clear(); });
        return &s;
    }();
    return *spans;
}

TimeSpan AbsoluteSince(TimeSpan start)
{
    const TimeSpan difference = TimeWatchUtility::Start_Stopwatch() - start;
    // The wall clock can be set back: a start at 100 ticks read at 40 gives 60, not -60.
    return difference < TimeSpan::zero() ? -difference : difference;
}
} // namespace

TimeSpan TimeWatchUtility::Start_Stopwatch()
{
    return TimeSpan(Platform::Engine::Time::LocalNowTicks());
}

TimeSpan TimeWatchUtility::Stop_Stopwatch(TimeSpan span)
{
    return AbsoluteSince(span);
}

void TimeWatchUtility::Start_SimpleStopwatch(int key)
{
    StopwatchSpans()[key] = Start_Stopwatch();
}

TimeSpan TimeWatchUtility::Stop_SimpleStopwatch(int key)
{
    auto found = StopwatchSpans().find(key);
    return found == StopwatchSpans().end() ? TimeSpan::zero() : AbsoluteSince(found->second);
}

} // namespace CorvaFramework
