/*
 * Takes the two kinds of figures for --footprint and formats them. ReadMemory is a snapshot that
 * the caller takes twice, before the engine and in the game, while MeasureFrames drives the frame
 * step it is given and times it. MemoryLine and CpuLine only set the results side by side. Nothing
 * is kept between calls, so the caller holds the baselines.
 */
#include "apps/client/Footprint.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

namespace CorvaClient
{

namespace
{

// This clock adds up the CPU time of all the process's threads. Work that a step leaves to worker
// threads is therefore counted, while time asleep between frames is not.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 5368 -> "5,368".
std::string Grouped(int64_t value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so earlier insertions don't shift the later places: "1234567" gets a
    // comma at 4, then at 1, giving "1,234,567". The test at > 0 keeps "123" from getting a
    // leading comma.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

// The pointer to member picks the field, so one function serves both figures; a failed reading
// prints "unknown" and not a misleading 0.
std::string Kb(const std::optional<Footprint::Memory>& memory, int64_t Footprint::Memory::*field)
{
    return memory ? Grouped((*memory).*field) + " kB" : std::string("unknown");
}

std::string Us(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f us", value);
    return text;
}

} // namespace

std::optional<Footprint::Memory> Footprint::ReadMemory()
{
    std::ifstream status("/proc/self/status");
    Memory memory;
    bool anonymous = false;
    bool resident = false;
    std::string key;
    while (status >> key)
    {
        if (key == "RssAnon:")
        {
            // The flag records that a number was really read, as the field's default of 0 would
            // look like a valid figure.
            anonymous = static_cast<bool>(status >> memory.anonymousKb);
        }
        else if (key == "VmRSS:")
        {
            resident = static_cast<bool>(status >> memory.residentKb);
        }
        // Drops the rest of the line, such as the unit, so that the next read starts at a key.
        status.ignore(256, '\n');
    }
    // Both figures or none: a half-filled Memory would print a 0 for the one not found.
    if (!anonymous || !resident)
    {
        return std::nullopt;
    }
    return memory;
}

Footprint::FrameCpu Footprint::MeasureFrames(double frameSeconds, const std::function<void()>& step)
{
    FrameCpu cpu;
    const auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameSeconds));
    auto next = std::chrono::steady_clock::now();
    static_assert(PacedFrames % PacedWindowFrames == 0);
    std::array<double, PacedFrames / PacedWindowFrames> windows{};
    for (double& window : windows)
    {
        const double from = ProcessCpuSeconds();
        for (int i = 0; i < PacedWindowFrames; ++i)
        {
            // The deadline moves on by a fixed pause from the last deadline, not from the end of
            // the step, so a step's own time does not stretch the frame rate. After a late step
            // the next sleep is shorter, or none.
            next += pause;
            std::this_thread::sleep_until(next);
            step();
        }
        // Seconds to microseconds per frame: 0.003 s of CPU over a window of 30 frames gives 100
        // us.
        window = (ProcessCpuSeconds() - from) * 1e6 / PacedWindowFrames;
    }
    // Only the middle element has to be in place, so a full sort is not needed. 150 frames in
    // windows of 30 make five values, and index 2 is their median.
    std::nth_element(windows.begin(), windows.begin() + windows.size() / 2, windows.end());
    cpu.pacedUs = windows[windows.size() / 2];
    double start = ProcessCpuSeconds();
    for (int i = 0; i < BackToBackFrames; ++i)
    {
        step();
    }
    cpu.backToBackUs = (ProcessCpuSeconds() - start) * 1e6 / BackToBackFrames;
    return cpu;
}

std::string Footprint::MemoryLine(const std::optional<Memory>& inGame, const std::optional<Memory>& before)
{
    return "in game memory: anonymous " + Kb(inGame, &Memory::anonymousKb) + " (before the engine " +
           Kb(before, &Memory::anonymousKb) + "), resident " + Kb(inGame, &Memory::residentKb) +
           " (before the engine " + Kb(before, &Memory::residentKb) + ")";
}

std::string Footprint::CpuLine(const FrameCpu& inGame, const FrameCpu& emptyEngine)
{
    return "in game idle frame CPU: paced " + Us(inGame.pacedUs) + " (an empty engine's frame " +
           Us(emptyEngine.pacedUs) + "), back to back " + Us(inGame.backToBackUs) + " (an empty engine's frame " +
           Us(emptyEngine.backToBackUs) + ")";
}

} // namespace CorvaClient
