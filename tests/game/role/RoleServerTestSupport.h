#pragma once
// The client with its scene and role managers on their slots, connected to a loopback game server.

#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleServices.h"
#include "game/world/GameSceneManager.h"
#include "game/world/WorldServices.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace CorvaTest
{

class RoleServerFixture : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        RegisterManagers();
        NetManagerFixture::SetUp();
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
        ASSERT_NE(CorvaGame::Managers::Scene(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
    }
    void TearDown() override
    {
        NetManagerFixture::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }
    // Managers a test puts on their slots in place of the registered ones, before the client starts.
    virtual void RegisterManagers() {}

    static CorvaGame::RoleManager& Roles() { return *CorvaGame::Managers::Role(); }

    CorvaTest::GameServer server;
};

} // namespace CorvaTest
