#pragma once
// --footprint: what the client holds and costs once in the game, each figure beside its baseline. The
// process's anonymous and resident memory before the engine starts and at the settled in-game state (the
// map running, its roles in and one idle second gone), and the process CPU time per idle in-game frame,
// paced at the frame rate and back to back, beside an empty engine's frame measured the same way. Linux
// only (reads /proc/self/status). Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CorvaClient
{

class Footprint
{
public:
    // Idle frames measured in each way.
    static constexpr int PacedFrames = 150;
    // The paced frames are timed in windows of this many; the median window is the figure, so that
    // another process's burst on a shared machine moves it little.
    static constexpr int PacedWindowFrames = 30;
    static constexpr int BackToBackFrames = 300;

    struct Memory
    {
        int64_t anonymousKb = 0;
        int64_t residentKb = 0;
    };
    // CPU microseconds per frame.
    struct FrameCpu
    {
        double pacedUs = 0;
        double backToBackUs = 0;
    };

    // The process's memory now; none where /proc/self/status cannot be read.
    static std::optional<Memory> ReadMemory();
    // Runs `step` PacedFrames times, each after the frame rate's pause, then BackToBackFrames times
    // without pauses; answers the process CPU time per frame of each run (for the paced run, of its
    // median window).
    static FrameCpu MeasureFrames(double frameSeconds, const std::function<void()>& step);

    // "in game memory: anonymous 5,368 kB (before the engine 1,234 kB), resident ..."
    static std::string MemoryLine(const std::optional<Memory>& inGame, const std::optional<Memory>& before);
    // "in game idle frame CPU: paced 95.3 us (an empty engine's frame 3.1 us), back to back ..."
    static std::string CpuLine(const FrameCpu& inGame, const FrameCpu& emptyEngine);

    Footprint() = delete;
};

} // namespace CorvaClient
