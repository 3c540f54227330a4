// One whole world frame with a crowd of 300 or 3,000 roles (the argument) on the open 1000 by 1000 map,
// each with a loaded model playing its clips and a name plate. The frame is the client's managers'
// update (the roles and their elements) and the engine's frame.
//
// BM_WorldFrame: every role walks back and forth between two tiles eight apart on the path service, and
// every tenth frame thirty plates take a colour change, so the plates' shared budget is spent. The
// benchmark learns of arrivals from each walk's end and counts only the plates it changed, so its own
// bookkeeping stays out of the frame. The counters hold the most plate records applied in one frame (at
// most ten) and the walks sent per frame.
// BM_WorldFrame_Idle: the same crowd standing with nothing changing: what the role layer costs a frame
// while there is nothing for it to do.
//
// The baseline (the floor) is the same scene with the roles standing, where a plain loop writes what the
// role layer writes each frame for a walking role: every model's position along its segment, the time of
// its playing clip, and its name text's place at the plate anchor; then the same engine frame. The
// ratio is what the role layer costs over the writes it makes; an idle frame should cost no more than
// those writes.
#include "bench/RoleCrowd.h"
#include "framework/model/CGameObject.h"
#include "game/role/core/RoleAnimation.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using BenchCrowd::kTile;
using BenchCrowd::kWalk;
using BenchCrowd::World;
using CorvaGame::Role;
using CorvaGame::SceneDefine;
using Platform::Engine::Vector3;

constexpr int kPlateChanges = 30;

// The crowd of the benchmark's argument; false (the benchmark skipped) when it did not load.
bool OpenCrowd(World& world, benchmark::State& state)
{
    if (!world.Start() || !world.AddCrowd(static_cast<int>(state.range(0))))
    {
        state.SkipWithError("the crowd did not load");
        world.Close();
        return false;
    }
    state.counters["crowd_load_frames"] = world.loadFrames;
    return true;
}

void BM_WorldFrame(benchmark::State& state)
{
    World world;
    if (!OpenCrowd(world, state))
    {
        return;
    }
    int64_t frame = 0;
    size_t most = 0;
    for (auto _ : state)
    {
        world.Walk();
        if (frame % 10 == 0)
        {
            world.QueuePlateChanges(frame, kPlateChanges);
        }
        const size_t before = world.Queued();
        world.Frame();
        const size_t after = world.Queued();
        most = std::max(most, before - std::min(before, after));
        ++frame;
    }
    state.counters["plate_records_max_per_frame"] = static_cast<double>(most);
    state.counters["walks_per_frame"] =
        frame > 0 ? static_cast<double>(world.Walks()) / static_cast<double>(frame) : 0.0;
    if (!world.NoWalkerStalled())
    {
        state.SkipWithError("a walk ended without its end callback");
    }
    if (world.AllQueued() != world.Queued())
    {
        state.SkipWithError("a plate given no change holds records");
    }
    if (most > static_cast<size_t>(CorvaGame::RoleName::roleNameInvokeLimitCnt))
    {
        state.SkipWithError("the plates applied more records in one frame than their budget");
    }
    world.Close();
}
BENCHMARK(BM_WorldFrame)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_WorldFrame_Idle(benchmark::State& state)
{
    World world;
    if (!OpenCrowd(world, state))
    {
        return;
    }
    for (auto _ : state)
    {
        world.Frame();
    }
    world.Close();
}
BENCHMARK(BM_WorldFrame_Idle)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_WorldFrame_Baseline(benchmark::State& state)
{
    World world;
    if (!OpenCrowd(world, state))
    {
        return;
    }
    struct Plain
    {
        Platform::Engine::Transform* model = nullptr;
        Platform::Engine::Transform* name = nullptr;
        Platform::Engine::AnimationState* clip = nullptr;
        Vector3 from;
        Vector3 to;
    };
    std::vector<Plain> plain;
    for (const World::Walker& walker : world.walkers)
    {
        Role* role = walker.role;
        Plain p;
        p.model = role->Model()->Go()->GetTransform();
        p.name = role->Name()->NameObject()->GetTransform();
        p.clip = role->Animation()->animation()->GetState(
            std::to_string(static_cast<int>(eRoleMovement::STAND_W1)));
        p.from = role->Model()->LocalPosition();
        p.to = p.from + Vector3{kWalk * kTile, 0.0f, 0.0f};
        plain.push_back(p);
    }
    const Vector3 nameOffset{0.0f, 0.155f, -0.27f};
    int64_t frame = 0;
    for (auto _ : state)
    {
        const float t = static_cast<float>(frame % 60) / 60.0f;
        for (Plain& p : plain)
        {
            const Vector3 at = p.from + (p.to - p.from) * t;
            p.model->SetLocalPosition(at);
            if (p.clip != nullptr)
            {
                p.clip->time += 1.0f / 30.0f;
            }
            const Vector3 anchor{at.x, at.y,
                                 at.z / SceneDefine::SCALE_Z - CorvaGame::RoleName::HeightDistance};
            p.name->SetPosition(anchor + nameOffset);
        }
        benchmark::DoNotOptimize(plain.data());
        world.EngineFrame();
        ++frame;
    }
    world.Close();
}
BENCHMARK(BM_WorldFrame_Baseline)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
