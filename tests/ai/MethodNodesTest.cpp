/*
 * Checks the nodes that reach a function by class and method name through the type registry. The
 * test functions are registered once under the class Brain, and several of them note their calls
 * in g_Calls, which SetUp resets before each test. Enabling a node looks its method up and
 * converts the stored arguments; stepping its task then makes the call. Bad names and arguments
 * therefore show at OnEnable, while a return value of the wrong type shows only at the first step.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "ai/BehaviorTreeErrors.h"
#include "ai/BehaviorTreeTypes.h"
#include "ai/Composites.h"
#include "ai/Decorators.h"
#include "ai/MethodBaseNode.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/ai/ScriptedNode.h"
#include "tests/fixtures/CDebugCapture.h"

namespace
{

using namespace BehaviorTree;
using CorvaTest::Steps;
using Platform::Runtime::Boxed;

// The numbers leave a gap, so the value 5 of Charge can't be confused with its position in the
// list, which is 1.
enum class Stance : int32_t
{
    Guard = 0,
    Charge = 5,
};

// What the test functions share with the tests: they append their calls to the log, and IsReady
// returns the answer.
struct Calls
{
    std::vector<std::string> log;
    bool answer = true;
};
Calls g_Calls;

bool IsReady()
{
    g_Calls.log.push_back("IsReady");
    return g_Calls.answer;
}
void Hit(int32_t damage, float scale)
{
    g_Calls.log.push_back("Hit " + std::to_string(damage) + " " +
                          std::to_string(static_cast<int>(scale * 10)));
}
void Pick()
{
    g_Calls.log.push_back("Pick()");
}
void PickOne(int32_t which)
{
    g_Calls.log.push_back("Pick " + std::to_string(which));
}
void Take(Stance stance)
{
    g_Calls.log.push_back("Take " + std::to_string(static_cast<int>(stance)));
}
// Returns neither a bool nor a Task, so it stands for a result that Condition and Action can't
// use.
int32_t Count()
{
    return 3;
}
Task Walk()
{
    co_yield NRESULT::CONTINUE;
    co_yield NRESULT::CONTINUE;
    co_yield NRESULT::SUCCESS;
}
// Ends without a final result, which Action has to turn into a failure.
Task Stall()
{
    co_yield NRESULT::CONTINUE;
}

void RegisterTestMethods()
{
    static std::once_flag once;
    // The registry outlives a single test while SetUp runs before each one, so the definitions are
    // guarded against a second registration.
    std::call_once(once,
                   []
                   {
                       RegisterBehaviorTreeTypes();
                       Platform::Runtime::DefineEnum<Stance>("Game.Stance")
                           .Member("Guard", Stance::Guard)
                           .Member("Charge", Stance::Charge)
                           .Register();
                       Platform::Runtime::DefineStaticClass("Brain")
                           .Method<&IsReady>("IsReady")
                           .Method<&Hit>("Hit", {"damage", "scale"})
                           .Method<&PickOne>("Pick", {"which"})
                           .Method<&Pick>("Pick")
                           .Method<&Take>("Take", {"stance"})
                           .Method<&Count>("Count")
                           .Method<&Walk>("Walk")
                           .Method<&Stall>("Stall")
                           .Register();
                   });
}

class MethodNodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestMethods();
        g_Calls = {};
    }

    // Returns the node with its names set but not yet looked up. The caller stores the arguments
    // and then calls OnEnable; a Condition or IfNode that asks its method without it throws.
    template <class T> std::shared_ptr<T> Node(const std::string& method)
    {
        auto node = std::make_shared<T>();
        node->ClassName = "Brain";
        node->MethodName = method;
        return node;
    }

    CorvaTest::CDebugCapture log;
};

TEST_F(MethodNodes, ConditionAnswersByTheMethodsBool)
{
    for (bool answer : {true, false})
    {
        g_Calls.answer = answer;
        auto node = Node<Condition>("IsReady");
        node->OnEnable();
        ASSERT_TRUE(node->enabled);
        Task task = node->GetNodeTask();
        EXPECT_EQ(Steps(task, 2), answer ? "S-" : "F-");
    }
    // Two tasks make two calls: the second step of a task finds its end and does not ask again.
    EXPECT_EQ(g_Calls.log.size(), 2u);
}

TEST_F(MethodNodes, ActionPassesOnItsMethodsTask)
{
    auto walk = Node<Action>("Walk");
    walk->OnEnable();
    Task task = walk->GetNodeTask();
    EXPECT_EQ(Steps(task, 3), "CCS");
    auto stall = Node<Action>("Stall");
    stall->OnEnable();
    Task stalled = stall->GetNodeTask();
    EXPECT_EQ(Steps(stalled, 3), "CF-");
}

// OnEnable accepts these methods whatever they return; the type matters when the result is used in
// the first step. For Action a number is a bad cast and a void method an invalid operation, which
// is also what Condition gives for a number.
TEST_F(MethodNodes, ActionFailsOnAMethodThatGivesNoTask)
{
    auto count = Node<Action>("Count");
    count->OnEnable();
    Task wrong = count->GetNodeTask();
    EXPECT_THROW(wrong.MoveNext(), Platform::Runtime::BoxedCastError);
    auto pick = Node<Action>("Pick");
    pick->OnEnable();
    Task nothing = pick->GetNodeTask();
    EXPECT_THROW(nothing.MoveNext(), InvalidOperationError);
    auto condition = Node<Condition>("Count");
    condition->OnEnable();
    Task notBool = condition->GetNodeTask();
    EXPECT_THROW(notBool.MoveNext(), InvalidOperationError);
}

TEST_F(MethodNodes, MethodLeafTasksKeepTheTaskContract)
{
    auto node = Node<Condition>("IsReady");
    node->OnEnable();
    // A task is lazy, moves without stepping and ends for good when disposed.
    Task taken = node->GetNodeTask();
    EXPECT_FALSE(taken.Ended());
    Task moved = std::move(taken);
    EXPECT_TRUE(taken.Ended());
    EXPECT_FALSE(taken.MoveNext());
    Task disposed = node->GetNodeTask();
    disposed.Dispose();
    EXPECT_TRUE(disposed.Ended());
    EXPECT_FALSE(disposed.MoveNext());
    EXPECT_TRUE(g_Calls.log.empty());
    EXPECT_EQ(Steps(moved, 1), "S");
    // Giving the last result does not end the task; it takes one more MoveNext, which returns
    // false, to do that.
    EXPECT_FALSE(moved.Ended());
    EXPECT_EQ(Steps(moved, 2), "--");
    EXPECT_TRUE(moved.Ended());
    EXPECT_EQ(moved.Current(), NRESULT::SUCCESS); // an ended task keeps its last result
    EXPECT_EQ(g_Calls.log.size(), 1u);

    // A step that throws ends the task and leaves its result as it was.
    auto count = Node<Condition>("Count");
    count->OnEnable();
    Task failing = count->GetNodeTask();
    EXPECT_THROW(failing.MoveNext(), InvalidOperationError);
    EXPECT_TRUE(failing.Ended());
    // It never gave a result, so Current still has the value from before the step.
    EXPECT_EQ(failing.Current(), NRESULT::CONTINUE);
    EXPECT_FALSE(failing.MoveNext());
}

TEST_F(MethodNodes, AMethodLeafPastTheNestingLimitFailsWithoutCalling)
{
    for (bool condition : {true, false})
    {
        log.Clear();
        auto top = std::make_shared<Sequence>();
        std::shared_ptr<BranchNode> at = top;
        // The sequence is the first task and MaxDepth - 1 inverters follow, so with a limit of 200
        // they fill it exactly and the leaf would be number 201.
        for (int i = 0; i < Task::MaxDepth - 1; ++i)
        {
            auto next = std::make_shared<InvertNode>();
            at->Add(next);
            at = next;
        }
        std::shared_ptr<MethodBaseNode> leaf;
        if (condition)
        {
            leaf = Node<Condition>("IsReady");
        }
        else
        {
            leaf = Node<Function>("Pick");
        }
        at->Add(leaf);
        leaf->OnEnable(); // the tree's own walk would stop above it
        Task task = top->GetNodeTask();
        // The step still gives a result, since the refusal is a failure of the leaf and not an
        // exception.
        EXPECT_TRUE(task.MoveNext());
        EXPECT_TRUE(g_Calls.log.empty());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("deeper than 200 tasks at " + leaf->ToString()), std::string::npos)
            << log.Errors()[0];
    }
}

TEST_F(MethodNodes, ArgumentsAreConvertedOnceFromTheStoredValues)
{
    auto node = Node<Function>("Hit");
    // Stored values need not have the parameter's type: the text 12 becomes an int32_t and the
    // double 1.5 a float, logged in tenths as 15.
    node->method.parameters["damage"] = Boxed("12");
    node->method.parameters["scale"] = Boxed(1.5);
    node->OnEnable();
    ASSERT_TRUE(node->enabled);
    for (int i = 0; i < 2; ++i)
    {
        Task task = node->GetNodeTask();
        EXPECT_EQ(Steps(task, 2), "S-");
    }
    EXPECT_EQ(g_Calls.log, (std::vector<std::string>{"Hit 12 15", "Hit 12 15"}));

    // An enumeration takes either a member's name or its number, both as text.
    for (const char* text : {"Charge", "5"})
    {
        auto take = Node<Function>("Take");
        take->method.parameters["stance"] = Boxed(text);
        take->OnEnable();
        Task task = take->GetNodeTask();
        task.MoveNext();
    }
    EXPECT_EQ(g_Calls.log.back(), "Take 5");
    EXPECT_EQ(g_Calls.log[g_Calls.log.size() - 2], "Take 5");
}

TEST_F(MethodNodes, BadArgumentsFailTheEnablingWithAnError)
{
    auto take = Node<Function>("Take");
    take->method.parameters["stance"] = Boxed(int32_t{5}); // an enumeration needs text
    EXPECT_THROW(take->OnEnable(), Platform::Runtime::BoxedCastError);
    // A failed conversion throws and leaves the flag alone, unlike an unknown name, which clears
    // it without an exception.
    EXPECT_TRUE(take->enabled);
    take->method.parameters["stance"] = Boxed("Retreat");
    EXPECT_THROW(take->OnEnable(), Platform::Runtime::BoxedCastError);
    auto hit = Node<Function>("Hit");
    hit->method.parameters["damage"] = Boxed("twelve");
    hit->method.parameters["scale"] = Boxed(1.0f);
    EXPECT_THROW(hit->OnEnable(), Platform::Runtime::BoxedCastError);
}

TEST_F(MethodNodes, UnregisteredNamesDisableTheNodeWithTheirErrors)
{
    struct Case
    {
        const char* className;
        const char* method;
        std::vector<std::string> given;
        const char* error;
    };
    // The rows are an unknown class, an unknown method, an argument left out, and a registered
    // class that does not offer the method. The whole log is compared, so a second error would
    // fail the row too.
    const Case cases[] = {
        {"Nobody", "IsReady", {}, "Could not load type: .Nobody.IsReady."},
        {"Brain", "Fly", {}, "Could not find method Fly in Brain"},
        {"Brain", "Hit", {"damage"}, "Missing parameter for Brain.Hit (scale"},
        {"BehaviorTree.Selector", "NodeTask", {}, "Could not find method NodeTask in BehaviorTree.Selector"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        auto node = std::make_shared<Function>();
        node->ClassName = c.className;
        node->MethodName = c.method;
        for (const std::string& name : c.given)
        {
            node->method.parameters[name] = Boxed(int32_t{1});
        }
        node->OnEnable();
        EXPECT_FALSE(node->enabled) << c.error;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
    }
    // Run directly, a function without a method still succeeds and calls nothing.
    auto lost = Node<Function>("Fly");
    lost->ClassName = "Nobody";
    lost->OnEnable();
    Task task = lost->GetNodeTask();
    EXPECT_EQ(Steps(task, 2), "S-");
    EXPECT_TRUE(g_Calls.log.empty());
}

TEST_F(MethodNodes, OverloadsTakeTheOneWithoutParameters)
{
    auto node = Node<Function>("Pick");
    // The stored argument would fit the other overload, yet the one without parameters is taken
    // and the value goes unused.
    node->method.parameters["which"] = Boxed(int32_t{4});
    node->OnEnable();
    EXPECT_FALSE(node->method.parameterList.has_value());
    Task task = node->GetNodeTask();
    task.MoveNext();
    EXPECT_EQ(g_Calls.log, std::vector<std::string>{"Pick()"});
    EXPECT_EQ(node->method.Tag(), "Brain.Pick");
    EXPECT_EQ(node->ToString(), "Fn ");
}

TEST_F(MethodNodes, ADisabledNodeIsSkippedByItsParent)
{
    auto selector = std::make_shared<Selector>();
    auto broken = Node<Condition>("Missing");
    auto ready = Node<Condition>("IsReady");
    selector->Add(broken);
    selector->Add(ready);
    // Enabling the parent enables its children, which is where the first one loses its flag. The
    // selector then passes over it without using a step, so S is the very first result.
    selector->OnEnable();
    Task task = selector->GetNodeTask();
    EXPECT_EQ(Steps(task, 1), "S");
    EXPECT_EQ(g_Calls.log, std::vector<std::string>{"IsReady"});
}

TEST_F(MethodNodes, IfNodeGuardsItsChild)
{
    auto sequence = std::make_shared<Sequence>();
    auto guard = Node<IfNode>("IsReady");
    auto guarded = CorvaTest::Scripted("S");
    auto after = CorvaTest::Scripted("S");
    guard->Add(guarded);
    sequence->Add(guard);
    sequence->Add(after);
    sequence->OnEnable();
    g_Calls.answer = false;
    Task task = sequence->GetNodeTask();
    // The condition is false: the guard ends without a result and the sequence goes on in the same step.
    EXPECT_EQ(Steps(task, 2), "CS");
    EXPECT_EQ(guarded->starts, 0);
    EXPECT_EQ(after->starts, 1);
    g_Calls.answer = true;
    Task again = sequence->GetNodeTask();
    EXPECT_EQ(Steps(again, 3), "CCS");
    EXPECT_EQ(guarded->starts, 1);

    auto unprepared = Node<IfNode>("IsReady");
    unprepared->Add(CorvaTest::Scripted("S"));
    // Adding a child is not enough: without OnEnable there is no method to ask, and the first step
    // throws.
    Task failing = unprepared->GetNodeTask();
    EXPECT_THROW(failing.MoveNext(), InvalidOperationError);
}

// Without a child the guard fails at once; stepped again it still asks its condition, then ends.
TEST_F(MethodNodes, IfNodeWithoutChildFailsThenAsksItsCondition)
{
    auto guard = Node<IfNode>("IsReady");
    guard->OnEnable();
    g_Calls.log.clear();
    Task task = guard->GetNodeTask();
    EXPECT_EQ(Steps(task, 1), "F");
    EXPECT_TRUE(g_Calls.log.empty());
    EXPECT_EQ(Steps(task, 2), "--");
    EXPECT_EQ(g_Calls.log, std::vector<std::string>{"IsReady"});

    // Never enabled, this node still gives F, because the lack of a child is noticed before the
    // condition is needed; the error comes in the second step.
    auto unprepared = Node<IfNode>("IsReady");
    Task failing = unprepared->GetNodeTask();
    EXPECT_EQ(Steps(failing, 1), "F");
    EXPECT_THROW(failing.MoveNext(), InvalidOperationError);
}

} // namespace
