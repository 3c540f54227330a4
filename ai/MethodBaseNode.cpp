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
    while (inner->MoveNext())
    {
        co_yield inner->Current();
    }
    co_yield NRESULT::FAILURE;
}

Task Condition::NodeTask()
{
    const Boxed result = method.Invoke();
    if (result.IsNull() || result.Type()->Kind() != Platform::Runtime::TypeKind::Boolean)
    {
        throw InvalidOperationError("condition " + method.Tag() + " did not give a bool");
    }
    co_yield result.Get<bool>() ? NRESULT::SUCCESS : NRESULT::FAILURE;
}

Task Function::NodeTask()
{
    if (method.methodInfo != nullptr)
    {
        method.Invoke();
    }
    co_yield NRESULT::SUCCESS;
}

} // namespace BehaviorTree
