// Deleting every role but the own one, as leaving the game does, from a crowd of 300 or 3,000 roles (the
// argument) with loaded models and name plates, the crowd of the world-frame benchmark. Only the delete
// is timed; each iteration builds its crowd anew with the timer paused, and the engine frame after the
// delete (its deferred destroys) runs paused too. Deleting ten times the roles should cost about ten
// times as much: the goal holds 3,000 to at most twelve times 300.
#include "bench/RoleCrowd.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using BenchCrowd::World;
using CorvaGame::Managers;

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
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!world.AddCrowd(roles, ++generation))
        {
            state.SkipWithError("the crowd did not load");
            break;
        }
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
