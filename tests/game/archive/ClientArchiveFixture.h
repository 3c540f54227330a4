#pragma once
// The client's own archive manager, on a started client with the archive, settings and role layers
// registered: the managers the archivers' hooks reach are the client's, as in game.

#include <memory>

#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/settings/SettingsServices.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace ArchiveTest
{

class ClientArchiveFixture : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        CorvaGame::RegisterArchiveServices();
        CorvaGame::RegisterSettingsServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Archiver(), nullptr);
    }
    void TearDown() override
    {
        CorvaTest::OwnRole::DeleteRoles();
        CorvaGame::Client::Instance().Release();
        Step();
        CorvaTest::OwnRole::Forget();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        kernel.reset();
        EngineTest::TearDown();
    }
    // The archive manager of the client started anew (its released managers gone at the frame's end),
    // before and after the start-up's archive load.
    CorvaGame::ArchiverManager* Fresh()
    {
        CorvaTest::OwnRole::DeleteRoles();
        CorvaGame::Client::Instance().Release();
        Step();
        CorvaGame::Client::ResetInstanceForTests();
        CorvaGame::Client::Instance().OnInitialization();
        EXPECT_NE(CorvaGame::Managers::Archiver(), nullptr);
        return CorvaGame::Managers::Archiver();
    }
    CorvaGame::ArchiverManager* Loaded()
    {
        CorvaGame::ArchiverManager* manager = Fresh();
        if (manager != nullptr)
        {
            manager->Load();
        }
        return manager;
    }

    CorvaTest::OwnRole ownRole;
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
};

} // namespace ArchiveTest
