// The training item catalogue, the owned and missing lists of one training kind or of restoring a pet
// kind, the training order and the use counts.

#include "framework/log/CDebug.h"
#include "platform/runtime/FormatException.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/pet/PetEquipmentTestSupport.h"

#include <gmock/gmock.h>

namespace PetCatalogueTest
{
namespace
{

using CorvaGame::PetEduSubType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plain enum constants, so they convert to the 16-bit ids of the rows and to the 32-bit ids of the
// missing list without casts. The kinds noted here take effect through the rows SetUp adds.
enum : uint16_t
{
    Exp1 = 101,         // kind 1
    Exp2 = 102,         // kind 1
    Close = 111,        // kind 6
    Life = 121,         // kind 3
    Revive = 131,       // kind 4
    Aptitude = 141,     // kind 2
    Aptitude2 = 142,    // kind 2
    Prop = 151,         // kind 7
    Reset = 161,        // kind 5
    RestorePoint = 171, // kind 8
    Bind1 = 201,        // kind 13
    Bind2 = 202,
    Unbind1 = 211, // kind 14
    Unbind2 = 212,
    Restore2 = 302, // kind 9, listed before Restore1
    Restore1 = 301,
    Kind19 = 401,
    Kind25 = 402,
    Unshown = 403,       // kind 13 without a silhouette
    OtherMaterial = 404, // not a training material
};

// Adds the rows but does not build the catalogue: a test that needs it calls LoadAllEduItems
// itself, after adding any further rows. Lists are then built by an update call and read back
// through Gained (GUIDs of owned items) and Missing (item ids).
class PetTrainingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CorvaFramework::CDebug::IsTestState = true;
        // The order of the pairs matters. Exp2 stands before Exp1 and Aptitude2 before Aptitude,
        // so a list that comes out by id proves sorting, while Restore2 before Restore1 shows a
        // list that keeps the row order.
        for (const auto& [id, kind] :
             {std::pair{Exp2, 1}, std::pair{Exp1, 1}, std::pair{Close, 6}, std::pair{Life, 3},
              std::pair{Revive, 4}, std::pair{Aptitude2, 2}, std::pair{Aptitude, 2}, std::pair{Prop, 7},
              std::pair{RestorePoint, 8}, std::pair{Reset, 5}, std::pair{Bind1, 13}, std::pair{Bind2, 13},
              std::pair{Unbind1, 14}, std::pair{Unbind2, 14}, std::pair{Restore2, 9}, std::pair{Restore1, 9},
              std::pair{Kind19, 19}, std::pair{Kind25, 25}})
        {
            PetCatalogueRows::AddTrainingItem(id, kind);
        }
        // Both rows claim kind 13 like Bind1 and Bind2. They differ in the third argument (0, no
        // silhouette) and the fourth (7, another material), so each tests one reason for being
        // left out.
        PetCatalogueRows::AddTrainingItem(Unshown, 13, 0);
        PetCatalogueRows::AddTrainingItem(OtherMaterial, 13, 1, 7);
    }

    static PetDataManager& Pets() { return PetCatalogueRows::Pets(); }
    // The bag holding the items (slot, guid, id).
    static void Bag(std::initializer_list<std::tuple<int32_t, uint64_t, uint16_t>> items)
    {
        PetCatalogueRows::MakeBag(20);
        for (const auto& [slot, guid, id] : items)
        {
            PetCatalogueRows::PutInBag(slot, guid, id);
        }
    }
    static std::vector<uint64_t> Gained() { return Pets().GetGainedItems(); }
    static std::vector<uint32_t> Missing() { return Pets().GetNotGainItems(); }

    // Declared before rows, so it is constructed first and destroyed last, and captures lines
    // logged while the rows are made and removed.
    CorvaTest::CDebugCapture log;
    PetCatalogueRows rows;
};

TEST_F(PetTrainingTest, TheCatalogueLeavesOutUnknownKindsUnshownItemsAndOtherMaterials)
{
    // Drops the lines of the set-up, so the two expected below come from building the catalogue.
    // They say that types 19 and 25 are not defined in the training kind enumeration.
    log.Clear();
    CorvaFramework::CDebug::IsTestState = true;
    Pets().LoadAllEduItems();
    EXPECT_TRUE(log.Contains("19这个类型在宠物培养subType的枚举中尚未定义"));
    EXPECT_TRUE(log.Contains("25这个类型在宠物培养subType的枚举中尚未定义"));
    // An empty bag is needed even though nothing is owned: without a bag the missing list is not
    // rebuilt, and the checks below would read an old one.
    PetCatalogueRows::MakeBag(20);

    Pets().UpdateItemList(PetEduSubType::EduSubType_Count, 0);
    EXPECT_THAT(Missing(), IsEmpty());
    Pets().UpdateItemList(PetEduSubType::EduSubType_Skill_Learn, 0);
    EXPECT_THAT(Missing(), IsEmpty());
    Pets().UpdateItemList(PetEduSubType::EduSubType_Restore, 0);
    EXPECT_THAT(Missing(), ElementsAre(Restore2, Restore1));
    // The general kinds live under kind 0 only.
    Pets().UpdateItemList(PetEduSubType::EduSubType_Edu, 0);
    EXPECT_THAT(Missing(),
                ElementsAre(Exp1, Exp2, Close, Life, Revive, Aptitude, Aptitude2, Prop, Reset, RestorePoint));
    // Aptitude and Aptitude2 are of this kind and are not owned, yet nothing is missing, because
    // the catalogue files them under the general kind.
    Pets().UpdateItemList(PetEduSubType::EduSubType_AddAptitude, 0);
    EXPECT_THAT(Missing(), IsEmpty());
}

TEST_F(PetTrainingTest, BindingListsBindAndUnbindItemsInSlotAndCatalogueOrder)
{
    Pets().LoadAllEduItems();
    Bag({{3, 1, Bind1}, {1, 2, Unbind2}, {5, 3, Exp1}, {6, 4, Unshown}});
    Pets().UpdateItemList(PetEduSubType::EduSubType_Skill_Bind, 0);
    // Slot 1 holds GUID 2, slot 3 GUID 1 and slot 6 GUID 4. Exp1 in slot 5 is of another kind.
    // Unshown counts as owned although the catalogue leaves it out, so having no silhouette hides
    // an item from the missing list alone.
    EXPECT_THAT(Gained(), ElementsAre(2u, 1u, 4u));
    EXPECT_THAT(Missing(), ElementsAre(Bind2, Unbind1));
}

TEST_F(PetTrainingTest, TheGeneralKindSortsByTheTrainingOrderAndPullsTheFrontItemFirst)
{
    Pets().LoadAllEduItems();
    Bag({{0, 1, Reset}, {1, 2, Aptitude}, {2, 3, Exp1}, {3, 4, Close}, {4, 5, Aptitude}, {5, 6, Restore1}});

    struct Case
    {
        const char* name;
        uint16_t toTop;
        std::vector<uint64_t> gained;
        std::vector<uint32_t> missing;
    };
    // Without a front item the owned kinds run 1, 6, 2, 5, giving GUIDs 3, 4, then 2 and 5 in slot
    // order, then 1. Restore1 (GUID 6) is no general item. A front item moves ahead in the list
    // that holds it, with all its copies, and the rest keep their order: Aptitude brings 2 and 5
    // forward, Revive changes the missing list alone.
    const Case cases[] = {
        {"no front item", 0, {3, 4, 2, 5, 1}, {Exp2, Life, Revive, Aptitude2, Prop, RestorePoint}},
        {"owned front item", Aptitude, {2, 5, 3, 4, 1}, {Exp2, Life, Revive, Aptitude2, Prop, RestorePoint}},
        {"missing front item", Revive, {3, 4, 2, 5, 1}, {Revive, Exp2, Life, Aptitude2, Prop, RestorePoint}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pets().UpdateItemList(PetEduSubType::EduSubType_Edu, c.toTop);
        EXPECT_EQ(Gained(), c.gained);
        EXPECT_EQ(Missing(), c.missing);
    }
}

TEST_F(PetTrainingTest, AGeneralKindOfItsOwnKeepsSlotOrder)
{
    Pets().LoadAllEduItems();
    Bag({{0, 1, Aptitude2}, {1, 2, Exp1}, {2, 3, Aptitude}});
    Pets().UpdateItemList(PetEduSubType::EduSubType_AddAptitude, 0);
    // Slot 0 comes before slot 2. Sorting by the training order would put Aptitude (GUID 3) before
    // Aptitude2 (GUID 1).
    EXPECT_THAT(Gained(), ElementsAre(1u, 3u));
    EXPECT_THAT(Missing(), IsEmpty());
}

TEST_F(PetTrainingTest, WithoutABagTheMissingListStaysFromTheBuildBefore)
{
    Pets().LoadAllEduItems();
    Bag({{0, 1, Bind1}});
    Pets().UpdateItemList(PetEduSubType::EduSubType_Skill_Bind, 0);
    ASSERT_THAT(Gained(), ElementsAre(1u));
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    Pets().UpdateItemList(PetEduSubType::EduSubType_Edu, 0);
    EXPECT_THAT(Gained(), IsEmpty());
    // Still the binding items from the call before, although the general kind was asked for. The
    // owned list, in contrast, was emptied.
    EXPECT_THAT(Missing(), ElementsAre(Bind2, Unbind1, Unbind2));
    // Before the catalogue is built nothing is missing.
    Pets().Clear();
    // The bag is back, so an empty missing list now comes from the cleared catalogue and not from
    // the lack of a bag.
    Bag({});
    Pets().UpdateItemList(PetEduSubType::EduSubType_Skill_Bind, 0);
    EXPECT_THAT(Missing(), IsEmpty());
}

TEST_F(PetTrainingTest, RestoreListsFollowThePetKindsRestoreKinds)
{
    // The second argument decides whether a row serves as the base row: 1 works for pet 50 and 0
    // for pet 52, but pet 51 with 2 has none. Pet 52 also has a row with 3 naming kind 9; if that
    // were used, Restore1 would show up among its owned items.
    PetCatalogueRows::AddPetRow(50, 1, [](pet& row) { row.ResetPetItem = 9; });
    PetCatalogueRows::AddPetRow(51, 2, [](pet& row) { row.ResetPetItem = 9; });
    PetCatalogueRows::AddPetRow(52, 3, [](pet& row) { row.ResetPetItem = 9; });
    PetCatalogueRows::AddPetRow(52, 0,
                                [](pet& row)
                                {
                                    row.ResetPetItem = 13;
                                    row.ResetPetItem2 = 14;
                                    row.Extra1 = 13;
                                });
    Pets().LoadAllEduItems();
    Bag({{0, 1, Bind1}, {1, 2, Restore1}, {2, 3, Unbind2}, {3, 4, Exp1}});

    struct Case
    {
        const char* name;
        uint16_t petId;
        uint16_t toTop;
        std::vector<uint64_t> gained;
        std::vector<uint32_t> missing;
    };
    // Pet 52 names the kinds 13, 14 and 13 again. The owned items appear once, but the missing
    // ones are added per named kind: Bind2 for 13, Unbind1 for 14, then Bind2 a second time.
    const Case cases[] = {
        {"one kind", 50, 0, {2}, {Restore2}},
        {"no base row", 51, 0, {}, {}},
        {"unknown kind", 53, 0, {}, {}},
        {"a kind named twice", 52, 0, {1, 3}, {Bind2, Unbind1, Bind2}},
        {"front item", 52, Unbind2, {3, 1}, {Bind2, Unbind1, Bind2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fills both lists first, with GUID 2 and Restore2, so the empty results for pets 51 and
        // 53 prove that the restore update clears them.
        Pets().UpdateItemList(PetEduSubType::EduSubType_Restore, 0);
        Pets().UpdateRestoreItemList(c.petId, c.toTop);
        EXPECT_EQ(Gained(), c.gained);
        EXPECT_EQ(Missing(), c.missing);
    }
}

TEST_F(PetTrainingTest, TheTrainingOrderKeepsItsValues)
{
    struct Case
    {
        uint32_t m;
        uint32_t n;
        int32_t answer;
    };
    // The kinds rank 1, 6, 3, 4, 2, 7, then 5 and 8 together, which is why Reset and RestorePoint
    // compare as 0. Within one kind the id decides, as with Exp1 and Exp2. Bind1 and the id 999,
    // which has no row, come after the ranked kinds.
    const Case cases[] = {
        {Exp1, Exp1, 0},          {Exp2, Exp1, 1},  {Exp1, Exp2, -1},  {Exp1, Close, -1},
        {Aptitude, Life, 1},      {Reset, Exp1, 1}, {Exp1, Reset, -1}, {Reset, RestorePoint, 0},
        {RestorePoint, Reset, 0}, {Bind1, Prop, 1}, {999, Exp1, 1},    {999, 998, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PetDataManager::CompareTo(c.m, c.n), c.answer) << c.m << " " << c.n;
    }
    Bag({{0, 1, Close}, {1, 2, Exp2}});
    // The 64-bit casts choose the overload that takes item GUIDs and looks the items up in the
    // bag: GUID 1 is Close and GUID 2 is Exp2, so 1 sorts after 2.
    EXPECT_EQ(Pets().CompareTo(uint64_t{1}, uint64_t{2}), 1);
    EXPECT_EQ(Pets().CompareTo(uint64_t{2}, uint64_t{1}), -1);
}

TEST_F(PetTrainingTest, UseCountsOfAPetWithoutCountsOrOfABadTextAreZero)
{
    PetCatalogueRows::AddPet(20, 7);
    log.Clear();
    EXPECT_EQ(Pets().GetItemUseCount(uint64_t{20}, Exp1), 0);
    EXPECT_EQ(Pets().GetItemUseCount(std::optional<std::string>("20"), Exp1), 0);
    EXPECT_FALSE(log.Contains("is not a GUID"));
    // A text that is no GUID is the caller's mistake: the runtime's parse error, no warning.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>("2x0"), std::optional<std::string>(""), std::optional<std::string>()})
    {
        EXPECT_THROW(Pets().GetItemUseCount(text, Exp1), Platform::Runtime::FormatException)
            << text.value_or("nil");
    }
    // 2^64, one more than the largest GUID value. The text is a proper number, so it raises the
    // overflow error instead of the format error.
    EXPECT_THROW(Pets().GetItemUseCount(std::optional<std::string>("18446744073709551616"), Exp1),
                 Platform::Runtime::OverflowException);
    EXPECT_FALSE(log.Contains("is not a GUID"));

    // Counts of the use notice, by number and by text; an item without a count is 0.
    auto notice = NetworkProtocol::PetItemUseCntNtf::Create();
    notice->guid = 20;
    // The two arrays below run in parallel and item_len gives their length, so all three change
    // together.
    notice->item_len = 1;
    notice->item_tid_array = {static_cast<uint16_t>(Exp1)};
    notice->item_use_cnt_array = {3};
    Pets().OnRecv_PetItemUseCntNtf(*notice);
    EXPECT_EQ(Pets().GetItemUseCount(uint64_t{20}, Exp1), 3);
    EXPECT_EQ(Pets().GetItemUseCount(std::optional<std::string>("20"), Exp1), 3);
    EXPECT_EQ(Pets().GetItemUseCount(uint64_t{20}, static_cast<uint16_t>(Exp1 + 1)), 0);
}

} // namespace
} // namespace PetCatalogueTest
