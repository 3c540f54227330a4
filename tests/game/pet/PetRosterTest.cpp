// The pet manager's queries: warehouse pages, GUID lists and texts, positions, the read-once lucky charm,
// the pet shown in the world and the detail records.

#include "tests/game/pet/PetSyncTestSupport.h"

namespace
{

using namespace PetTest;

class PetRosterTest : public PetFixture
{
};

// A page number outside the filled range must give an empty list, never an error or the nearest
// page.
TEST_F(PetRosterTest, WarehousePagesHoldFivePetsNumberedFromOne)
{
    struct Case
    {
        int pets;
        int lastPage;
        std::vector<std::pair<int32_t, std::vector<uint64_t>>> pages;
    };
    // Six pets at five a page make two pages: page 1 holds GUIDs 1 to 5 and page 2 only GUID 6,
    // while pages 3, 0 and -1 are empty. With no pets at all the last page is still 1, not 0.
    const std::vector<Case> cases = {
        {0, 1, {{1, {}}, {0, {}}}},
        {6,
         2,
         {{1, {PetGuid(1), PetGuid(2), PetGuid(3), PetGuid(4), PetGuid(5)}},
          {2, {PetGuid(6)}},
          {3, {}},
          {0, {}},
          {-1, {}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pets) + " pets");
        // Each case counts from an empty warehouse; without this the pets of an earlier case would
        // shift the pages.
        Pets().Clear();
        for (int i = 1; i <= c.pets; ++i)
        {
            // The 1 is the container: it puts the pet into the warehouse, where 0 would make it a
            // carried pet.
            AddPet(PetGuid(static_cast<uint64_t>(i)), 1);
        }
        EXPECT_EQ(Pets().GetWareHouseLastPetPageIndex(), c.lastPage);
        for (const auto& [page, guids] : c.pages)
        {
            SCOPED_TRACE("page " + std::to_string(page));
            EXPECT_EQ(Pets().GetWareHousePetGuidsByPage(page), guids);
            const PetDataManager::WarehouseMap pets = Pets().GetWareHousePetInfosByPage(page);
            // The record query must agree with the GUID query in order as well as in content, so
            // the keys are compared as a list.
            EXPECT_EQ(pets.KeysSnapshot(), guids);
        }
    }
}

TEST_F(PetRosterTest, GuidListsAndPositionsFollowTheMapsOrders)
{
    EXPECT_EQ(Pets().GetPetGUIDs("17"), "");
    // The carried pets go in as 30, 20, 10, against the GUID order, so an answer in order of
    // arrival would fail below.
    AddPet(PetGuid(30), 0, 17);
    AddPet(PetGuid(20), 0, 3);
    AddPet(PetGuid(10), 0, 17);
    // These two share template id 17 with carried pets but lie in the warehouse, so the GUID text
    // for 17 must leave them out. They also arrive in falling order, which the warehouse keeps.
    AddPet(PetGuid(50), 1, 17);
    AddPet(PetGuid(40), 1, 17);
    EXPECT_EQ(Pets().GetPetGUIDs("17"), std::to_string(PetGuid(10)) + "," + std::to_string(PetGuid(30)));
    EXPECT_EQ(Pets().GetPetGUIDs("3"), std::to_string(PetGuid(20)));
    EXPECT_EQ(Pets().GetPetGUIDs("017"), "") << "the decimal text of the id, as written";

    using Logic_define = CorvaGame::Logic_define::pet_container_type;
    const auto panel = static_cast<uint16_t>(Logic_define::pet_panel);
    const auto warehouse = static_cast<uint16_t>(Logic_define::pet_warehouse);
    EXPECT_EQ(Pets().GetPetGUIDByIndex(0, panel), PetGuid(10));
    EXPECT_EQ(Pets().GetPetGUIDByIndex(2, panel), PetGuid(30));
    // The carried pets stand as 10, 20, 30 at places 0 to 2, so 3 and -1 lie just outside and give
    // GUID 0.
    EXPECT_EQ(Pets().GetPetGUIDByIndex(3, panel), 0u);
    EXPECT_EQ(Pets().GetPetGUIDByIndex(-1, panel), 0u);
    EXPECT_EQ(Pets().GetPetGUIDByIndex(0, warehouse), PetGuid(50)) << "the order they entered";
    EXPECT_EQ(Pets().GetPetGUIDByIndex(1, warehouse), PetGuid(40));
    // Place 0 is filled in both the panel and the warehouse, so a 0 here shows that container 2 is
    // taken for neither.
    EXPECT_EQ(Pets().GetPetGUIDByIndex(0, 2), 0u);
    EXPECT_EQ(Pets().GetWareHousePetGUIDs(), (std::vector<uint64_t>{PetGuid(50), PetGuid(40)}));
    EXPECT_EQ(Pets().GetWareHousePetCount(), 2);

    // Texts that are no GUID answer null or 0 with a warning; type bits above 2^53 survive the text.
    const uint64_t high = PetGuid((uint64_t{1} << 54) + 1);
    AddPet(high, 0);
    EXPECT_NE(Pets().GetPetInfo(std::to_string(high)), nullptr);
    EXPECT_EQ(Pets().GetPetInfo(std::to_string(high - 1)), nullptr);
    EXPECT_EQ(Pets().GetPetInfo(std::string("12x")), nullptr);
    EXPECT_EQ(Pets().GetPetInfo(std::nullopt), nullptr);
    EXPECT_EQ(Pets().GetPetSkills(std::string("-1")), nullptr);
    EXPECT_EQ(Pets().GetPetSkillsCount(std::string("")), 0);
    EXPECT_EQ(log.Count("GetPetInfo: \"12x\" is not a GUID"), 1u);
}

TEST_F(PetRosterTest, TheLuckyCharmIsReadOnceAndTheShownPetSkipsTheShowList)
{
    Pets().SetUseLuckyCharmGuid(77);
    EXPECT_EQ(Pets().GetUseLuckyCharmGuid(), 77u);
    EXPECT_EQ(Pets().GetUseLuckyCharmGuid(), 0u);

    AddPet(PetGuid(1), 0, 7);
    AddPet(PetGuid(2), 0, 7);
    // The notices below name template 7, whose row has to exist before the pets appear.
    AddPetRow(7, 1, 0);
    Pets().OnRecv_PetAppear(*AppearNotice(PetGuid(1), 7, SelfId));
    Pets().OnRecv_PetAppear(*AppearNotice(PetGuid(2), 7, SelfId));
    EXPECT_EQ(Pets().GetPetDisplayGUID(), PetGuid(1));
    EXPECT_EQ(CorvaGame::RoleNeighbours::Current().PetDisplayGUID(), PetGuid(1))
        << "the roles ask the manager";
    EXPECT_FALSE(Pets().GetPetDisplayStatus());
    // Pets marked as shown are passed over; with every following pet marked there is none.
    Pets().SetPetShowInfo(std::to_string(PetGuid(1)));
    // Pet 1 appeared first but is marked, so the answer moves on to the next shown pet.
    EXPECT_EQ(Pets().GetPetDisplayGUID(), PetGuid(2));
    Pets().SetPetShowInfo(std::to_string(PetGuid(2)) + "," + std::to_string(PetGuid(1)));
    EXPECT_EQ(Pets().GetPetDisplayGUID(), 0u);
    // The marks are taken off first, so that the 0 after Clear comes from the emptied list of
    // shown pets and not from every pet being passed over.
    Pets().SetPetShowInfo("");
    // The lucky charm survives Clear; the shown pets do not.
    Pets().SetUseLuckyCharmGuid(5);
    Pets().Clear();
    EXPECT_EQ(Pets().GetPetDisplayGUID(), 0u);
    EXPECT_EQ(Pets().GetUseLuckyCharmGuid(), 5u);
}

} // namespace
