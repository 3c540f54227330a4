// The pet face of "LD" in real LuaJIT over the pet manager on a client of the loopback game server: the
// records read by field name, the pet dictionaries over the manager's own records, the manager's own
// lists a window keeps, the one-shot lucky charm, and a pet record a script holds across the manager's Clear.

#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/pet/PetEquipmentTestSupport.h"
#include "tests/game/pet/PetSyncTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace PetTest
{
namespace
{

class PetsScriptTest : public CorvaTest::ScriptFaceFixture<PetFixture>
{
};

TEST_F(PetsScriptTest, PetRecordsAreReadByFieldNameAndOutliveTheManagersClear)
{
    AddPet(7, 0, 3001)->level = 12;
    AddPet(9, 0, 3002);
    AddPet(20, 1, 3001);
    AddSkillRow(501, 1);
    Pets().OnRecv_PetSkillListNtf(*SkillNotice(7, {501}));
    ExpectValues(
        R"lua(held = LD.GetPetInfoByGUID(7)
local pets = LD.GetPetData()
local kept = LD.GetWareHousePetInfos()
local skills = LD.GetPetSkills("7"))lua",
        {{"held.name", "Pet"},
         {"held.id", "3001"},
         {"held.level", "12"},
         {"held.life_time", "9"},
         {"held.dye ~= nil", "true"},
         {"LD.GetPetInfo('20').container_type", "1"},
         {"LD.GetPetInfo('2x')", "nil"},
         {"pets.Count", "2"},
         {"pets:Get(9).id", "3002"},
         {"pets:Get(9) == LD.GetPetInfoByGUID(9)", "true"},
         {"pets:ContainsKey(20)", "false"},
         {"kept:Get(20).id", "3001"},
         {"#pets:Keys()", "2"},
         {"skills[1].skill_id", "501"},
         {"skills[1].skill_lv", "1"},
         {"LD.GetPetSkillsCount('7')", "1"},
         {"LD.GetPetSkills('9')", "nil"},
         {"LD.GetPetCount()", "2"},
         {"LD.GetPetGUIDs('3001')", "7"},
         {"'[' .. LD.GetPetGUIDs('4000') .. ']'", "[]"},
         {"#LD.GetPetGUIDs()", "2"},
         {"LD.GetPetGUIDByIndex(0, TOOLKIT.IntToEnum(Logic_define.pet_container_type.pet_panel, 2))", "0"},
         {"LD.GetPetGUIDByIndex(0, Logic_define.pet_container_type.pet_warehouse)", "20"},
         {"LD.GetWareHouseLastPetPageIndex()", "1"}});
    EXPECT_EQ(Lua(R"lua(LD.SetUseLuckyCharmGuid(uint64.new("18446744073709551615"))
return Show(LD.GetUseLuckyCharmGuid(), LD.GetUseLuckyCharmGuid(), LD.GetPetDisplayStatus(), LD.IsPetInLineUp(0),
  LD.GetPetDetailInfo("x7"), LD.IsPetWearOrnaments("x7"), LD.GetPetDetailInfo("7").tid))lua"),
              "18446744073709551615 0 false false nil 0 3001");
    // The detail record's own skill and equipment lists, read only.
    EXPECT_EQ(Lua(R"lua(local detail = LD.GetPetDetailInfo("7")
local skills = detail.skill_info
return Show(detail.skill_num, #skills, skills[1].skill_id, skills[1].skill_lv, rawequal(skills, detail.skill_info),
  detail.equip_num, #detail.equip_info, detail.equip_info[1], (pcall(function() skills[1] = 0 end))))lua"),
              "1 1 501 1 true 0 0 nil false");
    // The use count of a text that is no GUID fails in the script (the detail record above is nil).
    ExpectValues(
        "", {{"Show(pcall(LD.GetItemUseCount, 'x7', 1))", "false Input string was not in a correct format."},
             {"Show(pcall(LD.GetItemUseCount, nil, 1))", "false Input string was not in a correct format."},
             {"Show(pcall(LD.GetItemUseCount, '7', 1))", "true 0"}});

    Pets().Clear();
    PetDataManager::ResetInstanceForTests();
    EXPECT_EQ(Lua(R"lua(return Show(held.id, held.level, LD.GetPetInfoByGUID(7), LD.GetPetData().Count))lua"),
              "3001 12 nil 0");
}

// The carried pets are the manager's own dictionary behind one read-only view: the same object on every
// call, showing pets that arrive after a script took it; so is the warehouse.
TEST_F(PetsScriptTest, TheCarriedPetsAreOneViewOfTheManagersDictionary)
{
    AddPet(7, 0, 3001);
    EXPECT_EQ(Lua(R"lua(carried = LD.GetPetData()
return Show(carried == LD.GetPetData(), carried.Count, LD.GetWareHousePetInfos() == LD.GetWareHousePetInfos()))lua"),
              "true 1 true");
    AddPet(9, 0, 3002);
    EXPECT_EQ(Lua(R"lua(local keys = carried:Keys()
return Show(carried.Count, carried:Get(9).id, carried:ContainsKey(9), #keys, keys[1], keys[2], carried:Get(8)))lua"),
              "2 3002 true 2 7 9 nil");
}

// A window keeps the warehouse it read: the server's notices that store, move and destroy pets show in it,
// and it reads empty once the manager is gone. A page is a new dictionary, except that an empty warehouse
// answers the warehouse itself, which then fills like it.
TEST_F(PetsScriptTest, AKeptWarehouseFollowsTheServersPetNotices)
{
    ExpectValues(R"lua(kept = LD.GetWareHousePetInfos()
emptyPage = LD.GetWareHousePetInfosByPage(1))lua",
                 {{"kept.Count", "0"}, {"emptyPage == kept", "true"}});

    for (const uint64_t guid : {20, 21, 22})
    {
        Receive(PetInfoNtf::protocolid,
                NetManagerSupport::Body(*PetNotice(guid, 1, "Kept" + std::to_string(guid))));
    }
    ExpectValues("", {{"kept.Count", "3"},
                      {"kept:Get(21).name", "Kept21"},
                      {"kept:Get(21) == LD.GetPetInfoByGUID(21)", "true"},
                      {"Show(unpack(kept:Keys()))", "20 21 22"},
                      {"emptyPage.Count", "3"},
                      {"LD.GetWareHousePetInfosByPage(1) == kept", "false"},
                      {"LD.GetWareHousePetInfosByPage(1).Count", "3"}});

    Receive(PetInfoNtf::protocolid, NetManagerSupport::Body(*PetNotice(20, 0)));
    auto destroy = PetDestroyNtf::Create();
    destroy->pet_guid = 22;
    Receive(PetDestroyNtf::protocolid, NetManagerSupport::Body(*destroy));
    ExpectValues("", {{"kept.Count", "1"},
                      {"kept:ContainsKey(20)", "false"},
                      {"kept:Get(22)", "nil"},
                      {"Show(unpack(kept:Keys()))", "21"},
                      {"LD.GetPetData():Get(20).container_type", "0"}});

    PetDataManager::ResetInstanceForTests();
    EXPECT_EQ(Lua(R"lua(return Show(kept.Count, kept:Get(21), #kept:Keys()))lua"), "0 nil 0");
}

// A window keeps the pet manager's own lists: the server's slot notices, the script's lineup and shown
// pets and the training builds show in the kept lists. A skill notice stores a new list for the pet and a
// training-kind build a new missing list, so those kept lists keep what they showed; a restore build fills
// the missing list in place. After the manager's Clear and its end the kept lists it still held read empty;
// a replaced list and a kept skill list stay as they were while the pet reads nil.
TEST_F(PetsScriptTest, KeptPetListsFollowTheServerAndTheBuilds)
{
    using PetCatalogueTest::PetCatalogueRows;
    struct TrainingRows
    {
        ~TrainingRows()
        {
            itemDataPool::Instance().Clear();
            item_materialDataPool::Instance().Clear();
        }
    } trainingRows;
    AddPet(7, 0, 3001);
    AddPet(9, 0, 3002);
    AddSkillRow(501, 1);
    AddSkillRow(502, 2);
    PetCatalogueRows::AddTrainingItem(101, 9);
    PetCatalogueRows::AddTrainingItem(102, 9);
    PetCatalogueRows::AddTrainingItem(201, 11);
    PetCatalogueRows::AddPetRow(3001, 1, [](pet& row) { row.ResetPetItem = 9; });
    Pets().LoadAllEduItems();
    PetCatalogueRows::MakeBag(20);
    PetCatalogueRows::PutItem(container_type::container_type_bag, 0, 900, 101);

    const auto slots = [this](uint16_t lockNum, std::vector<uint16_t> levels)
    {
        auto notice = PetSlotNtf::Create();
        notice->normal_num = 3;
        notice->level_lock_num = lockNum;
        notice->level_array = std::move(levels);
        notice->lock_num = 1;
        Receive(PetSlotNtf::protocolid, NetManagerSupport::Body(*notice));
    };
    const auto skills = [this](std::vector<uint16_t> ids)
    { Receive(PetSkillListNtf::protocolid, NetManagerSupport::Body(*SkillNotice(7, ids))); };
    const auto run = [this](const char* code) { return [this, code] { EXPECT_EQ(Lua(code), ""); }; };

    struct Case
    {
        const char* name;
        std::function<void()> before;
        std::string keep;
        std::function<void()> change;
        std::vector<CorvaTest::ScriptValue> follows;
        std::vector<CorvaTest::ScriptValue> afterClear;
    };
    const std::vector<Case> cases = {
        {"lock levels, refilled by each slot notice",
         [&] {
             slots(3, {30, 50, 70});
         },
         "levels = LD.GetLockLevelArray()",
         [&] { slots(1, {40}); },
         {{"Show(#levels, levels[1], levels[2])", "1 40 nil"}, {"levels == LD.GetLockLevelArray()", "true"}},
         {{"#levels", "0"}}},
        {"a pet's skills, stored anew by each skill notice",
         [&] { skills({501}); },
         "petSkills = LD.GetPetSkills('7')",
         [&] {
             skills({502, 501});
         },
         {{"Show(#petSkills, petSkills[1].skill_id)", "1 501"},
          {"Show(#LD.GetPetSkills('7'), LD.GetPetSkills('7')[1].skill_id, LD.GetPetSkills('7')[2].skill_lv)",
           "2 502 1"},
          {"LD.GetPetSkills('7') == LD.GetPetSkills('7')", "true"},
          {"petSkills == LD.GetPetSkills('7')", "false"}},
         {{"Show(#petSkills, petSkills[1].skill_id, LD.GetPetSkills('7'))", "1 501 nil"}}},
        {"the lineup",
         {},
         "lineup = LD.GetPetLineUpInfo()",
         run("LD.SetPetLineUpInfo('9,7') return ''"),
         {{"Show(#lineup, lineup[1], lineup[2])", "2 9 7"}, {"lineup == LD.GetPetLineUpInfo()", "true"}},
         {{"#lineup", "0"}}},
        {"the shown pets",
         {},
         "shown = LD.GetPetShowInfo()",
         run("LD.SetPetShowInfo('7') return ''"),
         {{"Show(#shown, shown[1])", "1 7"}, {"shown == LD.GetPetShowInfo()", "true"}},
         {{"#shown", "0"}}},
        {"training items of a restore, filled in place",
         {},
         "gained = LD.GetGainedItems() restoreMissing = LD.GetNotGainItems()",
         run("LD.UpdateRestoreItemList(3001, 0) return ''"),
         {{"Show(#gained, gained[1])", "1 900"},
          {"Show(#restoreMissing, restoreMissing[1])", "1 102"},
          {"restoreMissing == LD.GetNotGainItems()", "true"}},
         {{"#gained", "0"}, {"Show(#restoreMissing, restoreMissing[1])", "1 102"}}},
        {"training items of a kind, the missing list made anew",
         {},
         "kindGained = LD.GetGainedItems() oldMissing = LD.GetNotGainItems()",
         run("LD.UpdateItemList(PetEduSubType.EduSubType_Skill_Learn, 0) return ''"),
         {{"Show(#kindGained, kindGained == gained)", "0 true"},
          {"Show(#LD.GetNotGainItems(), LD.GetNotGainItems()[1])", "1 201"},
          {"Show(#oldMissing, oldMissing[1])", "1 102"}},
         {{"Show(#oldMissing, oldMissing[1])", "1 102"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.before)
        {
            c.before();
        }
        EXPECT_EQ(Lua(c.keep + "\nreturn 'kept'"), "kept");
        c.change();
        ExpectValues("", c.follows);
    }

    // The missing list of the last build, then every kept list once the manager is gone.
    ExpectValues("kindMissing = LD.GetNotGainItems()", {{"#kindMissing", "1"}});
    Pets().Clear();
    ExpectValues("", {{"#kindMissing", "0"}, {"#LD.GetLockLevelArray()", "0"}});
    PetDataManager::ResetInstanceForTests();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectValues("", c.afterClear);
    }
    ExpectValues("", {{"#kindMissing", "0"}, {"LD.GetPetSkills('7')", "nil"}});
}

} // namespace
} // namespace PetTest
