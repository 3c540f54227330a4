// The pet face of "LD" in real LuaJIT over the pet manager on a client of the loopback game server: the
// records read by field name, the pet dictionaries over the manager's own records, the one-shot lucky
// charm, and a pet record a script holds across the manager's Clear.

#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/pet/PetSyncTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
  LD.GetPetDetailInfo("x7"), LD.GetItemUseCount("x7", 1), LD.IsPetWearOrnaments("x7"), LD.GetPetDetailInfo("7").tid))lua"),
              "18446744073709551615 0 false false nil 0 0 3001");

    Pets().Clear();
    PetDataManager::ResetInstanceForTests();
    EXPECT_EQ(Lua(R"lua(return Show(held.id, held.level, LD.GetPetInfoByGUID(7), LD.GetPetData().Count))lua"),
              "3001 12 nil 0");
}

// The carried pets are the manager's own dictionary behind one read-only view: the same object on every
// call, showing pets that arrive after a script took it; the warehouse stays a copy per call.
TEST_F(PetsScriptTest, TheCarriedPetsAreOneViewOfTheManagersDictionary)
{
    AddPet(7, 0, 3001);
    EXPECT_EQ(Lua(R"lua(carried = LD.GetPetData()
return Show(carried == LD.GetPetData(), carried.Count, LD.GetWareHousePetInfos() == LD.GetWareHousePetInfos()))lua"),
              "true 1 false");
    AddPet(9, 0, 3002);
    EXPECT_EQ(Lua(R"lua(local keys = carried:Keys()
return Show(carried.Count, carried:Get(9).id, carried:ContainsKey(9), #keys, keys[1], keys[2], carried:Get(8)))lua"),
              "2 3002 true 2 7 9 nil");
}

} // namespace
} // namespace PetTest
