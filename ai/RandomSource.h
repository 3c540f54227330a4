#pragma once
// The one random source of the behaviour tree's random nodes: the engine's random numbers unless a
// source is installed, so seeding the engine repeats a tree's draws; tests may install a seeded one.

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

    // The source the nodes draw from (an EngineRandomSource until one is installed).
    static RandomSource& Current();
    // None puts the engine's source back.
    static void Install(std::unique_ptr<RandomSource> source);
    // Installs a SeededRandomSource with `seed`.
    static void Seed(uint64_t seed);
};

// The current engine's random numbers (Platform::Engine::Random): main thread, with an engine.
class EngineRandomSource final : public RandomSource
{
public:
    float Value() override;
    int32_t Range(int32_t min, int32_t max) override;
    float Range(float min, float max) override;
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
