// Messages per second through the framework message bus (queued Send, delivered by the bus's frame routine
// to one handler), against calling the handler's work directly with the value, no message or parameter
// allocation (the physical limit).
#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MessageModule.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace
{

using namespace CorvaFramework;

constexpr int kBatch = 1000;
constexpr int32_t kId = 10000100;

struct Receiver
{
    int64_t sum = 0;
    void OnMessage(const BaseMessage& message) { sum += message.Get<int>(0); }
    void OnValue(int value) { sum += value; }
};

// Called through a pointer the compiler cannot see through, so the direct call stays a call.
void (Receiver::*volatile g_Direct)(int) = &Receiver::OnValue;

void BM_BusDelivery(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corva-bench-bus-delivery";
    Receiver receiver;
    ClassState::ResetAll(); // each run starts from a fresh engine's state, as the test harness does
    {
        Platform::Engine::EngineOptions options;
        options.persistentDataPath = folder / "persistent";
        options.streamingAssetsPath = folder / "streaming";
        options.consoleLog = false;
        Platform::Engine::EngineInstance engine(std::move(options));
        MessageModule bus;
        bus.Initialization();
        CoroutineUtility::Instance()->StartRoutine([&]() -> Platform::Routine { co_await bus.Start(); });
        engine.Step();
        bus.Register(kId, OnMessage(&receiver, &Receiver::OnMessage));
        for (auto _ : state)
        {
            for (int i = 0; i < kBatch; ++i)
            {
                bus.Send(kId, i);
            }
            engine.Step(); // the default budget delivers the whole batch
        }
        engine.Shutdown();
    }
    ClassState::ResetAll();
    benchmark::DoNotOptimize(receiver.sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_BusDelivery);

void BM_BusDelivery_Baseline(benchmark::State& state)
{
    Receiver receiver;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            (receiver.*g_Direct)(i);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(receiver.sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BusDelivery_Baseline);

} // namespace
