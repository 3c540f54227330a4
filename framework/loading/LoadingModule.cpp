/*
 * Runs loading tasks as a linked chain and reports their progress. Link wires each task's
 * callbacks to this module and hooks it behind the previous one; Begin appends the closing tasks,
 * fixes the total and starts the first. Each finished task comes back through OnStep, which
 * removes it, and the removal of the last one leads to OnEnd, which raises OnExit and clears the
 * state.
 */
#include "framework/loading/LoadingModule.h"

#include <algorithm>

#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/loading/LoadingCleanupCachedBundleTask.h"
#include "framework/loading/LoadingConfigTask.h"
#include "framework/loading/LoadingGCTask.h"
#include "framework/loading/LoadingPreInstantiateAnimationClipTask.h"
#include "framework/loading/LoadingPreInstantiateGoTask.h"
#include "framework/loading/LoadingResTask.h"
#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingUIPreOperationTask.h"
#include "framework/loading/LoadingYieldTask.h"

namespace CorvaFramework
{

LoadingModule* Modules::Loading()
{
    return &LoadingModule::Instance();
}

void LoadingModule::Ready()
{
    m_Reading = true;
    OnEnter.Invoke();
}

void LoadingModule::Link(const std::shared_ptr<LoadingTask>& task)
{
    task->ExcuteEndCall = [this](LoadingTask& endTask) { OnStep(endTask); };
    if (!m_Tasks.empty())
    {
        // The previous task gets this one's starter, so tasks run in the order they were added.
        m_Tasks.back()->Next = task->Starter();
    }
    task->Index = static_cast<int>(m_Tasks.size());
    task->Process = [this] { OnProcess(); };
    m_Tasks.push_back(task);
}

void LoadingModule::AddLoadingRes(int32_t key)
{
    AddTask<LoadingResTask>()->Set(key, nullptr, LoadingValues::CacheTypeNormal);
}

void LoadingModule::AddLoadingConfig(IDataPool* pool)
{
    AddTask<LoadingConfigTask>()->Set(pool);
}

void LoadingModule::AddLoadingUICreate(const std::string& wndName, Boxed par)
{
    AddTask<LoadingUIPreOperationTask>()->Set(wndName, std::move(par));
}

void LoadingModule::AddLoadingUICreateEx(const std::string& wndName, bool isVisable, Boxed par, bool isTop)
{
    AddTask<LoadingUIPreOperationTask>()->Set(wndName, isVisable, std::move(par), isTop);
}

void LoadingModule::AddLoadingPreInstantiateGo(int32_t resKey)
{
    AddTask<LoadingPreInstantiateGoTask>()->Set(resKey, nullptr);
}

void LoadingModule::AddLoadingPreInstantiateAnimationClip(int32_t resKey)
{
    AddTask<LoadingPreInstantiateAnimationClipTask>()->Set(resKey, nullptr);
}

void LoadingModule::Begin()
{
    if (m_Running)
    {
        return;
    }
    // Tested before the closing tasks are added, since after that the chain is never empty.
    if (m_Tasks.empty())
    {
        OnEnd();
        return;
    }
    m_TotalCount = 0;
    m_CurrentCount = 0;
    AddTask<LoadingCleanupCachedBundleTask>();
    // The engine starts unloading now; the task waits for it when its turn comes.
    AddTask<LoadingYieldTask>()->Set(LoadingServices::Current().UnloadUnusedAssets());
    AddTask<LoadingGCTask>()->Set(1);
    // Summed once the closing tasks are in, so their weights count too; a task added later does
    // not raise the total.
    for (const auto& task : m_Tasks)
    {
        m_TotalCount += task->TotalCount;
    }
    // Running before the first task starts: a task that ends the load at once leaves the module idle.
    m_Running = true;
    // This copy keeps the first task alive if it ends inside OnExcute, where OnStep erases it from
    // the chain.
    std::shared_ptr<LoadingTask> first = m_Tasks.front();
    first->OnExcute();
}

void LoadingModule::OnProcess()
{
    // Each step counts one whatever the task: the third step of a load with total 5 reports 3 of
    // 5.
    m_CurrentCount += 1;
    OnUpdateProcess.Invoke(m_CurrentCount, m_TotalCount, m_CurrentMapName);
}

void LoadingModule::OnStep(LoadingTask& endTask)
{
    LoadingServices& services = LoadingServices::Current();
    services.SendKeepAliveManual();
    // A step of a long load is activity: the low-power idle timer starts again.
    ProfilerModule::Instance().MarkUsing();
    auto found =
        std::find_if(m_Tasks.begin(), m_Tasks.end(),
                     [&](const std::shared_ptr<LoadingTask>& task) { return task.get() == &endTask; });
    // A task that reports its end after Clear has emptied the chain lands here and cannot end the
    // load again.
    if (found == m_Tasks.end())
    {
        return; // not of this chain
    }
    // Holds the task past the erase, which drops the chain's own reference, so Destroy still has
    // it.
    std::shared_ptr<LoadingTask> finished = *found;
    m_Tasks.erase(found);
    LoadingTask::Destroy(finished);
    if (m_Tasks.empty())
    {
        OnEnd();
        m_Running = false;
    }
}

void LoadingModule::OnEnd()
{
    // The runtime's full collection has no counterpart here.
    OnExit.Invoke(m_CurrentCount, m_TotalCount, m_CurrentMapName);
    // Clear comes after the event because the handlers receive the map name by reference and the
    // counts it resets.
    Clear();
}

void LoadingModule::Clear()
{
    m_TotalCount = 0;
    m_CurrentCount = 0;
    std::vector<std::shared_ptr<LoadingTask>> tasks;
    // The member list is emptied before any task is destroyed, so an end reported during the
    // teardown finds no match in OnStep.
    tasks.swap(m_Tasks);
    // Counts down safely with an unsigned index: three tasks give 2, 1, 0, and an empty list skips
    // the loop.
    for (size_t i = tasks.size(); i-- > 0;)
    {
        LoadingTask::Destroy(tasks[i]);
    }
    m_Running = false;
    m_Reading = false;
    m_CurrentMapName.clear();
}

} // namespace CorvaFramework
