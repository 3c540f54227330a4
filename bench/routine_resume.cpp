// Resuming 10,000 routines that each wait one frame (a whole engine frame), against the plain callback
// loop doing the same per-frame work (10,000 callbacks called once a frame), and against 10,000 raw
// C++20 coroutines that each suspend again at once (what any coroutine resume costs).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

namespace
{

// All three benchmarks multiply their iterations by this count for items processed, so 100
// iterations report 1,000,000 items in each and the per-item rates compare directly.
constexpr int RoutineCount = 10'000;

class Host : public Platform::Engine::Behaviour
{
};

// The routine never finishes, and its frame keeps the reference rather than a copy, so the counter
// must outlive every routine started on it.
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
        // The engine lives in this inner block so that it is destroyed while the counter still
        // exists, and before its folder is removed below.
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
            // One step is a whole frame, so the time holds the engine's own per-frame work as well
            // as the resumes.
            engine.Step();
        }
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * RoutineCount);
    // With an error code remove_all does not throw, so a failed clean-up cannot end the run.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_RoutineResume);

// The smallest coroutine: it owns its frame and suspends wherever it is told to.
struct RawCoroutine
{
    struct promise_type
    {
        RawCoroutine get_return_object() noexcept
        {
            return RawCoroutine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Creating the coroutine runs none of its body; the counter first moves at the first
        // resume, inside the timed loop.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        // Staying suspended at the end leaves the frame for the destructor to free. If the frame
        // freed itself here, the handle would dangle and be destroyed twice.
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept {}
    };

    explicit RawCoroutine(std::coroutine_handle<promise_type> handle) noexcept : handle(handle) {}
    // The source is left with a null handle, which its destructor skips, so one object at a time
    // owns the frame.
    RawCoroutine(RawCoroutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    RawCoroutine(const RawCoroutine&) = delete;
    RawCoroutine& operator=(const RawCoroutine&) = delete;
    ~RawCoroutine()
    {
        if (handle)
        {
            // Destroying is valid only while the coroutine is suspended. RawEveryResume has no end
            // of its own, so this is where its frame goes.
            handle.destroy();
        }
    }

    std::coroutine_handle<promise_type> handle;
};

RawCoroutine RawEveryResume(std::int64_t& counter)
{
    for (;;)
    {
        ++counter;
        co_await std::suspend_always{};
    }
}

void BM_RoutineResume_RawCoroutine(benchmark::State& state)
{
    std::int64_t counter = 0;
    std::vector<RawCoroutine> coroutines;
    coroutines.reserve(RoutineCount);
    for (int i = 0; i < RoutineCount; ++i)
    {
        coroutines.push_back(RawEveryResume(counter));
    }
    for (auto _ : state)
    {
        for (const RawCoroutine& coroutine : coroutines)
        {
            // Each resume runs from one suspension to the next: one increment, then back here.
            coroutine.handle.resume();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * RoutineCount);
}
BENCHMARK(BM_RoutineResume_RawCoroutine);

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
        // Makes the compiler treat memory as observed after each round, so that it does not fold
        // the increments of many rounds into one.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * RoutineCount);
}
BENCHMARK(BM_RoutineResume_Baseline);

} // namespace
