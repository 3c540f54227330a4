// What the role layer installs for the layers below it when it registers.

#include <memory>
#include <string>

#include "game/archive/ArchiverHooks.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/SceneRoleHooks.h"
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

// The base view shows the pictures around where the followed role's model stands, between tiles too.
TEST_F(RoleServicesTest, TheFollowedRolePositionIsItsModelsLocalPosition)
{
    CorvaGame::Role* self = RoleMap::Open();
    ASSERT_NE(self, nullptr);
    const auto& followed = CorvaGame::SceneRoleHooks::Current().FollowedRolePosition;
    ASSERT_TRUE(followed);
    Platform::Engine::Vector3 position;

    self->Model()->SetLocalPositionXZ(83.3f, 61.7f);
    ASSERT_TRUE(followed(position));
    EXPECT_FLOAT_EQ(position.x, 83.3f);
    EXPECT_FLOAT_EQ(position.z, 61.7f);

    CorvaGame::Role* other =
        CorvaGame::Managers::Role()->CreateRole(CorvaGame::eRoleType::Player, 4294967298ull);
    ASSERT_NE(other, nullptr);
    other->Model()->SetLocalPositionXZ(140.5f, 20.25f);
    CorvaGame::Managers::Role()->CameraFollowID = 4294967298ull;
    ASSERT_TRUE(followed(position));
    EXPECT_FLOAT_EQ(position.x, 140.5f);
    EXPECT_FLOAT_EQ(position.z, 20.25f);
    CorvaGame::Managers::Role()->CameraFollowID = 0;
}

} // namespace
