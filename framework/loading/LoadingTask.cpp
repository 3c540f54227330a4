/*
 * Runs the bookkeeping shared by the loading tasks: progress reporting, chaining, reset and the
 * per-kind pools. NextTask starts the following task and then notifies through ExcuteEndCall,
 * while Reset raises the generation that Guard and IsCurrent compare, so callbacks from an earlier
 * use do nothing. The pools sit in one map keyed by the task's dynamic type.
 */
#include "framework/loading/LoadingTask.h"

#include <unordered_map>

#include "framework/base/ClassState.h"

namespace CorvaFramework
{

namespace
{

constexpr int kPoolCapacity = 100;

using TaskPool = ObjectPoolDynamic<LoadingTask>;

std::unordered_map<std::type_index, std::unique_ptr<TaskPool>>& Pools()
{
    static auto* pools = []
    {
        static std::unordered_map<std::type_index, std::unique_ptr<TaskPool>> p;
        ClassState::Register([] { p.clear(); });
        return &p;
    }();
    return *pools;
}

} // namespace

LoadingTask::~LoadingTask() = default;

// Process runs before the new value is stored: going from 0 to 1 calls it once while
// CurrentCount() still gives 0. Setting the same value reports nothing.
void LoadingTask::SetCurrentCount(int value)
{
    if (value != m_CurrentCount)
    {
        if (Process)
        {
            Process();
        }
        m_CurrentCount = value;
    }
}

void LoadingTask::Reset()
{
    ++m_Generation;
    IsRunning = false;
    m_CurrentCount = 0;
    Index = 0;
    TotalCount = 0;
    Next = nullptr;
    Process = nullptr;
    // A reset task reports nothing any more, also when the code that reset it goes on to finish it.
    ExcuteEndCall = nullptr;
    OnReset();
}

void LoadingTask::NextTask()
{
    const uint64_t generation = m_Generation;
    // The module's notice may give this task back to its pool; keep it alive through both calls.
    std::shared_ptr<LoadingTask> self = shared_from_this();
    if (Next)
    {
        // Called through a copy, because a Reset during the call clears the member.
        std::function<void()> next = Next;
        next();
    }
    // If starting the next task led to a Reset of this one, the generation differs and no notice
    // is sent.
    if (m_Generation == generation && ExcuteEndCall)
    {
        std::function<void(LoadingTask&)> end = ExcuteEndCall;
        end(*this);
    }
}

std::function<void()> LoadingTask::Starter()
{
    return Guard([this] { OnExcute(); });
}

ObjectPoolDynamic<LoadingTask>& LoadingTask::PoolOf(std::type_index kind,
                                                    std::shared_ptr<LoadingTask> (*make)())
{
    std::unique_ptr<TaskPool>& pool = Pools()[kind];
    if (!pool)
    {
        pool = std::make_unique<TaskPool>([make](std::type_index) { return make(); },
                                          [](LoadingTask& task) { task.Reset(); }, kPoolCapacity);
    }
    return *pool;
}

void LoadingTask::Destroy(const std::shared_ptr<LoadingTask>& act)
{
    if (!act)
    {
        return;
    }
    // Dereferencing gives the dynamic type, the same key that Create used for the pool.
    auto found = Pools().find(typeid(*act));
    if (found != Pools().end())
    {
        found->second->Delete(act);
    }
}

} // namespace CorvaFramework
