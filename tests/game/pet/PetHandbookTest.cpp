// The handbook's groups of pet kinds, the skills a pet kind is born with and the owned pet of a kind.

#include "tests/game/pet/PetEquipmentTestSupport.h"

#include <gmock/gmock.h>

namespace PetCatalogueTest
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the handbook and skill tests, which read table rows and managers only and need no
// scripts.
class PetHandbookTest : public ::testing::Test
{
protected:
    static PetDataManager& Pets() { return PetCatalogueRows::Pets(); }

    static void AddHandbookPet(uint16_t id, uint32_t level, uint8_t type, uint32_t carryLevel,
                               uint8_t picShow, const char* mark)
    {
        // The lambda captures the parameters by reference, which holds because AddPetRow calls it
        // before returning.
        PetCatalogueRows::AddPetRow(id, level,
                                    [&](pet& row)
                                    {
                                        row.Type = type;
                                        row.CarryLevel = carryLevel;
                                        row.PicShow = picShow;
                                        row.PicMark = mark;
                                    });
    }
    static void AddGroup(uint16_t id, std::initializer_list<uint16_t> skills)
    {
        auto row = std::make_shared<skill_group>();
        row->Id = id;
        // Maps list positions to the five skill columns. The list may hold at most five ids; with
        // fewer, the remaining columns keep their default.
        uint16_t* columns[] = {&row->Skill1, &row->Skill2, &row->Skill3, &row->Skill4, &row->Skill5};
        size_t column = 0;
        for (const uint16_t skill : skills)
        {
            *columns[column++] = skill;
        }
        skill_groupDataPool::Instance().Add(row->Id, row);
    }
    static void AddSkill(uint16_t id, uint8_t level)
    {
        auto row = std::make_shared<skill>();
        row->Id = id;
        // The skill's level is kept in SubType, and the born skills report it as skill_lv.
        row->SubType = level;
        skillDataPool::Instance().Add(row->Id, row);
    }

    // A plain member, so it is constructed before the test body and cleans up after it.
    PetCatalogueRows rows;
};

// Type comes first, in the order 10, 0, 1, 2, 5, 4. Within type 1 the pets sort as 20, 31, 30, 21,
// 22 by carry level, picture and id. Pets with the same mark join the group of the first one, so
// "P" collects 20, 30 and 22 ahead of "E" with 31 and "Q" with 21.
TEST_F(PetHandbookTest, GroupsFollowTheTypeOrderCarryLevelPictureAndId)
{
    // Added out of order: the pool's order is not the handbook's.
    AddHandbookPet(23, 1, 4, 10, 1, "B");
    AddHandbookPet(24, 1, 5, 10, 1, "C");
    AddHandbookPet(22, 0, 1, 9, 1, "P");
    AddHandbookPet(21, 1, 1, 7, 1, "Q");
    AddHandbookPet(30, 1, 1, 5, 2, "P");
    AddHandbookPet(31, 1, 1, 5, 1, "E");
    AddHandbookPet(20, 1, 1, 5, 1, "P");
    AddHandbookPet(25, 1, 0, 99, 1, "Z0");
    AddHandbookPet(26, 1, 10, 1, 1, "Z1");
    AddHandbookPet(27, 2, 1, 1, 1, "X"); // no base level
    AddHandbookPet(28, 1, 1, 1, 0, "X"); // not shown
    AddHandbookPet(29, 0, 2, 3, 1, "D");
    AddHandbookPet(29, 1, 2, 3, 1, "D"); // both base levels: listed twice

    EXPECT_THAT(Pets().GetHandbookData(),
                ElementsAre(ElementsAre(26), ElementsAre(25), ElementsAre(20, 30, 22), ElementsAre(31),
                            ElementsAre(21), ElementsAre(29, 29), ElementsAre(24), ElementsAre(23)));
}

// The first GetHandbookData call builds the handbook without an explicit load. Pet 21 arrives
// after that and stays out, through both a further load and Clear.
TEST_F(PetHandbookTest, TheHandbookIsBuiltOnceAndOutlivesClear)
{
    AddHandbookPet(20, 1, 1, 5, 1, "P");
    EXPECT_EQ(Pets().GetHandbookData().size(), 1u);
    AddHandbookPet(21, 1, 1, 5, 1, "Q");
    Pets().LoadAllPetHandbook();
    Pets().Clear();
    EXPECT_THAT(Pets().GetHandbookData(), ElementsAre(ElementsAre(20)));
}

// Pet 40 takes its groups from the level 1 row, although its level 2 row was added first. Skill id
// 0 and skill 999, which has no row, yield no entry. Skills 500 and 501 from the first two groups
// carry status 8, while 502 from the third carries 0. Skill 500 appears again with status 0, so a
// repeat under another status is kept.
TEST_F(PetHandbookTest, BornSkillsComeFromTheBaseRowsGroupsInOrder)
{
    AddGroup(1, {0, 500});
    AddGroup(2, {501, 999});
    AddGroup(3, {502, 500});
    AddSkill(500, 2);
    AddSkill(501, 3);
    AddSkill(502, 4);
    PetCatalogueRows::AddPetRow(40, 2, [](pet& row) { row.SkillGroup1 = 3; });
    PetCatalogueRows::AddPetRow(40, 1,
                                [](pet& row)
                                {
                                    row.SkillGroup1 = 1;
                                    row.SkillGroup2 = 2;
                                    row.SkillGroup3 = 3;
                                    row.SkillGroup4 = 1;
                                });
    PetCatalogueRows::AddPetRow(41, 1, [](pet& row) { row.SkillGroup1 = 77; }); // group without a row
    PetCatalogueRows::AddPetRow(42, 2, [](pet& row) { row.SkillGroup1 = 1; });

    // Kept until the later call is compared with it: while this list is alive, a new one cannot
    // reuse its address.
    const auto skills = Pets().GetPetSkillsByPetId(40);
    ASSERT_NE(skills, nullptr);
    std::vector<std::tuple<uint16_t, uint32_t, uint8_t>> seen;
    for (const auto& info : *skills)
    {
        EXPECT_EQ(info->bout_cd, 0);
        EXPECT_EQ(info->time_cd, 0u);
        seen.emplace_back(info->skill_id, info->skill_lv, info->skill_status);
    }
    EXPECT_THAT(seen, ElementsAre(std::tuple{500, 2u, 8}, std::tuple{501, 3u, 8}, std::tuple{502, 4u, 0},
                                  std::tuple{500, 2u, 0}));
    // Each call answers a new list.
    EXPECT_NE(Pets().GetPetSkillsByPetId(40), skills);

    // An existing base row whose group is unknown gives an empty list. Pet 42, with only a level 2
    // row, and pet 43, with no row, give null.
    ASSERT_NE(Pets().GetPetSkillsByPetId(41), nullptr);
    EXPECT_THAT(*Pets().GetPetSkillsByPetId(41), IsEmpty());
    EXPECT_EQ(Pets().GetPetSkillsByPetId(42), nullptr);
    EXPECT_EQ(Pets().GetPetSkillsByPetId(43), nullptr);

    EXPECT_THAT(PetDataManager::AddSkillGroupData(skill_groupDataPool::Instance().Get(1)), ElementsAre(500));
    EXPECT_THAT(PetDataManager::AddSkillGroupData(nullptr), IsEmpty());
}

// Kind 8 is owned twice, and the carried pet 9 wins over the warehouse pet 5 despite the larger
// guid. Kind 6 is only in the warehouse, where 40 was added before 30 and is the one found. A kind
// that is not owned gives 0.
TEST_F(PetHandbookTest, AnOwnedPetOfAKindIsFoundCarriedFirstThenInTheWarehouse)
{
    PetCatalogueRows::AddPet(50, 7);
    PetCatalogueRows::AddPet(9, 8);
    PetCatalogueRows::AddPet(5, 8, 1);
    PetCatalogueRows::AddPet(40, 6, 1);
    PetCatalogueRows::AddPet(30, 6, 1);

    EXPECT_EQ(Pets().GetPetGUIDByPetId(7), 50u);
    EXPECT_EQ(Pets().GetPetGUIDByPetId(8), 9u);
    EXPECT_EQ(Pets().GetPetGUIDByPetId(6), 40u);
    EXPECT_EQ(Pets().GetPetGUIDByPetId(99), 0u);
}

} // namespace
} // namespace PetCatalogueTest
