/*
 * Converts calendar dates to ticks since 0001-01-01 and back, and runs two clocks on that scale.
 * ManualClock moves only when told: Advance adds the same step to its real, local and elapsed
 * time, held in atomics, while m_zoneLock guards its table of offset changes. Changing its offset
 * keeps UTC and shifts local time. SystemClock measures frames with the steady clock and takes
 * dates from the system clock.
 */
#include "platform/engine/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Platform::Engine
{

namespace
{

// Makes one tick 100 nanoseconds.
constexpr std::int64_t TicksPerMillisecond = 10'000;
constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Years are counted from March, which puts the leap day last. 2024-02-29 becomes day 365,
    // counted from 0, of the year that began in March 2023.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, always 146,097 days. Integer division truncates towards zero, so
    // subtracting 399 first makes negative years round down: year -1 falls in era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 gives the days before month m counted from March: 31 for April (m = 1), 61
    // for May (m = 2).
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

void CivilFromDays(std::int64_t days, LocalDateTime& out)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes the leap days out before dividing by 365. Day 1460 is the last of year 3: (1460 - 1) /
    // 365 = 3, where a plain division would give 4.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Indexes 10 and 11 are January and February, which belong to the next civil year. The year
    // below reads out.month, so the month must be set first.
    out.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

void RequireOffset(int minutes, const char* what)
{
    if (minutes < -14 * 60 || minutes > 14 * 60)
    {
        throw std::invalid_argument(std::string(what) + " needs an offset within 14 hours");
    }
}

void RequireSeconds(double seconds, const char* what)
{
    // NaN compares false with 0, so only the finite test catches it.
    if (!std::isfinite(seconds) || seconds < 0)
    {
        throw std::invalid_argument(std::string(what) + " needs a finite number of seconds >= 0");
    }
}

} // namespace

LocalDateTime LocalDateTime::FromTicks(std::int64_t ticks) noexcept
{
    // Negative ticks would leave negative remainders in the time fields, so they are read as the
    // first instant, 0001-01-01 00:00.
    if (ticks < 0)
    {
        ticks = 0;
    }
    LocalDateTime out;
    CivilFromDays(ticks / TicksPerDay - UnixEpochDays, out);
    std::int64_t rest = ticks % TicksPerDay;
    out.hour = static_cast<int>(rest / (3600 * TicksPerSecond));
    rest %= 3600 * TicksPerSecond;
    out.minute = static_cast<int>(rest / (60 * TicksPerSecond));
    rest %= 60 * TicksPerSecond;
    out.second = static_cast<int>(rest / TicksPerSecond);
    // Ticks below a millisecond are dropped, so going through ToTicks again can come out up to
    // 9,999 ticks earlier.
    out.millisecond = static_cast<int>(rest % TicksPerSecond / TicksPerMillisecond);
    return out;
}

std::int64_t LocalDateTime::ToTicks() const noexcept
{
    const std::int64_t days = DaysFromCivil(year, month, day) + UnixEpochDays;
    const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second;
    return days * TicksPerDay + seconds * TicksPerSecond +
           static_cast<std::int64_t>(millisecond) * TicksPerMillisecond;
}

ManualClock::ManualClock(double frameDelta, LocalDateTime start, std::int64_t startTick)
    : m_frameDelta(0.0), m_startTick(startTick), m_localTicks(start.ToTicks())
{
    SetFrameDelta(frameDelta);
}

void ManualClock::SetFrameDelta(double seconds)
{
    RequireSeconds(seconds, "ManualClock::SetFrameDelta");
    m_frameDelta = seconds;
}

void ManualClock::AdvanceRealTime(double seconds)
{
    RequireSeconds(seconds, "ManualClock::AdvanceRealTime");
    // Moves the times without touching m_frameDelta: the next BeginFrame still returns the set
    // delta.
    Advance(seconds);
}

double ManualClock::BeginFrame()
{
    Advance(m_frameDelta);
    return m_frameDelta;
}

void ManualClock::Advance(double seconds)
{
    // Only the main thread writes; other threads only read.
    m_realSeconds.store(m_realSeconds.load(std::memory_order_relaxed) + seconds, std::memory_order_release);
    // Rounded once and added to both counters, so local and elapsed time move by the same number
    // of ticks.
    const auto ticks = static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(TicksPerSecond)));
    m_localTicks.store(m_localTicks.load(std::memory_order_relaxed) + ticks, std::memory_order_release);
    m_elapsedTicks.store(m_elapsedTicks.load(std::memory_order_relaxed) + ticks, std::memory_order_release);
}

void ManualClock::SetUtcOffset(int minutes)
{
    RequireOffset(minutes, "ManualClock::SetUtcOffset");
    {
        const std::lock_guard lock(m_zoneLock);
        // An empty table makes UtcOffsetMinutesAt answer with the single offset set here, for
        // every instant.
        m_offsetChanges.clear();
    }
    // Only the main thread writes, as in Advance.
    const std::int64_t offset = static_cast<std::int64_t>(minutes) * 60 * TicksPerSecond;
    // Read before the stores, so local time is rebuilt from an unchanged instant: at 12:00 UTC,
    // going from +60 to +120 minutes moves local time from 13:00 to 14:00.
    const std::int64_t utc = UtcNowTicks();
    m_utcOffsetTicks.store(offset, std::memory_order_release);
    m_localTicks.store(utc + offset, std::memory_order_release);
}

void ManualClock::SetUtcOffsetChanges(int before, std::vector<UtcOffsetChange> changes)
{
    RequireOffset(before, "ManualClock::SetUtcOffsetChanges");
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        RequireOffset(changes[i].minutes, "ManualClock::SetUtcOffsetChanges");
        // Equal instants are refused too. All checks come before the first write, so an exception
        // leaves the clock as it was, and the binary search in UtcOffsetMinutesAt can rely on the
        // order.
        if (i > 0 && changes[i].utcTicks <= changes[i - 1].utcTicks)
        {
            throw std::invalid_argument("ManualClock::SetUtcOffsetChanges needs ascending instants");
        }
    }
    const std::int64_t utc = UtcNowTicks();
    {
        // The block ends before UtcOffsetMinutesAt is called, since that takes the same lock.
        const std::lock_guard lock(m_zoneLock);
        m_offsetBefore = before;
        m_offsetChanges = std::move(changes);
    }
    const std::int64_t offset = static_cast<std::int64_t>(UtcOffsetMinutesAt(utc)) * 60 * TicksPerSecond;
    m_utcOffsetTicks.store(offset, std::memory_order_release);
    m_localTicks.store(utc + offset, std::memory_order_release);
}

int ManualClock::UtcOffsetMinutesAt(std::int64_t utcTicks) const noexcept
{
    const std::lock_guard lock(m_zoneLock);
    if (m_offsetChanges.empty())
    {
        return UtcOffsetMinutes();
    }
    // Finds the first change after the instant; the one before it is in force. With changes at 100
    // and 200, instant 99 gets m_offsetBefore, 100 already gets the first change and 250 the
    // second.
    const auto after =
        std::upper_bound(m_offsetChanges.begin(), m_offsetChanges.end(), utcTicks,
                         [](std::int64_t at, const UtcOffsetChange& change) { return at < change.utcTicks; });
    return after == m_offsetChanges.begin() ? m_offsetBefore : std::prev(after)->minutes;
}

SystemClock::SystemClock(double maxFrameDelta)
    : m_origin(std::chrono::steady_clock::now()), m_maxFrameDelta(maxFrameDelta)
{
    RequireSeconds(maxFrameDelta, "SystemClock");
}

double SystemClock::BeginFrame()
{
    const double now = RealtimeSeconds();
    double delta = now - m_lastFrameStart;
    m_lastFrameStart = now;
    if (delta < 0)
    {
        delta = 0;
    }
    // The frame start has already moved to now, so time cut off here is not made up later: with a
    // limit of 0.1, a stall of 3 seconds yields one delta of 0.1.
    return delta > m_maxFrameDelta ? m_maxFrameDelta : delta;
}

double SystemClock::RealtimeSeconds() const noexcept
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
}

std::int64_t SystemClock::TickMilliseconds() const noexcept
{
    // Counts from the steady clock's own epoch, not from m_origin, so only differences between two
    // readings carry meaning.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t SystemClock::LocalNowTicks() const noexcept
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm holds whole seconds, so the rest comes from the same `now`; a second reading could
    // already lie in the next second.
    std::int64_t fraction =
        std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count() % TicksPerSecond;
    if (fraction < 0)
    {
        fraction += TicksPerSecond;
    }
    const LocalDateTime parts{
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
    return parts.ToTicks() + fraction;
}

std::int64_t SystemClock::UtcNowTicks() const noexcept
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
    const auto sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return UnixEpochDays * TicksPerDay + sinceEpoch.count();
}

int SystemClock::UtcOffsetMinutesAt(std::int64_t utcTicks) const noexcept
{
    // Drops the part below a second and moves the origin from year 1 to 1970, as time_t expects on
    // this platform.
    const std::time_t seconds = static_cast<std::time_t>(utcTicks / TicksPerSecond - UnixEpochDays * 86'400);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
    {
        // An instant the system cannot convert is treated as having no offset.
        return 0;
    }
    // tm_gmtoff is in seconds east of UTC, with daylight saving included: 7200 gives 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace Platform::Engine
