// The movie manager on a running framework with real LuaJIT and the client kernel's role manager: scene
// and role effects, their keys, timers and replacement, the camera target, dye plans, story scripts read
// by the script file cache, the story mode that the role layer reads, and Clear.

#include "framework/log/ReceivedValueLine.h"
#include "tests/game/movie/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace MovieSupport;
using MovieManagerTest = MovieFixture;

// The role id, the second argument, picks the kind of effect: 0 puts it in the scene, another
// value on the role with that id. The key that comes back is the kind's prefix and the ResKey, and
// an empty key means that nothing was made.
TEST_F(MovieManagerTest, ASceneEffectStandsOnTheTruncatedCellUnderTheAnchorAndNeedsTheAnchor)
{
    // This call has to come before Anchor(), since it shows the refusal: an empty key and a logged
    // line that names the ResKey.
    EXPECT_EQ(Movie().CreateEffect("20001", 0, 3.9f, 7.0f, -2.7f, 2.0f, 0), "");
    EXPECT_TRUE(log.Contains("异常：当前场景还未创建完成，无法挂载特效！ResKey：20001"));

    Platform::Engine::SceneObject& anchor = Anchor();
    EXPECT_EQ(Movie().CreateEffect("20001", 0, 3.9f, 7.0f, -2.7f, 2.0f, 0), "SceneEffect_20001");
    const MovieManager::Effect effect = Movie().SceneEffect("SceneEffect_20001");
    ASSERT_NE(effect, nullptr);
    // Cut toward zero: x 3, z -2 through the map's z conversion; the height of OffsetY is not used.
    const auto at =
        CorvaGame::SceneTool::ConvertFromGridToPos3(3, CorvaGame::SceneTool::ChangeLogicPosZ(-2, 0));
    EXPECT_EQ(effect->LocalPosition(), at);
    // Rounding down would turn -2.7 into -3 where the cut gives -2. The check also fails if the
    // raw grid z went in without ChangeLogicPosZ.
    EXPECT_NE(effect->LocalPosition(), CorvaGame::SceneTool::ConvertFromGridToPos3(3, -3));
    EXPECT_EQ(effect->Layer(), MovieManager::EffectLayer);
    EXPECT_EQ(effect->SimulationSpeed(), std::optional<float>(2.0f));
    EXPECT_EQ(effect->LocalEulerAngles(), (Platform::Engine::Vector3{0.0f, 0.0f, 0.0f}));
    ASSERT_NE(effect->Parent(), nullptr);
    EXPECT_EQ(effect->Parent()->Go(), &anchor);
    // LoopTime 0: no timer, it stays.
    EXPECT_FALSE(Timer().HasTimer("20001"));
    // A timer started by mistake gets time to fire here. Comparing the handle, not just looking
    // for the key, would also catch an effect that was quietly made anew.
    Advance(5000);
    EXPECT_EQ(Movie().SceneEffect("SceneEffect_20001"), effect);
    EXPECT_FALSE(effect->IsDestroy());
}

TEST_F(MovieManagerTest, ATimedSceneEffectGoesAtItsTimeAndAReplacedOnesTimerSparesTheNewEffect)
{
    CorvaFramework::CDebug::IsTestState = true;
    Anchor();
    // The last argument is the LoopTime. With 300 here and a replacement at 100 that lives for
    // 1000, the first would end at 300 and the second at about 1100.
    ASSERT_EQ(Movie().CreateEffect("20002", 0, 1, 0, 1, 1, 300), "SceneEffect_20002");
    const MovieManager::Effect first = Movie().SceneEffect("SceneEffect_20002");
    Advance(100);
    // The replacement destroys the first effect and its timer; the new one lives by its own time.
    ASSERT_EQ(Movie().CreateEffect("20002", 0, 2, 0, 2, 1, 1000), "SceneEffect_20002");
    const MovieManager::Effect second = Movie().SceneEffect("SceneEffect_20002");
    ASSERT_NE(second, first);
    EXPECT_TRUE(first->IsDestroy());
    // This brings the clock to about 500: past the first effect's 300 and well before the second's
    // 1100. A timer left over from the first would have removed the second by now, because both
    // share one key.
    Advance(400);
    EXPECT_EQ(Movie().SceneEffect("SceneEffect_20002"), second) << "the first effect's time is over";
    EXPECT_FALSE(second->IsDestroy());
    EXPECT_FALSE(log.Contains("特效 SceneEffect_20002 被移除了"));
    // Waiting for the destruction, not for a fixed time, leaves the exact frame of the timer open.
    // The count below then shows that the manager's entry goes together with the object.
    ASSERT_TRUE(RunUntil([&] { return second->IsDestroy(); }, 200));
    EXPECT_EQ(Movie().SceneEffectCount(), 0u);
    EXPECT_TRUE(log.Contains("特效 SceneEffect_20002 被移除了"));

    // A replacement without a timer is never removed by the replaced one's.
    ASSERT_EQ(Movie().CreateEffect("20003", 0, 1, 0, 1, 1, 200), "SceneEffect_20003");
    // The replaced effect would have ended at 200 and this one has no end, so the 1000 that pass
    // below can only remove it through a leftover timer.
    ASSERT_EQ(Movie().CreateEffect("20003", 0, 1, 0, 1, 1, -1), "SceneEffect_20003");
    const MovieManager::Effect kept = Movie().SceneEffect("SceneEffect_20003");
    Advance(1000);
    EXPECT_EQ(Movie().SceneEffect("SceneEffect_20003"), kept);
    EXPECT_FALSE(kept->IsDestroy());
}

TEST_F(MovieManagerTest, ARoleEffectFollowsAnotherRoleOnlyAndDestroyEffectAnswersByKind)
{
    // The own role is not among the roles an effect can go on.
    EXPECT_EQ(Movie().CreateEffect("30001", kSelf, 0, 1, 0, 1, -1), "");
    EXPECT_TRUE(log.Contains("异常：无法找到目标角色，无法创建特效！ResKey：30001, RoleGuid: 5000"));
    // The refusal leaves the role untouched: the magic element is given only to a role that can
    // take the effect, as the next call does for the other role.
    EXPECT_EQ(self->Ele<CorvaGame::RoleActionMagic>(), nullptr);

    EXPECT_EQ(Movie().CreateEffect("30001", kOther, 0, 1, 0, 1, -1), "RoleEffect_30001");
    const auto* magic = other->Ele<CorvaGame::RoleActionMagic>();
    ASSERT_NE(magic, nullptr) << "given to the role that had none";
    // Two names are in play. The role's element keeps the effect under the role id and the key,
    // "5001RoleEffect_30001", while the manager maps the bare key "RoleEffect_30001" to the role
    // id.
    const std::string full = std::to_string(kOther) + "RoleEffect_30001";
    ASSERT_NE(magic->Effects().Find(full), nullptr);
    EXPECT_EQ((*magic->Effects().Find(full))->Layer(), MovieManager::EffectLayer);
    EXPECT_NE(magic->UpdateEffects().Find(full), nullptr) << "it follows the role's model";
    EXPECT_EQ(Movie().RoleEffects().at("RoleEffect_30001"), kOther);

    EXPECT_TRUE(Movie().DestroyEffect("RoleEffect_30001"));
    EXPECT_EQ(magic->Effects().Find(full), nullptr);

    // A scene effect is destroyed but answers false; the second call finds nothing.
    Anchor();
    ASSERT_EQ(Movie().CreateEffect("20001", 0, 0, 0, 0, 1, 0), "SceneEffect_20001");
    // The handle is taken before the destruction, because the manager no longer finds the effect
    // by its key afterwards.
    const MovieManager::Effect scene = Movie().SceneEffect("SceneEffect_20001");
    log.Clear();
    // False alone does not mean failure here. The log tells the two calls apart: the first
    // destroys the effect without an error line, the second logs that the key is unknown.
    EXPECT_FALSE(Movie().DestroyEffect("SceneEffect_20001"));
    EXPECT_TRUE(scene->IsDestroy());
    EXPECT_FALSE(log.Contains("异常"));
    EXPECT_FALSE(Movie().DestroyEffect("SceneEffect_20001"));
    EXPECT_TRUE(log.Contains("异常：目标特效不存在，销毁特效失败！Key：SceneEffect_20001"));

    // The role's record stays until Clear; once the role has gone it logs the id.
    roles->DeleteRole(kOther);
    log.Clear();
    // The key was already destroyed once above, yet its record still leads to role 5001. So the
    // call gets past the key lookup and fails on the role, which is why the line names the GUID
    // and not the key.
    EXPECT_FALSE(Movie().DestroyEffect("RoleEffect_30001"));
    EXPECT_TRUE(log.Contains("异常：目标角色不存在，销毁特效失败！GUID：5001"));
}

// One effect put on both partners shows on both; the key then names the later role's, which is the one
// DestroyEffect stops.
TEST_F(MovieManagerTest, ARoleEffectOfTheSameKeyOnAnotherRoleLeavesTheFirstShowing)
{
    Role* third = roles->CreateRole(eRoleType::Player, 5002);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(Movie().CreateEffect("30001", kOther, 0, 0, 0, 1, -1), "RoleEffect_30001");
    const auto* first = other->Ele<CorvaGame::RoleActionMagic>();
    const std::string firstFull = std::to_string(kOther) + "RoleEffect_30001";
    ASSERT_NE(first->Effects().Find(firstFull), nullptr);
    // The same ResKey gives the same bare key, so the manager's record moves from 5001 to 5002.
    // The full names "5001RoleEffect_30001" and "5002RoleEffect_30001" differ, so neither role's
    // element loses its effect.
    ASSERT_EQ(Movie().CreateEffect("30001", 5002, 0, 0, 0, 1, -1), "RoleEffect_30001");
    EXPECT_NE(first->Effects().Find(firstFull), nullptr) << "the first partner still shows it";
    const auto* second = third->Ele<CorvaGame::RoleActionMagic>();
    EXPECT_NE(second->Effects().Find("5002RoleEffect_30001"), nullptr);
    EXPECT_EQ(Movie().RoleEffects().at("RoleEffect_30001"), 5002u);

    EXPECT_TRUE(Movie().DestroyEffect("RoleEffect_30001"));
    EXPECT_EQ(second->Effects().Find("5002RoleEffect_30001"), nullptr);
    EXPECT_NE(first->Effects().Find(firstFull), nullptr) << "the key named the later role's only";
}

TEST_F(MovieManagerTest, TheCameraTargetTakesANumberAndZeroIsThePlayer)
{
    struct Case
    {
        const char* text;
        bool result;
        uint64_t follow;
    };
    // Refused are texts that are no plain number, a negative one, and 77, which no role has. The
    // player can be named in two ways with different results: "0" leaves the follow id at 0,
    // "5000" sets it to 5000.
    const Case cases[] = {
        {"x5001", false, 0},    {"", false, 0}, {"-1", false, 0},      {"77", false, 0},
        {"5001", true, kOther}, {"0", true, 0}, {"5000", true, kSelf},
    };
    for (const Case& c : cases)
    {
        // The reset keeps one row's target out of the next, so a refused text must leave 0 behind.
        // For "0" this proves only the answer; the end of the test, which starts from kOther,
        // proves that 0 is really written.
        roles->CameraFollowID = 0;
        EXPECT_EQ(Movie().SetCameraTarget(c.text), c.result) << c.text;
        EXPECT_EQ(roles->CameraFollowID, c.follow) << c.text;
    }
    EXPECT_NE(other->Camera(), nullptr) << "the followed role has a camera element";

    // With no own role, 0 still answers true.
    roles->CameraFollowID = kOther;
    roles->DeleteRole(kSelf);
    ASSERT_EQ(roles->Self(), nullptr);
    EXPECT_TRUE(Movie().SetCameraTarget("0"));
    EXPECT_EQ(roles->CameraFollowID, 0u);
}

// Unlike the camera target, a text that does not parse counts as 0 here and so means the own role.
// Naming the own role by its id 5000 is refused, just like the unknown 77.
TEST_F(MovieManagerTest, DyePlansGoToTheOwnRoleForZeroOrAnUnparsableText)
{
    struct Case
    {
        const char* text;
        bool result;
        const Role* role;
    };
    const Case cases[] = {
        {"abc", true, self},      {"0", true, self},      {"5001", true, other},
        {"5000", false, nullptr}, {"77", false, nullptr},
    };
    // Each row gets numbers of its own, 101 and 1101 for the first, 102 and 1102 for the second.
    // Plans left by an earlier row on the same role therefore cannot pass for this row's.
    uint32_t plan = 100;
    for (const Case& c : cases)
    {
        ++plan;
        EXPECT_EQ(Movie().SetRoleDyePlan(c.text, plan, plan + 1000), c.result) << c.text;
        if (c.role != nullptr)
        {
            EXPECT_EQ(c.role->Model()->CurModelDyeIDPlan1, plan) << c.text;
            EXPECT_EQ(c.role->Model()->CurModelDyeIDPlan2, plan + 1000) << c.text;
        }
    }
}

TEST_F(MovieManagerTest, AStoryScriptIsReadFromTheMovieFolderAndItsMainRunsAndOtherNamesLoadNothing)
{
    Movie().LoadMovieScript("Wedding");
    // The first load takes some frames, so the test steps until the script has written its line.
    // That line holds the key CreateEffect returned, which shows that main ran and that its effect
    // was made.
    ASSERT_TRUE(RunUntil([&] { return !LuaLog().empty(); }, 60)) << testing::PrintToString(log.Texts());
    EXPECT_EQ(LuaLog(), "Wedding.main RoleEffect_30001|");
    EXPECT_EQ(Movie().RoleEffects().at("RoleEffect_30001"), kOther);
    EXPECT_TRUE(CorvaFramework::LuaFileManager::Instance().HasFile("Wedding.lua"));

    // Held now: it runs again at once.
    Movie().LoadMovieScript("Wedding");
    // No frame is stepped between the call and this check, so a held script must run inside
    // LoadMovieScript itself.
    EXPECT_EQ(LuaLog(), "Wedding.main RoleEffect_30001|Wedding.main RoleEffect_30001|");

    // The names cover a path out of the folder, a name that already has its ending, an empty one,
    // one with a space and one outside ASCII.
    for (const char* name : {"../Script/Main", "Wedding.lua", "", "a b", "婚礼"})
    {
        log.Clear();
        // The refusal's line is bounded per second; each name comes as if in a second of its own.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        // The count is taken before the call and compared after three steps, so a load that only
        // finishes some frames later would show as well.
        const std::size_t files = CorvaFramework::LuaFileManager::Instance().FileCount();
        Movie().LoadMovieScript(name);
        Step(3);
        EXPECT_EQ(log.Errors().size(), 1u) << name << testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("is not a plain name")) << name;
        EXPECT_EQ(CorvaFramework::LuaFileManager::Instance().FileCount(), files) << name;
    }
}

// The marriage registration plays the wedding through the movie manager.
TEST_F(MovieManagerTest, TheWeddingHooksReachTheMovieManager)
{
    // The fixture registers the movie services but not the marriage ones, so the hooks have to be
    // installed here before Current() is used.
    CorvaGame::RegisterMarriageServices();
    const CorvaGame::MarriageHooks& hooks = CorvaGame::MarriageHooks::Current();
    hooks.StoryMode(true);
    EXPECT_TRUE(Movie().IsStoryMode());
    hooks.PlayMovie("Wedding");
    ASSERT_TRUE(RunUntil([&] { return !LuaLog().empty(); }, 60)) << testing::PrintToString(log.Texts());
    EXPECT_EQ(LuaLog(), "Wedding.main RoleEffect_30001|");
    hooks.StoryMode(false);
    EXPECT_FALSE(Movie().IsStoryMode());
}

TEST_F(MovieManagerTest, CreateEffectFromScriptsTakesTheDefaults)
{
    Anchor();
    // Only the ResKey and the role id are given; the checks below read the defaults from the
    // result: speed 1, cell (0, 0) and a LoopTime of -1.
    EXPECT_EQ(Lua("return CL.CreateEffect('20009', 0)"), "SceneEffect_20009");
    const MovieManager::Effect effect = Movie().SceneEffect("SceneEffect_20009");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->SimulationSpeed(), std::optional<float>(1.0f));
    EXPECT_EQ(effect->LocalPosition(),
              CorvaGame::SceneTool::ConvertFromGridToPos3(0, CorvaGame::SceneTool::ChangeLogicPosZ(0, 0)));
    EXPECT_FALSE(Timer().HasTimer("20009")) << "LoopTime -1 starts no timer";
    // The rules for roles hold for scripts too: the own role 5000 gives an empty key, while 5001
    // with the full list of arguments gets its effect.
    EXPECT_EQ(Lua("return CL.CreateEffect('30002', 5000)"), "");
    EXPECT_EQ(Lua("return CL.CreateEffect('30002', 5001, 0, 0, 0, 2, 500)"), "RoleEffect_30002");
}

TEST_F(MovieManagerTest, TheStoryModeReachesTheRoleLayerAndClearEndsItAndForgetsTheEffects)
{
    // The mode is read in three places, the manager and two classes of the role layer. They must
    // agree before, during and after a story, or roles would act on a mode that has ended.
    EXPECT_FALSE(Movie().IsStoryMode());
    EXPECT_FALSE(CorvaGame::RoleNeighbours::Current().StoryMode());
    EXPECT_FALSE(CorvaGame::RoleEvent::Shared().StoryMode());
    Movie().SetMovieMode(true);
    EXPECT_TRUE(CorvaGame::RoleNeighbours::Current().StoryMode());
    EXPECT_TRUE(CorvaGame::RoleEvent::Shared().StoryMode());

    Anchor();
    ASSERT_EQ(Movie().CreateEffect("20001", 0, 0, 0, 0, 1, 0), "SceneEffect_20001");
    ASSERT_EQ(Movie().CreateEffect("30001", kOther, 0, 0, 0, 1, -1), "RoleEffect_30001");
    const MovieManager::Effect scene = Movie().SceneEffect("SceneEffect_20001");
    Movie().Clear();
    EXPECT_FALSE(Movie().IsStoryMode());
    EXPECT_FALSE(CorvaGame::RoleEvent::Shared().StoryMode());
    EXPECT_EQ(Movie().SceneEffectCount(), 0u);
    EXPECT_TRUE(Movie().RoleEffects().empty());
    // The effects themselves stay.
    EXPECT_FALSE(scene->IsDestroy());
    EXPECT_NE(other->Ele<CorvaGame::RoleActionMagic>()->Effects().Find("5001RoleEffect_30001"), nullptr);
    log.Clear();
    // Clear has dropped the record, so the lookup fails on the key itself, although the effect
    // still shows on the role. After Clear an effect can no longer be stopped by its key.
    EXPECT_FALSE(Movie().DestroyEffect("RoleEffect_30001"));
    EXPECT_TRUE(log.Contains("异常：目标特效不存在，销毁特效失败！Key：RoleEffect_30001"));
}

} // namespace
} // namespace CorvaTest
