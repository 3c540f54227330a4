// The equipment-to-model mapping, the movement clips of a model, walking speeds and custom-information blobs.

#include "game/role/base/RoleUtility.h"
#include "tables/items.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "framework/net/WireWriter.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using CorvaGame::RoleUtility;

// Calls the static RoleUtility functions on small case tables, after each test has put the rows it
// needs into the global data pools. Those pools outlive a test, so TearDown empties the five that
// are filled here; a row left behind would change a later lookup. The log capture is a member of
// the fixture, and the tests that count messages clear it at the start of each case. Speeds and
// custom-information blobs need no rows and go straight into the function under test.
class RoleUtilityTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        RoleMovementWeaponChoiceDataPool::Instance().Clear();
        AvatarModelConfigDataPool::Instance().Clear();
        RoleAnimConfigDataPool::Instance().Clear();
    }

    // Puts an item row and an equipment row under the same id. The model columns are 64 bits wide
    // while the lookup returns 16 bits, which lets a test store a model too large to return. The
    // second template and model stay 0 unless given.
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
    // Template 0 in the first column matches whatever role asks, so role 12 gets 4001 here
    // although no column names 12.
    AddEquip(2, 0, 4001);
    // 70000 cut to 16 bits would be 4464; the expected 0 shows that the value is rejected and not
    // truncated.
    AddEquip(3, 10, 70000);
    AddEquip(4, 10, 65535);
    struct Case
    {
        uint16_t role;
        uint16_t item;
        uint16_t model;
        // A template without a model and a model out of range warn once, while an unknown item
        // gives 0 silently.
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
    // The third row repeats STAND_W2 in its second column, so a search for it there could give
    // STAND_W1 or WAVE. The order of adding decides, so these rows must not be reordered.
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
        // The column to answer from: 0 for Weapon1, 1 for Weapon2. The search runs in the other
        // column. With 1, STAND_W1 is found as a Weapon1 and gives STAND_W2, while STAND_W2 is no
        // row's Weapon1 and comes back unchanged.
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

TEST_F(RoleUtilityTest, AModelsMovementClipsFallBackToModelZeroAndAModelWithoutAvatarRowHasNone)
{
    // Model 9 is left out on purpose: it gets clips below but no avatar row.
    for (int32_t id : {1, 2, 3})
    {
        auto avatar = std::make_shared<AvatarModelConfig>();
        avatar->ID = id;
        AvatarModelConfigDataPool::Instance().Add(id, avatar);
    }
    const auto anims = [](int32_t model, std::vector<std::pair<eRoleMovement, int32_t>> list)
    {
        auto row = std::make_shared<RoleAnimConfig>();
        row->ModelID = model;
        for (const auto& [movement, key] : list)
        {
            auto anim = std::make_shared<RoleAnimData>();
            anim->MovementType = movement;
            anim->ResKey = key;
            row->AnimData.push_back(anim);
        }
        RoleAnimConfigDataPool::Instance().Add(model, row);
    };
    anims(0, {{eRoleMovement::STAND_W1, 10}, {eRoleMovement::WALK_W1, 11}});
    // Walk stands before stand here, so the expected {21, 20} shows that the keys keep the row's
    // order and are not sorted by movement.
    anims(1, {{eRoleMovement::WALK_W1, 21}, {eRoleMovement::STAND_W1, 20}});
    anims(3, {}); // a row without entries takes model 0's too
    anims(9, {{eRoleMovement::STAND_W1, 90}});

    EXPECT_EQ(RoleUtility::GetRoleMovementResKeyForModel(1), (std::vector<int32_t>{21, 20}));
    EXPECT_EQ(RoleUtility::GetRoleMovementResKeyForModel(2), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(RoleUtility::GetRoleMovementResKeyForModel(3), (std::vector<int32_t>{10, 11}));
    // A missing avatar row gives no value at all, even though model 9 has a clip. A known model
    // for which neither its own row nor model 0's exists gives an empty list instead, as the last
    // check shows.
    EXPECT_EQ(RoleUtility::GetRoleMovementResKeyForModel(9), std::nullopt);
    const auto pairs = RoleUtility::GetRoleMovementResKeyForModelEx(1);
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(pairs->front(), std::make_pair(eRoleMovement::WALK_W1, 21));

    RoleAnimConfigDataPool::Instance().Clear();
    EXPECT_EQ(RoleUtility::GetRoleMovementResKeyForModel(2), std::vector<int32_t>{});
}

TEST_F(RoleUtilityTest, SpeedAttributesGiveTilesPerSecond)
{
    // The result is the attribute divided by 16: 100 gives 6.25 and 32 gives 2. An attribute of 0
    // does not stop the role but counts as 100.
    for (const auto& [speed, tiles] : {std::pair{100, 6.25f}, std::pair{32, 2.0f}, std::pair{0, 6.25f},
                                       std::pair{160, 10.0f}})
    {
        EXPECT_FLOAT_EQ(RoleUtility::CalculateMoveSpeed(speed), tiles) << speed;
    }
}

TEST_F(RoleUtilityTest, ACustomInformationBlobReadsWholeOrGivesTwoEmptyMaps)
{
    // One number entry and no text entry: a 2-byte count, a 4-byte name length, the 2 name bytes,
    // a 4-byte value and a 2-byte count of texts, 14 bytes together.
    CorvaFramework::WireWriter writer;
    writer.Write<uint16_t>(1);
    writer.Write<int32_t>(2);
    writer.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("hp"), 2));
    writer.Write<int32_t>(7);
    writer.Write<uint16_t>(0);
    const std::vector<uint8_t> blob(writer.Bytes().begin(), writer.Bytes().end());
    ASSERT_EQ(blob.size(), 14u);

    struct Case
    {
        // Passed beside the blob and free to disagree with its size. 10 covers the count, the
        // length and the name (8 bytes) and then just 2 of the value's 4 bytes.
        uint16_t length;
        bool read;
        int ints;
        std::size_t errors;
    };
    const Case cases[] = {
        {14, true, 1, 0},
        {500, true, 1, 0}, // a count beyond the bytes reads the bytes
        {10, false, 0, 1}, // ends inside the value
        {0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        log.Clear();
        Platform::Runtime::OrderedDictionary<std::string, int32_t> ints;
        Platform::Runtime::OrderedDictionary<std::string, std::string> texts;
        // Old entries in both maps show that they are emptied whatever the outcome, also for a
        // length of 0, which fails without an error.
        ints.Set("old", 1);
        texts.Set("old", "x");
        EXPECT_EQ(RoleUtility::ParseCustomInfo(blob, c.length, ints, texts), c.read);
        EXPECT_EQ(ints.Count(), c.ints);
        EXPECT_EQ(texts.Count(), 0);
        if (c.ints == 1)
        {
            EXPECT_EQ(ints.At("hp"), 7);
        }
        // Fatal on a mismatch, so the index below is not reached with an empty list.
        ASSERT_EQ(log.Errors().size(), c.errors);
        if (c.errors == 1)
        {
            // Finding the text at position 0 tests the prefix alone; the wording after it is left
            // open.
            EXPECT_EQ(log.Errors()[0].rfind("CustomInfo Exception : ", 0), 0u);
        }
    }
}

} // namespace
