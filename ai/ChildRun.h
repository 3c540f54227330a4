#pragma once
// One child's run inside a step of its parent node.

#include "ai/BaseNode.h"
#include "ai/Task.h"

namespace BehaviorTree
{

// What a composite or decorator sees of one child's run at each of its own steps.
enum class ChildOutcome
{
    Running, // the node yields CONTINUE and steps the child again next time
    Failure,
    Success,
    Ended, // the child's task ended without a verdict
};

class ChildRun
{
public:
    // A fresh task of `child`, made in place.
    explicit ChildRun(BaseNode& child) : m_Task(child.GetNodeTask()) {}

    // Steps the child until it reports CONTINUE, a verdict or its end; a child that keeps answering
    // at once is paused after Task::MaxImmediateSteps steps, so that one step of the node always returns.
    // Inline in the parent's step: every level of the tree passes through it at every tick.
    [[gnu::always_inline]] ChildOutcome Step()
    {
        while (m_Task.MoveNext())
        {
            switch (m_Task.Current())
            {
            case NRESULT::CONTINUE:
                m_Spins = 0;
                return ChildOutcome::Running;
            case NRESULT::FAILURE:
                return ChildOutcome::Failure;
            case NRESULT::SUCCESS:
                return ChildOutcome::Success;
            default:
                if (++m_Spins >= Task::MaxImmediateSteps)
                {
                    m_Spins = 0;
                    return ChildOutcome::Running;
                }
                break;
            }
        }
        return ChildOutcome::Ended;
    }

private:
    Task m_Task;
    int m_Spins = 0;
};

} // namespace BehaviorTree
