#pragma once
// The base of the loading tasks that the loading module chains. A task starts its work in OnExcute, reports
// progress steps through CurrentCount and finishes with NextTask, which starts the next task and then tells
// the module. Tasks are pooled per kind; every reset begins a new generation, so completions that arrive
// for an earlier use (a load that ended, a chain that was cleared) are ignored.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

#include "framework/base/CoroutineUtility.h"
#include "framework/utility/ObjectPoolDynamic.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

class LoadingTask : public std::enable_shared_from_this<LoadingTask>
{
public:
    virtual ~LoadingTask();

    // Started work that has not yet finished.
    bool IsRunning = false;
    // The number of tasks in the chain when this one was added.
    int Index = 0;
    // The weight: the progress steps the task is expected to report.
    int TotalCount = 0;
    // Starts the next task; none for the last one.
    std::function<void()> Next;
    // The module's progress step.
    std::function<void()> Process;
    // The module's notice that this task has finished.
    std::function<void(LoadingTask&)> ExcuteEndCall;

    int CurrentCount() const { return m_CurrentCount; }
    // A value different from the current one is a progress step of the module first.
    void SetCurrentCount(int value);
    uint64_t Generation() const { return m_Generation; }

    virtual void OnExcute() = 0;
    virtual void OnReset() = 0;
    // Back to a fresh task (no links to a chain), in a new generation.
    virtual void Reset();
    // Starts the next task, then reports this one finished (unless that start already ended this use).
    virtual void NextTask();

    // Starts this task's OnExcute while it is still in the use it had when linked.
    std::function<void()> Starter();

    // A kept task of the kind (reset) or a new one.
    template <std::derived_from<LoadingTask> T> static std::shared_ptr<T> Create()
    {
        return PoolOf(typeid(T), [] { return std::shared_ptr<LoadingTask>(std::make_shared<T>()); })
            .template New<T>();
    }
    // Gives the task back to the pool of its kind, when that pool exists.
    static void Destroy(const std::shared_ptr<LoadingTask>& act);

protected:
    LoadingTask() = default;

    // One progress step.
    void Step() { SetCurrentCount(m_CurrentCount + 1); }
    // The work is over: IsRunning cleared, then NextTask.
    void Finish()
    {
        IsRunning = false;
        NextTask();
    }
    // The end of a one-step wait: when the use is still the one the wait began in, one step and Finish.
    void StepAndFinish(uint64_t generation)
    {
        if (IsCurrent(generation))
        {
            Step();
            Finish();
        }
    }

    // Wraps a completion from another subsystem so that it runs only for the use it was requested in.
    template <class F> auto Guard(F f)
    {
        return [weak = weak_from_this(), generation = m_Generation, f = std::move(f)](auto&&... args) mutable
        {
            std::shared_ptr<LoadingTask> self = weak.lock();
            if (self && self->m_Generation == generation)
            {
                f(std::forward<decltype(args)>(args)...);
            }
        };
    }

    // Starts `routine` on the framework's routine host, keeping the task alive while it runs. The routine
    // gets the current generation and stops after a wait that outlived this use (IsCurrent false).
    template <class T> void StartRoutine(Platform::Routine (T::*routine)(uint64_t))
    {
        if (CoroutineUtility* host = CoroutineUtility::Instance())
        {
            host->StartRoutine([self = std::static_pointer_cast<T>(shared_from_this()), routine,
                                generation = m_Generation] { return ((*self).*routine)(generation); });
        }
    }
    bool IsCurrent(uint64_t generation) const { return m_Generation == generation; }

private:
    // The pool of the kind, made on first use (room for 100).
    static ObjectPoolDynamic<LoadingTask>& PoolOf(std::type_index kind,
                                                  std::shared_ptr<LoadingTask> (*make)());

    int m_CurrentCount = 0;
    uint64_t m_Generation = 0;
};

// A task whose work is one frame routine: OnExcute sets IsRunning and starts Run on the routine host.
class LoadingRoutineTask : public LoadingTask
{
public:
    void OnExcute() override
    {
        IsRunning = true;
        StartRoutine(&LoadingRoutineTask::Run);
    }

protected:
    // Gets the generation of the use it started in (see StartRoutine).
    virtual Platform::Routine Run(uint64_t generation) = 0;
};

} // namespace CorvaFramework
