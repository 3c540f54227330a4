#pragma once
// The contract of a scene action: its states, the calls it receives, and how it reports that its work
// is done. A task starts all its actions at once and ends when every action has ended; an action ends
// by calling NotifyActionEnd from one of its steps, and the end is processed at its next update.

#include <functional>
#include <memory>
#include <string>

#include "game/world/scene/TaskRules.h"

namespace CorvaGame
{

class ISceneTask;

// The state of a task or an action.
enum class TaskState : int32_t
{
    TS_DEFAULT = 0,   // created (a chained task waits here)
    TS_START = 1,     // running
    TS_NOTIFYEND = 2, // the end is reported and processed at the next update
    TS_FINISH = 3,    // ended or stopped
};

class ITaskAction
{
public:
    using OnEnd = std::function<void(const std::string& key)>;

    explicit ITaskAction(std::string name) : Name(std::move(name)) {}
    virtual ~ITaskAction() = default;
    ITaskAction(const ITaskAction&) = delete;
    ITaskAction& operator=(const ITaskAction&) = delete;

    virtual void Init(ISceneTask* task, std::shared_ptr<ITaskRule> rule);
    virtual void Start();
    virtual void Update();
    virtual void Stop();
    // Called by the action itself when its work is done.
    virtual void NotifyActionEnd();
    // Stops the action, calls its end callback, then tells its task.
    virtual void DoActionEnd();
    virtual void SetDoActionEnd(OnEnd callback, std::string key);

    ISceneTask* SceneTask() const { return m_SceneTask; }
    const std::shared_ptr<ITaskRule>& TaskRule() const { return m_TaskRule; }

    TaskState State = TaskState::TS_DEFAULT;
    const std::string Name;

protected:
    virtual void OnStart() = 0;
    virtual void OnUpdate() {}
    virtual void OnStop() {}

    ISceneTask* m_SceneTask = nullptr;
    std::shared_ptr<ITaskRule> m_TaskRule;
    OnEnd m_OnActionEnd;
    std::string m_OnActionEndFuncKey;
};

// The base of the scene's load actions: the rule also seen as a scene rule.
class ISceneLoadAction : public ITaskAction
{
public:
    using ITaskAction::ITaskAction;

    // Keeps the rule as a scene rule when it is one; a rule of a class not derived from ISceneRule
    // (the plain ISceneRule included) is reported, and a rule that is no scene rule leaves none.
    void Init(ISceneTask* task, std::shared_ptr<ITaskRule> rule) override;

    const std::shared_ptr<ISceneRule>& SceneRule() const { return m_TaskRule; }

protected:
    void OnStart() override {}

    // The same rule as a scene rule; none when it is not one.
    std::shared_ptr<ISceneRule> m_TaskRule;
};

} // namespace CorvaGame
