#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform::Engine
{

// A local date-time broken down, and its count of 100 ns ticks since 0001-01-01 00:00:00 (the
// runtime's DateTime ticks), proleptic Gregorian calendar.
struct LocalDateTime
{
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static LocalDateTime FromTicks(std::int64_t ticks) noexcept;
    std::int64_t ToTicks() const noexcept;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

inline constexpr std::int64_t TicksPerSecond = 10'000'000;

// Where the engine reads time from: the frame clock, the real-time clock, the wall clock and the timer
// tick as one injectable source, so that in tests all of them move together.
class ClockSource
{
public:
    virtual ~ClockSource() = default;
    // Main thread, once at the start of every frame: unscaled seconds since the previous frame began.
    virtual double BeginFrame() = 0;
    // Any thread: real seconds since the clock began.
    virtual double RealtimeSeconds() const noexcept = 0;
    // Any thread: the local date-time now, in ticks.
    virtual std::int64_t LocalNowTicks() const noexcept = 0;
    // Any thread: the same instant as a UTC date-time, in ticks (local = UTC + the zone's offset).
    virtual std::int64_t UtcNowTicks() const noexcept = 0;
    // Any thread: the timer tick, whole milliseconds of a steady count (the machine's: since it started),
    // for periods and timeouts.
    virtual std::int64_t TickMilliseconds() const noexcept = 0;
    // Any thread: the zone's offset from UTC (local minus UTC) in whole minutes at a UTC instant, in
    // ticks; another date may lie across a daylight-saving change from now.
    virtual int UtcOffsetMinutesAt(std::int64_t utcTicks) const noexcept = 0;
};

// From its UTC instant on (in ticks), the zone is at this offset from UTC.
struct UtcOffsetChange
{
    std::int64_t utcTicks = 0;
    int minutes = 0;
};

// Deterministic: each frame takes FrameDelta() seconds; the real-time and wall clocks and the timer tick
// advance by the same amount (the tick starts at startTick and counts whole milliseconds of the time
// passed). The default delta is a power of two, so that summed times stay exact. The local wall clock
// starts at `start`, in a zone at UTC+0 until SetUtcOffset.
class ManualClock final : public ClockSource
{
public:
    static constexpr double DefaultFrameDelta = 1.0 / 32.0;

    explicit ManualClock(double frameDelta = DefaultFrameDelta,
                         LocalDateTime start = {2024, 1, 1, 0, 0, 0, 0}, std::int64_t startTick = 0);

    double FrameDelta() const noexcept { return m_frameDelta; }
    // Throws std::invalid_argument for a negative or non-finite delta.
    void SetFrameDelta(double seconds);
    // Time passing outside the frames (a stall): real and wall clocks move now, the frame clock does not.
    void AdvanceRealTime(double seconds);

    double BeginFrame() override;
    double RealtimeSeconds() const noexcept override { return m_realSeconds.load(std::memory_order_acquire); }
    std::int64_t LocalNowTicks() const noexcept override
    {
        return m_localTicks.load(std::memory_order_acquire);
    }
    std::int64_t TickMilliseconds() const noexcept override
    {
        return m_startTick + m_elapsedTicks.load(std::memory_order_acquire) / (TicksPerSecond / 1000);
    }

    std::int64_t UtcNowTicks() const noexcept override
    {
        return m_localTicks.load(std::memory_order_acquire) - m_utcOffsetTicks.load(std::memory_order_acquire);
    }
    // The zone's offset from UTC (local minus UTC), whole minutes within +-14 h; otherwise
    // std::invalid_argument. A zone change keeps the instant: the UTC clock reads on, the local one jumps.
    // The zone then has this one offset at every instant.
    void SetUtcOffset(int minutes);
    int UtcOffsetMinutes() const noexcept
    {
        return static_cast<int>(m_utcOffsetTicks.load(std::memory_order_acquire) / (60 * TicksPerSecond));
    }
    // A zone with daylight-saving changes: `before` until the first change, then each change's offset
    // from its instant on (instants ascending, offsets as SetUtcOffset takes them; otherwise
    // std::invalid_argument). The offset now becomes the zone's at the current instant, as SetUtcOffset
    // would set it; the clock does not move across a later change by itself.
    void SetUtcOffsetChanges(int before, std::vector<UtcOffsetChange> changes);
    int UtcOffsetMinutesAt(std::int64_t utcTicks) const noexcept override;

private:
    void Advance(double seconds);

    double m_frameDelta;
    std::int64_t m_startTick;
    std::atomic<double> m_realSeconds{0.0};
    std::atomic<std::int64_t> m_localTicks;
    // Time passed since the start, in 100 ns ticks: whole milliseconds never drift by rounding.
    std::atomic<std::int64_t> m_elapsedTicks{0};
    std::atomic<std::int64_t> m_utcOffsetTicks{0};
    // The zone's rule; empty: the offset now at every instant. Written on the main thread, read anywhere.
    mutable std::mutex m_zoneLock;
    int m_offsetBefore = 0;
    std::vector<UtcOffsetChange> m_offsetChanges;
};

// The real machine's clocks: steady time for frames and real time, the system's local time for the
// wall clock. A frame's delta is capped at maxFrameDelta (a long stall does not become a huge step).
class SystemClock final : public ClockSource
{
public:
    explicit SystemClock(double maxFrameDelta = 1.0 / 3.0);

    double BeginFrame() override;
    double RealtimeSeconds() const noexcept override;
    std::int64_t LocalNowTicks() const noexcept override;
    std::int64_t UtcNowTicks() const noexcept override;
    std::int64_t TickMilliseconds() const noexcept override;
    // The machine zone's rules at that instant.
    int UtcOffsetMinutesAt(std::int64_t utcTicks) const noexcept override;

private:
    std::chrono::steady_clock::time_point m_origin;
    double m_lastFrameStart = 0.0;
    double m_maxFrameDelta;
};

} // namespace Platform::Engine
