/*
 * Pins down the rules that nodes, trees and tasks share, whatever the kind of node. Binding hands
 * the runner and the parent down the child lists, and the queries, Abort and the tasks work over
 * the same lists. The tests build small trees by hand, because the order of building, binding and
 * walking decides the outcome: the same child gets different fields when it is added earlier or
 * later. Also covered are how errors and deep nesting affect a task, and the store of named
 * numbers, flags and texts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ai/BehaviorTreeErrors.h"
#include "ai/BehaviorTreeSystem.h"
#include "ai/Composites.h"
#include "ai/Decorators.h"
#include "ai/Leaves.h"
#include "ai/MethodBaseNode.h"
#include "ai/Variables.h"
#include "tests/ai/ScriptedNode.h"
#include "tests/fixtures/CDebugCapture.h"

namespace
{

using namespace BehaviorTree;
using CorvaTest::Scripted;
using CorvaTest::Steps;

TEST(BaseNode, FreshNodesHaveTheirOwnIdentity)
{
    Selector a;
    Selector b;
    EXPECT_EQ(a.uid.size(), 36u);
    EXPECT_NE(a.uid, b.uid);
    for (size_t i : {8u, 13u, 18u, 23u})
    {
        EXPECT_EQ(a.uid[i], '-');
    }
    EXPECT_EQ(a.uid.find_first_not_of("0123456789abcdef-"), std::string::npos);
    // A random GUID: version 4, variant 8 to b.
    for (const Selector* node : {&a, &b})
    {
        EXPECT_EQ(node->uid[14], '4') << node->uid;
        EXPECT_NE(std::string("89ab").find(node->uid[19]), std::string::npos) << node->uid;
    }
    EXPECT_TRUE(a.enabled);
    EXPECT_TRUE(a.notes.empty());
    EXPECT_TRUE(a.state.empty());
}

TEST(RootNode, WithoutChildFailsThenEnds)
{
    RootNode root;
    Task task = root.NodeTask();
    EXPECT_EQ(Steps(task, 2), "F-");
}

TEST(RootNode, RepeatsItsChildForEver)
{
    RootNode root;
    auto child = Scripted("S");
    root.Add(child);
    Task task = root.NodeTask();
    EXPECT_EQ(Steps(task, 4), "CCCC");
    EXPECT_EQ(child->starts, 4);
}

TEST(RootNode, StartsOverAChildThatEndsWithoutResult)
{
    RootNode root;
    auto child = Scripted("C"); // as a log line: one CONTINUE, then the end
    root.Add(child);
    Task task = root.NodeTask();
    EXPECT_EQ(Steps(task, 5), "CCCCC");
    // A run that ends without a result uses up a step: steps 1, 3 and 5 show the child's C, and
    // steps 2 and 4 its end. That makes three starts.
    EXPECT_EQ(child->starts, 3);
}

// The two lists hold one entry per step and must be equally long, since the length of states sets
// the number of steps and the index into both.
struct DebugCase
{
    const char* script;
    std::vector<std::string> states; // after each step
    std::vector<bool> running;
    const char* letters;
};

TEST(BaseNode, DebugTaskShowsTheStateOneStepLonger)
{
    // The final state is shown one step before the result is given. With CCS the third step
    // already sets SUCCESS but yields another C, the fourth yields S and clears running, and the
    // fifth ends the task and empties the state. X shows as FAILURE, though its own letter is
    // passed on.
    const DebugCase cases[] = {
        {"CCS", {"RUNNING", "RUNNING", "SUCCESS", "SUCCESS", ""}, {true, true, true, false, false}, "CCCS-"},
        {"X", {"FAILURE", "FAILURE", ""}, {false, false, false}, "CX-"},
    };
    for (const DebugCase& c : cases)
    {
        auto node = Scripted(c.script);
        Task task = node->DebugNodeTask();
        std::string letters;
        for (size_t i = 0; i < c.states.size(); ++i)
        {
            letters += CorvaTest::Letter(task);
            EXPECT_EQ(node->state, c.states[i]) << c.script << " step " << i;
            EXPECT_EQ(node->running, c.running[i]) << c.script << " step " << i;
        }
        EXPECT_EQ(letters, c.letters);
    }
}

TEST(BaseNode, AbortMarksTheSubtreeAndLeavesRunning)
{
    Sequence top;
    auto inner = std::make_shared<Selector>();
    auto leaf = Scripted("S");
    leaf->running = true;
    top.Add(inner);
    inner->Add(leaf);
    top.Abort();
    EXPECT_EQ(top.state, "ABORTED");
    EXPECT_EQ(inner->state, "ABORTED");
    EXPECT_EQ(leaf->state, "ABORTED");
    // Abort sets the state and leaves this flag alone, so a set flag does not prove that the node
    // is still being stepped.
    EXPECT_TRUE(leaf->running);
}

TEST(BaseNode, StructureQueries)
{
    RootNode root;
    auto a = std::make_shared<Sequence>();
    auto a1 = Scripted("S");
    auto a2 = Scripted("S");
    auto b = Scripted("S");
    auto seq = std::make_shared<Sequence>();
    root.Add(seq);
    seq->Add(a);
    a->Add(a1);
    a->Add(a2);
    seq->Add(b);
    // Depth first, a node before its children, and without the starting node itself.
    const std::vector<BaseNode*> expected{a.get(), a1.get(), a2.get(), b.get()};
    EXPECT_EQ(seq->AllDescendants().ToVector(), expected);
    EXPECT_EQ(root.FindParent(a2.get()), a.get());
    EXPECT_EQ(root.FindParent(&root), nullptr);
    EXPECT_TRUE(seq->HasChild(b.get()));
    EXPECT_FALSE(seq->HasChild(a1.get()));
    EXPECT_TRUE(seq->IsParent());
    EXPECT_FALSE(b->IsParent());

    // A child wins over a grandchild with the same uid; a node never finds itself.
    a1->uid = b->uid;
    EXPECT_EQ(seq->Find(b->uid), b.get());
    EXPECT_EQ(seq->Find(seq->uid), nullptr);
    // The starting node is left out of the search, not its uid, so a descendant that carries the
    // same uid is found.
    a2->uid = seq->uid;
    EXPECT_EQ(seq->Find(seq->uid), a2.get());
}

// Both sequences are read as they are walked: a node's children when the walk reaches the node, a child's
// `enabled` flag when the walk reaches the child.
TEST(BaseNode, DescendantsAndActiveChildrenAreReadWhenWalked)
{
    Sequence top;
    auto a = std::make_shared<Sequence>();
    auto a1 = Scripted("S");
    auto b = Scripted("S");
    top.Add(a);
    top.Add(b);
    auto walk = top.AllDescendants();
    a->Add(a1); // made before the walk began
    auto it = walk.begin();
    EXPECT_EQ(*it, a.get());
    auto a2 = Scripted("S");
    a->Add(a2); // a reached, its children not yet read
    std::vector<BaseNode*> seen;
    for (++it; !(it == walk.end()); ++it)
    {
        seen.push_back(*it);
    }
    EXPECT_EQ(seen, (std::vector<BaseNode*>{a1.get(), a2.get(), b.get()}));

    auto active = top.ActiveChildren();
    b->enabled = false;
    auto c = Scripted("S");
    top.Add(c); // before the walk: no change under it
    EXPECT_EQ(active.ToVector(), (std::vector<std::shared_ptr<BaseNode>>{a, c}));
    auto changing = top.ActiveChildren();
    auto first = changing.begin();
    EXPECT_EQ(*first, a);
    // The current element is a, not c, but the removal changes the list being walked, and the next
    // advance throws. Adding to a was possible above because the walk had not begun to read that
    // list.
    top.Remove(c.get());
    EXPECT_THROW(++first, InvalidOperationError);
}

// Without a label of their own, nodes answer their class's full name, as the runtime's objects do.
TEST(BaseNode, StructuralKindsAnswerTheirClassName)
{
    EXPECT_EQ(BranchNode().ToString(), "BehaviorTree.BranchNode");
    EXPECT_EQ(DecoratorNode().ToString(), "BehaviorTree.DecoratorNode");
    EXPECT_EQ(LeafNode().ToString(), "BehaviorTree.LeafNode");
    EXPECT_EQ(BaseNode().ToString(), "BehaviorTree.BaseNode");
    EXPECT_EQ(RootNode().ToString(), "RootNode");
}

TEST(BranchNode, AddingAndRemovingChildren)
{
    Sequence node;
    auto a = Scripted("S");
    auto b = Scripted("S");
    auto c = Scripted("S");
    auto stranger = Scripted("S");
    node.Add(a);
    node.Add(b, stranger.get()); // not a child: goes first
    EXPECT_EQ(node.Children(), (std::vector<std::shared_ptr<BaseNode>>{b, a}));
    node.Add(c, b.get());
    EXPECT_EQ(node.Children(), (std::vector<std::shared_ptr<BaseNode>>{b, c, a}));
    // With three children the valid positions are 0 to 3, where 3 appends.
    EXPECT_THROW(node.Insert(4, stranger), std::out_of_range);
    EXPECT_THROW(node.Insert(-1, stranger), std::out_of_range);
    node.Insert(3, stranger);
    EXPECT_EQ(node.Children().back(), stranger);
    auto snapshot = node.Children();
    node.Remove(c.get());
    EXPECT_EQ(snapshot.size(), 4u);
    EXPECT_EQ(node.Children().size(), 3u);
    EXPECT_THROW(node.Add(nullptr), std::invalid_argument);
    auto made = node.Add<Fail>();
    EXPECT_EQ(node.Children().back(), made);

    Fail leaf;
    // A leaf refuses these ways of changing its children but still answers the query with an empty
    // list.
    EXPECT_THROW(leaf.Add(a), NotImplementedError);
    EXPECT_THROW(leaf.Add(a, b.get()), NotImplementedError);
    EXPECT_THROW(leaf.Insert(0, a), NotImplementedError);
    EXPECT_THROW(leaf.Remove(a.get()), NotImplementedError);
    EXPECT_TRUE(leaf.Children().empty());
}

TEST(DecoratorNode, KeepsOnlyTheNewestChild)
{
    BehaviorTreeSystem system;
    system.Initialization("tree");
    auto decorator = std::make_shared<InvertNode>();
    // The decorator joins the bound tree before it gets children, since a child takes the runner
    // that its parent has at that moment.
    system.Root().Add(decorator);
    auto first = Scripted("S");
    auto second = Scripted("S");
    decorator->Add(first);
    // In a branch, position 0 would push the first child back; here the new child replaces it.
    decorator->Insert(0, second);
    EXPECT_EQ(decorator->Children(), (std::vector<std::shared_ptr<BaseNode>>{second}));
    EXPECT_EQ(first->BTControlSystem, &system); // the first keeps what it had
}

// A node is given its runner when it is added, and that one chance is used up even if the parent
// has none to give. Its parent field is filled in by the first walk of the node above it, so a
// child that comes after that walk keeps the field empty. An empty parent therefore does not mean
// that the node stands outside the tree.
TEST(PostProcess, BindsOnceAndSetsParentsOnlyOnTheFirstWalk)
{
    BehaviorTreeSystem system;
    system.Initialization("tree");
    EXPECT_EQ(system.Root().BTControlSystem, &system);
    EXPECT_FALSE(system.Root().initialised);

    auto branch = std::make_shared<Sequence>();
    auto early = Scripted("S");
    branch->Add(early); // branch unbound yet: the child gets no runner
    system.Root().Add(branch);
    EXPECT_EQ(branch->BTControlSystem, &system);
    EXPECT_EQ(branch->parent.lock(), nullptr);  // the root is never post-processed itself
    EXPECT_EQ(early->BTControlSystem, nullptr); // bound once, to none
    EXPECT_EQ(early->parent.lock(), branch);    // set by the branch's first walk

    auto late = Scripted("S");
    branch->Add(late);
    EXPECT_EQ(late->BTControlSystem, &system);
    EXPECT_EQ(late->parent.lock(), nullptr); // added after the branch's walk
}

TEST(PostProcess, ATreeBuiltBeforeInitialisationStaysUnbound)
{
    BehaviorTreeSystem system;
    EXPECT_EQ(system.KeyName(), std::nullopt); // none, not an empty name
    auto child = std::make_shared<Sequence>();
    // Adding uses up the child's one binding while the root has no runner yet, so the later
    // Initialization does not reach it.
    system.Root().Add(child);
    system.Initialization("late");
    EXPECT_EQ(child->BTControlSystem, nullptr);
    const int32_t id = system.ID();
    system.Initialization("again");
    EXPECT_EQ(system.ID(), id);
    EXPECT_EQ(system.KeyName(), "again");
}

TEST(Task, CannotBeResetAndEndsOnAnError)
{
    Fail node;
    Task task = node.GetNodeTask();
    EXPECT_THROW(task.Reset(), NotSupportedError);

    Sequence sequence;
    auto condition = std::make_shared<Condition>(); // never enabled: no method, an error at its step
    sequence.Add(condition);
    Task failing = sequence.GetNodeTask();
    EXPECT_THROW(failing.MoveNext(), InvalidOperationError);
    // The exception passed through the sequence and ended its task as well, so it can't be
    // resumed.
    EXPECT_FALSE(failing.MoveNext());
}

TEST(Task, NestingPastTheLimitFailsTheDeepNodeWithOneError)
{
    CorvaTest::CDebugCapture log;
    auto top = std::make_shared<Sequence>();
    std::shared_ptr<BranchNode> at = top;
    // This puts 250 inverters under the sequence, well past the limit of 200, so the scripted leaf
    // at the bottom is not reached.
    for (int i = 0; i < Task::MaxDepth + 50; ++i)
    {
        auto next = std::make_shared<InvertNode>();
        at->Add(next);
        at = next;
    }
    at->Add(Scripted("F"));
    Task task = top->GetNodeTask();
    // The node at the limit fails instead of running its subtree; the failure passes up the inverters.
    EXPECT_TRUE(task.MoveNext());
    // One error stands for the whole chain: the nodes below the refused one are not started and so
    // add no errors of their own.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("deeper than 200"), std::string::npos) << log.Errors()[0];
    top->OnEnable(); // the walks stop at the limit too
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(Variables, DefaultsAndComparisons)
{
    Variables v;
    EXPECT_EQ(v.GetNumber("x"), 0.0f);
    EXPECT_FALSE(v.GetFlag("x"));
    EXPECT_EQ(v.GetString("x"), "");
    EXPECT_TRUE(v.StringEquals("x", ""));
    // A name that was not set counts as zero: multiplying by 5 leaves 0, while adding 2 to another
    // unset name gives 2.
    v.MulNumber("m", 5);
    EXPECT_EQ(v.GetNumber("m"), 0.0f);
    v.AddNumber("a", 2);
    EXPECT_EQ(v.GetNumber("a"), 2.0f);
    v.SetString("a", "text");
    v.SetFlag("a", true);
    EXPECT_EQ(v.GetNumber("a"), 2.0f); // three separate maps
    EXPECT_TRUE(v.StringEquals("a", "text"));
    EXPECT_TRUE(v.GetFlag("a"));
    EXPECT_TRUE(v.NumberLessThanOrEqualTo("a", 2));
    EXPECT_TRUE(v.NumberGreaterThanOrEqualTo("a", 2));
    EXPECT_FALSE(v.NumberLessThan("a", 2));
    EXPECT_FALSE(v.NumberGreaterThan("a", 2));
    v.SetNumber("big", 1000000.0f);
    // The tolerance grows with the size of the numbers: near a million a difference of 0.5 passes
    // and 2 does not, while next to zero even 1e-30 counts as different.
    EXPECT_TRUE(v.NumberEquals("big", 1000000.5f));
    EXPECT_FALSE(v.NumberEquals("big", 1000002.0f));
    EXPECT_TRUE(v.NumberEquals("zero", 0.0f));
    EXPECT_FALSE(v.NumberEquals("zero", 1e-30f));
}

} // namespace
