#include "ai/RandomSource.h"

#include "platform/engine/Random.h"

namespace BehaviorTree
{

namespace
{
std::unique_ptr<RandomSource>& Installed()
{
    static std::unique_ptr<RandomSource> source = std::make_unique<EngineRandomSource>();
    return source;
}
} // namespace

RandomSource& RandomSource::Current()
{
    return *Installed();
}

void RandomSource::Install(std::unique_ptr<RandomSource> source)
{
    Installed() = source ? std::move(source) : std::make_unique<EngineRandomSource>();
}

float EngineRandomSource::Value()
{
    return Platform::Engine::Random::Value();
}

int32_t EngineRandomSource::Range(int32_t min, int32_t max)
{
    return Platform::Engine::Random::Range(min, max);
}

float EngineRandomSource::Range(float min, float max)
{
    return Platform::Engine::Random::Range(min, max);
}

void RandomSource::Seed(uint64_t seed)
{
    Install(std::make_unique<SeededRandomSource>(seed));
}

SeededRandomSource::SeededRandomSource(uint64_t seed)
{
    // splitmix64 of the seed: any seed, 0 included, gives a non-zero state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    m_State = z != 0 ? z : 0x9E3779B97F4A7C15ull;
}

uint64_t SeededRandomSource::Next()
{
    m_State ^= m_State >> 12;
    m_State ^= m_State << 25;
    m_State ^= m_State >> 27;
    return m_State * 0x2545F4914F6CDD1Dull;
}

float SeededRandomSource::Value()
{
    // 2^24 + 1 equally likely steps from 0 to 1, so both ends can come up and every step is exact.
    constexpr uint64_t steps = (1ull << 24) + 1;
    const uint64_t k = Next() % steps;
    return static_cast<float>(k) / static_cast<float>(1u << 24);
}

int32_t SeededRandomSource::Range(int32_t min, int32_t max)
{
    if (max <= min)
    {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

float SeededRandomSource::Range(float min, float max)
{
    return min + (max - min) * Value();
}

} // namespace BehaviorTree
