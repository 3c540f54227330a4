/*
 * Shapes a child's run by stepping its task inside the decorator's own coroutine and translating
 * what each step reports. Most nodes pass CONTINUE on, turn a verdict into their own answer and
 * swallow other results up to a bound, while the condition and chance nodes forward the child's
 * results unchanged once it may run. A missing or disabled child is answered with FAILURE. The
 * nodes that start the child repeatedly look it up again before each run, so changes to the tree
 * take effect between runs.
 */
#include "ai/Decorators.h"

#include "ai/BehaviorTreeErrors.h"
#include "ai/ChildRun.h"
#include "ai/RandomSource.h"
#include "ai/TreeClock.h"
#include "platform/runtime/Format.h"

namespace BehaviorTree
{

namespace
{
// Limits how many results or empty runs a node may swallow in a row before it yields CONTINUE, so
// a child that never waits cannot hold its caller in an endless loop.
constexpr int kMaxImmediate = Task::MaxImmediateSteps;

// Runs the node's child (`childOf()`) again and again until it answers `verdict`, which the node
// answers then; the other verdict ends that run and the next starts after two CONTINUE steps.
template <class ChildOf> Task RepeatUntil(ChildOf childOf, NRESULT verdict)
{
    const NRESULT other = verdict == NRESULT::FAILURE ? NRESULT::SUCCESS : NRESULT::FAILURE;
    if (!childOf())
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    int spins = 0;
    for (;;)
    {
        // The shared pointer keeps this child alive for the whole run, even if the decorator's
        // child is replaced while the coroutine is suspended.
        const std::shared_ptr<BaseNode> child = childOf();
        if (!child)
        {
            co_yield NRESULT::FAILURE;
            co_return;
        }
        Task task = child->GetNodeTask();
        for (;;)
        {
            // A run that ends without a verdict costs one CONTINUE before the next begins, so
            // empty runs need no spin count here.
            if (!task.MoveNext())
            {
                co_yield NRESULT::CONTINUE;
                break;
            }
            const NRESULT result = task.Current();
            if (result == NRESULT::CONTINUE)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
            else if (result == verdict)
            {
                co_yield verdict;
                co_return;
            }
            else if (result == other)
            {
                // With FAILURE as the verdict, a child that succeeds lands here: two CONTINUE
                // steps go out, then the outer loop looks the child up again and starts a fresh
                // task.
                spins = 0;
                co_yield NRESULT::CONTINUE;
                co_yield NRESULT::CONTINUE;
                break;
            }
            else if (++spins >= kMaxImmediate)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
        }
    }
}

} // namespace

void IfNode::OnEnable()
{
    // Set before the base call, so the base already sees whether the condition could be prepared.
    enabled = method.Set(ClassName, MethodName);
    DecoratorNode::OnEnable();
}

bool IfNode::EvaluateCondition() const
{
    if (method.methodInfo == nullptr)
    {
        throw InvalidOperationError("if node " + method.Tag() + " has no resolved condition");
    }
    const Platform::Runtime::Boxed result = method.Invoke();
    // Null is ruled out before the type is read. A result of another type is an error, not a false
    // condition.
    if (result.IsNull() || result.Type()->Kind() != Platform::Runtime::TypeKind::Boolean)
    {
        throw InvalidOperationError("if node " + method.Tag() + " did not give a bool");
    }
    return result.Get<bool>();
}

Task IfNode::NodeTask()
{
    const std::shared_ptr<BaseNode> child = Child();
    if (!child)
    {
        // Without a child the answer goes out first; the condition is evaluated only if the caller
        // steps the task again, and its value is dropped.
        co_yield NRESULT::FAILURE;
        EvaluateCondition();
        co_return;
    }
    if (!EvaluateCondition())
    {
        // A false condition ends the task without yielding, so the caller sees an ended task and
        // not a FAILURE.
        co_return;
    }
    Task task = child->GetNodeTask();
    while (task.MoveNext())
    {
        co_yield task.Current();
    }
}

// Ends at the child's first verdict. A child task that ends without one ends this task without a
// result too.
Task InvertNode::NodeTask()
{
    const std::shared_ptr<BaseNode> child = Child();
    if (!child)
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    Task task = child->GetNodeTask();
    int spins = 0;
    while (task.MoveNext())
    {
        switch (task.Current())
        {
        case NRESULT::CONTINUE:
            spins = 0;
            co_yield NRESULT::CONTINUE;
            break;
        case NRESULT::FAILURE:
            co_yield NRESULT::SUCCESS;
            co_return;
        case NRESULT::SUCCESS:
            co_yield NRESULT::FAILURE;
            co_return;
        // Results other than the three above have no opposite, so they are swallowed and the child
        // is stepped again at once.
        default:
            if (++spins >= kMaxImmediate)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
            break;
        }
    }
}

// A child that went away between two runs ends a repeating decorator with FAILURE.
Task LoopNode::NodeTask()
{
    // Checked before the count, so a missing child fails even with zero loops. With a child
    // present, a count of zero or less goes straight to SUCCESS.
    if (!Child())
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    int32_t counter = 0;
    int spins = 0;
    while (counter < loops)
    {
        const std::shared_ptr<BaseNode> child = Child();
        if (!child)
        {
            co_yield NRESULT::FAILURE;
            co_return;
        }
        Task task = child->GetNodeTask();
        for (;;)
        {
            if (!task.MoveNext())
            {
                // Runs that end at once count on at once, up to the bound.
                if (++spins >= kMaxImmediate)
                {
                    spins = 0;
                    co_yield NRESULT::CONTINUE;
                }
                break;
            }
            const NRESULT result = task.Current();
            if (result == NRESULT::CONTINUE)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
            else if (result == NRESULT::FAILURE || result == NRESULT::SUCCESS)
            {
                spins = 0;
                // Either verdict only closes the run. With loops at 2 and a child that succeeds at
                // once, the caller sees CONTINUE, CONTINUE, SUCCESS.
                co_yield NRESULT::CONTINUE;
                break;
            }
            else if (++spins >= kMaxImmediate)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
        }
        ++counter;
    }
    co_yield NRESULT::SUCCESS;
}

// Yields nothing but CONTINUE while a child is present; the child's verdicts are never passed on,
// so a parent waiting for a result waits until the child is gone.
Task RepeatNode::NodeTask()
{
    if (!Child())
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    int spins = 0;
    for (;;)
    {
        const std::shared_ptr<BaseNode> child = Child();
        if (!child)
        {
            co_yield NRESULT::FAILURE;
            co_return;
        }
        Task task = child->GetNodeTask();
        bool again = false;
        while (!again)
        {
            if (!task.MoveNext())
            {
                // A run that ends at once starts the next at once, up to the bound.
                if (++spins >= kMaxImmediate)
                {
                    spins = 0;
                    co_yield NRESULT::CONTINUE;
                }
                again = true;
                continue;
            }
            const NRESULT result = task.Current();
            if (result == NRESULT::CONTINUE)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
            else if (result == NRESULT::FAILURE || result == NRESULT::SUCCESS)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
                // Leaves the inner loop, so the next step drops this task and looks the child up
                // anew.
                again = true;
            }
            else if (++spins >= kMaxImmediate)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
        }
    }
}

Task UntilFailureNode::NodeTask()
{
    // The lambda gives the free template access to the protected lookup. It holds a plain pointer
    // to this node, which must therefore outlive the task.
    return RepeatUntil([this] { return Child(); }, NRESULT::FAILURE);
}

Task UntilSuccessNode::NodeTask()
{
    return RepeatUntil([this] { return Child(); }, NRESULT::SUCCESS);
}

Task TimeLimitNode::NodeTask()
{
    const std::shared_ptr<BaseNode> child = Child();
    if (!child)
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    const float start = TreeClockNow();
    Task task = child->GetNodeTask();
    int spins = 0;
    while (task.MoveNext())
    {
        const NRESULT result = task.Current();
        // The limit is tested after the child's step and before its result is used, so a late
        // verdict is lost: with 2 seconds allowed, a SUCCESS at 2.5 becomes FAILURE. Exactly 2 is
        // still in time. A child is never interrupted within a step.
        if (TreeClockNow() - start > seconds)
        {
            // Looked up again because the child may have been removed or disabled since the start;
            // then no abort is sent.
            if (const std::shared_ptr<BaseNode> current = Child())
            {
                current->Abort();
            }
            co_yield NRESULT::FAILURE;
            co_return;
        }
        switch (result)
        {
        case NRESULT::CONTINUE:
            spins = 0;
            co_yield NRESULT::CONTINUE;
            break;
        case NRESULT::FAILURE:
        case NRESULT::SUCCESS:
            co_yield result;
            co_return;
        default:
            if (++spins >= kMaxImmediate)
            {
                spins = 0;
                co_yield NRESULT::CONTINUE;
            }
            break;
        }
    }
}

Task CDNode::NodeTask()
{
    // The first visit starts the cooldown instead of running the child: with the clock at 10 and 3
    // seconds set, visits fail until the clock has passed 13.
    if (lastRunTime < 0)
    {
        lastRunTime = TreeClockNow();
    }
    const std::shared_ptr<BaseNode> child = Child();
    if (!child)
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    if (!(TreeClockNow() - lastRunTime > seconds))
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    // Stamped as the run begins, so the child's own running time counts towards the cooldown: with
    // 3 seconds set, a run of 2 leaves 1 to wait.
    lastRunTime = TreeClockNow();
    ChildRun run(*child);
    // Stops at the first verdict. If the child ends without one, the loop exits and this task ends
    // without a result.
    for (ChildOutcome outcome = run.Step(); outcome != ChildOutcome::Ended; outcome = run.Step())
    {
        if (outcome == ChildOutcome::Running)
        {
            co_yield NRESULT::CONTINUE;
            continue;
        }
        co_yield outcome == ChildOutcome::Success ? NRESULT::SUCCESS : NRESULT::FAILURE;
        co_return;
    }
}

std::string RandomNode::ToString() const
{
    // Shown as a percentage: a probability of 0.5 is passed as 50.
    return Platform::Runtime::Format("Random {0}%", probability * 100.0f);
}

Task RandomNode::NodeTask()
{
    const std::shared_ptr<BaseNode> child = Child();
    if (!child)
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    // Drawn once per start, not per step. With a probability of 0.25, a draw of 0.2 runs the child
    // and 0.6 fails.
    if (!(RandomSource::Current().Value() <= probability))
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    Task task = child->GetNodeTask();
    while (task.MoveNext())
    {
        co_yield task.Current();
    }
}

} // namespace BehaviorTree
