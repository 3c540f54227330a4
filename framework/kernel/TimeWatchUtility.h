#pragma once
// Keyed stopwatches on the wall clock; spans are whole 100 ns ticks and never negative.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace CorvaFramework
{

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class TimeWatchUtility
{
public:
    // The wall clock now, as a span since its origin.
    static TimeSpan Start_Stopwatch();
    // |now - span|.
    static TimeSpan Stop_Stopwatch(TimeSpan span);
    // Stores now under the key, replacing an earlier start.
    static void Start_SimpleStopwatch(int key);
    // The time since the key's start (which stays stored), or zero for a key never started.
    static TimeSpan Stop_SimpleStopwatch(int key);

    TimeWatchUtility() = delete;
};

} // namespace CorvaFramework
