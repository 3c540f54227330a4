// What the role layer installs for the layers below it when it registers.

#include <memory>
#include <string>

#include "game/archive/ArchiverHooks.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleMapTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaTest::RoleMap;

class RoleServicesTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override { modules = std::make_unique<CorvaTest::StartedKernelModules>(harness); }
    void TearDown() override
    {
        RoleMap::Close();
        modules.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
};

// The archivers keep chat commands per own role: they read its nickname, and none without the role.
TEST_F(RoleServicesTest, TheArchiversReadTheOwnRolesNickname)
{
    CorvaGame::Role* self = RoleMap::Open();
    ASSERT_NE(self, nullptr);
    const auto& nickname = CorvaGame::ArchiverHooks::Current().SelfNickName;
    ASSERT_TRUE(nickname);
    self->Data()->SetNickName("Sample");
    EXPECT_EQ(nickname(), "Sample");
    CorvaGame::Managers::Role()->DeleteRole(RoleMap::SelfID);
    EXPECT_EQ(nickname(), "");
}

} // namespace
