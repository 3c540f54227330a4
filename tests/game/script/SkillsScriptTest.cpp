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

} // namespace
} // namespace SkillTest
