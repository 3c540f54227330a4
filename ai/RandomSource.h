#pragma once
// The one random source of the behaviour tree's random nodes. It is seeded, so a run with the same
// seed draws the same values; tests and game code may install a source of their own.

#include <cstdint>
#include <memory>

namespace BehaviorTree
{

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1], both ends included.
    virtual float Value() = 0;
    // Uniform in [min, max), max excluded; min when max <= min.
    virtual int32_t Range(int32_t min, int32_t max) = 0;
    // Uniform in [min, max], both ends included.
    virtual float Range(float min, float max) = 0;

    // The source the nodes draw from (a SeededRandomSource with DefaultSeed until one is installed).
    static RandomSource& Current();
    static void Install(std::unique_ptr<RandomSource> source);
    // Installs a SeededRandomSource with `seed`.
    static void Seed(uint64_t seed);

    static constexpr uint64_t DefaultSeed = 0x5EED;
};

// A small generator of our own (xorshift64*), so that draws are the same on every platform and library.
class SeededRandomSource final : public RandomSource
{
public:
    explicit SeededRandomSource(uint64_t seed);

    float Value() override;
    int32_t Range(int32_t min, int32_t max) override;
    float Range(float min, float max) override;

private:
    uint64_t Next();
    uint64_t m_State;
};

} // namespace BehaviorTree
