/*
 * Steps composite nodes by hand over scripted children and compares the resulting string of
 * letters. A script such as "CF" fixes what a child reports at each step, and Steps writes the
 * results of the composite's own task in the same way. Table cases cover the plain walks and the
 * parallel policies; the single tests look at child order, start and step counters, states and
 * changes to the child list. Tests of random nodes seed RandomSource first, since its state is
 * shared.
 */
#include <gtest/gtest.h>

#include "ai/BehaviorTreeErrors.h"
#include "ai/Composites.h"
#include "ai/RandomSource.h"
#include "tests/ai/ScriptedNode.h"

namespace
{

using namespace BehaviorTree;
using CorvaTest::Scripted;
using CorvaTest::Steps;

// One table row. In SequenceAllSucceed three children succeed and each costs a step that reports
// C; the fourth step finds no child left and reports S, and the fifth finds the task ended.
struct CompositeCase
{
    const char* name;
    const char* kind;                  // "Selector", "Sequence", "RandomSelector", "MutatingSelector"
    std::vector<std::string> children; // each child's script; "" ends at once
    int steps;
    // One letter per step of the composite: C goes on, S succeeds, F fails and - means the task
    // has ended.
    const char* expected;
};

std::shared_ptr<BranchNode> Make(const std::string& kind)
{
    if (kind == "Selector")
        return std::make_shared<Selector>();
    if (kind == "Sequence")
        return std::make_shared<Sequence>();
    if (kind == "RandomSelector")
        return std::make_shared<RandomSelector>();
    // Any other kind ends up here, so a misspelt kind in the table would test this node without a
    // warning.
    return std::make_shared<MutatingSelector>();
}

// No engine runs here, so the random nodes draw from a seeded source of their own.
class CompositeCases : public ::testing::TestWithParam<CompositeCase>
{
protected:
    void SetUp() override { RandomSource::Seed(1); }
};

// Two contrasts in the table matter. A child that has ended at once costs no step, so {"", "S"}
// gives "S-". A completed result is stepped again within the same step, so "XXS" also gives "S-",
// whereas a continue is passed on to the caller.
TEST_P(CompositeCases, YieldsOverTheChildrensResults)
{
    const CompositeCase& c = GetParam();
    auto node = Make(c.kind);
    for (const std::string& script : c.children)
    {
        node->Add(Scripted(script));
    }
    Task task = node->GetNodeTask();
    EXPECT_EQ(Steps(task, c.steps), c.expected) << c.name;
}

// Two children for the random selector always run the first first; with one child it runs it.
INSTANTIATE_TEST_SUITE_P(
    Table, CompositeCases,
    ::testing::Values(CompositeCase{"SelectorNoChild", "Selector", {}, 2, "F-"},
                      CompositeCase{"SequenceNoChild", "Sequence", {}, 2, "S-"},
                      CompositeCase{"SequenceAllSucceed", "Sequence", {"S", "S", "S"}, 5, "CCCS-"},
                      CompositeCase{"SequenceStopsAtFailure", "Sequence", {"S", "F", "S"}, 3, "CF-"},
                      CompositeCase{"SequenceWaitsOnContinue", "Sequence", {"CCS", "S"}, 5, "CCCCS"},
                      CompositeCase{"SelectorFailThenSucceed", "Selector", {"F", "S"}, 3, "CS-"},
                      CompositeCase{"SelectorAllFail", "Selector", {"F", "F"}, 4, "CCF-"},
                      CompositeCase{"SelectorPassesOverEndedChild", "Selector", {"", "S"}, 2, "S-"},
                      CompositeCase{"SequencePassesOverEndedChild", "Sequence", {"", ""}, 2, "S-"},
                      CompositeCase{"SelectorStepsAgainOnCompleted", "Selector", {"XXS"}, 2, "S-"},
                      CompositeCase{"RandomSelectorOneChild", "RandomSelector", {"S"}, 2, "S-"},
                      CompositeCase{"RandomSelectorAllFail", "RandomSelector", {"F", "F", "F"}, 4, "CCCF"},
                      CompositeCase{
                          "MutatingSelectorFailThenSucceed", "MutatingSelector", {"F", "CS"}, 4, "CCS-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RandomSelector, WithTwoChildrenRunsTheFirstFirst)
{
    RandomSource::Seed(7);
    // The generator is seeded once and runs on through the loop. If the order were an even toss,
    // twenty runs would all start with the first child about once in a million tries.
    for (int run = 0; run < 20; ++run)
    {
        RandomSelector node;
        auto first = Scripted("F");
        auto second = Scripted("F");
        node.Add(first);
        node.Add(second);
        Task task = node.GetNodeTask();
        EXPECT_EQ(CorvaTest::Letter(task), "C");
        EXPECT_EQ(first->starts, 1);
        EXPECT_EQ(second->starts, 0);
    }
}

TEST(RandomSelector, ASeedRepeatsTheOrder)
{
    // Writes down the order in which five failing children start, over ten rounds. Each round adds
    // five digits and a bar, so the result has 60 characters.
    const auto order = [](uint64_t seed)
    {
        RandomSource::Seed(seed);
        std::string taken;
        for (int round = 0; round < 10; ++round)
        {
            RandomSelector node;
            std::vector<std::shared_ptr<CorvaTest::ScriptedNode>> children;
            for (int i = 0; i < 5; ++i)
            {
                children.push_back(Scripted("F"));
                node.Add(children.back());
            }
            Task task = node.GetNodeTask();
            std::string run;
            // Each failure ends one step, so five steps are enough to start all five children.
            for (int step = 0; step < 5; ++step)
            {
                task.MoveNext();
                for (int i = 0; i < 5; ++i)
                {
                    // A child counts as new when it has started and its digit is not yet in this
                    // round's string; that picks out the one started by the latest step.
                    if (children[i]->starts == 1 && run.find(char('0' + i)) == std::string::npos)
                    {
                        run += char('0' + i);
                    }
                }
            }
            taken += run + '|';
        }
        return taken;
    };
    const std::string first = order(99);
    EXPECT_EQ(first, order(99));
    EXPECT_NE(first, order(100));
    // The last child of the list is drawn only once it is the only one left.
    for (size_t pos = 4; pos < first.size(); pos += 6)
    {
        EXPECT_EQ(first[pos], '4') << first;
    }
}

TEST(MutatingSelector, MovesTheSucceedingChild)
{
    for (MutationPolicy policy : {MutationPolicy::MoveToTop, MutationPolicy::MoveToBottom})
    {
        MutatingSelector node;
        node.mutation = policy;
        auto a = Scripted("F");
        auto b = Scripted("S");
        auto c = Scripted("F");
        node.Add(a);
        node.Add(b);
        node.Add(c);
        Task task = node.GetNodeTask();
        // The first child fails (C), the second succeeds (S) and the task ends, so the third is
        // not needed. Stepping to the end lets the move take effect before the list is read.
        EXPECT_EQ(Steps(task, 3), "CS-");
        const auto children = node.Children();
        if (policy == MutationPolicy::MoveToTop)
        {
            EXPECT_EQ(children.front(), b);
        }
        else
        {
            EXPECT_EQ(children.back(), b);
        }
        // The child is moved, not copied or dropped: three went in and three remain.
        EXPECT_EQ(children.size(), 3u);
    }
}

TEST(Sequence, SkipsDisabledChildrenAndFailsWhenTheListChangesUnderIt)
{
    Sequence node;
    auto off = Scripted("F");
    // The disabled child's script would fail the sequence, so a C from the first step already
    // shows that it was skipped.
    off->enabled = false;
    auto running = Scripted("CCS");
    node.Add(off);
    node.Add(running);
    Task task = node.GetNodeTask();
    EXPECT_EQ(Steps(task, 1), "C");
    EXPECT_EQ(off->starts, 0);
    // The local pointer still holds the removed child; only the node's list changes here, while
    // the walk over it is under way.
    node.Remove(off.get());
    // The running child is stepped on; the walk's next advance notices the change.
    EXPECT_EQ(Steps(task, 2), "CC");
    // The running child has used its three letters, the last S having been passed on as C, so this
    // step has to advance the walk and meets the changed list.
    EXPECT_THROW(task.MoveNext(), InvalidOperationError);
    // The exception ended the task; stepping it again reports the end and does not throw a second
    // time.
    EXPECT_FALSE(task.MoveNext());
}

TEST(Selector, AChildThatKeepsReportingCompletedDoesNotHoldTheStep)
{
    Selector node;
    // The script outlasts the limit of immediate steps by five, so the first step has to hand
    // control back with C, and the next one uses up the rest.
    node.Add(std::make_shared<CorvaTest::ScriptedNode>(
        std::vector<NRESULT>(Task::MaxImmediateSteps + 5, NRESULT::COMPLETED)));
    Task task = node.GetNodeTask();
    EXPECT_EQ(Steps(task, 1), "C");
    EXPECT_EQ(Steps(task, 1), "F"); // the child ends; no child is left
}

// One table row for the parallel node, which steps its children pass by pass. In OneFails the
// first pass reads C and C and reports C; the second reads C and F, and the F decides.
struct ParallelCase
{
    const char* name;
    ParallelPolicy policy;
    std::vector<std::string> children;
    int steps;
    const char* expected;
};

class ParallelCases : public ::testing::TestWithParam<ParallelCase>
{
};

// A pass without a decision reports C, and the closing result comes from a later pass that finds
// no child left, so {"S", "S"} gives "CS". A completed child gets one step per pass here, which is
// why "XXS" takes four steps.
TEST_P(ParallelCases, DecidesByPolicy)
{
    const ParallelCase& c = GetParam();
    Parallel node;
    node.policy = c.policy;
    for (const std::string& script : c.children)
    {
        node.Add(Scripted(script));
    }
    Task task = node.GetNodeTask();
    EXPECT_EQ(Steps(task, c.steps), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParallelCases,
    ::testing::Values(ParallelCase{"EmptyFailIfOne", ParallelPolicy::FailIfOneFails, {}, 4, "SCSC"},
                      ParallelCase{"EmptySucceedIfOne", ParallelPolicy::SucceedIfOneSucceeds, {}, 2, "FC"},
                      ParallelCase{"AllSucceed", ParallelPolicy::FailIfOneFails, {"S", "S"}, 2, "CS"},
                      ParallelCase{"OneFails", ParallelPolicy::FailIfOneFails, {"CCC", "CF"}, 2, "CF"},
                      ParallelCase{
                          "AllFailUnderSucceed", ParallelPolicy::SucceedIfOneSucceeds, {"F", "CF"}, 3, "CCF"},
                      ParallelCase{"EndedChildrenLeave", ParallelPolicy::FailIfOneFails, {"", "C"}, 3, "CCS"},
                      ParallelCase{"CompletedStays", ParallelPolicy::FailIfOneFails, {"XXS"}, 4, "CCCS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Parallel, FinishedChildrenCarryTheirState)
{
    Parallel node;
    auto a = Scripted("S");
    auto b = Scripted("S");
    node.Add(a);
    node.Add(b);
    Task task = node.GetNodeTask();
    // Both children succeed in the first pass without deciding anything, and the second pass
    // reports the overall success.
    EXPECT_EQ(Steps(task, 2), "CS");
    EXPECT_EQ(a->state, "FINISHED");
    EXPECT_EQ(b->state, "FINISHED");
}

TEST(Parallel, TheDecidingChildAbortsTheOthers)
{
    Parallel node;
    node.policy = ParallelPolicy::SucceedIfOneSucceeds;
    auto a = Scripted("CCCC");
    auto b = Scripted("CS");
    auto c = Scripted("CCCC");
    node.Add(a);
    node.Add(b);
    node.Add(c);
    Task task = node.GetNodeTask();
    EXPECT_EQ(Steps(task, 1), "C");
    EXPECT_EQ(Steps(task, 1), "S");
    EXPECT_EQ(a->state, "ABORTED");
    // The child whose success decided is itself neither finished nor aborted, so its state stays
    // empty.
    EXPECT_EQ(b->state, "");
    EXPECT_EQ(c->state, "ABORTED");
    // Stepped on, the pass goes on with the third child.
    EXPECT_EQ(c->steps, 1);
    // The second pass stopped at the deciding child before reaching the third, which therefore had
    // one step so far and gets its second now.
    EXPECT_EQ(Steps(task, 1), "C");
    EXPECT_EQ(c->steps, 2);
}

} // namespace
