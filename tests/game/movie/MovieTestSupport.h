#pragma once
// The movie manager on a running framework with real LuaJIT and the client kernel's role manager, the own
// role and one other role made, and a story script in the movie folder whose main stages an effect on
// the other role.

#include "framework/app/KernelModules.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/Managers.h"
#include "game/marriage/MarriageHooks.h"
#include "game/marriage/MarriageServices.h"
#include "game/movie/MovieManager.h"
#include "game/movie/MovieServices.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleEvent.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/WindowScriptFixture.h"
#include "tests/game/app/PendingServerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest::MovieSupport
{

using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::MovieManager;
using CorvaGame::Role;

constexpr uint64_t kSelf = 5000;
constexpr uint64_t kOther = 5001;

constexpr const char* kMain = R"lua(function Main() end
function OnLevelWasLoaded() end
)lua";

// A story script as the movie folder holds it: its main stages an effect on the other role.
constexpr const char* kWedding = R"lua(Wedding = {}
function Wedding.main()
  MOVIE_LOG = (MOVIE_LOG or "") .. "Wedding.main " .. CL.CreateEffect("30001", 5001, 0, 1.5) .. "|"
end
)lua";

// Updates the framework, and with it the frame timers, each engine frame.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class MovieFixture : public WindowScriptFixture
{
protected:
    void SetUp() override
    {
        WindowScriptFixture::SetUp();
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        CorvaGame::RegisterGameServices();
        CorvaGame::RegisterMovieServices();
        PendingServerList::Install();
        StartWithScripts({{"Script/Script/Main.lua", kMain}, {"Script/Movie/Wedding.lua", kWedding}}, {});
        ASSERT_FALSE(HasFatalFailure());
        auto row = std::make_shared<::LuaFileCorrespondence>();
        row->fileName = "Wedding.lua";
        row->luafile = "Script/Movie/Wedding.lua";
        ::LuaFileCorrespondenceDataPool::Instance().Add(row->fileName, row);

        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        CorvaGame::Client::Instance().OnInitialization();
        roles = Managers::Role();
        ASSERT_NE(roles, nullptr);
        self = roles->CreateSelf(eRoleType::Player, kSelf);
        other = roles->CreateRole(eRoleType::Player, kOther);
        ASSERT_TRUE(self != nullptr && other != nullptr);
    }

    void TearDown() override
    {
        if (CorvaGame::Client::Exists())
        {
            CorvaGame::Client::Instance().Release();
        }
        WindowScriptFixture::TearDown();
    }

    // The current scene's effect anchor.
    Platform::Engine::SceneObject& Anchor()
    {
        Platform::Engine::SceneObject* node = Platform::Engine::SceneObject::Create("SceneEffect");
        node->AddComponent<CorvaGame::SceneEffectObjsFlag>();
        EXPECT_NE(CorvaGame::SceneEffectObjsFlag::Instance(), nullptr);
        return *node;
    }

    static MovieManager& Movie() { return MovieManager::Instance(); }
    static CorvaFramework::FrameTimerModule& Timer() { return *CorvaFramework::Modules::FrameTimer(); }

    std::string LuaLog() { return Lua("return MOVIE_LOG or ''"); }

    CorvaGame::RoleManager* roles = nullptr;
    Role* self = nullptr;
    Role* other = nullptr;
};

} // namespace CorvaTest::MovieSupport
