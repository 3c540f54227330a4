#pragma once
// The client with its scene and role managers over a running map of 1000 by 1000 tiles on a 1280 by 720
// screen, and the own role in the middle of it with its camera on it, so every screen point is a cell of
// the map and the own view is around the role. Needs the framework started.

#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/RoleServices.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/GameSceneManager.h"
#include "game/world/WorldServices.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/PollUntil.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace CorvaTest
{

class RoleMap
{
public:
    static constexpr uint64_t SelfID = 4294967297ull;
    static constexpr float SelfX = 80.0f;
    static constexpr float SelfZ = 60.0f;

    // The own role, or none (a failed assertion) when a manager is missing.
    static CorvaGame::Role* Open()
    {
        using CorvaGame::Managers;
        using CorvaGame::SceneDefine;
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::Client::Instance().OnInitialization();
        EXPECT_NE(Managers::Scene(), nullptr);
        EXPECT_NE(Managers::Role(), nullptr);
        if (Managers::Scene() == nullptr || Managers::Role() == nullptr)
        {
            return nullptr;
        }
        Platform::Engine::Screen::SetResolution(1280, 720);
        CorvaGame::GameScene& scene = *Managers::Scene()->Scene();
        scene.Data().LogicData().SetTileXZ(1000, 1000);
        scene.Data().LogicData().SetMapTileXZ(1000, 1000);
        scene.InitMapData(SceneDefine::CAMERA_SIZE);
        Managers::Scene()->SetScreenHalfPixSize(scene.ScreenHalfPixSize());
        Managers::Scene()->SetState(SceneDefine::SceneState::Running);
        CorvaGame::Role* self = Managers::Role()->CreateSelf(CorvaGame::eRoleType::Player, SelfID);
        if (self != nullptr)
        {
            self->Model()->SetLocalPositionXZ(SelfX, SelfZ);
            self->Camera()->OnUpdate();
        }
        return self;
    }

    static void Close()
    {
        if (CorvaGame::Managers::Role() != nullptr)
        {
            CorvaGame::Managers::Role()->DeleteAllRole(false);
        }
        CorvaGame::Client::Instance().Release();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }
};

// Counts the path worker's stored results, so a test delivers a search only once it is done.
class StoredSearchResults
{
public:
    void Reach(CorvaGame::SearchPath::WorkerStep step)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (step == CorvaGame::SearchPath::WorkerStep::AfterStore)
        {
            ++m_Stored;
            m_Changed.notify_all();
        }
    }
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, CorvaTest::kSoon, [&] { return m_Stored >= count; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    int m_Stored = 0;
};

} // namespace CorvaTest
