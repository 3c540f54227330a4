#pragma once
// A task of named actions: it starts them all at once and ends when every one has ended, then calls
// its end callback (which may start a chained task). A stopped task calls nothing.

#include <memory>
#include <string>
#include <vector>

#include "game/world/scene/ITaskAction.h"

namespace CorvaGame
{

class ISceneTask
{
public:
    ISceneTask() = default;
    virtual ~ISceneTask() = default;
    ISceneTask(const ISceneTask&) = delete;
    ISceneTask& operator=(const ISceneTask&) = delete;

    // Initialises the action with this task and the rule and keeps it under its name; a second action
    // of a name already present throws std::invalid_argument.
    virtual void AddAction(std::shared_ptr<ITaskAction> action, std::shared_ptr<ITaskRule> rule);
    virtual void Start();
    // Updates every action that has not finished, in the order they were added, then ends the task
    // when its last action has ended.
    virtual void OnUpdate();
    // Called by an action whose end was processed: the task ends once every action has finished.
    virtual void NotifyActionEnd(const std::string& name);
    virtual void SetDoTaskEnd(ITaskAction::OnEnd callback, std::string key);
    virtual void DoTaskEnd();
    virtual void Stop();

    // The action of that name; null when there is none.
    ITaskAction* Action(const std::string& name) const;
    const std::vector<std::shared_ptr<ITaskAction>>& Actions() const { return m_TaskActions; }

    TaskState State = TaskState::TS_DEFAULT;

protected:
    // In the order they were added; names are unique.
    std::vector<std::shared_ptr<ITaskAction>> m_TaskActions;
    ITaskAction::OnEnd m_OnTaskEnd;
    std::string m_OnTaskEndFuncKey;
};

// The tasks of a map change and of a fight stage.
class SceneTaskLoader : public ISceneTask
{
};

// The unload task.
class SceneTaskDestroyer : public ISceneTask
{
};

} // namespace CorvaGame
