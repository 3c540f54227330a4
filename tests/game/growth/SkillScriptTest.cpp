// The learned-skill store as the window scripts see it, in real LuaJIT: the store itself, its records by
// field name, and a script error for a skill it does not hold.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "game/growth/SkillDataManager.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using CorvaGame::SkillDataManager;

class SkillScriptTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        SkillDataManager::ResetInstanceForTests();
        Lua(R"lua(function Show(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  return table.concat(parts, " ")
end)lua");
    }
    void TearDown() override
    {
        SkillDataManager::ResetInstanceForTests();
        MessageBoxTest::TearDown();
    }
};

TEST_F(SkillScriptTest, ScriptsReadTheLearnedSkillsByFieldNameAndAnUnknownIdIsAnError)
{
    auto strike = std::make_shared<CorvaGame::skill_Info>(CorvaGame::skill_Info{1, 3, 2, 40, 1});
    SkillDataManager::Instance().SkillDic()->Set(1, strike);
    EXPECT_EQ(Lua(R"lua(local all = CL.GetAllSkillInfo()
local s = CL.GetSkillInfo_ByGuid(1)
s.bout_cd = 0
local ok = pcall(CL.GetSkillInfo_ByGuid, 2)
return Show(all.Count, all:ContainsKey(1), all:Get(1).skill_lv, s.skill_id, s.time_cd, s.skill_status,
  all:Get(2), ok))lua"),
              "1 true 3 1 40 1 nil false");
    EXPECT_EQ(strike->bout_cd, 0) << "the script holds the manager's own record";
    EXPECT_EQ(Lua("local all = CL.GetAllSkillInfo() all:Remove(1) return Show(all.Count)"), "0");
}

} // namespace
} // namespace CorvaTest
