/*
 * Runs whole behaviour trees the way the engine would: each test builds a BehaviorTreeSystem,
 * hands its OnRun to the coroutine utility and steps frames on the harness clock. The leaves call
 * functions registered by name under "Pet", which leave their marks in two globals, the trace the
 * tests compare and the board that holds the food count. The first three tests initialize the
 * system, build its tree, then call OnEnable and Start before the routine begins; the last leaves
 * Start out to see the routine end with an error.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "ai/BehaviorTreeSystem.h"
#include "ai/BehaviorTreeTypes.h"
#include "ai/Composites.h"
#include "ai/Decorators.h"
#include "ai/Leaves.h"
#include "ai/MethodBaseNode.h"
#include "ai/RandomSource.h"
#include "ai/Variables.h"
#include "framework/base/CoroutineUtility.h"
#include "platform/engine/Time.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/ai/ScriptedNode.h"
#include "tests/fixtures/EngineHarness.h"

namespace
{

using namespace BehaviorTree;

// Global because the registered functions are free functions with no fixture to reach; SetUp
// resets both between tests.
std::vector<std::string> g_Trace;
Variables g_Board;

void Patrol(std::string where)
{
    g_Trace.push_back("patrol " + where);
}
bool Hungry()
{
    // The first check on a fresh board is expected to be true; Eat then raises food to 1, and 1 <
    // 1 is false, so a second round does not eat.
    return g_Board.GetNumber("food") < 1;
}
void Eat()
{
    g_Board.AddNumber("food", 1);
    g_Trace.push_back("eat");
}

void RegisterRunnerMethods()
{
    // SetUp runs for each test, but the registration must happen once per process.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       RegisterBehaviorTreeTypes();
                       Platform::Runtime::DefineStaticClass("Pet")
                           .Method<&Patrol>("Patrol", {"where"})
                           .Method<&Hungry>("Hungry")
                           .Method<&Eat>("Eat")
                           .Register();
                   });
}

class TreeRunner : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        RegisterRunnerMethods();
        g_Trace.clear();
        g_Board = Variables();
    }
    void TearDown() override
    {
        // A runner that loops is still going when its test body ends, so it is stopped before the
        // base tear-down.
        if (routine.IsRunning())
        {
            CorvaFramework::CoroutineUtility::Instance()->StopRoutine(routine);
        }
        EngineTest::TearDown();
    }

    std::shared_ptr<Function> Call(const char* method)
    {
        auto node = std::make_shared<Function>();
        node->ClassName = "Pet";
        node->MethodName = method;
        return node;
    }

    // The lambda holds the system by reference, so the system must outlive every resumption of the
    // routine.
    void StartRunner(BehaviorTreeSystem& system)
    {
        routine =
            CorvaFramework::CoroutineUtility::Instance()->StartRoutine([&system] { return system.OnRun(); });
    }

    Platform::RoutineHandle routine;
};

TEST_F(TreeRunner, StepsTheTreeOnceAFrameOnceTheClockHasPassedOneTick)
{
    BehaviorTreeSystem system;
    system.Initialization("pet");
    auto counter = CorvaTest::Scripted("S");
    system.Root().Add(counter);
    system.OnEnable();
    system.Start();
    StartRunner(system);
    EXPECT_EQ(counter->starts, 0); // the first resumption only waits
    // Until the clock passes 0.1 s the runner waits an extra frame per cycle.
    ASSERT_TRUE(RunUntil([&] { return Platform::Engine::Time::GameTime() > 0.1; }, 10));
    // Lets a cycle begun before the clock passed 0.1 s run out, so the count starts at one run a
    // frame.
    Step();
    const int before = counter->starts;
    Step(5);
    EXPECT_EQ(counter->starts, before + 5);
    EXPECT_FLOAT_EQ(system.DeltaTime(), static_cast<float>(harness.Clock().FrameDelta()));
    EXPECT_TRUE(system.EditorRefreshGUI);
}

TEST_F(TreeRunner, RunsAGuardedPatrolWithSleepsOnTheManualClock)
{
    // Root -> Sequence(If Hungry -> Eat, Patrol("gate"), Sleep 1s, Patrol("tower"))
    BehaviorTreeSystem system;
    system.Initialization("pet");
    auto sequence = system.Root().Add<Sequence>();
    auto guard = sequence->Add<IfNode>();
    guard->ClassName = "Pet";
    guard->MethodName = "Hungry";
    guard->Add(Call("Eat"));
    auto gate = Call("Patrol");
    // The key must match the parameter name given when Patrol was registered.
    gate->method.parameters["where"] = Platform::Runtime::Boxed("gate");
    sequence->Add(gate);
    auto sleep = sequence->Add<Sleep>();
    sleep->seconds = 1;
    auto tower = Call("Patrol");
    tower->method.parameters["where"] = Platform::Runtime::Boxed("tower");
    sequence->Add(tower);
    system.OnEnable();
    system.Start();
    StartRunner(system);

    ASSERT_TRUE(RunUntil([] { return g_Trace.size() >= 2; }, 20));
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"eat", "patrol gate"}));
    const double gateTime = Platform::Engine::Time::GameTime();
    ASSERT_TRUE(RunUntil([] { return g_Trace.size() >= 3; }, 100));
    EXPECT_EQ(g_Trace.back(), "patrol tower");
    EXPECT_GT(Platform::Engine::Time::GameTime() - gateTime, 1.0);
    // The root starts the sequence over; no longer hungry, it patrols at once.
    ASSERT_TRUE(RunUntil([] { return g_Trace.size() >= 4; }, 20));
    EXPECT_EQ(g_Trace.back(), "patrol gate");
}

TEST_F(TreeRunner, ARandomTreeWithAFixedSeedRepeatsExactly)
{
    const auto runOnce = [this](uint64_t seed)
    {
        // Seeded before the tree is built, so every draw of the run follows from the seed.
        RandomSource::Seed(seed);
        g_Trace.clear();
        BehaviorTreeSystem system;
        system.Initialization("dice");
        auto pick = system.Root().Add<RandomSelector>();
        for (const char* where : {"a", "b", "c", "d"})
        {
            auto chance = pick->Add<RandomNode>();
            chance->probability = 0.5f;
            auto call = Call("Patrol");
            call->method.parameters["where"] = Platform::Runtime::Boxed(where);
            chance->Add(call);
        }
        system.OnEnable();
        system.Start();
        StartRunner(system);
        Step(60);
        // The system is local to this lambda, so its routine must stop before the return destroys
        // it.
        CorvaFramework::CoroutineUtility::Instance()->StopRoutine(routine);
        // Returns a copy, so the next run's clear leaves the earlier result intact.
        return g_Trace;
    };
    const auto first = runOnce(42);
    // Keeps the comparison below from passing on two empty or very short traces.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, runOnce(42));
    // A different seed must change the trace, or the equality above would also hold for a seed
    // that is ignored.
    EXPECT_NE(first, runOnce(43));
}

TEST_F(TreeRunner, RunningWithoutStartEndsTheRoutineWithAnError)
{
    BehaviorTreeSystem system;
    system.Initialization("idle");
    StartRunner(system);
    ASSERT_TRUE(RunUntil([&] { return !routine.IsRunning(); }, 20));
    EXPECT_NE(harness.Logs().Text().find("runs without Start()"), std::string::npos) << harness.Logs().Text();
}

} // namespace
