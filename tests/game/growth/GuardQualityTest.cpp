// Calling and quality raising at their bounds, the red points made of them, and the guard list order.

#include "tests/game/growth/GuardTestSupport.h"

namespace
{

using namespace GuardTest;

// Serves both as the item handed in to call a guard and as the item used to raise its quality,
// since the rows below name it only in upItem1.
constexpr uint16_t CallItem = 700;

class GuardQualityTest : public GuardFixture
{
protected:
    // Hands the notice straight to the manager without the network, so its effect can be checked
    // on the very next line.
    static void Guard(const GuardSpec& spec) { Guards().OnRecv_GuardInfoNtf(*GuardNotice(spec)); }
    // Turns a missing list into an empty one, so a test that must tell the two apart has to ask
    // the manager itself. value_or returns its vector by value, which keeps the rows alive for the
    // loop after the temporary optional is gone.
    static std::vector<uint16_t> SortedIds()
    {
        std::vector<uint16_t> ids;
        for (const auto& row :
             Guards().GetGuardList_Have_Sorted().value_or(std::vector<GuardDataManager::GuardRow>{}))
        {
            ids.push_back(row->Id);
        }
        return ids;
    }
    // Incremented before use, so the first item gets 101. It keeps counting through the cases of a
    // test, so no item GUID comes back after the item manager is reset.
    uint64_t nextItem = 100;
};

TEST_F(GuardQualityTest, AGuardIsCallableWithItsHandedInAndBaggedCallItems)
{
    // Five call items are needed. The quality columns ask for at least 1 experience, which the
    // notices of this test never carry, so a red point here can come from calling alone.
    AddGuardRow({.id = 1, .itemNumber = 5, .upItem1 = CallItem, .upItemNumber1 = 1, .upExp1 = 1});
    struct Case
    {
        int16_t handedIn;
        uint16_t inBag;
        uint16_t inWarehouse;
        uint8_t active;
        bool callable;
    };
    // Handed-in and bagged items add up: 4 + 1 reaches 5, 4 + 0 does not, and 0 + 5 needs nothing
    // handed in. The warehouse item does not count, and a guard already active is not callable
    // even with all 5.
    const std::vector<Case> cases = {
        {4, 1, 0, 0, true},  {4, 0, 0, 0, false}, {5, 0, 0, 0, true},
        {4, 0, 1, 0, false}, {0, 5, 0, 0, true},  {5, 0, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.handedIn) + " " + std::to_string(c.inBag) + " " +
                     std::to_string(c.active));
        // Drops the items of the case before; otherwise the one bagged in the first case would
        // make the second one callable. The bags go with the manager, so they must be added again
        // before any item.
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_bag)->limitIndex = 50;
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_warehouse)->limitIndex =
            50;
        if (c.inBag > 0)
        {
            AddItem(container_type::container_type_bag, ++nextItem, CallItem, c.inBag);
        }
        if (c.inWarehouse > 0)
        {
            AddItem(container_type::container_type_warehouse, ++nextItem, CallItem, c.inWarehouse);
        }
        // Guard 1 keeps its record from case to case and this notice overwrites it. It comes after
        // the items so that the states read below are worked out from this case's bag.
        Guard({.templateId = 1, .guid = GuardGuid(1), .active = c.active, .handedIn = c.handedIn});
        EXPECT_EQ(Guards().CanCallGuard(1), c.callable);
        EXPECT_EQ(Guards().GetCallGuardState(), c.callable);
        EXPECT_EQ(Guards().GetGuardRedPointByTemplateId(1), c.callable);
        // The row leaves its type at the default 0, so the red point of type 0 must follow the
        // single guard.
        EXPECT_EQ(Guards().ShowRedPoint_GuardType(0), c.callable);
        EXPECT_FALSE(Guards().GetUpdateGuardQuality(1));
    }
    EXPECT_FALSE(Guards().CanCallGuard(2)) << "no status record";
}

TEST_F(GuardQualityTest, AnActiveGuardRaisesItsQualityWithEnoughExperienceAndBaggedItems)
{
    // Only the first raise is described: 3 items and 500 experience, both inclusive.
    AddGuardRow({.id = 1, .upItem1 = CallItem, .upItemNumber1 = 3, .upExp1 = 500});
    struct Case
    {
        uint8_t quality;
        int64_t exp;
        uint16_t inBag;
        uint16_t inWarehouse;
        bool raisable;
    };
    // Each bound is missed alone: 499 experience, then 2 items, then 2 bagged items with 5 more in
    // the warehouse. Experience is signed: -1 read as unsigned would be 18446744073709551615 and
    // pass. Quality 3 is not raised however much is at hand. The last case lies above both bounds
    // and shows that the states rise again after refusals.
    const std::vector<Case> cases = {
        {0, 500, 3, 0, true}, {0, 499, 3, 0, false},   {0, 500, 2, 0, false}, {0, 500, 2, 5, false},
        {0, -1, 3, 0, false}, {3, 99999, 9, 0, false}, {0, 600, 4, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.quality) + " " + std::to_string(c.exp) + " " + std::to_string(c.inBag));
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_bag)->limitIndex = 50;
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_warehouse)->limitIndex =
            50;
        AddItem(container_type::container_type_bag, ++nextItem, CallItem, c.inBag);
        if (c.inWarehouse > 0)
        {
            AddItem(container_type::container_type_warehouse, ++nextItem, CallItem, c.inWarehouse);
        }
        Guard(
            {.templateId = 1, .guid = GuardGuid(1), .active = 1, .quality = c.quality, .qualityExp = c.exp});
        EXPECT_EQ(Guards().CanUpdateGuardQuality(1), c.raisable);
        EXPECT_EQ(Guards().GetUpdateQualityState(), c.raisable);
        EXPECT_EQ(Guards().GetGuardRedPointByTemplateId(1), c.raisable);
        EXPECT_EQ(Guards().GetUpdateGuardQuality(1), c.raisable);
        // The guard is active, so the call state stays down and the red points above come from
        // quality alone.
        EXPECT_FALSE(Guards().GetCallGuardState());
    }
}

TEST_F(GuardQualityTest, ClearEmptiesThePerGuardRedPointsAndKeepsTheRestUntilTheNextRefresh)
{
    AddGuardRow({.id = 1, .type = 3, .upItem1 = CallItem, .upItemNumber1 = 1, .upExp1 = 10});
    AddItem(container_type::container_type_bag, ++nextItem, CallItem, 1);
    Guard({.templateId = 1, .guid = GuardGuid(1), .active = 1, .qualityExp = 10});
    // If nothing were raised here, the checks after Clear would prove nothing. The 10 experience
    // and 1 item meet the row's bounds exactly.
    ASSERT_TRUE(Guards().ShowMainRedPoint());
    Guards().Clear();
    EXPECT_FALSE(Guards().GetGuardRedPointByTemplateId(1));
    EXPECT_TRUE(Guards().ShowMainRedPoint()) << "the quality flag stays";
    EXPECT_TRUE(Guards().ShowRedPoint_GuardType(3));
    // The flag is worked out anew from the guards now known, of which there are none after Clear,
    // so the main red point goes out.
    Guards().RefreshGuardQualityState();
    EXPECT_FALSE(Guards().ShowMainRedPoint());
    EXPECT_TRUE(Guards().ShowRedPoint_GuardType(3)) << "entries of guards gone are never removed";
    // Type 4 never had a guard, which shows that the lasting entry of type 3 is not just the
    // answer for any type.
    EXPECT_FALSE(Guards().ShowRedPoint_GuardType(4));
}

TEST_F(GuardQualityTest, TheListShowsLineupGuardsThenActiveOnesThenInactiveOnesByType)
{
    // With no rows and no status records there is no list at all, which SortedIds() would hide.
    EXPECT_EQ(Guards().GetGuardList_Have_Sorted(), std::nullopt);
    // Rows in load order; 14 has no status record, 15 has a type outside 0 to 4.
    const std::vector<GuardRowSpec> rows = {
        {.id = 1, .type = 2, .pic = 5},  {.id = 2, .type = 0, .pic = 5},  {.id = 3, .type = 0, .pic = 1},
        {.id = 4, .type = 2, .pic = 1},  {.id = 5, .type = 4, .pic = 1},  {.id = 6, .type = 3, .pic = 1},
        {.id = 7, .type = 1, .pic = 1},  {.id = 8, .type = 0, .pic = 9},  {.id = 9, .type = 0, .pic = 9},
        {.id = 10, .type = 7, .pic = 0}, {.id = 11, .type = 2, .pic = 9}, {.id = 12, .type = 0, .pic = 0},
        {.id = 13, .type = 0, .pic = 9}, {.id = 14, .type = 0, .pic = 0}, {.id = 15, .type = 9, .pic = 0},
    };
    for (const GuardRowSpec& row : rows)
    {
        AddGuardRow(row);
    }
    // Active: 1 (type 2), 2 and 3 (type 0), 10 (type 7), 11 (type 2, in the lineup), 12 (type 0, in the
    // lineup, quality 1), 13 (type 0, in the lineup, quality 2).
    for (const uint16_t id : {1, 2, 3, 10, 11, 12, 13})
    {
        Guard({.templateId = id,
               .guid = GuardGuid(id),
               .active = 1,
               .quality = uint8_t(id == 12   ? 1
                                  : id == 13 ? 2
                                             : 0)});
    }
    // Inactive: 4 (type 2), 5 (type 4), 6 (type 3), 7 (type 1), 9 and 8 (type 0, same Pic: by Id), 15.
    for (const uint16_t id : {4, 5, 6, 7, 9, 8, 15})
    {
        Guard({.templateId = id, .guid = GuardGuid(id)});
    }
    // The 0 is an empty seat between taken ones and adds nothing to the list. The seats run 11,
    // 12, 13 while the list expects 13, 12, 11, so seat order does not decide.
    Guards().OnRecvLineupInfo(
        *LineupNotice(1, {LineupSpec{1, "One", {GuardGuid(11), 0, GuardGuid(12), GuardGuid(13)}}}));
    // Active guards go by type and then by smaller Pic: 3 before 2, then 1, and 10 last despite
    // its Pic of 0. Inactive ones follow the type order 0, 1, 4, 3, 2. An unknown type drops only
    // an inactive guard: 15 is absent, while the active 10 is shown.
    EXPECT_EQ(SortedIds(), (std::vector<uint16_t>{13, 12, 11, 3, 2, 1, 10, 8, 9, 7, 5, 6, 4}));
}

TEST_F(GuardQualityTest, AKeyPairWithoutItsRowIsSkippedWithOneLine)
{
    // A second row of id 1 shifts the level list: the pairs are (1, 1) and (2, 200).
    AddGuardRow({.id = 1});
    AddGuardRow({.id = 1, .level = 200});
    AddGuardRow({.id = 2});
    Guard({.templateId = 1, .guid = GuardGuid(1)});
    Guard({.templateId = 2, .guid = GuardGuid(2)});
    // Guard 2 has a row at level 1 only, so its pair (2, 200) finds nothing. Guard 1 must still be
    // listed, which shows that the failed lookup does not end the walk.
    EXPECT_EQ(SortedIds(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(log.Count("no guard row of 2 at level 200"), 1u);
}

} // namespace
