/*
 * Runs a group of named actions side by side and reports a single end for them. OnUpdate drives
 * the unfinished actions; one that ends calls back into NotifyActionEnd, which marks the task once
 * all have finished, and the same OnUpdate then runs DoTaskEnd and the callback.
 */
#include "game/world/scene/ISceneTask.h"

#include <algorithm>
#include <stdexcept>

namespace CorvaGame
{

void ISceneTask::AddAction(std::shared_ptr<ITaskAction> action, std::shared_ptr<ITaskRule> rule)
{
    if (!action)
    {
        throw std::invalid_argument("AddAction: no action");
    }
    if (Action(action->Name) != nullptr)
    {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + action->Name);
    }
    // Init runs before the action is stored, so if it throws, the list is unchanged.
    action->Init(this, std::move(rule));
    m_TaskActions.push_back(std::move(action));
}

ITaskAction* ISceneTask::Action(const std::string& name) const
{
    const auto found = std::find_if(m_TaskActions.begin(), m_TaskActions.end(),
                                    [&](const auto& action) { return action->Name == name; });
    return found != m_TaskActions.end() ? found->get() : nullptr;
}

void ISceneTask::Start()
{
    // Set before the loop, so a state change made from inside an action's start is not
    // overwritten.
    State = TaskState::TS_START;
    // By index over held actions: a start may reach back into the task.
    for (size_t i = 0; i < m_TaskActions.size(); ++i)
    {
        const std::shared_ptr<ITaskAction> action = m_TaskActions[i];
        action->Start();
    }
}

void ISceneTask::OnUpdate()
{
    for (size_t i = 0; i < m_TaskActions.size(); ++i)
    {
        const std::shared_ptr<ITaskAction> action = m_TaskActions[i];
        if (action->State != TaskState::TS_FINISH)
        {
            action->Update();
        }
    }
    if (State == TaskState::TS_NOTIFYEND)
    {
        DoTaskEnd();
    }
}

void ISceneTask::NotifyActionEnd(const std::string&)
{
    const bool allFinished = std::all_of(m_TaskActions.begin(), m_TaskActions.end(),
                                         [](const auto& action) { return action->State == TaskState::TS_FINISH; });
    if (allFinished)
    {
        State = TaskState::TS_NOTIFYEND;
    }
}

void ISceneTask::SetDoTaskEnd(ITaskAction::OnEnd callback, std::string key)
{
    m_OnTaskEnd = std::move(callback);
    m_OnTaskEndFuncKey = std::move(key);
}

void ISceneTask::DoTaskEnd()
{
    State = TaskState::TS_FINISH;
    if (m_OnTaskEnd)
    {
        // Copies: the callback may replace this task's callback or drop the task.
        const ITaskAction::OnEnd callback = m_OnTaskEnd;
        const std::string key = m_OnTaskEndFuncKey;
        // Stays the last step here and in OnUpdate: the task may be gone once this returns.
        callback(key);
    }
}

void ISceneTask::Stop()
{
    for (size_t i = 0; i < m_TaskActions.size(); ++i)
    {
        // Actions that already finished are stopped too, so their OnStop can run a second time.
        const std::shared_ptr<ITaskAction> action = m_TaskActions[i];
        action->Stop();
    }
    State = TaskState::TS_FINISH;
}

} // namespace CorvaGame
