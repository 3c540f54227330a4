// What a refused value costs once its site's line of the second is written: the call that is held
// back and counted, against a bare atomic count of the same calls.
#include "framework/log/ReceivedValueLine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

namespace
{

void BM_HeldRefusal(benchmark::State& state)
{
    static CorvaFramework::ReceivedValueLine s_site;
    int32_t value = 0;
    for (auto _ : state)
    {
        s_site.Error("MoveNtf: tile {0} is outside the map", ++value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeldRefusal);
BENCHMARK(BM_HeldRefusal)->Threads(4);

void BM_HeldRefusal_Baseline(benchmark::State& state)
{
    static std::atomic<uint64_t> s_count{0};
    for (auto _ : state)
    {
        s_count.fetch_add(1, std::memory_order_relaxed);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeldRefusal_Baseline);
BENCHMARK(BM_HeldRefusal_Baseline)->Threads(4);

} // namespace
