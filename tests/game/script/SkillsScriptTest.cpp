// The skill face of "LD" in real LuaJIT over the skill manager on the real bus: the learned records and
// the table rows of its lists read by field name, and nil where the manager has nothing.

#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/growth/SkillTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace SkillTest
{
namespace
{

using namespace NetworkProtocol;

class SkillsScriptTest : public CorvaTest::ScriptFaceFixture<SkillFixture>
{
};

TEST_F(SkillsScriptTest, SkillRecordsAndRowsAreReadByFieldName)
{
    Spell(1011, 0, 0, 1)->Name = "Palm";
    Spell(1061, 1)->Name = "Focus";
    auto practice = PracticeSkillNtf::Create();
    practice->num = 1;
    practice->practice_skills = Entries<PRACTICE_SKILL_INFO>({{1061, 3, 5}});
    Skills().OnRecvPracticeSkillNtf(*practice);
    auto guild = GuildSkillNtf::Create();
    guild->skill_num = 1;
    guild->guild_skills = Entries<GUILD_SKILL_INFO>({{71, 2, 9}});
    Skills().OnRecvGuildSkillNtf(*guild);
    ExpectValues(R"lua(LD.GetRoleSkillConfigInfo(1)
local heart = LD.GetHeartSkill()
local p = LD.GetPracticeSkillInfo_ById(1061)
local g = LD.GetFactionSkillById(71))lua",
                 {{"heart[1].Name", "Palm"},
                  {"heart[1].Id", "1011"},
                  {"LD.GetHeartSkillCount()", "1"},
                  {"LD.GetPracticeSkill()[1].Name", "Focus"},
                  {"LD.GetPracticeSkillCount()", "1"},
                  {"p.skill_id", "1061"},
                  {"p.skill_lv", "3"},
                  {"p.skill_exp", "5"},
                  {"g.skill_lv", "2"},
                  {"g.skill_exp", "9"},
                  {"LD.GetPracticeSkillInfo_ById(1)", "nil"},
                  {"LD.GetTalentSkill_ByLevel(4)", "nil"},
                  {"LD.GetTalentLevel_ById(1011)", "-1"},
                  {"LD.GetIsShowRedPoint(9)", "false"},
                  {"LD.GetFactionSkill()", "nil"},
                  {"LD.GetSkillInfo(0, 1)", "nil"}});
}

// A window keeps the job's table lists it read: they are the manager's own, so the same objects come back
// and cannot be written; a rebuild for another job makes new lists (a kept one keeps the old job's rows),
// and the manager's Clear empties the current lists in place.
TEST_F(SkillsScriptTest, KeptTableListsAreTheManagersOwnUntilARebuildAndClearEmptiesThem)
{
    Spell(1011, 0, 0, 1);
    Spell(1021, 0, 2, 1);
    Spell(2001, 1, 2);
    Spell(2101, 2, 1);
    Spell(2201, 3, 0);
    ExpectValues(R"lua(LD.GetRoleSkillConfigInfo(1)
keptHeart = LD.GetHeartSkill()
keptPractice = LD.GetPracticeSkill()
keptTalent = LD.GetTalentSkill()
keptGuild = LD.GetFactionSkillList())lua",
                 {{"rawequal(keptHeart, LD.GetHeartSkill())", "true"},
                  {"rawequal(keptPractice, LD.GetPracticeSkill())", "true"},
                  {"rawequal(keptTalent, LD.GetTalentSkill())", "true"},
                  {"rawequal(keptGuild, LD.GetFactionSkillList())", "true"},
                  {"#keptHeart .. ' ' .. keptHeart[1].Id", "1 1011"},
                  {"#keptPractice", "0"},
                  {"keptTalent[1].Id", "2101"},
                  {"keptGuild[1].Id", "2201"},
                  {"keptGuild[2]", "nil"},
                  {"(pcall(function() keptTalent[1] = false end))", "false"}});

    ExpectValues(R"lua(LD.GetRoleSkillConfigInfo(2)
current = LD.GetPracticeSkill()
currentHeart = LD.GetHeartSkill())lua",
                 {{"rawequal(keptPractice, current)", "false"},
                  {"#keptPractice", "0"},
                  {"#current .. ' ' .. current[1].Id", "1 2001"},
                  {"#keptHeart .. ' ' .. keptHeart[1].Id", "1 1011"},
                  {"currentHeart[1].Id", "1021"},
                  {"#keptTalent .. ' ' .. #LD.GetTalentSkill()", "1 0"},
                  {"rawequal(keptGuild, LD.GetFactionSkillList())", "false"}});

    Skills().Clear();
    EXPECT_EQ(Lua(R"lua(collectgarbage()
return Show(#current, current[1], #currentHeart, LD.GetHeartSkill(), #keptTalent, keptTalent[1].Id))lua"),
              "0 nil 0 nil 1 2101");
}

} // namespace
} // namespace SkillTest
