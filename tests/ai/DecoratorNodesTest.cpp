/*
 * Runs decorator nodes over scripted children and compares the results as letters, one per step: C
 * continue, S success, F failure and - for a task that has ended. A table covers the nodes that
 * need no clock: a row builds its node through a factory, adds the child, steps a fresh task and
 * then checks how often the child was started. The timed nodes run under the engine fixture, where
 * the tests move time on with Step and Advance.
 */
#include <gtest/gtest.h>

#include "ai/Decorators.h"
#include "ai/RandomSource.h"
#include "tests/ai/ScriptedNode.h"
#include "tests/fixtures/EngineHarness.h"

namespace
{

using namespace BehaviorTree;
using CorvaTest::Scripted;
using CorvaTest::Steps;

struct DecoratorCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<std::shared_ptr<DecoratorNode>()> make;
    const char* child; // nullptr: no child
    // Bounds the run, which is what lets a row cover a node that never finishes, such as
    // RepeatNode.
    int steps;
    const char* expected;
    int starts; // how often the child was started
};

// No engine runs here, so the random nodes draw from a seeded source of their own.
class DecoratorCases : public ::testing::TestWithParam<DecoratorCase>
{
protected:
    void SetUp() override { RandomSource::Seed(1); }
};

TEST_P(DecoratorCases, ShapeTheChildsResults)
{
    const DecoratorCase& c = GetParam();
    auto node = c.make();
    std::shared_ptr<CorvaTest::ScriptedNode> child;
    if (c.child != nullptr)
    {
        child = Scripted(c.child);
        node->Add(child);
    }
    Task task = node->GetNodeTask();
    EXPECT_EQ(Steps(task, c.steps), c.expected);
    if (child)
    {
        EXPECT_EQ(child->starts, c.starts);
    }
}

template <class T> std::function<std::shared_ptr<DecoratorNode>()> Maker()
{
    return [] { return std::make_shared<T>(); };
}

std::function<std::shared_ptr<DecoratorNode>()> Loop(int loops)
{
    return [loops]
    {
        auto node = std::make_shared<LoopNode>();
        node->loops = loops;
        return node;
    };
}

std::function<std::shared_ptr<DecoratorNode>()> Chance(float probability)
{
    return [probability]
    {
        auto node = std::make_shared<RandomNode>();
        node->probability = probability;
        return node;
    };
}

// LoopThree gives C for each of three runs and S in a fourth step, while three empty runs use no
// step of their own and S comes at once. UntilFailureNode and UntilSuccessNode spend two steps on
// a run with the unwanted result, so six steps make three starts, but one step on a run that just
// ends. With a probability of -1 the child is not started at all.
INSTANTIATE_TEST_SUITE_P(
    Table, DecoratorCases,
    ::testing::Values(DecoratorCase{"InvertNoChild", Maker<InvertNode>(), nullptr, 2, "F-", 0},
                      DecoratorCase{"InvertSuccess", Maker<InvertNode>(), "CS", 3, "CF-", 1},
                      DecoratorCase{"InvertFailure", Maker<InvertNode>(), "F", 2, "S-", 1},
                      DecoratorCase{"InvertEnded", Maker<InvertNode>(), "", 1, "-", 1},
                      DecoratorCase{"InvertStepsOverCompleted", Maker<InvertNode>(), "XS", 1, "F", 1},
                      DecoratorCase{"LoopZero", Loop(0), "S", 2, "S-", 0},
                      DecoratorCase{"LoopThree", Loop(3), "S", 5, "CCCS-", 3},
                      DecoratorCase{"LoopWhateverTheRunsGive", Loop(2), "CF", 5, "CCCCS", 2},
                      DecoratorCase{"LoopEndedRunsCountAtOnce", Loop(3), "", 2, "S-", 3},
                      DecoratorCase{"RepeatForEver", Maker<RepeatNode>(), "S", 4, "CCCC", 4},
                      DecoratorCase{"UntilFailureOverSuccess", Maker<UntilFailureNode>(), "S", 6, "CCCCCC",
                                    3},
                      DecoratorCase{"UntilFailureStops", Maker<UntilFailureNode>(), "CF", 3, "CF-", 1},
                      DecoratorCase{"UntilSuccessOverEnded", Maker<UntilSuccessNode>(), "", 4, "CCCC", 4},
                      DecoratorCase{"UntilSuccessOverFailure", Maker<UntilSuccessNode>(), "F", 4, "CCCC", 2},
                      DecoratorCase{"UntilSuccessStops", Maker<UntilSuccessNode>(), "S", 2, "S-", 1},
                      DecoratorCase{"RandomAlways", Chance(1), "CS", 3, "CS-", 1},
                      DecoratorCase{"RandomNever", Chance(-1), "S", 2, "F-", 0},
                      DecoratorCase{"RandomPassesCompleted", Chance(1), "X", 2, "X-", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatNode, AChildThatEndsAtOnceDoesNotHoldTheStep)
{
    RepeatNode node;
    auto child = Scripted("");
    node.Add(child);
    Task task = node.GetNodeTask();
    EXPECT_EQ(Steps(task, 2), "CC");
    // RepeatNode restarts an empty child within one step until MaxImmediateSteps starts are used
    // up, then yields C. Without that bound the first step would never return.
    EXPECT_EQ(child->starts, 2 * Task::MaxImmediateSteps);
}

TEST(RandomNode, LabelShowsThePercentage)
{
    RandomNode node;
    EXPECT_EQ(node.ToString(), "Random 50%");
    node.probability = 0.25f;
    EXPECT_EQ(node.ToString(), "Random 25%");
}

TEST(RandomNode, ASeededRunRepeats)
{
    const auto draws = [](uint64_t seed)
    {
        RandomSource::Seed(seed);
        RandomNode node;
        node.Add(Scripted("S"));
        std::string letters;
        for (int i = 0; i < 40; ++i)
        {
            // A new task per pass makes a new draw; forty draws at the default 50% give a string
            // with both letters in it.
            Task task = node.GetNodeTask();
            letters += CorvaTest::Letter(task);
        }
        return letters;
    };
    const std::string first = draws(1234);
    EXPECT_EQ(first, draws(1234));
    EXPECT_NE(first.find('S'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

class TimedDecorators : public CorvaTest::EngineTest
{
};

TEST_F(TimedDecorators, TimeLimitFailsAndAbortsTheChildPastItsLimit)
{
    TimeLimitNode node;
    node.seconds = 2;
    // Long enough to outlast the limit: with frames of 1/32 s, 65/32 is the first sum above 2, so
    // about 65 of the 500 steps are used.
    auto child = Scripted(std::string(500, 'C'));
    node.Add(child);
    Step();
    Task task = node.GetNodeTask();
    int steps = 0;
    std::string last;
    double elapsed = 0;
    while ((last = CorvaTest::Letter(task)) == "C")
    {
        ++steps;
        Step();
        elapsed += harness.Clock().FrameDelta();
    }
    EXPECT_EQ(last, "F");
    // The failure must come on the first frame past the limit: the time so far is above 2, and
    // without the last frame it was not.
    EXPECT_GT(elapsed, 2.0);
    EXPECT_LE(elapsed - harness.Clock().FrameDelta(), 2.0);
    EXPECT_EQ(child->state, "ABORTED");
    EXPECT_EQ(CorvaTest::Letter(task), "-");
}

TEST_F(TimedDecorators, CooldownRunsTheChildOncePerPeriod)
{
    CDNode node;
    node.seconds = 5;
    auto child = Scripted("S");
    node.Add(child);
    Step();
    const auto evaluate = [&]
    {
        Task task = node.GetNodeTask();
        return CorvaTest::Letter(task);
    };
    EXPECT_EQ(evaluate(), "F"); // starts the clock
    Advance(3000);
    // This refused try must not restart the clock: 3000 and 2500 together pass 5 s, while 2500
    // alone would not.
    EXPECT_EQ(evaluate(), "F");
    EXPECT_EQ(child->starts, 0);
    Advance(2500);
    EXPECT_EQ(evaluate(), "S");
    EXPECT_EQ(child->starts, 1);
    Advance(1000);
    EXPECT_EQ(evaluate(), "F"); // the cooldown started over
    Advance(4500);
    EXPECT_EQ(evaluate(), "S");
}

} // namespace
