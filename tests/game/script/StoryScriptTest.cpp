// The story-mode faces of "LD" in real LuaJIT on a running framework with the client kernel's role manager:
// a story script loaded through LD.LoadMovieScript runs its main, and the mode, camera, dye and effect
// faces answer as the movie manager does.

#include "tests/game/movie/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace MovieSupport;

class StoryScriptTest : public MovieFixture
{
};

TEST_F(StoryScriptTest, AStoryScriptLoadedFromAScriptRunsItsMainAndTheStoryFacesAnswerAsTheManager)
{
    EXPECT_EQ(Lua(R"lua(LD.LoadMovieScript("Wedding") return "")lua"), "");
    ASSERT_TRUE(RunUntil([&] { return !LuaLog().empty(); }, 60)) << testing::PrintToString(log.Texts());
    EXPECT_EQ(LuaLog(), "Wedding.main RoleEffect_30001|");

    EXPECT_EQ(Lua(R"lua(LD.SetMovieMode(true)
local parts = {}
for _, v in ipairs({LD.SetCameraTarget("x5001"), LD.SetCameraTarget("5001"), LD.SetRoleDyePlan("5001", 101, 1101),
  LD.SetRoleDyePlan("77", 1, 2), LD.DestroyEffect("RoleEffect_30001"), LD.DestroyEffect("none")}) do
  parts[#parts + 1] = tostring(v)
end
return table.concat(parts, " "))lua"),
              "false true true false true false");
    EXPECT_TRUE(Movie().IsStoryMode());
    EXPECT_EQ(roles->CameraFollowID, kOther);
    EXPECT_EQ(other->Model()->CurModelDyeIDPlan1, 101u);
    EXPECT_EQ(other->Model()->CurModelDyeIDPlan2, 1101u);
    EXPECT_EQ(Lua(R"lua(LD.SetMovieMode(false) return tostring(LD.SetCameraTarget("0")))lua"), "true");
    EXPECT_FALSE(Movie().IsStoryMode());
    EXPECT_EQ(roles->CameraFollowID, 0u);

    // A name that is not plain loads nothing, with one error.
    log.Clear();
    EXPECT_EQ(Lua(R"lua(LD.LoadMovieScript("../Script/Main") return "")lua"), "");
    Step(3);
    EXPECT_EQ(log.Errors().size(), 1u) << testing::PrintToString(log.Texts());
}

} // namespace
} // namespace CorvaTest
