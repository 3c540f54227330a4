/*
 * Turns a registered method's return value into step results. Action forwards the steps of a
 * returned task, while Condition and Function hand a one-step function to Task::Once.
 */
#include "ai/MethodBaseNode.h"

#include <span>

#include "ai/BehaviorTreeErrors.h"

namespace BehaviorTree
{

using Platform::Runtime::Boxed;

void MethodBaseNode::OnEnable()
{
    enabled = method.Set(ClassName, MethodName);
    LeafNode::OnEnable();
}

Task Action::NodeTask()
{
    const Boxed result = method.Invoke();
    if (result.IsNull())
    {
        throw InvalidOperationError("action " + method.Tag() + " gave no task to run");
    }
    // Anything but a task is an invalid cast.
    const std::shared_ptr<Task> inner = result.Get<std::shared_ptr<Task>>();
    // The shared pointer lives in this coroutine's frame and keeps the inner task alive between
    // steps.
    while (inner->MoveNext())
    {
        co_yield inner->Current();
    }
    // Reached only if the caller keeps stepping: an inner task of CONTINUE, SUCCESS gives those
    // two and then FAILURE.
    co_yield NRESULT::FAILURE;
}

namespace
{
// The one step of each method leaf's task.
NRESULT TestCondition(const BaseNode& node)
{
    // The cast relies on Condition::NodeTask being the one place that passes this function.
    const SerializedMethodCall& method = static_cast<const Condition&>(node).method;
    const Boxed result = method.Invoke();
    if (result.IsNull() || result.Type()->Kind() != Platform::Runtime::TypeKind::Boolean)
    {
        throw InvalidOperationError("condition " + method.Tag() + " did not give a bool");
    }
    return result.Get<bool>() ? NRESULT::SUCCESS : NRESULT::FAILURE;
}

NRESULT CallFunction(const BaseNode& node)
{
    const SerializedMethodCall& method = static_cast<const Function&>(node).method;
    // An unresolved method is skipped and still counts as SUCCESS.
    if (method.methodInfo != nullptr)
    {
        method.Invoke();
    }
    return NRESULT::SUCCESS;
}
} // namespace

Task Condition::NodeTask()
{
    return Task::Once(*this, &TestCondition);
}

Task Function::NodeTask()
{
    return Task::Once(*this, &CallFunction);
}

} // namespace BehaviorTree
