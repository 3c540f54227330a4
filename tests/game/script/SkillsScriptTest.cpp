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
    EXPECT_EQ(Lua(R"lua(LD.GetRoleSkillConfigInfo(1)
local heart = LD.GetHeartSkill()
local p = LD.GetPracticeSkillInfo_ById(1061)
local g = LD.GetFactionSkillById(71)
return Show(heart[1].Name, heart[1].Id, LD.GetHeartSkillCount(), LD.GetPracticeSkill()[1].Name, LD.GetPracticeSkillCount(),
  p.skill_id, p.skill_lv, p.skill_exp, g.skill_lv, g.skill_exp, LD.GetPracticeSkillInfo_ById(1), LD.GetTalentSkill_ByLevel(4),
  LD.GetTalentLevel_ById(1011), LD.GetIsShowRedPoint(9), LD.GetFactionSkill(), LD.GetSkillInfo(0, 1)))lua"),
              "Palm 1011 1 Focus 1 1061 3 5 2 9 nil nil -1 false nil nil");
}

} // namespace
} // namespace SkillTest
