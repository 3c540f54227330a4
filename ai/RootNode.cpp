#include "ai/RootNode.h"

namespace BehaviorTree
{

Task RootNode::NodeTask()
{
    std::shared_ptr<BaseNode> child = Child();
    if (!child)
    {
        co_yield NRESULT::FAILURE;
        co_return;
    }
    Task task = child->GetNodeTask();
    for (;;)
    {
        // A final result starts the child over; so does a task that ended, which would otherwise keep
        // reporting its last CONTINUE and hold the tree still for good.
        const bool stepped = task.MoveNext();
        const bool restart = !stepped || task.Current() != NRESULT::CONTINUE;
        co_yield NRESULT::CONTINUE;
        if (restart)
        {
            child = Child();
            if (!child)
            {
                // The child went away while the tree ran: report the failure and stop.
                co_yield NRESULT::FAILURE;
                co_return;
            }
            task = child->GetNodeTask();
        }
    }
}

} // namespace BehaviorTree
