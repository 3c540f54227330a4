#pragma once

#include <cstdint>

namespace Platform::Engine
{

// The current engine's random numbers: one generator per engine, seeded with 0 when the engine starts and
// by InitState, so a run (or a test that seeds it first) repeats and no engine continues another's
// sequence. Main thread; throws std::logic_error without an engine.
class Random
{
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    static float Value();

    Random() = delete;
};

} // namespace Platform::Engine
