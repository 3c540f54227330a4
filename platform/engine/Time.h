#pragma once

#include "platform/engine/Clock.h"

#include <cstdint>

namespace Platform::Engine
{

// The current engine's clocks. Main thread, except those marked "any thread", which also work
// without an engine (they then read the machine's clocks).
class Time
{
public:
    // Number of the frame being run: 0 before the first step, 1 during the first, ...
    static std::int64_t FrameCount();
    // Game-time length of the current frame (unscaled length times the time scale), seconds.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game time since start-up (scaled), and since the last scene load.
    static double GameTime();
    static double TimeSinceLevelLoad();
    static double UnscaledTime();
    // >= 0; 0 stops game time (and scaled waits and invocations), real time goes on. A negative or
    // non-finite scale is logged as an error and ignored.
    static float TimeScale();
    static void SetTimeScale(float scale);

    // Any thread: real seconds since start-up.
    static double RealtimeSinceStartup();
    // Any thread: the local date-time (the injectable wall clock), for stamps and stopwatches.
    static std::int64_t LocalNowTicks();
    static LocalDateTime LocalNow();
    // Any thread: the timer tick in milliseconds (the injectable clock's; the machine's steady count
    // without an engine), for periods and timeouts that must move with the engine's time in tests.
    static std::int64_t TickCount();

    // Any thread: the same instant on the UTC wall clock, and the zone's offset from UTC (local minus
    // UTC) in whole minutes.
    static std::int64_t UtcNowTicks();
    static LocalDateTime UtcNow();
    static int UtcOffsetMinutes();
    // Any thread: the zone's offset at a UTC instant (ticks), which may differ from now's across a
    // daylight-saving change.
    static int UtcOffsetMinutesAt(std::int64_t utcTicks);

    Time() = delete;
};

} // namespace Platform::Engine
