// Resuming 10,000 routines that each wait one frame, against calling 10,000 std::function callbacks.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace
{

constexpr int RoutineCount = 10'000;

class Host : public Platform::Engine::Behaviour
{
};

Platform::Routine EveryFrame(std::int64_t& counter)
{
    for (;;)
    {
        ++counter;
        co_await Platform::NextFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corva-bench-routine-resume";
    std::int64_t counter = 0;
    {
        Platform::Engine::EngineOptions options;
        options.persistentDataPath = folder / "persistent";
        options.streamingAssetsPath = folder / "streaming";
        options.consoleLog = false;
        Platform::Engine::EngineInstance engine(std::move(options));
        auto* host = Platform::Engine::SceneObject::Create("host")->AddComponent<Host>();
        for (int i = 0; i < RoutineCount; ++i)
        {
            host->StartRoutine(EveryFrame(counter));
        }
        for (auto _ : state)
        {
            engine.Step();
        }
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * RoutineCount);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_RoutineResume);

void BM_RoutineResume_Baseline(benchmark::State& state)
{
    std::int64_t counter = 0;
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(RoutineCount);
    for (int i = 0; i < RoutineCount; ++i)
    {
        callbacks.emplace_back([&counter] { ++counter; });
    }
    for (auto _ : state)
    {
        for (const auto& callback : callbacks)
        {
            callback();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * RoutineCount);
}
BENCHMARK(BM_RoutineResume_Baseline);

} // namespace
