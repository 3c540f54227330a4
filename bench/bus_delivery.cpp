// Messages per second through the framework message bus (queued Send, delivered by the bus's frame routine
// to one handler), against:
// - the floor of any queued delivery that other threads may feed: one locked push of the bare value per
//   message, one locked swap per frame, a direct call — the goal's baseline;
// - a textbook queued bus of standard parts (a locked queue of messages with std::any arguments, a handler
//   table, std::function handlers), shown beside it;
// - calling the handler's work directly with the value (the physical limit, no queue at all).
#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MessageModule.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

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

void BM_BusDelivery_DirectCall(benchmark::State& state)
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
BENCHMARK(BM_BusDelivery_DirectCall);

struct PlainMessage
{
    int32_t id = 0;
    std::vector<std::pair<std::any, std::any>> args;
};

void BM_BusDelivery_StdAnyBus(benchmark::State& state)
{
    Receiver receiver;
    std::mutex lock;
    std::deque<std::unique_ptr<PlainMessage>> queue;
    std::unordered_map<int32_t, std::vector<std::function<void(const PlainMessage&)>>> handlers;
    handlers[kId].emplace_back([&receiver](const PlainMessage& message)
                               { receiver.sum += std::any_cast<int>(message.args[0].second); });
    std::deque<std::unique_ptr<PlainMessage>> frame;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            auto message = std::make_unique<PlainMessage>();
            message->id = kId;
            message->args.emplace_back(0, i);
            std::lock_guard guard(lock);
            if (handlers.contains(kId))
            {
                queue.push_back(std::move(message));
            }
        }
        {
            std::lock_guard guard(lock);
            frame.swap(queue);
        }
        for (const auto& message : frame)
        {
            for (const auto& handler : handlers.at(message->id))
            {
                handler(*message);
            }
        }
        frame.clear();
    }
    benchmark::DoNotOptimize(receiver.sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BusDelivery_StdAnyBus);

void BM_BusDelivery_LockedPushFloor(benchmark::State& state)
{
    Receiver receiver;
    std::mutex lock;
    std::vector<std::pair<int32_t, int>> queue;
    std::vector<std::pair<int32_t, int>> frame;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            std::lock_guard guard(lock);
            queue.emplace_back(kId, i);
        }
        {
            std::lock_guard guard(lock);
            frame.swap(queue);
        }
        for (const auto& [id, value] : frame)
        {
            (receiver.*g_Direct)(value);
        }
        frame.clear();
    }
    benchmark::DoNotOptimize(receiver.sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BusDelivery_LockedPushFloor);

} // namespace
