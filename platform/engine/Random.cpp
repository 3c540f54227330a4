/*
 * Draws numbers from the engine state's single generator, so every draw, float or int, advances
 * the same sequence.
 */
#include "platform/engine/Random.h"

#include "platform/engine/detail/EngineState.h"

#include <random>

namespace Platform::Engine
{

namespace
{

std::mt19937& Current()
{
    return detail::State().random;
}

} // namespace

void Random::InitState(std::uint32_t seed)
{
    Current().seed(seed);
}

float Random::Range(float min, float max)
{
    // Written as a negation so that a NaN bound also returns min; no number is drawn then.
    if (!(max > min))
    {
        return min;
    }
    // 24 random bits give every float step of [0, 1] with both ends reachable.
    const std::uint32_t bits = Current()() >> 8;
    const float unit = static_cast<float>(bits) / static_cast<float>((1U << 24) - 1U);
    return min + (max - min) * unit;
}

int Random::Range(int min, int max)
{
    if (max <= min)
    {
        return min;
    }
    // The distribution includes both ends, hence the minus one: Range(0, 6) picks 0 to 5.
    std::uniform_int_distribution<std::int64_t> pick(min, static_cast<std::int64_t>(max) - 1);
    return static_cast<int>(pick(Current()));
}

float Random::Value()
{
    return Range(0.0f, 1.0f);
}

} // namespace Platform::Engine
