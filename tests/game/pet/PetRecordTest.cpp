// The pet records: detail records from the wire (pooled, owning their items) and from the player's pets
// (fresh, sharing the item manager's items), the detail cache, the stall list record, and records a script
// still holds after the manager let them go.

#include <stdexcept>

#include "tests/game/pet/PetSyncTestSupport.h"

namespace
{

using namespace PetTest;
using CorvaGame::Pet_Detail_Info;

class PetRecordTest : public PetFixture
{
protected:
    static PET_DETAIL_INFO::Ptr Wire(uint64_t guid, const std::string& name, std::vector<uint64_t> items)
    {
        auto info = PET_DETAIL_INFO::Create();
        info->guid = guid;
        info->tid = 7;
        info->level = 20;
        info->name = name;
        info->type = 4;
        info->role_exp = 1234567890123;
        info->role_speed = 88;
        info->role_fight_status = 1;
        info->dye = DYE_INFO::Create();
        info->dye->color_plan1 = 11;
        info->dye->color_plan2 = 12;
        auto skill = SKILL_INFO::Create();
        skill->skill_id = 101;
        skill->skill_lv = 3;
        info->skill_num = 1;
        info->skill_info.push_back(std::move(skill));
        info->equip_num = static_cast<uint16_t>(items.size());
        for (const uint64_t item : items)
        {
            auto record = ITEM_INFO::Create();
            record->guid = item;
            record->id = 3001;
            info->equip_info.push_back(std::move(record));
        }
        info->life_time = 60;
        return info;
    }
};

TEST_F(PetRecordTest, AWireRecordOwnsItsItemsAndTheCacheKeepsOnePerPet)
{
    const uint64_t guid = PetGuid(40);
    Pets().AddPetDetailInfo(*Wire(guid, "First", {900, 901}));
    const PetDataManager::DetailPtr first = Pets().GetPetDetailInfo(std::to_string(guid));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "First");
    EXPECT_EQ(first->role_exp, 1234567890123);
    EXPECT_EQ(first->role_speed, 88);
    EXPECT_EQ(first->dye->color_plan2, 12u);
    ASSERT_EQ(first->skill_info->size(), 1u);
    EXPECT_EQ((*first->skill_info)[0]->skill_lv, 3u) << "the wire level, as the skill manager converts it";
    ASSERT_EQ(first->equip_info->size(), 2u);
    EXPECT_EQ(first->equip_num, 2);
    const auto firstItem = (*first->equip_info)[0];

    Pets().AddPetDetailInfo(*Wire(guid, "Second", {902}));
    const PetDataManager::DetailPtr second = Pets().GetPetDetailInfo(std::to_string(guid));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "Second");
    // The first went back to its pool, reset, and let its items go.
    EXPECT_EQ(first->guid, 0u);
    EXPECT_EQ(first->name, "");
    EXPECT_EQ(first->equip_info, nullptr);
    EXPECT_EQ(first->dye, nullptr);
    EXPECT_EQ(firstItem->guid, 0u);
    // Releasing the record on top of the pool again is refused.
    const auto spare = Pet_Detail_Info::Create();
    spare->Clean();
    EXPECT_THROW(spare->Clean(), std::logic_error);

    // The cached record goes back to the pool before the new one is made: held by nobody else, it is the
    // very record the new one reuses.
    const uint64_t again = PetGuid(41);
    Pets().AddPetDetailInfo(*Wire(again, "Old", {}));
    const Pet_Detail_Info* old = Pets().GetPetDetailInfo(std::to_string(again)).get();
    Pets().AddPetDetailInfo(*Wire(again, "New", {}));
    const PetDataManager::DetailPtr renewed = Pets().GetPetDetailInfo(std::to_string(again));
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed.get(), old);
    EXPECT_EQ(renewed->name, "New");

    Pets().DeletePetDetailInfo(std::string(""));
    Pets().DeletePetDetailInfo(std::string("bad"));
    EXPECT_EQ(Pets().GetPetDetailInfo(std::to_string(guid)), second);
    Pets().DeletePetDetailInfo(std::to_string(guid));
    EXPECT_EQ(Pets().GetPetDetailInfo(std::to_string(guid)), nullptr) << "and the mall has none";
    EXPECT_EQ(Pets().GetPetDetailInfo(std::string("x")), nullptr);
}

TEST_F(PetRecordTest, AnOwnPetsDetailIsFreshEachCallAndSharesTheItemManagersItems)
{
    AddSkillRow(101, 5);
    const uint64_t guid = PetGuid(41);
    const auto pet = AddPet(guid, 0, 7);
    pet->type = 0x104;
    pet->role_hit = 9;
    pet->dye->color_plan1 = 21;
    Pets().OnRecv_PetSkillListNtf(*SkillNotice(guid, {101}));

    auto& items = CorvaGame::ItemDataManager::Instance();
    items.AddBag(container_type::container_type_pet_equip)->limitIndex = 10;
    auto worn = ItemTest::Info(950, 3001, 1);
    worn->role = guid;
    worn->container = static_cast<uint16_t>(container_type::container_type_pet_equip);
    items.AddItemInfoInBag(worn->site,
                           CorvaGame::ItemData::Create(container_type::container_type_pet_equip, worn),
                           container_type::container_type_pet_equip);

    const PetDataManager::DetailPtr one = Pets().GetPetDetailInfo(std::to_string(guid));
    const PetDataManager::DetailPtr two = Pets().GetPetDetailInfo(std::to_string(guid));
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->tid, 7);
    EXPECT_EQ(one->type, 4) << "the low byte of the kind";
    EXPECT_EQ(one->role_hit, 9);
    EXPECT_EQ(one->dye->color_plan1, 21u);
    EXPECT_NE(one->dye, pet->dye) << "its own dye";
    ASSERT_EQ(one->skill_num, 1);
    EXPECT_EQ((*one->skill_info)[0]->skill_lv, 5u);
    ASSERT_EQ(one->equip_num, 1);
    EXPECT_EQ((*one->equip_info)[0], worn) << "the item manager's own record";

    // Handing it back anyway leaves the item manager's item alone.
    one->Clean();
    EXPECT_EQ(worn->guid, 950u);
    EXPECT_NE(items.GetItemInfoInBagByGUIDStr(std::string("950")), nullptr);

    // A pet whose skills have not arrived shows none.
    AddPet(PetGuid(42), 1);
    const auto bare = Pets().GetPetDetailInfo(std::to_string(PetGuid(42)));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->skill_num, 0);
    EXPECT_TRUE(bare->skill_info->empty());
}

TEST_F(PetRecordTest, RecordsAScriptHoldsOutliveClearAndALaterNotice)
{
    const uint64_t guid = PetGuid(43);
    const PetDataManager::PetPtr held = AddPet(guid, 0, 7);
    held->level = 30;
    Pets().AddPetDetailInfo(*Wire(PetGuid(44), "Stall", {960}));
    const PetDataManager::DetailPtr heldDetail = Pets().GetPetDetailInfo(std::to_string(PetGuid(44)));
    Pets().OnRecv_PetSkillListNtf(*SkillNotice(guid, {}));
    const PetDataManager::SkillListPtr heldSkills = Pets().GetPetSkills(guid);

    Pets().Clear();
    EXPECT_EQ(Pets().GetPetInfoByGUID(guid), nullptr);
    Pets().OnRecv_PetInfoNtf(*PetNotice(guid, 0, "Again"));
    const PetDataManager::PetPtr fresh = Pets().GetPetInfoByGUID(guid);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->level, 0u);
    // The held records are still whole: the pet as it was, the detail emptied, the skill list kept.
    EXPECT_EQ(held->level, 30u);
    EXPECT_EQ(held->name, "Pet");
    EXPECT_EQ(heldDetail->guid, 0u);
    EXPECT_EQ(heldDetail->equip_info, nullptr);
    ASSERT_NE(heldSkills, nullptr);
    EXPECT_TRUE(heldSkills->empty());
    // A new detail record is not the one a script still holds.
    Pets().AddPetDetailInfo(*Wire(PetGuid(45), "Next", {}));
    EXPECT_NE(Pets().GetPetDetailInfo(std::to_string(PetGuid(45))), heldDetail);
}

TEST_F(PetRecordTest, TheStallListRecordCopiesEveryField)
{
    auto wire = PET_BRIEF_INFO::Create();
    wire->guid = PetGuid(46);
    wire->tid = 7;
    wire->name = "Brief";
    wire->role = SelfId;
    wire->level = 12;
    wire->fight_value = 345;
    wire->dye = DYE_INFO::Create();
    wire->dye->color_plan1 = 1;
    wire->dye->color_plan2 = 2;
    wire->life_time = 99;
    const CorvaGame::m_PET_BRIEF_INFO brief(*wire);
    wire->dye->color_plan1 = 50;
    EXPECT_EQ(brief.guid, PetGuid(46));
    EXPECT_EQ(brief.name, "Brief");
    EXPECT_EQ(brief.level, 12);
    EXPECT_EQ(brief.fight_value, 345u);
    EXPECT_EQ(brief.dye->color_plan1, 1u);
    EXPECT_EQ(brief.dye->color_plan2, 2u);
    EXPECT_EQ(brief.life_time, 99u);

    const CorvaGame::m_PET_BRIEF_INFO empty(*PET_BRIEF_INFO::Create());
    ASSERT_NE(empty.dye, nullptr);
    EXPECT_EQ(empty.dye->color_plan1, 0u);
}

} // namespace
