/*
 * Steps the leaf nodes and checks their labels, results and side effects. Leaves that need no
 * clock are stepped directly; Sleep and the coroutine leaves run under the engine fixture, which
 * moves the frames on. The coroutine leaves meet through NamedRoutines: one starts a routine by
 * its registered name, the other stops it by the same name. Sleep takes its spread from
 * RandomSource, or from the engine's generator when no source is installed.
 */
#include <gtest/gtest.h>

#include "ai/BehaviorTreeSystem.h"
#include "ai/Leaves.h"
#include "ai/NamedRoutines.h"
#include "ai/RandomSource.h"
#include "ai/TestNode.h"
#include "platform/engine/Random.h"
#include "tests/ai/ScriptedNode.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

namespace
{

using namespace BehaviorTree;
using CorvaTest::Steps;

TEST(LeafNodes, LabelsAndImmediateResults)
{
    Sleep sleep;
    sleep.seconds = 2;
    // With no spread set, the label stops after the time and a space.
    EXPECT_EQ(sleep.ToString(), "休眠-叶节点 2 ");
    sleep.variance = 0.5f;
    EXPECT_EQ(sleep.ToString(), "休眠-叶节点 2 (+- 0.5)");
    SendMessage send;
    EXPECT_EQ(send.ToString(), "发送消息,-叶节点 - ");
    send.methodName = "Wave";
    EXPECT_EQ(send.ToString(), "发送消息,-叶节点 - Wave");
    StartCoroutine start;
    start.coroutineName = "Dance";
    EXPECT_EQ(start.ToString(), "执行协同 - Dance");
    StopCoroutine stop;
    EXPECT_EQ(stop.ToString(), "停止协同 - ");
    EXPECT_EQ(ConsoleMessage().ToString(), "日志节点");
    EXPECT_EQ(Bubble().ToString(), "聊天泡泡-叶结点");

    struct Case
    {
        std::shared_ptr<BaseNode> node;
        const char* letters;
    };
    const Case cases[] = {
        {std::make_shared<Fail>(), "F-"},
        {std::make_shared<Bubble>(), "S-"},
        {std::make_shared<SendMessage>(), "S-"},
        {std::make_shared<TestNode>(), "S-"},
    };
    for (const Case& c : cases)
    {
        Task task = c.node->GetNodeTask();
        EXPECT_EQ(Steps(task, 2), c.letters) << c.node->ToString();
    }
}

TEST(LeafNodes, TheTestActionStaysEnabledWithoutAMethod)
{
    CorvaTest::CDebugCapture log;
    TestNode node;
    node.OnEnable();
    EXPECT_TRUE(node.enabled);
    EXPECT_TRUE(log.Errors().empty());
}

// The text is written in the first step, so the first task logs it although it is dropped right
// after. The node gives C and then ends without a final result.
TEST(LeafNodes, ConsoleMessageLogsOncePerStart)
{
    CorvaTest::CDebugCapture log;
    ConsoleMessage node;
    node.text = "hello tree";
    {
        Task task = node.GetNodeTask();
        EXPECT_EQ(Steps(task, 1), "C");
    }
    Task task = node.GetNodeTask();
    EXPECT_EQ(Steps(task, 3), "C--");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"hello tree", "hello tree"}));
}

class TimedLeaves : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        // A routine registered by a test can hold a reference to a local of the test body, which
        // is gone by now, so the registry is emptied before the engine is torn down.
        NamedRoutines::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(TimedLeaves, SleepWaitsUntilMoreThanItsTimeHasPassed)
{
    Step();
    Sleep zero;
    Task now = zero.GetNodeTask();
    EXPECT_EQ(Steps(now, 1), "C");
    Step();
    EXPECT_EQ(Steps(now, 2), "S-");

    Sleep second;
    second.seconds = 1;
    Task task = second.GetNodeTask();
    int continues = 0;
    // The waiting steps come at 0/32, 1/32 and so on up to 32/32 s. The last of these is exactly
    // one second, which is not yet more than the time, so it still counts.
    while (CorvaTest::Letter(task) == "C")
    {
        ++continues;
        Step();
    }
    // 1/32 s frames: the 33rd step is the first more than a second after the first.
    EXPECT_EQ(continues, 33);

    // A spread larger than twice the time can draw a wait below zero: done at the first step.
    RandomSource::Seed(3);
    Sleep spread;
    spread.seconds = 0.1f;
    // The wait lies within half the variance on either side of the time: from 0.1 - 5 to 0.1 + 5,
    // so nearly half the range is below zero.
    spread.variance = 10;
    int immediate = 0;
    for (int i = 0; i < 20; ++i)
    {
        Task t = spread.GetNodeTask();
        immediate += CorvaTest::Letter(t) == "S" ? 1 : 0;
    }
    EXPECT_GT(immediate, 0);
    EXPECT_LT(immediate, 20);
}

// Without a source of its own the wait's spread comes from the engine's random range, so seeding the
// engine repeats it: the first step succeeds exactly when the drawn wait is below zero.
TEST_F(TimedLeaves, SleepDrawsItsSpreadFromTheEngine)
{
    RandomSource::Install(nullptr);
    Step();
    Sleep spread;
    spread.seconds = 0.1f;
    spread.variance = 10;
    int below = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        Platform::Engine::Random::InitState(seed);
        const float wait = spread.seconds + Platform::Engine::Random::Range(-5.0f, 5.0f);
        below += wait < 0 ? 1 : 0;
        // Seeding again rewinds the generator after the reference draw, so the node's own draw
        // gets the same number. Another draw in between would break the match.
        Platform::Engine::Random::InitState(seed);
        Task task = spread.GetNodeTask();
        EXPECT_EQ(CorvaTest::Letter(task), wait < 0 ? "S" : "C") << seed;
    }
    EXPECT_GT(below, 0);
    EXPECT_LT(below, 20);
}

TEST_F(TimedLeaves, StartAndStopCoroutineByName)
{
    CorvaTest::CDebugCapture log;
    int ticks = 0;
    NamedRoutines::Register("Count",
                            [&ticks]() -> Platform::Routine
                            {
                                for (;;)
                                {
                                    ++ticks;
                                    co_await Platform::NextFrame{};
                                }
                            });
    StartCoroutine start;
    start.coroutineName = "Count";
    StopCoroutine stop;
    stop.coroutineName = "Count";
    BehaviorTreeSystem system;
    system.Initialization("tree");
    // The node gets its runner before it is enabled; after both calls its target is the system it
    // was bound to.
    stop.PostProcess(&system);
    stop.OnEnable();
    EXPECT_EQ(stop.target, &system);

    Task started = start.GetNodeTask();
    EXPECT_EQ(Steps(started, 2), "S-");
    // Starting runs the body up to its first wait, so the count is 1 before another frame passes;
    // three frames then make it 4.
    EXPECT_EQ(ticks, 1);
    Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(NamedRoutines::Running("Count"), 1);
    Task stopped = stop.GetNodeTask();
    EXPECT_EQ(Steps(stopped, 2), "S-");
    Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(NamedRoutines::Running("Count"), 0);

    StartCoroutine unknown;
    unknown.coroutineName = "Nothing";
    Task task = unknown.GetNodeTask();
    // An unregistered name still gives S; the result does not show the problem, the logged error
    // does.
    EXPECT_EQ(Steps(task, 1), "S");
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
