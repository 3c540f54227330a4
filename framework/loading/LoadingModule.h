#pragma once
// The loading pipeline behind the loading screens: a chain of tasks, each started when the one before has
// finished, with a progress count. The callers fill the chain, name the load (SetMapKey), show the screen
// (Ready) and run it (Begin); the end of the last task ends the load (OnExit, then everything is cleared).
// Main thread only; the module has no frame update and advances only through its tasks' completions.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/loading/LoadingTask.h"
#include "framework/message/MessageParams.h"
#include "platform/runtime/Event.h"

namespace CorvaFramework
{

class IDataPool;
class LoadingResTask;
class LoadingConfigTask;
class LoadingUIPreOperationTask;
class LoadingPreInstantiateGoTask;
class LoadingPreInstantiateAnimationClipTask;

class LoadingModule : public Singleton<LoadingModule>
{
public:
    // Shows the loading window (raised by Ready).
    Platform::Runtime::Event<> OnEnter;
    // (steps done, steps in total, map key) after every progress step, and when a load ends. The count may
    // stay below the total or pass it by one: tasks report other numbers of steps than their weights.
    Platform::Runtime::Event<int, int, const std::string&> OnUpdateProcess;
    Platform::Runtime::Event<int, int, const std::string&> OnExit;

    bool IsReading() const { return m_Reading; }
    bool IsRunning() const { return m_Running; }
    int Process() const { return m_CurrentCount; }
    int TotalProcess() const { return m_TotalCount; }
    int Count() const { return static_cast<int>(m_Tasks.size()); }
    const std::string& CurrentMapName() const { return m_CurrentMapName; }
    // Settable; the module itself never reads it.
    int CloseTime() const { return m_CloseTime; }
    void SetCloseTime(int value) { m_CloseTime = value; }

    void SetMapKey(const std::string& name) { m_CurrentMapName = name; }
    // The loading screen is wanted: OnEnter.
    void Ready();

    // A task of the kind linked behind the chain's last; the caller configures it with the kind's Set.
    template <std::derived_from<LoadingTask> T> std::shared_ptr<T> AddTask()
    {
        std::shared_ptr<T> task = LoadingTask::Create<T>();
        Link(task);
        return task;
    }
    void AddLoadingRes(int32_t key);
    void AddLoadingConfig(IDataPool* pool);
    void AddLoadingUICreate(const std::string& wndName, Boxed par);
    void AddLoadingUICreateEx(const std::string& wndName, bool isVisable, Boxed par, bool isTop);
    void AddLoadingPreInstantiateGo(int32_t resKey);
    void AddLoadingPreInstantiateAnimationClip(int32_t resKey);

    // Adds the closing tasks (bundle clean-up, unloading of unused assets, collection), fixes the total and
    // starts the first task. Nothing while running; an empty chain ends at once.
    void Begin();
    // Ends the load: OnExit with the counts so far, then Clear. Also abandons a running load.
    void OnEnd();
    // Counts, chain (tasks back to their pools, last first), running and reading flags and map key reset.
    void Clear();
    void Release() { Clear(); }

private:
    void Link(const std::shared_ptr<LoadingTask>& task);
    void OnProcess();
    void OnStep(LoadingTask& endTask);

    bool m_Running = false;
    bool m_Reading = false;
    std::string m_CurrentMapName;
    int m_TotalCount = 0;
    int m_CurrentCount = 0;
    std::vector<std::shared_ptr<LoadingTask>> m_Tasks;
    int m_CloseTime = 1000;
};

} // namespace CorvaFramework
