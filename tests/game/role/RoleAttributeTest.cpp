// Attribute reports: what each Set tells the subscribers of one attribute, and the side effects of the
// serial number, the GM level, the movement-control mode and the walking speed.

#include "tests/game/role/RoleTestSupport.h"

#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RolePathfinding.h"

#include <climits>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleAttribute;
using role_attr = CorvaGame::Logic_define::role_attr;
using role_attr_ext = CorvaGame::Logic_define::role_attr_ext;

struct Watcher
{
    void OnChange(role_attr att, uint64_t guid, int32_t oldValue, int32_t newValue)
    {
        reports.push_back(std::to_string(static_cast<int>(att)) + "@" + std::to_string(guid) + ":(" +
                          std::to_string(oldValue) + "," + std::to_string(newValue) + ")");
    }
    void OnExtChange(role_attr_ext att, uint64_t, int64_t oldValue, int64_t newValue)
    {
        reports.push_back("ext" + std::to_string(static_cast<int>(att)) + ":(" + std::to_string(oldValue) +
                          "," + std::to_string(newValue) + ")");
    }
    std::vector<std::string> reports;
};

class RoleAttributeTest : public RoleTest
{
protected:
    Role* self = nullptr;
    Role* other = nullptr;

    void SetUp() override
    {
        RoleTest::SetUp();
        self = registry.Add(eRoleType::Player, 4294967297ull, true);
        other = registry.Add(eRoleType::Player, 4294967298ull);
    }
};

TEST_F(RoleAttributeTest, ReportsOfSuccessiveSets)
{
    const struct
    {
        const char* name;
        bool onSelf;
        role_attr att;
        std::vector<int32_t> sets;
        std::vector<std::string> reports;
        int32_t stored;
    } cases[] = {
        {"first set of 0 reports once", false, role_attr::role_level, {0, 0}, {"0@4294967298:(0,0)"}, 0},
        {"first set reports (0, v)",
         false,
         role_attr::role_hp,
         {40, 40, 41},
         {"51@4294967298:(0,40)", "51@4294967298:(40,41)"},
         41},
        {"serial number offset", false, role_attr::role_sn, {5, 5}, {"18@4294967298:(0,1000005)"}, 1000005},
        {"serial number wraps",
         false,
         role_attr::role_sn,
         {INT_MAX},
         {"18@4294967298:(0,-2146483649)"},
         -2146483649},
        {"another player's gm level is dropped", false, role_attr::role_gm_level, {3}, {}, 0},
        {"own gm level is kept", true, role_attr::role_gm_level, {3}, {"141@4294967297:(0,3)"}, 3},
    };
    for (const auto& c : cases)
    {
        Role* role = c.onSelf ? self : other;
        role->Attribute()->OnClear();
        Watcher watcher;
        role->Attribute()->RegisterNotify(c.att, &watcher, &Watcher::OnChange);
        for (const int32_t value : c.sets)
        {
            role->Attribute()->Set(c.att, value);
        }
        EXPECT_EQ(watcher.reports, c.reports) << c.name;
        EXPECT_EQ(role->Attribute()->Get(c.att), c.stored) << c.name;
        role->Attribute()->UnRegisterNotify(c.att, &watcher, &Watcher::OnChange);
    }
}

TEST_F(RoleAttributeTest, RegisteringTwice)
{
    Watcher watcher;
    Watcher second;
    RoleAttribute& attribute = *other->Attribute();
    attribute.RegisterNotify(role_attr::role_pk, &watcher, &Watcher::OnChange);
    attribute.RegisterNotify(role_attr::role_pk, &watcher, &Watcher::OnChange);
    attribute.Set(role_attr::role_pk, 1);
    EXPECT_EQ(watcher.reports.size(), 1u) << "one callback registered twice is kept once";

    attribute.RegisterNotify(role_attr::role_pk, &second, &Watcher::OnChange);
    attribute.RegisterNotify(role_attr::role_pk, &watcher, &Watcher::OnChange);
    attribute.Set(role_attr::role_pk, 2);
    EXPECT_EQ(watcher.reports.size(), 3u) << "into a set of several a copy is added";

    attribute.RegisterExtNotify(role_attr_ext::role_gold, &watcher, &Watcher::OnExtChange);
    attribute.RegisterExtNotify(role_attr_ext::role_gold, &watcher, &Watcher::OnExtChange);
    watcher.reports.clear();
    attribute.Set(role_attr_ext::role_gold, int64_t{1} << 40);
    EXPECT_EQ(watcher.reports,
              (std::vector<std::string>{"ext4:(0,1099511627776)", "ext4:(0,1099511627776)"}));

    attribute.UnRegisterNotify(role_attr::role_pk, &watcher, &Watcher::OnChange);
    attribute.UnRegisterNotify(role_attr::role_pk, &watcher, &Watcher::OnChange);
    attribute.UnRegisterNotify(role_attr::role_pk, &second, &Watcher::OnChange);
    watcher.reports.clear();
    attribute.Set(role_attr::role_pk, 3);
    EXPECT_TRUE(watcher.reports.empty());
    EXPECT_EQ(second.reports.size(), 1u);
}

TEST_F(RoleAttributeTest, MovementControlAndSpeed)
{
    RoleAttribute& attribute = *self->Attribute();
    const struct
    {
        int32_t mode;
        bool off;
        bool automatic;
    } modes[] = {{2, true, true}, {1, true, false}, {0, false, false}};
    for (const auto& m : modes)
    {
        attribute.Set(role_attr::role_off_active_move, m.mode);
        EXPECT_EQ(attribute.Is_Role_off_active_move(), m.off) << m.mode;
        EXPECT_EQ(self->Data()->IsAutoGame(), m.automatic) << m.mode;
        EXPECT_EQ(self->Data()->IsMoveAble(), !m.off) << m.mode;
    }

    Watcher watcher;
    attribute.RegisterNotify(role_attr::role_move_speed, &watcher, &Watcher::OnChange);
    attribute.Set(role_attr::role_move_speed, 32);
    self->Pathfinding()->SetMoveSpeed(0);
    attribute.Set(role_attr::role_move_speed, 32);
    EXPECT_FLOAT_EQ(self->Pathfinding()->MoveSpeed(), 2.0f) << "an unchanged speed is applied again";
    EXPECT_EQ(watcher.reports.size(), 1u);
    attribute.Set(role_attr::role_move_speed, 0);
    EXPECT_FLOAT_EQ(self->Pathfinding()->MoveSpeed(), 6.25f);
}

TEST_F(RoleAttributeTest, ClearedRoleReadsZeroAndCallsNobody)
{
    Watcher watcher;
    RoleAttribute& attribute = *other->Attribute();
    attribute.RegisterNotify(role_attr::role_level, &watcher, &Watcher::OnChange);
    attribute.Set(role_attr::role_level, 9);
    attribute.Set(role_attr_ext::role_gold_deposit, 77);
    EXPECT_EQ(attribute.GetDepositGold(), 77u);
    attribute.OnClear();
    EXPECT_EQ(attribute.Get(role_attr::role_level), 0);
    EXPECT_EQ(attribute.Get(role_attr_ext::role_gold_deposit), 0);
    watcher.reports.clear();
    attribute.Set(role_attr::role_level, 10);
    EXPECT_TRUE(watcher.reports.empty());
}

TEST_F(RoleAttributeTest, AttributeIdsFromTheWireOutsideTheEnumeration)
{
    RoleAttribute& attribute = *other->Attribute();
    attribute.Set(uint16_t{65535}, int32_t{4});
    attribute.Set(uint16_t{65535}, int64_t{5});
    EXPECT_EQ(attribute.Get(static_cast<role_attr>(65535)), 4);
    EXPECT_EQ(attribute.Get(static_cast<role_attr_ext>(65535)), 5);
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// Deletes the role it watches from inside the report, as a script reacting to a change may.
struct Deleter
{
    void OnChange(role_attr, uint64_t, int32_t, int32_t newValue)
    {
        seen = newValue;
        moveOff = role->Attribute()->Is_Role_off_active_move();
        Role::Delete(role);
    }
    Role::Ptr role;
    int32_t seen = -1;
    bool moveOff = false;
};

TEST_F(RoleAttributeTest, ASubscriberMayDeleteTheRoleDuringItsReport)
{
    for (const role_attr att :
         {role_attr::role_off_active_move, role_attr::role_sn, role_attr::role_move_speed})
    {
        Deleter deleter;
        deleter.role = Role::Create(eRoleType::Player, 4294967299ull, false);
        Role* kept = deleter.role.get();
        auto keep = deleter.role;
        deleter.role->Attribute()->RegisterNotify(att, &deleter, &Deleter::OnChange);
        deleter.role->Attribute()->Set(att, 2);
        EXPECT_NE(deleter.seen, -1) << static_cast<int>(att);
        EXPECT_EQ(deleter.moveOff, att == role_attr::role_off_active_move)
            << "the new mode is readable in the report";
        EXPECT_TRUE(kept->Elements().empty());
    }
}

} // namespace
} // namespace CorvaTest
