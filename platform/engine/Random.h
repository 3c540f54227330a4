#pragma once

#include <cstdint>

namespace Platform::Engine
{

// The engine's random numbers: one process-wide generator, seeded with 0 at start and by InitState, so a
// run (or a test that seeds it first) repeats. Main thread.
class Random
{
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    static int Range(int min, int max);

    Random() = delete;
};

} // namespace Platform::Engine
