// The equipment-to-model mapping over the item and equipment tables.

#include "game/role/RoleUtility.h"
#include "tables/items.h"
#include "tables/scenes.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using CorvaGame::RoleUtility;

class RoleUtilityTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        RoleMovementWeaponChoiceDataPool::Instance().Clear();
    }

    static void AddEquip(uint16_t id, uint16_t role1, uint64_t model1, uint16_t role2 = 0,
                         uint64_t model2 = 0)
    {
        auto item = std::make_shared<::item>();
        item->Id = id;
        itemDataPool::Instance().Add(id, item);
        auto equip = std::make_shared<item_equip>();
        equip->Id = id;
        equip->Role1 = role1;
        equip->Model1 = model1;
        equip->Role2 = role2;
        equip->Model2 = model2;
        item_equipDataPool::Instance().Add(id, equip);
    }

    CorvaTest::CDebugCapture log;
};

TEST_F(RoleUtilityTest, AnEquipmentGivesTheModelOfItsRoleTemplateAndAnOutOfRangeModelGivesNoneWithAWarning)
{
    AddEquip(1, 10, 3001, 11, 3002);
    AddEquip(2, 0, 4001);
    AddEquip(3, 10, 70000);
    AddEquip(4, 10, 65535);
    struct Case
    {
        uint16_t role;
        uint16_t item;
        uint16_t model;
        std::size_t warnings;
    };
    const Case cases[] = {
        {10, 1, 3001, 0},  {11, 1, 3002, 0}, {12, 1, 0, 1}, // a template the item has no model for
        {12, 2, 4001, 0},                                   // an item for every template
        {10, 3, 0, 1},                                      // above the 16-bit model ids
        {10, 4, 65535, 0}, {10, 9, 0, 0},                   // the largest id; an unknown item
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.role) + "/" + std::to_string(c.item));
        log.Clear();
        EXPECT_EQ(RoleUtility::GetEquipModelId(c.role, c.item), c.model);
        std::size_t warnings = 0;
        for (const auto& line : log.Lines())
        {
            warnings += line.kind == CorvaFramework::LogKind::Warning ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST_F(RoleUtilityTest, TheWeaponInHandMapsAMovementByTheFirstRowThatListsItForTheOtherWeapon)
{
    for (const auto& [w1, w2] : {std::pair{eRoleMovement::STAND_W1, eRoleMovement::STAND_W2},
                                 std::pair{eRoleMovement::WALK_W1, eRoleMovement::WALK_W2},
                                 std::pair{eRoleMovement::WAVE, eRoleMovement::STAND_W2}})
    {
        auto row = std::make_shared<RoleMovementWeaponChoice>();
        row->Weapon1 = w1;
        row->Weapon2 = w2;
        RoleMovementWeaponChoiceDataPool::Instance().Add(row);
    }
    struct Case
    {
        int index;
        eRoleMovement movement;
        eRoleMovement real;
    };
    const Case cases[] = {
        {1, eRoleMovement::STAND_W1, eRoleMovement::STAND_W2},
        {1, eRoleMovement::STAND_W2, eRoleMovement::STAND_W2},
        {0, eRoleMovement::STAND_W2, eRoleMovement::STAND_W1}, // the first row that lists it wins
        {0, eRoleMovement::WALK_W2, eRoleMovement::WALK_W1},
        {0, eRoleMovement::WALK_W1, eRoleMovement::WALK_W1},
        {1, eRoleMovement::DANCE, eRoleMovement::DANCE},       // no row
        {2, eRoleMovement::STAND_W1, eRoleMovement::STAND_W1}, // no such weapon column
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RoleUtility::TransformMovement(c.index, c.movement), c.real)
            << c.index << " " << static_cast<int>(c.movement);
    }
}

} // namespace
