/*
 * Runs a set of actions side by side and tells the host control when they are through. Start
 * prepares and enters them, Update steps them each frame, and completion is found either by Update
 * reading the states or by actions reporting through OnActionEnd; both end in StepHost. Actions
 * can reset the group from inside a callback, so the loops hold the group alive and compare m_Use
 * after each call.
 */
#include "game/fight/ActionGroup.h"

#include <algorithm>

#include "game/fight/ActionsControl.h"

namespace CorvaGame
{

ActionGroup::~ActionGroup() = default;

Pooled<ActionGroup> ActionGroup::Create(ActionsControl* control)
{
    if (control == nullptr)
    {
        return {};
    }
    Pooled<ActionGroup> group = ActionPoolAccess::NewGroup();
    group->SetHostControl(control);
    return group;
}

void ActionGroup::Destroy(const std::shared_ptr<ActionGroup>& group)
{
    ActionPoolAccess::GiveBack(group);
}

void ActionGroup::SetHostControl(ActionsControl* control)
{
    if (control != nullptr)
    {
        // Weak, so a group does not keep its control alive. The control must be owned by a
        // shared_ptr, or the link stays empty.
        m_HostControl = control->weak_from_this();
    }
}

void ActionGroup::AddAction(Pooled<CAction> action)
{
    if (!action)
    {
        return;
    }
    // The index comes from a counter that removal does not lower: after 0, 1 and 2, taking out 1
    // still gives the next action 3. RemoveActionAt takes a list position instead.
    action->SetHostGroup(this, m_ActionIndex++);
    m_Actions.push_back(std::move(action));
}

Pooled<CAction> ActionGroup::RemoveAction(const CAction* action, bool recycle)
{
    return RemoveActionAt(IndexOf(m_Actions, action), recycle);
}

Pooled<CAction> ActionGroup::RemoveActionAt(int index, bool recycle)
{
    return TakeOut(m_Actions, index, recycle);
}

void ActionGroup::Start()
{
    // Callbacks may stop the whole control: the group is kept alive and left alone once reset.
    const std::shared_ptr<ActionGroup> keep = shared_from_this();
    const uint64_t use = m_Use;
    for (size_t i = 0; i < m_Actions.size(); ++i)
    {
        const std::shared_ptr<CAction> action = m_Actions[i].Shared();
        action->Init();
        if (m_Use != use)
        {
            return;
        }
    }
    // A second pass, so that an action's Enter can rely on the Init of the others having run.
    for (size_t i = 0; i < m_Actions.size(); ++i)
    {
        const std::shared_ptr<CAction> action = m_Actions[i].Shared();
        action->Enter();
        if (m_Use != use)
        {
            return;
        }
    }
    m_IsRunning = true;
    m_IsLogicFinish = false;
}

void ActionGroup::Update()
{
    const std::shared_ptr<ActionGroup> keep = shared_from_this();
    const uint64_t use = m_Use;
    bool allDone = true;
    for (size_t i = 0; i < m_Actions.size(); ++i)
    {
        CAction* action = m_Actions[i].get();
        if (action->State() == eActionState::Running || action->State() == eActionState::CompletedStillUpdate)
        {
            // Held only while its step runs: the step may take it out of the group. Waiting and completed
            // actions are read without touching the count.
            const std::shared_ptr<CAction> stepped = m_Actions[i].Shared();
            stepped->OnUpdate();
            if (m_Use != use)
            {
                return;
            }
            allDone = allDone && (stepped->State() == eActionState::Completed ||
                                  stepped->State() == eActionState::CompletedStillUpdate);
            continue;
        }
        allDone = allDone && action->State() == eActionState::Completed;
    }
    // An empty list leaves allDone true, so an empty group steps its host on the first Update. The
    // flag is set before StepHost, which keeps later updates from stepping again.
    if (allDone && !m_IsLogicFinish)
    {
        m_IsLogicFinish = true;
        StepHost();
    }
}

void ActionGroup::OnActionEnd(int index)
{
    // The step may stop the control and so give this group back.
    const std::shared_ptr<ActionGroup> keep = shared_from_this();
    // A repeated report counts once: with three actions, the reports 0, 0 and 2 make two entries,
    // and the group waits for 1.
    if (std::find(m_ActionLogicCompleted.begin(), m_ActionLogicCompleted.end(), index) ==
        m_ActionLogicCompleted.end())
    {
        m_ActionLogicCompleted.push_back(index);
    }
    if (static_cast<int>(m_ActionLogicCompleted.size()) == ActionCount())
    {
        StepHost();
    }
}

void ActionGroup::StepHost()
{
    if (const std::shared_ptr<ActionsControl> control = m_HostControl.lock())
    {
        control->Step();
    }
}

void ActionGroup::Reset()
{
    // Counted up first and not set back, so a loop in Start or Update that is still on the stack
    // sees the change and returns.
    ++m_Use;
    m_IsLogicFinish = false;
    m_IsRunning = false;
    m_ActionIndex = 0;
    m_HostControl.reset();
    m_ActionLogicCompleted.clear();
    ReleaseAll(m_Actions);
}

} // namespace CorvaGame
