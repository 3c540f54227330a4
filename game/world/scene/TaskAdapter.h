#pragma once
// The scene's tasks under string keys, driven once a frame: a task registered with an owner starts when
// the owner ends, ended tasks are dropped in the next frame, and the end function runs once the first
// time one is dropped after it was set. One per scene; main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/world/scene/ISceneTask.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

class TaskAdapter
{
public:
    // Registers `task` under `key`, replacing what the key held. With an owner, the owner's end starts
    // it (the reserved keys are refused with an owner); without one, only a reserved key is allowed.
    void AddTask(ISceneTask* ownerTask, std::shared_ptr<ISceneTask> task, const std::string& key);
    // Starts the task under `key`, as an owner's end does, with its log line.
    void LinkTask(const std::string& key);
    void Start(const std::string& key);
    // Registers the task as the first task of a map change or of an unload, and starts it.
    void InitTask(std::shared_ptr<ISceneTask> task);
    // Registers the task as the fight task, and starts it.
    void LoadFightTask(std::shared_ptr<ISceneTask> task);
    // Stops every task; they are dropped at the next update.
    void ClearTask();
    void SetEndFunc(std::function<void()> callback);
    void OnUpdate();

    // The task under `key`; null when there is none.
    ISceneTask* Task(const std::string& key) const;
    int Count() const { return m_Tasks.Count(); }

private:
    Platform::Runtime::OrderedDictionary<std::string, std::shared_ptr<ISceneTask>> m_Tasks;
    std::vector<std::string> m_OnRemoveTasks;
    std::function<void()> m_OnClearInvoke;
    // Counts the changes of the table, so that a walk notices a change made during it.
    uint64_t m_TableChanges = 0;
};

} // namespace CorvaGame
