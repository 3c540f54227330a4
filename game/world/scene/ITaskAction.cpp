/*
 * Moves an action through its states and ends it in two steps: NotifyActionEnd only sets a mark,
 * and the next Update runs DoActionEnd, which stops the action, calls its callback and reports to
 * the task.
 */
#include "game/world/scene/ITaskAction.h"

#include <typeinfo>

#include "framework/log/CDebug.h"
#include "game/world/scene/ISceneTask.h"

namespace CorvaGame
{

void ITaskAction::Init(ISceneTask* task, std::shared_ptr<ITaskRule> rule)
{
    m_SceneTask = task;
    m_TaskRule = std::move(rule);
}

void ITaskAction::Start()
{
    State = TaskState::TS_START;
    OnStart();
}

void ITaskAction::Update()
{
    if (State == TaskState::TS_NOTIFYEND)
    {
        DoActionEnd();
    }
    // Also in the update that processes the end, after OnStop.
    OnUpdate();
}

void ITaskAction::Stop()
{
    State = TaskState::TS_FINISH;
    OnStop();
}

void ITaskAction::NotifyActionEnd()
{
    State = TaskState::TS_NOTIFYEND;
}

void ITaskAction::DoActionEnd()
{
    // Goes first because it sets TS_FINISH, which the task looks for when NotifyActionEnd reaches
    // it below.
    Stop();
    if (m_OnActionEnd)
    {
        m_OnActionEnd(m_OnActionEndFuncKey);
    }
    if (m_SceneTask != nullptr)
    {
        m_SceneTask->NotifyActionEnd(Name);
    }
}

void ITaskAction::SetDoActionEnd(OnEnd callback, std::string key)
{
    m_OnActionEnd = std::move(callback);
    m_OnActionEndFuncKey = std::move(key);
}

void ISceneLoadAction::Init(ISceneTask* task, std::shared_ptr<ITaskRule> rule)
{
    m_TaskRule = std::dynamic_pointer_cast<ISceneRule>(rule);
    // The null test has to come first: typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    if (!m_TaskRule || typeid(*m_TaskRule) == typeid(ISceneRule))
    {
        CorvaFramework::CDebug::LogError("[规则使用异常]场景Action只能使用场景Role：ISceneRule");
    }
    ITaskAction::Init(task, std::move(rule));
}

} // namespace CorvaGame
