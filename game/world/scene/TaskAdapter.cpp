/*
 * Runs scene tasks kept in a table by key and chains them: InitTask and LoadFightTask store a task
 * and start it at once, while a task added with an owner waits until the owner calls back with its
 * key. OnUpdate drives the running tasks, drops the finished ones and then fires the end callback.
 */
#include "game/world/scene/TaskAdapter.h"

#include <exception>
#include <stdexcept>

#include "framework/log/CDebug.h"
#include "game/world/scene/SceneDefine.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

bool IsReserved(const std::string& key)
{
    return key == SceneDefine::FIRST_TASK_INNER_KEY || key == SceneDefine::FIGHT_TASK_INNER_KEY;
}

// What the walk reports when the table changed under it, as the runtime's enumerator does.
class TableChanged : public std::logic_error
{
public:
    TableChanged() : std::logic_error("Collection was modified; enumeration operation may not execute.") {}
};

} // namespace

void TaskAdapter::AddTask(ISceneTask* ownerTask, std::shared_ptr<ISceneTask> task, const std::string& key)
{
    if (IsReserved(key))
    {
        if (ownerTask != nullptr)
        {
            CDebug::LogError(key + " 内部默认Key，不允许外部使用");
            return;
        }
        m_Tasks.Set(key, std::move(task));
        ++m_TableChanges;
        return;
    }
    if (ownerTask == nullptr)
    {
        throw std::invalid_argument("TaskAdapter.AddTask: the key " + key + " needs an owner task");
    }
    m_Tasks.Set(key, std::move(task));
    ++m_TableChanges;
    // The callback keeps a bare pointer to this adapter, which must therefore outlive every owner
    // that may still call it.
    ownerTask->SetDoTaskEnd([this](const std::string& linked) { LinkTask(linked); }, key);
}

void TaskAdapter::LinkTask(const std::string& key)
{
    if (m_Tasks.Find(key) != nullptr)
    {
        CDebug::Log("适配器执行承接任务，Key：" + key);
        Start(key);
    }
}

void TaskAdapter::Start(const std::string& key)
{
    if (const std::shared_ptr<ISceneTask>* task = m_Tasks.Find(key))
    {
        // This second reference keeps the task alive if its own Start leads to the table entry
        // being replaced under the same key.
        const std::shared_ptr<ISceneTask> held = *task;
        held->Start();
    }
}

void TaskAdapter::InitTask(std::shared_ptr<ISceneTask> task)
{
    const std::string key(SceneDefine::FIRST_TASK_INNER_KEY);
    AddTask(nullptr, std::move(task), key);
    Start(key);
}

void TaskAdapter::LoadFightTask(std::shared_ptr<ISceneTask> task)
{
    const std::string key(SceneDefine::FIGHT_TASK_INNER_KEY);
    AddTask(nullptr, std::move(task), key);
    Start(key);
}

void TaskAdapter::ClearTask()
{
    for (const auto& [key, task] : m_Tasks.Snapshot())
    {
        // Stopping removes nothing here; the entry goes when OnUpdate finds its state at
        // TS_FINISH.
        task->Stop();
    }
}

void TaskAdapter::SetEndFunc(std::function<void()> callback)
{
    m_OnClearInvoke = std::move(callback);
}

void TaskAdapter::OnUpdate()
{
    try
    {
        const uint64_t changes = m_TableChanges;
        for (const auto& [key, task] : m_Tasks.Snapshot())
        {
            if (task->State == TaskState::TS_FINISH)
            {
                m_OnRemoveTasks.push_back(key);
            }
            else if (task->State == TaskState::TS_START || task->State == TaskState::TS_NOTIFYEND)
            {
                // A task that finishes inside this call is collected one update later, since its
                // state was read before the call.
                task->OnUpdate();
            }
            // Checked after each entry, the last one too, as the runtime's enumerator does.
            if (m_TableChanges != changes)
            {
                // Ends the walk: later entries wait for the next update, but keys already
                // collected are still removed below.
                throw TableChanged();
            }
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogError(std::string("TaskAdapter:") + e.what());
    }
    if (m_OnRemoveTasks.empty())
    {
        return;
    }
    for (const std::string& key : m_OnRemoveTasks)
    {
        m_Tasks.Remove(key);
    }
    ++m_TableChanges;
    m_OnRemoveTasks.clear();
    if (m_OnClearInvoke)
    {
        // Fires once, after the first removal, even if other tasks remain. Moving it out
        // beforehand lets the callback install a successor through SetEndFunc.
        const std::function<void()> callback = std::move(m_OnClearInvoke);
        m_OnClearInvoke = nullptr;
        callback();
    }
}

ISceneTask* TaskAdapter::Task(const std::string& key) const
{
    const std::shared_ptr<ISceneTask>* task = m_Tasks.Find(key);
    return task != nullptr ? task->get() : nullptr;
}

} // namespace CorvaGame
