// Who may wear an item, its gems and its fight value for the own role, through the rules the item
// manager and the script face share, and through the script face with real LuaJIT.

#include "game/item/ItemRules.h"

#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/script/GameBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/world.h"
#include "tests/game/item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace ItemTest;
using CorvaGame::Logic_define::role_attr;
namespace ItemRules = CorvaGame::ItemRules;

constexpr uint16_t kSelfTemplate = 7;
constexpr uint16_t kOtherTemplate = 8;
// Equipment rows: id, item Level and Sex, equipment Type and SubType, the three templates, Att1 and Att2.
enum : uint16_t
{
    Helmet = 700,     // 2/1, sex 1
    Cloak = 701,      // 2/3, sex 2
    Weapon = 702,     // 1, templates 0, 0, 7; physical attack and magical attack
    OtherSword = 703, // 1, template 8 only
    Ring = 704,       // 3: anyone
    Charm = 705,      // 2/1 of sex 2
    Boots = 706,      // 3, Att1 without a basic row
};
// Base attributes (basic and power rows): the attack attributes and one that is none of them.
enum : uint16_t
{
    PhyAtk = 1,  // AttId 59, Coef 15
    MagAtk = 2,  // AttId 61, Coef 20
    Health = 3,  // AttId 0, Coef 5
    Rowless = 4, // power Coef 10, no basic row
};

class ItemRulesTest : public ItemManagerFixture
{
protected:
    void SetUp() override
    {
        ItemManagerFixture::SetUp();
        self->SetTemplateID(kSelfTemplate);
        for (const auto& [template_, sex] : {std::pair{kSelfTemplate, 1}, std::pair{kOtherTemplate, 2}})
        {
            auto row = std::make_shared<role>();
            row->Id = template_;
            row->Sex = static_cast<uint8_t>(sex);
            roleDataPool::Instance().Add(template_, 1, row);
        }
        struct Row
        {
            uint16_t id, level;
            uint8_t sex, type, subType;
            uint16_t role1, role2, role3, att1, att2;
        };
        for (const Row& r : std::vector<Row>{{Helmet, 30, 1, 2, 1, 0, 0, 0, Health, Health},
                                             {Cloak, 1, 2, 2, 3, 0, 0, 0, Health, Health},
                                             {Weapon, 1, 0, 1, 0, 0, 0, kSelfTemplate, PhyAtk, MagAtk},
                                             {OtherSword, 1, 0, 1, 0, kOtherTemplate, 0, 0, PhyAtk, PhyAtk},
                                             {Ring, 1, 0, 3, 0, 0, 0, 0, Health, Health},
                                             {Charm, 1, 2, 2, 1, 0, 0, 0, Health, Health},
                                             {Boots, 1, 0, 3, 0, 0, 0, 0, Rowless, Health}})
        {
            auto row = std::make_shared<item>();
            row->Id = r.id;
            row->Type = 1;
            row->Level = r.level;
            row->Sex = r.sex;
            itemDataPool::Instance().Add(row->Id, row);
            auto equip = std::make_shared<item_equip>();
            equip->Id = r.id;
            equip->Type = r.type;
            equip->SubType = r.subType;
            equip->Role1 = r.role1;
            equip->Role2 = r.role2;
            equip->Role3 = r.role3;
            equip->Att1 = r.att1;
            equip->Att2 = r.att2;
            item_equipDataPool::Instance().Add(equip->Id, equip);
        }
        for (const auto& [id, attId, coef] :
             {std::tuple{PhyAtk, 59, 15}, std::tuple{MagAtk, 61, 20}, std::tuple{Health, 0, 5}})
        {
            auto basicRow = std::make_shared<basic>();
            basicRow->Id = id;
            basicRow->AttId = static_cast<uint16_t>(attId);
            basicDataPool::Instance().Add(id, basicRow);
            auto powerRow = std::make_shared<power>();
            powerRow->Id = id;
            powerRow->Coef = static_cast<uint16_t>(coef);
            powerDataPool::Instance().Add(id, powerRow);
        }
        auto rowless = std::make_shared<power>();
        rowless->Id = Rowless;
        rowless->Coef = 10;
        powerDataPool::Instance().Add(Rowless, rowless);
        SetAttr(role_attr::role_level, 29);
    }
    void TearDown() override
    {
        roleDataPool::Instance().Clear();
        basicDataPool::Instance().Clear();
        powerDataPool::Instance().Clear();
        ItemManagerFixture::TearDown();
    }

    void SetAttr(role_attr attr, int32_t value) { self->Attribute()->Set(attr, value); }
    // An equipment record in the bag with its two rolled values and its five gem slots.
    static void AddEquip(uint64_t guid, uint16_t id, int32_t att1, int32_t att2,
                         std::vector<uint16_t> gems = {})
    {
        Bytes block = EquipBlock();
        Put<int32_t>(block, 4, att1);
        Put<int32_t>(block, 8, att2);
        for (size_t i = 0; i < gems.size(); ++i)
        {
            Put<uint16_t>(block, 54 + 2 * i, gems[i]);
        }
        AddItem(container_type::container_type_bag, guid, id, static_cast<uint16_t>(guid % 20), block);
    }
};

TEST_F(ItemRulesTest, WhoMayWearAnItemGoesByLevelTemplateAndSex)
{
    Items().AddBag(container_type::container_type_bag)->limitIndex = 20;
    struct Case
    {
        uint16_t id;
        bool canUse;
    };
    for (const Case& c : std::vector<Case>{{Helmet, false}, // level 30 for a role of 29
                                           {Cloak, true},   // sub-type 3 of the other sex
                                           {Charm, false},  // sub-type 1 of the other sex
                                           {Weapon, true},  // names the own template as its third
                                           {OtherSword, false},
                                           {Ring, true},
                                           {MissingId, false}})
    {
        EXPECT_EQ(ItemRules::CheckEquipCanUse(c.id), c.canUse) << c.id;
    }
    SetAttr(role_attr::role_level, 30);
    EXPECT_TRUE(ItemRules::CheckEquipCanUse(Helmet));
    // A template without a role row fails the sex check.
    self->SetTemplateID(99);
    EXPECT_FALSE(ItemRules::CheckEquipCanUse(Helmet));
}

TEST_F(ItemRulesTest, AttributeFightValueTruncatesTowardZeroAndNarrowsTo32Bits)
{
    EXPECT_EQ(ItemRules::GetEquipAttFightValue(PhyAtk, 7), 10); // 105 / 10
    EXPECT_EQ(ItemRules::GetEquipAttFightValue(PhyAtk, -7), -10);
    EXPECT_EQ(ItemRules::GetEquipAttFightValue(PhyAtk, 7, true), 10);
    EXPECT_EQ(ItemRules::GetEquipAttFightValue(999, 7), 0);
    // 15 x 2^31-1 / 10 does not fit: the 64-bit quotient wraps as the original's 32-bit result.
    EXPECT_EQ(ItemRules::GetEquipAttFightValue(PhyAtk, INT32_MAX),
              static_cast<int32_t>(static_cast<uint32_t>(int64_t{15} * INT32_MAX / 10)));
}

TEST_F(ItemRulesTest, AnAttackCountsOnlyAsFarAsItRaisesTheStrongerAttack)
{
    Items().AddBag(container_type::container_type_bag)->limitIndex = 20;
    SetAttr(role_attr::role_phy_atk, 500);
    SetAttr(role_attr::role_mag_atk, 800);
    // The weapon adds 100 physical and 0 magical attack: 600 < 800, so neither part counts.
    AddEquip(1, Weapon, 100, 0);
    EXPECT_EQ(ItemRules::GetEquipFightValue(1), 0);
    // With magical attack 550: P = 600 >= 550 counts 15 x (600 - 550) / 10 = 75; M = 550 < 600 counts 0.
    SetAttr(role_attr::role_mag_atk, 550);
    EXPECT_EQ(ItemRules::GetEquipFightValue(1), 75);

    // The correction by itself: any other attribute leaves the value; equal attacks both count.
    int32_t value = 42;
    ItemRules::CorrectEquipAttFightValue(Health, 0, 1, 2, 3, 4, value);
    EXPECT_EQ(value, 42);
    SetAttr(role_attr::role_mag_atk, 500);
    ItemRules::CorrectEquipAttFightValue(MagAtk, 61, 600, 600, 0, 0, value);
    EXPECT_EQ(value, 200); // 20 x (600 - 500) / 10
    ItemRules::CorrectEquipAttFightValue(PhyAtk, 59, 600, 600, 0, 0, value);
    EXPECT_EQ(value, 150);
    ItemRules::CorrectEquipAttFightValue(PhyAtk, 75, 0, 0, 3, 9, value); // the weaker burst rate
    EXPECT_EQ(value, 0);

    // Parts that are no attack simply add; a base attribute without a basic row skips the correction.
    AddEquip(2, Ring, 10, 20);
    EXPECT_EQ(ItemRules::GetEquipFightValue(2), 5 * 10 / 10 + 5 * 20 / 10);
    AddEquip(3, Boots, 10, 20);
    EXPECT_EQ(ItemRules::GetEquipFightValue(3), 10 + 10);
    EXPECT_EQ(ItemRules::GetEquipFightValue(404), 0);
    // An equipment record whose extension is missing has no decimal attribute text.
    AddItem(container_type::container_type_bag, 5, Ring, 5);
    EXPECT_THROW(ItemRules::GetEquipFightValue(5), std::invalid_argument);
}

TEST_F(ItemRulesTest, GemsAreTheSlotsOtherThanZero)
{
    Items().AddBag(container_type::container_type_bag)->limitIndex = 20;
    AddEquip(1, Ring, 0, 0, {7, 0, 9, 0, 0});
    AddEquip(2, Ring, 0, 0, {3, 4, 5, 6, 8});
    AddItem(container_type::container_type_bag, 3, ConsumableId, 3, Bytes(8, 0));
    EXPECT_EQ(ItemRules::GetInlayGemCount(1), 2);
    EXPECT_EQ(ItemRules::GetInlayGemCount(2), 5);
    // No slot text and no item are no gems, not one.
    EXPECT_EQ(ItemRules::GetInlayGemCount(3), 0);
    EXPECT_EQ(ItemRules::GetInlayGemCount(404), 0);
}

TEST_F(ItemRulesTest, ScriptsReachTheRulesUnderBothGlobals)
{
    Items().AddBag(container_type::container_type_bag)->limitIndex = 20;
    SetAttr(role_attr::role_phy_atk, 500);
    SetAttr(role_attr::role_mag_atk, 550);
    AddEquip(1, Weapon, 100, 0, {7, 0, 9, 0, 0});
    Platform::Lua::LuaState state;
    CorvaGame::BindGameDescription(state);
    const auto read = state.DoStringAndReturn<std::string>(R"(
        local parts = {}
        for _, face in ipairs({CL, GameGeneralScriptUtility}) do
            parts[#parts + 1] = table.concat({tostring(face.CheckEquipCanUse(702)), face.GetInlayGemCount(1),
                face.GetEquipFightValue(1), face.GetEquipAttFightValue(1, 7), face.GetEquipAttFightValue(1, -7, true)}, ",")
        end
        parts[#parts + 1] = GameGeneralScriptUtility.CorrectEquipAttFightValue(1, 59, 600, 550, 0, 0, 99)
        parts[#parts + 1] = GameGeneralScriptUtility.CorrectEquipAttFightValue(1, 0, 600, 550, 0, 0, 99)
        parts[#parts + 1] = tostring(CL.CorrectEquipAttFightValue)
        return table.concat(parts, ";")
    )",
                                                           "rules");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, "true,2,75,10,-10;true,2,75,10,-10;75;99;nil");
}

} // namespace
