/*
 * Runs a Ctrl component in a small engine scene. The fixture builds a hero object with an animated
 * model below it and points g_Hero at the hero's Ctrl, because the tree calls methods by class and
 * method name; the static functions pass the call on or write to g_Trace. One test runs a whole
 * tree as a routine, one follows the start and a key press over time, and one steps the attack's
 * task directly without an animator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "ai/BehaviorTreeSystem.h"
#include "ai/BehaviorTreeTypes.h"
#include "ai/Composites.h"
#include "ai/Ctrl.h"
#include "ai/MethodBaseNode.h"
#include "framework/base/CoroutineUtility.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

namespace
{

using namespace BehaviorTree;
using Platform::Engine::Animator;
using Platform::Engine::SceneObject;

// The tree reaches the behaviour through a static method, as an Action calls it.
Ctrl* g_Hero = nullptr;
// Shared by the tests of this process, so SetUp empties it before each one.
std::vector<std::string> g_Trace;

Task HeroAttack1()
{
    return g_Hero->Attack1();
}
void HeroRetreat()
{
    g_Trace.push_back("retreat");
}

void RegisterHeroMethods()
{
    // The type registry outlives the fixture, so the static class is defined once and not for each
    // test.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       RegisterBehaviorTreeTypes();
                       Platform::Runtime::DefineStaticClass("Hero")
                           .Method<&HeroAttack1>("Attack1")
                           .Method<&HeroRetreat>("Retreat")
                           .Register();
                   });
}

class CtrlTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        RegisterHeroMethods();
        g_Trace.clear();
        hero = SceneObject::Create("hero");
        auto* model = SceneObject::Create("model");
        model->SetParent(hero);
        animator = model->AddComponent<Animator>();
        // The looping idle is the starting state; a later change to chuchang_01 can then only come
        // from the behaviour under test.
        animator->AddState("idle", 1.0F, true);
        animator->AddState("chuchang_01", 2.0F);
        animator->Play("idle");
        ctrl = hero->AddComponent<Ctrl>();
        ctrl->Mator = Platform::Engine::ObjectRef<Animator>(animator);
        g_Hero = ctrl;
    }
    void TearDown() override
    {
        // A test that starts no routine has nothing to stop. The stop comes before the base
        // teardown, while the engine's routine runner is still there.
        if (routine.IsRunning())
        {
            CorvaFramework::CoroutineUtility::Instance()->StopRoutine(routine);
        }
        g_Hero = nullptr;
        EngineTest::TearDown();
    }

    CorvaTest::CDebugCapture log;
    SceneObject* hero = nullptr;
    Animator* animator = nullptr;
    Ctrl* ctrl = nullptr;
    Platform::RoutineHandle routine;
};

TEST_F(CtrlTest, ASelectorTriesTheAttackThenRetreatsAndTheModelPlaysItsEntrance)
{
    // Root -> Selector(Action Hero.Attack1, Function Hero.Retreat)
    BehaviorTreeSystem system;
    system.Initialization("hero");
    auto choose = system.Root().Add<Selector>();
    auto attack = choose->Add<Action>();
    attack->ClassName = "Hero";
    attack->MethodName = "Attack1";
    auto retreat = choose->Add<Function>();
    retreat->ClassName = "Hero";
    retreat->MethodName = "Retreat";
    system.OnEnable();
    system.Start();
    // The lambda holds the tree by reference, so the tree has to stay in place while the routine
    // is being stepped.
    routine =
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine([&system] { return system.OnRun(); });

    ASSERT_TRUE(RunUntil([] { return !g_Trace.empty(); }, 40));
    const auto texts = log.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Attack1"), 1)
        << "the attack ran once before the retreat";
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"retreat"})) << "the attack failed, so the selector went on";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("chuchang_01"));
    // Sixteen frames of 1/32 s are half a second, a quarter of the two-second entrance, so the
    // clip cannot have finished even without a restart.
    Step(16);
    // Each further pass of the tree plays the entrance again from its start; between passes it runs on.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("chuchang_01"));
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0F);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(CtrlTest, StartMakesAKeptChildAndKeyATakesTheObjectAwayTwoSecondsLater)
{
    Step();
    ASSERT_TRUE(ctrl->go);
    EXPECT_EQ(ctrl->go->Name(), "111111111");
    EXPECT_EQ(ctrl->go->Parent(), hero);
    Platform::Engine::ComponentDump dump;
    ctrl->DumpState(dump);
    EXPECT_EQ(dump.Str(), "mator=True, go=\"111111111\"");
    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    Platform::Engine::ObjectRef<SceneObject> watch(hero);
    Platform::Engine::Input::QueueKeyDown(Platform::Engine::KeyCode::A);
    Step();
    // 1/32 s frames: two seconds are 64 frames; the object goes at the end of the frame the delay ends.
    Step(62);
    // With the frame that took the key, 63 frames have passed, one short of the delay; the next
    // two carry it over.
    EXPECT_TRUE(watch);
    Step(2);
    EXPECT_FALSE(watch);
}

TEST_F(CtrlTest, AnAttackWithoutAnAnimationControllerFailsWithAnError)
{
    // An empty reference stands for a hero without an animator.
    ctrl->Mator = {};
    Task task = ctrl->Attack1();
    EXPECT_THROW(task.MoveNext(), std::logic_error);
    const auto texts = log.Texts();
    // The line is there once although the step threw, so the attack logs before it fails.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Attack1"), 1);
}

} // namespace
