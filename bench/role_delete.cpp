// Deleting every role but the own one, as leaving the game does, from a crowd of 300 or 3,000 roles (the
// argument) with loaded models and name plates, the crowd of the world-frame benchmark. Only the delete
// is timed; each iteration builds its crowd anew with the timer paused, and the engine frame after the
// delete (its deferred destroys) runs paused too. Deleting ten times the roles should cost about ten
// times as much: the goal holds 3,000 to at most twelve times 300.
//
// A delete touches nearly all of each role's memory (about 47 KB a role). Loading the crowd has just
// walked all of it, so 300 roles (14 MB) would start in the last-level cache and 3,000 (140 MB) in main
// memory, and the ratio would measure the cache's size rather than how the delete scales. So each timed
// delete starts with the caches flushed, as a client's drawing leaves them.
#include "bench/RoleCrowd.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

using BenchCrowd::World;
using CorvaGame::Managers;

// Twice the last-level cache, written a line at a time, leaves none of the crowd in any cache.
class CacheFlush
{
public:
    CacheFlush()
    {
        constexpr long kLeast = 32L << 20;
        constexpr long kMost = 512L << 20;
        const long reported = sysconf(_SC_LEVEL3_CACHE_SIZE);
        m_Lines.resize(static_cast<std::size_t>(std::min(2 * std::max(reported, kLeast), kMost)));
    }

    void operator()()
    {
        constexpr std::size_t kLine = 64;
        for (std::size_t i = 0; i < m_Lines.size(); i += kLine)
        {
            ++m_Lines[i];
        }
        benchmark::DoNotOptimize(m_Lines.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<unsigned char> m_Lines;
};

void BM_DeleteAllRole(benchmark::State& state)
{
    World world;
    if (!world.Start())
    {
        state.SkipWithError("the client did not start");
        world.Close();
        return;
    }
    const int roles = static_cast<int>(state.range(0));
    uint64_t generation = 0;
    CacheFlush flush;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!world.AddCrowd(roles, ++generation))
        {
            state.SkipWithError("the crowd did not load");
            break;
        }
        flush();
        state.ResumeTiming();
        Managers::Role()->DeleteAllRole(true);
        state.PauseTiming();
        world.ForgetCrowd();
        world.EngineFrame();
        state.ResumeTiming();
    }
    world.Close();
}
// Each iteration loads a whole crowd, so a fixed count keeps the run short.
BENCHMARK(BM_DeleteAllRole)->Arg(300)->Arg(3000)->Iterations(3)->Unit(benchmark::kMicrosecond);

} // namespace
