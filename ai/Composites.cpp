/*
 * Runs the composites as coroutines that step their children and turn the outcomes into a verdict
 * of their own. Selector and Sequence share InTurn with the deciding verdict swapped, and walk the
 * live child list; RandomSelector and MutatingSelector work from a snapshot. In these four a
 * verdict that does not decide costs a step, because CONTINUE is yielded before the next child
 * starts. Parallel instead goes through its whole task list in one pass and applies its policy to
 * each result.
 */
#include "ai/Composites.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ai/ChildRun.h"
#include "ai/RandomSource.h"

namespace BehaviorTree
{

namespace
{
// Gives the children their turns in order until one answers `decisive`, which the composite answers
// then; once every child had its turn, the composite answers the other verdict. The walk over the
// children (`makeWalk()`) starts at the composite's first step.
template <class MakeWalk> Task InTurn(MakeWalk makeWalk, NRESULT decisive)
{
    const ChildOutcome ends = decisive == NRESULT::SUCCESS ? ChildOutcome::Success : ChildOutcome::Failure;
    // makeWalk is a by-value parameter, so the coroutine frame owns a copy; a reference would
    // dangle once NodeTask had returned.
    auto walk = makeWalk();
    // For a Selector whose children answer FAILURE and then SUCCESS at once, the first step yields
    // CONTINUE and the second SUCCESS. The shared pointer keeps the child alive while it runs.
    while (std::shared_ptr<BaseNode> child = walk.Next())
    {
        ChildRun run(*child);
        for (ChildOutcome outcome = run.Step(); outcome != ChildOutcome::Ended; outcome = run.Step())
        {
            if (outcome == ends)
            {
                co_yield decisive;
                co_return;
            }
            co_yield NRESULT::CONTINUE;
            // A running child keeps its turn and is stepped again. A child that ended without a
            // verdict leaves the loop above with no yield, so the next one starts within the same
            // step.
            if (outcome != ChildOutcome::Running)
            {
                break; // the next child gets its turn at the next step
            }
        }
    }
    // Also the answer when there is no enabled child: FAILURE for Selector, SUCCESS for Sequence.
    co_yield decisive == NRESULT::SUCCESS ? NRESULT::FAILURE : NRESULT::SUCCESS;
}
} // namespace

Task Selector::NodeTask()
{
    return InTurn([this] { return ActiveWalk(*this); }, NRESULT::SUCCESS);
}

Task Sequence::NodeTask()
{
    return InTurn([this] { return ActiveWalk(*this); }, NRESULT::FAILURE);
}

Task RandomSelector::NodeTask()
{
    // The `enabled` flags are read here once, so a child disabled later still gets its try.
    std::vector<std::shared_ptr<BaseNode>> untried = ActiveChildren().ToVector();
    while (!untried.empty())
    {
        // The engine's integer range excludes its upper bound, and the bound is count - 1: the last
        // child of the list comes up only once it is the only one left.
        const int32_t count = static_cast<int32_t>(untried.size());
        // Three untried children give Range(0, 2), so index 0 or 1; with one left both bounds are
        // 0.
        const int32_t index = RandomSource::Current().Range(0, count - 1);
        std::shared_ptr<BaseNode> child = untried[static_cast<size_t>(index)];
        // Taken out before it runs, so a child is tried at most once per entry in the snapshot;
        // the copy above keeps it alive.
        untried.erase(untried.begin() + index);
        ChildRun run(*child);
        for (ChildOutcome outcome = run.Step(); outcome != ChildOutcome::Ended; outcome = run.Step())
        {
            if (outcome == ChildOutcome::Success)
            {
                co_yield NRESULT::SUCCESS;
                co_return;
            }
            co_yield NRESULT::CONTINUE;
            if (outcome == ChildOutcome::Failure)
            {
                break; // the next child gets its turn at the next step
            }
        }
    }
    co_yield NRESULT::FAILURE;
}

Task MutatingSelector::NodeTask()
{
    // A live walk would throw after the ListChanged() below, and `child` must stay valid while the
    // real list is edited.
    const std::vector<std::shared_ptr<BaseNode>> order = ActiveChildren().ToVector();
    for (const std::shared_ptr<BaseNode>& child : order)
    {
        ChildRun run(*child);
        for (ChildOutcome outcome = run.Step(); outcome != ChildOutcome::Ended; outcome = run.Step())
        {
            if (outcome == ChildOutcome::Success)
            {
                // The list changes in place, without post-processing; the new order counts from the next
                // start.
                auto& list = ChildList();
                const auto found = std::find(list.begin(), list.end(), child);
                if (found != list.end())
                {
                    list.erase(found);
                }
                // When B succeeds in {A, B, C}, MoveToTop leaves {B, A, C} and MoveToBottom {A, C,
                // B}.
                if (mutation == MutationPolicy::MoveToTop)
                {
                    list.insert(list.begin(), child);
                }
                else
                {
                    list.push_back(child);
                }
                // Editing through ChildList() does not count the change, so it has to be reported
                // here. This is done before the verdict is yielded, as the parent may drop the
                // task after that.
                ListChanged();
                co_yield NRESULT::SUCCESS;
                co_return;
            }
            co_yield NRESULT::CONTINUE;
            if (outcome == ChildOutcome::Failure)
            {
                break;
            }
        }
    }
    co_yield NRESULT::FAILURE;
}

Task Parallel::NodeTask()
{
    struct Entry
    {
        Task task;
        std::shared_ptr<BaseNode> child;
    };
    // Filled at the first step only: a child added or enabled later does not join this run.
    std::vector<Entry> tasks;
    for (const std::shared_ptr<BaseNode>& child : ActiveChildren())
    {
        tasks.push_back({child->GetNodeTask(), child});
    }
    std::vector<size_t> toKill;
    const auto abortOthers = [&tasks](size_t deciding)
    {
        for (size_t j = 0; j < tasks.size(); ++j)
        {
            // The deciding child is spared, so its own state is not overwritten with "ABORTED".
            if (j != deciding)
            {
                tasks[j].child->Abort();
            }
        }
    };
    for (;;)
    {
        // No child is left and none has decided, so the answer is the opposite of the deciding
        // verdict: under FailIfOneFails, SUCCESS.
        if (tasks.empty())
        {
            if (policy == ParallelPolicy::FailIfOneFails)
            {
                co_yield NRESULT::SUCCESS;
            }
            else if (policy == ParallelPolicy::SucceedIfOneSucceeds)
            {
                co_yield NRESULT::FAILURE;
            }
        }
        toKill.clear();
        // Finished entries are only noted during the pass, since erasing one here would shift the
        // indexes and invalidate the `task` reference.
        for (size_t i = 0; i < tasks.size(); ++i)
        {
            Task& task = tasks[i].task;
            if (!task.MoveNext())
            {
                // A task that ended without a verdict is dropped and counts neither for nor
                // against the policy.
                toKill.push_back(i);
                continue;
            }
            const NRESULT result = task.Current();
            if (policy == ParallelPolicy::SucceedIfOneSucceeds)
            {
                if (result == NRESULT::SUCCESS)
                {
                    abortOthers(i);
                    co_yield NRESULT::SUCCESS;
                }
                else if (result == NRESULT::FAILURE)
                {
                    toKill.push_back(i);
                }
            }
            else if (policy == ParallelPolicy::FailIfOneFails)
            {
                if (result == NRESULT::FAILURE)
                {
                    abortOthers(i);
                    co_yield NRESULT::FAILURE;
                }
                else if (result == NRESULT::SUCCESS)
                {
                    toKill.push_back(i);
                }
            }
        }
        // Erased from the back so that the remaining indexes stay right: with {0, 2}, erasing 0
        // first would move entry 2 to index 1.
        for (auto p = toKill.rbegin(); p != toKill.rend(); ++p)
        {
            // Written before the erase, which destroys the entry that holds the child pointer.
            tasks[*p].child->state = "FINISHED";
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(*p));
        }
        toKill.clear();
        // A pass that removes the last child still yields CONTINUE, so the verdict for an empty
        // list comes one step later.
        co_yield NRESULT::CONTINUE;
    }
}

} // namespace BehaviorTree
