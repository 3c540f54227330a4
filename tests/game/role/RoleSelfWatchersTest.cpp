// The own role's stored health, mana and double experience listed as buffs and kept in step with their
// attributes by watchers that a repeated appear notice does not double.

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleNeighbours.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

#include <memory>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleManager;
using role_attr = CorvaGame::Logic_define::role_attr;

// Drives a real role manager through appear notices and attribute writes, then checks two results:
// the own role's buff list and the number of buff update messages. SetUp registers a handler that
// counts those messages, and Updates steps the harness before reading the count. Buff entries are
// read directly from the role's data, so a test can tell a changed list from a delivered message.
constexpr uint64_t kSelf = 4294967297ull;
// Both ids need more than 32 bits: 4294967297 is 2^32 + 1, so an id cut to 32 bits would become 1
// and fail the host check.
constexpr uint64_t kOther = 4294967298ull;

class RoleSelfWatchersTest : public EngineTest
{
protected:
    void SetUp() override
    {
        modules = std::make_unique<StartedKernelModules>(harness);
        roles = std::make_unique<RoleManager>();
        roles->Initialization();
        self = roles->CreateSelf(eRoleType::Player, kSelf);
        CorvaFramework::Modules::Message()->Register(
            CorvaGame::GM::NormalBuffUpdata, CorvaFramework::OnMessage(this, [this](const auto&) { ++updates; }));
    }
    void TearDown() override
    {
        // The roles go while the kernel modules still exist; the shared neighbours are then
        // emptied so nothing carries into the next test.
        roles->Release();
        roles.reset();
        CorvaGame::RoleNeighbours::Current() = {};
        modules.reset();
        EngineTest::TearDown();
    }
    // Buff notices delivered since the last call.
    int Updates()
    {
        // Messages are counted only once stepped; the exchange then zeroes the count, so each call
        // covers just its own stretch.
        Step(5);
        return std::exchange(updates, 0);
    }
    const CorvaGame::buff_info* Buff(uint16_t id) { return self->Data()->BuffData().Find(id); }

    std::unique_ptr<StartedKernelModules> modules;
    std::unique_ptr<RoleManager> roles;
    Role* self = nullptr;
    int updates = 0;
};

TEST_F(RoleSelfWatchersTest, StoredHealthAndManaAreBuffsWhilePositiveWithOneWatcherEach)
{
    self->Attribute()->Set(role_attr::role_hp_store, 500);
    roles->OnRecv_PlayerAppearNtf(kSelf);
    roles->OnRecv_PlayerAppearNtf(kSelf);
    EXPECT_EQ(Updates(), 6) << "buffs 4, 8 and 9 on each notice";
    ASSERT_NE(Buff(8), nullptr);
    EXPECT_EQ(Buff(8)->param, 500);
    EXPECT_EQ(Buff(8)->host, kSelf);
    // Buffs 4 and 9 are announced on each notice although their attributes are not positive and
    // nothing is listed.
    EXPECT_EQ(Buff(4), nullptr);
    EXPECT_EQ(Buff(9), nullptr);

    self->Attribute()->Set(role_attr::role_mp_store, 70);
    EXPECT_EQ(Updates(), 1) << "one watcher";
    ASSERT_NE(Buff(9), nullptr);
    EXPECT_EQ(Buff(9)->param, 70);
    EXPECT_EQ(Buff(9)->start_time, 0u);
    self->Attribute()->Set(role_attr::role_mp_store, 90);
    EXPECT_EQ(Buff(9)->param, 90);

    self->Attribute()->Set(role_attr::role_hp_store, 0);
    EXPECT_EQ(Buff(8), nullptr);
    // One message for mana going from 70 to 90 and one for health dropping to 0.
    EXPECT_EQ(Updates(), 2);
    self->Attribute()->Set(role_attr::role_double_exp_use, 30);
    ASSERT_NE(Buff(4), nullptr);
    EXPECT_EQ(Buff(4)->param, 30);
    EXPECT_EQ(Updates(), 1);
}

TEST_F(RoleSelfWatchersTest, AnotherPlayersNoticeOrAttributesChangeNothing)
{
    Role* other = roles->CreateRole(eRoleType::Player, kOther);
    other->Attribute()->Set(role_attr::role_hp_store, 500);
    roles->OnRecv_PlayerAppearNtf(kOther);
    other->Attribute()->Set(role_attr::role_hp_store, 600);
    // Calls the manager's handler directly, so another role's id must be turned away there even
    // without a watcher.
    roles->OnRoleAttributeChange(role_attr::role_hp_store, kOther, 0, 0);
    EXPECT_EQ(Updates(), 0);
    EXPECT_EQ(other->Data()->BuffData().Count(), 0);
    EXPECT_EQ(Buff(8), nullptr);
}

} // namespace
} // namespace CorvaTest
