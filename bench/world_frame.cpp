// One whole world frame with a crowd: 300 roles on the open 1000 by 1000 map, each with a loaded model
// playing its clips, a name plate, and a walk back and forth between two tiles eight apart on the path
// service; every tenth frame thirty plates take a colour change, so the plates' shared budget is spent.
// The frame is the client's managers' update (the roles and their elements) and the engine's frame.
//
// The baseline is the same scene with the roles standing, where a plain loop writes what the role layer
// writes each frame: every model's position along its segment, the time of its playing clip, and its
// name text's place at the plate anchor; then the same engine frame. The ratio is what the role layer
// costs over the writes it makes. The counter holds the most plate records applied in one frame (at most
// ten).
#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/model/CGameObject.h"
#include "framework/resource/AnimationClipPool.h"
#include "game/app/Client.h"
#include "game/app/Managers.h"
#include "game/role/Role.h"
#include "game/role/RoleAnimation.h"
#include "game/role/RoleController.h"
#include "game/role/RoleData.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleModel.h"
#include "game/role/RoleName.h"
#include "game/role/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneDefine.h"
#include "game/world/SearchPath.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Transform.h"
#include "tables/scenes.h"
#include "tests/game/role/RoleMapTestSupport.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using CorvaFramework::Tile;
using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::Role;
using CorvaGame::SceneDefine;
using Platform::Engine::Vector3;

constexpr int kRoles = 300;
constexpr int kWalk = 8;
constexpr int kPlateChanges = 30;
constexpr float kTile = SceneDefine::GRID_SIZE_DISTANCE;

struct KernelModulesFirst
{
    KernelModulesFirst() { CorvaFramework::RegisterKernelModules(); }
};

// The crowd over the role tests' model bundles and map; built once per benchmark.
class World final : private KernelModulesFirst, public RoleModelTesting::RoleModelFixture
{
public:
    struct Walker
    {
        Role* role = nullptr;
        Tile home;
        bool out = false;
    };

    bool Open()
    {
        SetUp();
        AddClips(1, {{eRoleMovement::STAND_W1, 200}, {eRoleMovement::WALK_W1, 202}});
        // Every model loads its shadow; without these the set-up logs a load error per role and the
        // frame runs without shadows.
        AddBundle(CorvaGame::RoleModel::SHADOW_RES, "Texture/Shadow", "Assets/Texture/shadow.png",
                  {{"texture", "shadow", "pixels"}});
        AddBundle(SceneDefine::SHADOW_SHADER, "Shader/Shadow", "Assets/Shader/shadow.shader",
                  {{"shader", "shadow", "name=Role/Shadow"}});
        bool created = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&created]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                created = true;
            });
        if (!harness.RunUntil([&] { return created; }, 20))
        {
            return false;
        }
        Role* self = CorvaTest::RoleMap::Open();
        if (self == nullptr)
        {
            return false;
        }
        CorvaGame::SearchPath::Instance().SetScene(Managers::Scene()->Scene());
        // Out from behind the same-screen limit, as the shown-player pass leaves the own role.
        self->Data()->SetIsLimitVisible(true);
        walkers.push_back({self, self->Model()->LogicPos()});
        for (int i = 1; i < kRoles; ++i)
        {
            Role* role = Managers::Role()->CreateRole(eRoleType::Npc, 0x3000000000000001ull + i);
            role->Data()->SetNickName("Npc" + std::to_string(i));
            const Tile home{470 + (i % 20) * 3, 352 + (i / 20) * 3};
            role->Model()->SetLocalPositionXZ(static_cast<float>(home.x) * kTile,
                                              static_cast<float>(home.z) * kTile);
            walkers.push_back({role, home});
        }
        for (const Walker& walker : walkers)
        {
            walker.role->Model()->SetModel(1);
        }
        return harness.RunUntil(
            [this]
            {
                Managers::Role()->Update();
                return std::all_of(walkers.begin(), walkers.end(),
                                   [](const Walker& w)
                                   {
                                       return w.role->Model()->ModelCompleted() && w.role->Name()->IsInit() &&
                                              w.role->Name()->QueuedCount() == 0;
                                   });
            },
            3000);
    }

    void Close()
    {
        CorvaGame::SearchPath::Instance().Exit();
        CorvaGame::SearchPath::Instance().SetScene(nullptr);
        CorvaTest::RoleMap::Close();
        CorvaFramework::AnimationClipPool::Clear();
        RoleAnimConfigDataPool::Instance().Clear();
        TearDown();
    }

    // Sends every role that has arrived to the other end of its segment.
    void Walk()
    {
        for (Walker& walker : walkers)
        {
            if (!walker.role->Pathfinding()->IsMoving())
            {
                walker.out = !walker.out;
                walker.role->Controller()->Walk(walker.home.x + (walker.out ? kWalk : 0), walker.home.z);
            }
        }
    }

    size_t Queued() const
    {
        size_t n = 0;
        for (const Walker& walker : walkers)
        {
            n += walker.role->Name()->QueuedCount();
        }
        return n;
    }

    void QueuePlateChanges(int64_t frame)
    {
        for (int i = 0; i < kPlateChanges; ++i)
        {
            walkers[static_cast<size_t>((frame / 10 * kPlateChanges + i) % kRoles)]
                .role->Name()
                ->SetNameColorByPkValue(frame % 20 == 0 ? 50 : 49);
        }
    }

    void Frame()
    {
        CorvaGame::Client::Instance().Update();
        Step();
    }

    void EngineFrame() { Step(); }

    std::vector<Walker> walkers;

private:
    void TestBody() override {}
};

void BM_WorldFrame(benchmark::State& state)
{
    World world;
    if (!world.Open())
    {
        state.SkipWithError("the crowd did not load");
        world.Close();
        return;
    }
    int64_t frame = 0;
    size_t most = 0;
    for (auto _ : state)
    {
        world.Walk();
        if (frame % 10 == 0)
        {
            world.QueuePlateChanges(frame);
        }
        const size_t before = world.Queued();
        world.Frame();
        most = std::max(most, before - std::min(before, world.Queued()));
        ++frame;
    }
    state.counters["plate_records_max_per_frame"] = static_cast<double>(most);
    if (most > static_cast<size_t>(CorvaGame::RoleName::roleNameInvokeLimitCnt))
    {
        state.SkipWithError("the plates applied more records in one frame than their budget");
    }
    world.Close();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldFrame_Baseline(benchmark::State& state)
{
    World world;
    if (!world.Open())
    {
        state.SkipWithError("the crowd did not load");
        world.Close();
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
BENCHMARK(BM_WorldFrame_Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
