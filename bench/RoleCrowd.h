#pragma once
// A crowd of roles on the open 1000 by 1000 map of the role tests, each with a loaded model playing its
// clips and a name plate: the scene of the world-frame and role-deletion benchmarks. Roles stand on a grid
// of tiles three apart, twenty to a row, so a walk of eight tiles along a row stays on open ground.
#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/log/CDebug.h"
#include "framework/resource/AnimationClipPool.h"
#include "game/app/Client.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/scene/SceneDefine.h"
#include "tests/game/role/RoleMapTestSupport.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace BenchCrowd
{

using CorvaFramework::Tile;
using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::Role;
using CorvaGame::SceneDefine;

constexpr int kWalk = 8;
constexpr float kTile = SceneDefine::GRID_SIZE_DISTANCE;

struct KernelModulesFirst
{
    KernelModulesFirst() { CorvaFramework::RegisterKernelModules(); }
};

// Built once per benchmark: the client over the map with its own role; AddCrowd brings the others.
class World final : private KernelModulesFirst, public RoleModelTesting::RoleModelFixture
{
public:
    struct Walker
    {
        Role* role = nullptr;
        Tile home;
        bool out = false;
    };

    // The framework, the map and the own role; false when any of them did not come up.
    bool Start()
    {
        SetUp();
        AddClips(1, {{eRoleMovement::STAND_W1, 200}, {eRoleMovement::WALK_W1, 202}});
        // Every model loads its shadow; without these the set-up logs a load error per role and the
        // frame runs without shadows.
        AddShadow();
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
        // The released client's level: the fixture's capture of every line would grow with each crowd
        // and put debug logging into the timed frames.
        CorvaFramework::CDebug::LogLv = CorvaFramework::LogLevel::OnlyError;
        Role* self = CorvaTest::RoleMap::Open();
        if (self == nullptr)
        {
            return false;
        }
        CorvaGame::SearchPath::Instance().SetScene(Managers::Scene()->Scene());
        // Out from behind the same-screen limit, as the shown-player pass leaves the own role.
        self->Data()->SetIsLimitVisible(true);
        walkers.push_back({self, self->Model()->LogicPos()});
        return true;
    }

    // NPCs up to `roles` with the own role, each with its model and plate loaded; false when they did
    // not all load. `generation` keeps the GUIDs of a new crowd apart from those of a deleted one.
    bool AddCrowd(int roles, uint64_t generation = 0)
    {
        const size_t first = walkers.size();
        for (int i = static_cast<int>(first); i < roles; ++i)
        {
            Role* role = Managers::Role()->CreateRole(eRoleType::Npc,
                                                      0x3000000000000001ull + generation * 0x100000ull + i);
            if (role == nullptr)
            {
                return false;
            }
            role->Data()->SetNickName("Npc" + std::to_string(i));
            const Tile home{470 + (i % 20) * 3, 352 + (i / 20) * 3};
            role->Model()->SetLocalPositionXZ(static_cast<float>(home.x) * kTile,
                                              static_cast<float>(home.z) * kTile);
            walkers.push_back({role, home});
        }
        // The own role takes its model with the first crowd, before the others, as they all load.
        for (size_t i = m_SelfModelSet ? first : 0; i < walkers.size(); ++i)
        {
            walkers[i].role->Model()->SetModel(1);
        }
        m_SelfModelSet = true;
        // The plates apply a few records a frame between them, so a larger crowd takes more frames.
        int frames = 0;
        const bool loaded = harness.RunUntil(
            [this, &frames]
            {
                ++frames;
                Managers::Role()->Update();
                return std::all_of(walkers.begin(), walkers.end(),
                                   [](const Walker& w)
                                   {
                                       return w.role->Model()->ModelCompleted() && w.role->Name()->IsInit() &&
                                              w.role->Name()->QueuedCount() == 0;
                                   });
            },
            1000 + 10 * roles);
        loadFrames = frames;
        return loaded;
    }

    // Forgets every walker but the own role, after the roles went.
    void ForgetCrowd()
    {
        walkers.resize(std::min<size_t>(walkers.size(), 1));
        m_Walking = false;
        m_Polled = kNone;
        m_Arrived.clear();
        m_Plated.clear();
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

    // Sends every role that has arrived to the other end of its segment. An NPC's arrival comes from its
    // walk's own end (the mover's end callback), as code that starts a walk learns of it, so the frame pays
    // for no poll of every role; a walk that did not start is asked again next frame, as a poll would. The
    // own role's walk ends on the server's answer, which no server gives here, so it alone is polled.
    void Walk()
    {
        if (!m_Walking)
        {
            m_Walking = true;
            for (size_t i = 0; i < walkers.size(); ++i)
            {
                m_Arrived.push_back(i);
            }
        }
        if (m_Polled < walkers.size() && !walkers[m_Polled].role->Pathfinding()->IsMoving())
        {
            m_Arrived.push_back(m_Polled);
            m_Polled = kNone;
        }
        // Arrivals during these walks' starts go to the emptied list, for the next frame.
        m_Sending.swap(m_Arrived);
        for (const size_t i : m_Sending)
        {
            Send(i);
        }
        m_Sending.clear();
    }

    // True when every role walks or is to be sent again: no walk ended without its end callback.
    bool NoWalkerStalled() const
    {
        for (size_t i = 0; i < walkers.size(); ++i)
        {
            if (i != m_Polled && !walkers[i].role->Pathfinding()->IsMoving() &&
                std::find(m_Arrived.begin(), m_Arrived.end(), i) == m_Arrived.end())
            {
                return false;
            }
        }
        return true;
    }

    // The records the plates hold queued. Only the colour changes below queue records once the crowd
    // has loaded, so only the plates given them are counted, each until its queue drains.
    size_t Queued()
    {
        size_t n = 0;
        m_Plated.erase(std::remove_if(m_Plated.begin(), m_Plated.end(),
                                      [this, &n](size_t i)
                                      {
                                          const size_t queued = walkers[i].role->Name()->QueuedCount();
                                          n += queued;
                                          return queued == 0;
                                      }),
                       m_Plated.end());
        return n;
    }

    // The walks sent since the start.
    int64_t Walks() const { return m_Walks; }

    // Every plate's queued records.
    size_t AllQueued() const
    {
        size_t n = 0;
        for (const Walker& walker : walkers)
        {
            n += walker.role->Name()->QueuedCount();
        }
        return n;
    }

    // Thirty plates take a colour change, a different thirty each tenth frame.
    void QueuePlateChanges(int64_t frame, int changes)
    {
        for (int i = 0; i < changes; ++i)
        {
            const size_t at =
                static_cast<size_t>((frame / 10 * changes + i) % static_cast<int64_t>(walkers.size()));
            walkers[at].role->Name()->SetNameColorByPkValue(frame % 20 == 0 ? 50 : 49);
            if (std::find(m_Plated.begin(), m_Plated.end(), at) == m_Plated.end())
            {
                m_Plated.push_back(at);
            }
        }
    }

    // The client's managers' update, then the engine's frame.
    void Frame()
    {
        CorvaGame::Client::Instance().Update();
        Step();
    }

    void EngineFrame() { Step(); }

    std::vector<Walker> walkers;
    // The frames the last crowd took to load.
    int loadFrames = 0;

private:
    void TestBody() override {}

    void Send(size_t i)
    {
        Walker& walker = walkers[i];
        walker.out = !walker.out;
        ++m_Walks;
        walker.role->Controller()->Walk(walker.home.x + (walker.out ? kWalk : 0), walker.home.z);
        CorvaGame::RolePathfinding* pathfinding = walker.role->Pathfinding();
        if (!pathfinding->IsMoving())
        {
            m_Arrived.push_back(i);
        }
        else if (walker.role->IsSelf())
        {
            m_Polled = i;
        }
        else
        {
            pathfinding->AddOnMoveEndCallback(pathfinding->MoveType(), [this, i] { m_Arrived.push_back(i); });
        }
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    bool m_SelfModelSet = false;
    int64_t m_Walks = 0;
    bool m_Walking = false;
    // The walking own role, polled for its arrival.
    size_t m_Polled = kNone;
    // The walkers to send on the next Walk, and those being sent.
    std::vector<size_t> m_Arrived;
    std::vector<size_t> m_Sending;
    // The walkers whose plates were given changes and may hold records.
    std::vector<size_t> m_Plated;
};

} // namespace BenchCrowd
