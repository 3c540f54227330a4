// The crafting red points on fixture rows: recipes, enhancement steps, repairs, gem merges, the page
// gates, the remembered piece, the reels and the read-once slots.

#include "tests/game/growth/EnhanceTestSupport.h"

namespace
{

using namespace EnhanceTest;

constexpr uint16_t Sword = 1001; // enhanceable up to 2, repairable at 10 a point
constexpr uint16_t Hat = 1002;   // neither
constexpr uint16_t Plate = 1003; // a dear repair, added where it is used
constexpr uint16_t Ore = 2001;
constexpr uint16_t Herb = 2002;
constexpr uint16_t GemLow = 2101; // level 1, merged into GemHigh
constexpr uint16_t GemHigh = 2102;
constexpr uint16_t ManualReel = 2201;  // skill 31
constexpr uint16_t PassiveReel = 2202; // skill 32

// Rows go into the process-wide data pools that the manager under test reads, so the helpers can
// be static. SetUp lays down items and enhancement steps; recipes, food rows and page gates are
// added by the test that needs them, because their mere presence changes what the page checks
// answer.
class EnhanceCraftTest : public EnhanceItemFixture
{
protected:
    void SetUp() override
    {
        EnhanceItemFixture::SetUp();
        auto sword = AddEquip(Sword, 1, 0);
        sword->Enhance = 1;
        sword->EnhanceMax = 2;
        sword->Repair = 1;
        sword->RepairCost = 10;
        AddEquip(Hat, 2, 0);
        AddMaterial(Ore, 1);
        AddMaterial(Herb, 1);
        AddMaterial(GemLow, 9, 1);
        AddMaterial(GemHigh, 9, 2);
        AddMaterial(ManualReel, 27)->Skill = 31;
        AddMaterial(PassiveReel, 28)->Skill = 32;
        // One row per current enhancement level, keyed by that level: going from 0 takes 2 ores,
        // from 1 takes 3, each for 100 gold. Level 2 has no row, which matches the sword's
        // EnhanceMax.
        for (const uint8_t level : {uint8_t{0}, uint8_t{1}})
        {
            auto step = std::make_shared<formula_enhance>();
            step->Level = level;
            step->Item1 = Ore;
            step->ItemNumber1 = static_cast<uint8_t>(2 + level);
            step->Cost = 100;
            formula_enhanceDataPool::Instance().Add(level, step);
        }
    }
    // Only the first material slot is filled, and a food row carries no gold cost. vp is the
    // vitality the player must have.
    static void AddFood(uint16_t id, uint8_t type, uint8_t levelMin, uint8_t levelMax, uint16_t herbs,
                        uint32_t vp)
    {
        auto row = std::make_shared<formula_food>();
        row->Id = id;
        row->Type = type;
        row->LevelMin = levelMin;
        row->LevelMax = levelMax;
        row->Item1 = Herb;
        row->ItemNumber1 = herbs;
        row->VP = vp;
        formula_foodDataPool::Instance().Add(id, row);
    }
    // Each recipe wants one herb besides its ores, so a bag without herbs blocks all of them.
    static void AddRecipe(uint16_t id, uint16_t level, uint16_t ores, uint32_t cost)
    {
        auto row = std::make_shared<formula_equip>();
        row->Id = id;
        row->Level = level;
        row->Item1 = Ore;
        row->ItemNumber1 = ores;
        row->Item2 = Herb;
        row->ItemNumber2 = 1;
        row->Cost = cost;
        formula_equipDataPool::Instance().Add(id, row);
    }
    // A page without a row here counts as open. A row whose level is above the player's closes it,
    // so tests add one only once the open state has been checked.
    static void AddFunction(uint16_t id, uint16_t level)
    {
        auto row = std::make_shared<function_open>();
        row->Id = id;
        row->Level = level;
        function_openDataPool::Instance().Add(id, row);
    }
};

// The point needs durability of at most a fifth of the maximum and gold for every missing point.
// For the sword at 20/100 that is 80 x 10 = 800 gold.
TEST_F(EnhanceCraftTest, RepairShowsAtExactlyAFifthWhenAffordableAndNeverInTheBag)
{
    struct Case
    {
        uint16_t durable;
        uint16_t maxDurable;
        int64_t gold;
        bool inBag;
        bool red;
    };
    // Each failing worn case breaks one condition only: 21/100 would cost 790 and the purse holds
    // 10000, so the share alone blocks it, while 799 gold is one short at the right share. 1/5
    // sits exactly on the fifth and costs 4 x 10 = 40.
    const std::vector<Case> cases = {
        {20, 100, 800, false, true}, // 10 x 80
        {21, 100, 10000, false, false}, {20, 100, 799, false, false},
        {0, 0, 0, false, true},                                   // nothing to repair and nothing to pay
        {1, 5, 40, false, true},        {2, 9, 70, false, false}, // 2 > 1.8
        {20, 100, 800, true, false},
    };
    uint64_t guid = 500;
    for (const Case& c : cases)
    {
        ++guid;
        SetPurse(30, 100, c.gold);
        const EquipState state{.durable = c.durable, .maxDurable = c.maxDurable};
        if (c.inBag)
            Put(container_type::container_type_bag, guid, Sword, 0, 1, EquipBytes(state));
        else
            Wear(guid, Sword, 0, state);
        EXPECT_EQ(Enhance().CheckRedPointCanRepair(guid), c.red)
            << c.durable << "/" << c.maxDurable << " " << c.gold;
        EXPECT_EQ(Enhance().CheckRedPointInRepairSubPage(0), c.red && !c.inBag);
        // The sub-page check scans whatever is worn, so a piece left behind could answer for the
        // next case, which also wears its piece in slot 0.
        Items().RemoveItemInfoInBag(guid);
    }
    // Nothing is missing, so the repair costs 0, as in the 0/0 case above that passes with 0 gold.
    // Only the sign of the purse differs.
    SetPurse(30, 100, -1);
    Wear(600, Sword, 0, {.durable = 0, .maxDurable = 0});
    EXPECT_FALSE(Enhance().CheckRedPointCanRepair(600)); // a negative purse never suffices
    EXPECT_FALSE(Enhance().CheckRedPointCanRepair(601)); // no such item

    // 40000 x 60000 lies beyond 32 bits: the cost stays 2.4e9, never a wrapped negative one.
    AddEquip(Plate, 1, 0)->RepairCost = 40000;
    Wear(602, Plate, 1, {.durable = 0, .maxDurable = 60000});
    // The empty purse is the telling case: 2400000000 held in a signed 32-bit integer becomes
    // -1894967296, which 0 gold would cover. The other two amounts sit one below the cost and
    // exactly on it.
    for (const auto& [gold, red] : {std::pair{int64_t{0}, false}, std::pair{int64_t{2399999999}, false},
                                    std::pair{int64_t{2400000000}, true}})
    {
        SetPurse(30, 100, gold);
        EXPECT_EQ(Enhance().CheckRedPointCanRepair(602), red) << gold;
    }
}

TEST_F(EnhanceCraftTest, EnhanceNeedsTheStepsMaterialAndGoldBelowTheMaximum)
{
    // This stack stays in the bag for the whole test; the loop rewrites its amount in place
    // instead of adding and removing ores.
    Put(container_type::container_type_bag, 10, Ore, 0, 2);
    struct Case
    {
        uint8_t level;
        uint16_t ores;
        int64_t gold;
        bool red;
    };
    // The step is chosen by the piece's current level: 2 ores are enough at level 0 but not at
    // level 1, which needs 3. The last case has plenty of both ores and gold, so the level alone
    // stops it.
    const std::vector<Case> cases = {
        {0, 2, 100, true},  {0, 2, 99, false}, {0, 1, 100, false},
        {1, 2, 100, false}, {1, 3, 100, true}, {2, 9, 999, false}, // at EnhanceMax
    };
    uint64_t guid = 700;
    for (const Case& c : cases)
    {
        ++guid;
        Items().GetItemInfoInBag(uint64_t{10})->Info()->amount = c.ores;
        SetPurse(30, 100, c.gold);
        Wear(guid, Sword, 0, {.enhance = c.level});
        EXPECT_EQ(Enhance().CheckRedPointCanEnhance(guid), c.red) << "level " << int{c.level};
        Items().RemoveItemInfoInBag(guid);
    }
    // The last case left 9 ores and 999 gold, enough for either step, so this piece is refused for
    // lying in the bag rather than being worn.
    Put(container_type::container_type_bag, 800, Sword, 1, 1, EquipBytes({}));
    EXPECT_FALSE(Enhance().CheckRedPointCanEnhance(800));
}

// The steps build on each other: the bag, the purse, the gates and the remembered guid carry over
// from one block to the next, so reordering them changes the expected answers.
TEST_F(EnhanceCraftTest, PageRedPointsFollowTheRecipesTheGatesAndRememberTheEnhancePiece)
{
    Put(container_type::container_type_bag, 10, Ore, 0, 3);
    Put(container_type::container_type_bag, 11, Herb, 1, 4);
    // Level 30, vitality 50 and 1000 gold. Together with 3 ores and 4 herbs these are the limits
    // that the rows below meet exactly or miss by one.
    SetPurse(30, 50, 1000);

    // Cooking: materials and vitality, no gold; the type search also wants the level range.
    AddFood(1, 1, 10, 20, 4, 50);
    AddFood(2, 1, 30, 40, 5, 50);
    // Misses by a single point of vitality, while row 4 is the same but for 50. Their range of 30
    // to 30 shows that both ends count as inside.
    AddFood(3, 2, 30, 30, 4, 51);
    AddFood(4, 2, 30, 30, 4, 50);
    // The check by id ignores the level range: row 1 ends at level 20 and still passes for a level
    // 30 player.
    EXPECT_TRUE(Enhance().CheckCanPruduce(1));
    EXPECT_FALSE(Enhance().CheckCanPruduce(2));
    EXPECT_FALSE(Enhance().CheckCanPruduce(3));
    EXPECT_FALSE(Enhance().CheckCanPruduce(99));
    EXPECT_TRUE(log.Contains("EnhanceDataManager: no formula_food row 99; skipped"));
    EXPECT_FALSE(Enhance().CheckCanPruduceByType(1)); // 1 is out of the level range, 2 lacks herbs
    EXPECT_TRUE(Enhance().CheckCanPruduceByType(2));

    // Equipment recipes: empty material slots 3 pass; gold counts.
    AddRecipe(10, 20, 3, 1000);
    AddRecipe(11, 30, 4, 10);
    EXPECT_TRUE(Enhance().CheckRedPointCanProduce(10));
    EXPECT_FALSE(Enhance().CheckRedPointCanProduce(11));
    // The argument filters by recipe level, and 0 takes every level. Level 30 holds only recipe
    // 11, which lacks an ore.
    EXPECT_TRUE(Enhance().CheckRedPointInProuceSubPage(0));
    EXPECT_TRUE(Enhance().CheckRedPointInProuceSubPage(20));
    EXPECT_FALSE(Enhance().CheckRedPointInProuceSubPage(30));

    // Below the equipment page's level the produce sub-page is off, the enhance sub-page still counts.
    AddFunction(33, 31);
    EXPECT_FALSE(Enhance().CheckRedPointInProuceSubPage(0));
    EXPECT_FALSE(Enhance().CheckRedPointInEquipPage());
    Wear(900, Hat, 0, {.enhance = 0});
    Wear(901, Sword, 1, {.enhance = 0});
    // The argument is an equipment type: 2 narrows the scan to the hat, which cannot be enhanced,
    // so the sword is passed over and no guid is remembered yet.
    EXPECT_FALSE(Enhance().CheckRedPointInEnhanceSubPage(2));
    EXPECT_EQ(Enhance().GetFirstRedPointGuidInEquipUI(), 0u);
    // The page check has a side effect: its enhance scan stores the guid of the piece it finds.
    // The zero guid therefore has to be read before this call.
    EXPECT_TRUE(Enhance().CheckRedPointInEquipPage());
    EXPECT_EQ(Enhance().GetFirstRedPointGuidInEquipUI(), 901u);
    // A later scan that finds nothing, or the repair sub-page, keeps the piece.
    Items().RemoveItemInfoInBag(901);
    // At level 2 the sword can go no higher, but 1/10 is below a fifth and the repair costs 9 x 10
    // = 90, so only the repair sub-page lights up.
    Wear(902, Sword, 1, {.durable = 1, .maxDurable = 10, .enhance = 2});
    EXPECT_FALSE(Enhance().CheckRedPointInEnhanceSubPage(0));
    EXPECT_TRUE(Enhance().CheckRedPointInEquipPage()); // through the repair sub-page
    EXPECT_EQ(Enhance().GetFirstRedPointGuidInEquipUI(), 901u);

    // Gem merging by the produced gem's level; the gem page's gate covers it.
    auto merge = std::make_shared<formula_gem>();
    // The row is keyed by the gem it produces: three GemLow, 10 gold and 5 vitality give one
    // GemHigh. It fails until the low gems are in the bag.
    merge->Id = GemHigh;
    merge->Item = GemLow;
    merge->ItemNumber = 3;
    merge->Cost = 10;
    merge->VP = 5;
    formula_gemDataPool::Instance().Add(GemHigh, merge);
    EXPECT_FALSE(Enhance().CheckRedPointCanMerge(GemHigh));
    Put(container_type::container_type_bag, 12, GemLow, 2, 3);
    EXPECT_TRUE(Enhance().CheckRedPointCanMerge(GemHigh));
    // GemHigh is level 2 and GemLow level 1, so asking for 1 finds no merge even though the
    // material is of that level.
    EXPECT_TRUE(Enhance().CheckRedPointInMergeSubPage(2));
    EXPECT_FALSE(Enhance().CheckRedPointInMergeSubPage(1));
    EXPECT_TRUE(Enhance().CheckRedPointInGemPage());
    // Gates 33 and 49 are separate: the gem page was still lit with the equipment gate closed, and
    // goes dark only now.
    AddFunction(49, 31);
    EXPECT_FALSE(Enhance().CheckRedPointInGemPage());

    Enhance().Clear();
    EXPECT_EQ(Enhance().GetFirstRedPointGuidInEquipUI(), 0u);
}

TEST_F(EnhanceCraftTest, ReelsAreListedByKindAndARefineryNeedsACandidateWithAnotherSkill)
{
    Put(container_type::container_type_bag, 20, ManualReel, 0, 2);
    Put(container_type::container_type_bag, 21, PassiveReel, 1, 1);
    Put(container_type::container_type_bag, 22, ManualReel, 2, 3);
    EXPECT_EQ(Enhance().GetReelsInBag(1), std::vector<uint16_t>{PassiveReel});
    // Each of these kinds answers with the manual reels; only kind 1 gives the passive ones. The
    // list has one entry per stack, so an id held in two stacks appears twice.
    for (const int32_t type : {0, 2, 7})
    {
        EXPECT_EQ(Enhance().GetReelsInBag(type), (std::vector<uint16_t>{ManualReel, ManualReel})) << type;
    }
    EXPECT_EQ(Enhance().GetReelsCountByID(ManualReel), 5);
    EXPECT_EQ(Enhance().GetReelsCountByID(-1), 0);
    // Two stacks match and the answer is 22, not the first one put in. The guid comes back as
    // text, and an id with no stack in the bag gives nullopt.
    EXPECT_EQ(Enhance().GetReelsGuidByID(ManualReel), std::optional<std::string>("22"));
    EXPECT_EQ(Enhance().GetReelsGuidByID(Ore), std::nullopt);
    // A stack past the opened slots (40) is listed, counted and found like the others.
    Put(container_type::container_type_bag, 23, ManualReel, 50, 4);
    EXPECT_EQ(Enhance().GetReelsInBag(0), (std::vector<uint16_t>{ManualReel, ManualReel, ManualReel}));
    EXPECT_EQ(Enhance().GetReelsCountByID(ManualReel), 9);
    EXPECT_EQ(Enhance().GetReelsGuidByID(ManualReel), std::optional<std::string>("23"));
    Items().RemoveItemInfoInBag(23);

    // No worn candidate yet; one whose first skill is already the reel's answers false.
    EXPECT_FALSE(Enhance().CheckRedPointCanRefineryReel(1, 1));
    // 32 is also the skill of the passive reel, the only kind 1 reel in the bag, so refining would
    // bring this piece nothing new.
    Wear(30, Sword, 0, {.skill1 = {32, 5}});
    EXPECT_FALSE(Enhance().CheckRedPointCanRefineryReel(1, 1));
    EXPECT_FALSE(Enhance().CheckRedPointCanRefineryReel(3, 1));
    EXPECT_TRUE(Enhance().CheckRedPointCanRefineryReel(1, 3));  // no skills of that kind
    EXPECT_FALSE(Enhance().CheckRedPointCanRefineryReel(2, 1)); // the bag holds no equipment
}

TEST_F(EnhanceCraftTest, EachReadOnceSlotAnswersItsValueOnceAndClearEmptiesThem)
{
    // This guid is 2^64 - 6, too large for a signed 64-bit integer or an exact double, so a slot
    // or accessor of a narrower type would change it.
    Enhance().SetEnhanceDefaultFirstGuid(18446744073709551610ull);
    Enhance().SetEnhanceDefaultFirstId(7);
    Enhance().SetDefaultFirstGemGuid(8);
    Enhance().SetDefaultFirstReelGuid(9);
    Enhance().SetLivingSkillItemId(10);
    // Reading a slot also resets it to 0, hence the pairs: the first read gives the stored value,
    // the second finds it empty.
    EXPECT_EQ(Enhance().GetEnhanceDefaultFirstGuid(), 18446744073709551610ull);
    EXPECT_EQ(Enhance().GetEnhanceDefaultFirstGuid(), 0u);
    EXPECT_EQ(Enhance().GetEnhanceDefaultFirstId(), 7);
    EXPECT_EQ(Enhance().GetEnhanceDefaultFirstId(), 0);
    EXPECT_EQ(Enhance().GetDefaultFirstGemGuid(), 8u);
    EXPECT_EQ(Enhance().GetDefaultFirstGemGuid(), 0u);
    EXPECT_EQ(Enhance().GetDefaultFirstGReelGuid(), 9u);
    EXPECT_EQ(Enhance().GetDefaultFirstGReelGuid(), 0u);
    EXPECT_EQ(Enhance().GetLivingSkillItemId(), 10);
    EXPECT_EQ(Enhance().GetLivingSkillItemId(), 0);
    // The slot was emptied by the reads above, so it is filled again to give Clear something to
    // remove.
    Enhance().SetLivingSkillItemId(11);
    Enhance().Clear();
    EXPECT_EQ(Enhance().GetLivingSkillItemId(), 0);
}

} // namespace
