#include "platform/engine/Time.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/SharedContext.h"

#include <cmath>

namespace Platform::Engine
{

namespace
{

// Read when no engine exists (a thread that logs before start-up or after shut-down).
const ClockSource& MachineClock()
{
    static const SystemClock clock;
    return clock;
}

// The current engine's clock, or the machine's when no engine exists.
template <class Read> auto ReadClock(Read read)
{
    if (const ClockSource* own = detail::OwnThreadClock())
    {
        return read(*own);
    }
    auto context = detail::CurrentSharedContext();
    return read(context ? *context->clock : MachineClock());
}

} // namespace

std::int64_t Time::FrameCount()
{
    return detail::State().time.frameCount;
}

float Time::DeltaTime()
{
    return detail::State().time.deltaTime;
}

float Time::UnscaledDeltaTime()
{
    return detail::State().time.unscaledDeltaTime;
}

double Time::GameTime()
{
    return detail::State().time.gameTime;
}

double Time::TimeSinceLevelLoad()
{
    const auto& time = detail::State().time;
    return time.gameTime - time.levelLoadTime;
}

double Time::UnscaledTime()
{
    return detail::State().time.unscaledTime;
}

float Time::TimeScale()
{
    return detail::State().time.timeScale;
}

void Time::SetTimeScale(float scale)
{
    auto& time = detail::State().time;
    if (!std::isfinite(scale) || scale < 0)
    {
        EngineLog::LogError("The time scale must be a finite number >= 0");
        return;
    }
    time.timeScale = scale;
}

double Time::RealtimeSinceStartup()
{
    return ReadClock([](const ClockSource& clock) { return clock.RealtimeSeconds(); });
}

std::int64_t Time::LocalNowTicks()
{
    return ReadClock([](const ClockSource& clock) { return clock.LocalNowTicks(); });
}

std::int64_t Time::TickCount()
{
    return ReadClock([](const ClockSource& clock) { return clock.TickMilliseconds(); });
}

LocalDateTime Time::LocalNow()
{
    return LocalDateTime::FromTicks(LocalNowTicks());
}

std::int64_t Time::UtcNowTicks()
{
    return ReadClock([](const ClockSource& clock) { return clock.UtcNowTicks(); });
}

LocalDateTime Time::UtcNow()
{
    return LocalDateTime::FromTicks(UtcNowTicks());
}

int Time::UtcOffsetMinutes()
{
    // Both read from one clock; a minute boundary between the two reads is rounded away.
    const std::int64_t offset =
        ReadClock([](const ClockSource& clock) { return clock.LocalNowTicks() - clock.UtcNowTicks(); });
    constexpr std::int64_t minute = 60 * TicksPerSecond;
    return static_cast<int>((offset + (offset >= 0 ? minute / 2 : -minute / 2)) / minute);
}

int Time::UtcOffsetMinutesAt(std::int64_t utcTicks)
{
    return ReadClock([utcTicks](const ClockSource& clock) { return clock.UtcOffsetMinutesAt(utcTicks); });
}

} // namespace Platform::Engine
