/*
 * Plays a control's groups in order and updates the running ones once a frame. Start enters the
 * control in the list shared through ActionPoolAccess, makes a first pass itself and steps on to a
 * group; from the next frame one coroutine serves the listed controls through RunPass. Groups and
 * end handlers can reset the control while they are being called, so code that goes on afterwards
 * holds a shared pointer and compares m_Use with the value it read before.
 */
#include "game/fight/ActionsControl.h"

#include <algorithm>
#include <exception>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"

namespace CorvaGame
{

ActionsControl::~ActionsControl() = default;

// The control must already be owned by a shared pointer, since shared_from_this throws otherwise.
void ActionsControl::Stop()
{
    Destroy(shared_from_this());
}

// The returned pointer is borrowed: m_Groups owns the group, so it holds only until the group is
// removed or the control is reset.
ActionGroup* ActionsControl::AddGroup()
{
    Pooled<ActionGroup> group = ActionGroup::Create(this);
    ActionGroup* added = group.get();
    m_Groups.push_back(std::move(group));
    return added;
}

void ActionsControl::AddGroup(Pooled<ActionGroup> group)
{
    if (!group)
    {
        return;
    }
    group->SetHostControl(this);
    m_Groups.push_back(std::move(group));
}

// A null or unlisted group gives index -1, for which TakeOut returns an empty handle.
Pooled<ActionGroup> ActionsControl::RemoveGroup(const ActionGroup* group, bool recycle)
{
    return RemoveGroupAt(IndexOf(m_Groups, group), recycle);
}

Pooled<ActionGroup> ActionsControl::RemoveGroupAt(int index, bool recycle)
{
    return TakeOut(m_Groups, index, recycle);
}

ActionGroup* ActionsControl::GetGroupByIndex(int index) const
{
    if (index < 0 || index >= GroupCount())
    {
        return nullptr;
    }
    return m_Groups[static_cast<size_t>(index)].get();
}

void ActionsControl::Start()
{
    const std::shared_ptr<ActionsControl> keep = shared_from_this();
    const uint64_t use = m_Use;
    m_IsRunning = true;
    if (!m_UpdateEnumerator)
    {
        // Set before the pass, so a Start nested in it does not list the control twice.
        m_UpdateEnumerator = true;
        ActionPoolAccess::Running().running.push_back({keep, use});
        EnsureRoutine();
        // The routine's first pass runs at once.
        if (!GuardedPass() && m_Use == use)
        {
            // With no groups, for example, the pass has stepped to index 0 and raised the end
            // event; the control leaves here and the Step below finds that event emptied.
            LeaveRoutine();
        }
        if (m_Use != use)
        {
            return; // stopped inside that pass
        }
    }
    // From the reset index of -1 this moves to 0 and starts the first group, which then waits for
    // a later pass for its update.
    Step();
}

void ActionsControl::Step()
{
    ++m_CurrentIndex;
    if (m_CurrentIndex < GroupCount())
    {
        const std::shared_ptr<ActionGroup> group = m_Groups[static_cast<size_t>(m_CurrentIndex)].Shared();
        group->Start();
        return;
    }
    if (m_EndEvent.Empty())
    {
        return;
    }
    // Raised once: handlers may stop (and so reset) this control while it runs.
    const std::shared_ptr<ActionsControl> keep = shared_from_this();
    const uint64_t use = m_Use;
    // Moved out first, so a Step reached from a handler finds the event empty and cannot raise it
    // again.
    Platform::Runtime::Event<> handlers = std::move(m_EndEvent);
    m_EndEvent = Platform::Runtime::Event<>();
    handlers.Invoke();
    // With m_Use unchanged, handlers added during the raise are dropped. After a reset the event
    // may belong to a new use and is left alone.
    if (m_Use == use)
    {
        m_EndEvent.Clear();
    }
}

bool ActionsControl::UpdatePass()
{
    if (!m_IsRunning)
    {
        return false;
    }
    if (m_Groups.empty())
    {
        Step();
        return false;
    }
    const std::shared_ptr<ActionsControl> keep = shared_from_this();
    const uint64_t use = m_Use;
    // The list is read afresh at each index: a group started by an earlier group's step is updated too.
    for (size_t i = 0; i < m_Groups.size(); ++i)
    {
        if (m_Groups[i]->IsRunning())
        {
            // The group holds itself while it updates.
            m_Groups[i]->Update();
            if (m_Use != use)
            {
                return false;
            }
        }
    }
    return true;
}

bool ActionsControl::GuardedPass()
{
    try
    {
        return UpdatePass();
    }
    catch (const std::exception& e)
    {
        // The error becomes a false result, so only this control leaves the list and RunPass goes
        // on with the others.
        CorvaFramework::CDebug::LogException(e);
        return false;
    }
}

void ActionsControl::LeaveRoutine()
{
    m_UpdateEnumerator = false;
    std::vector<ActionPoolAccess::RunningControl>& running = ActionPoolAccess::Running().running;
    std::erase_if(running, [this](const ActionPoolAccess::RunningControl& entry)
                  { return entry.control.expired() || entry.control.lock().get() == this; });
}

void ActionsControl::ReleaseGroups()
{
    ReleaseAll(m_Groups);
}

bool ActionsControl::RunPass()
{
    ActionPoolAccess::Routines& routines = ActionPoolAccess::Running();
    // The walk uses a copy because a pass can start or stop controls and so change the running
    // list. The buffer is borrowed from routines and handed back below to reuse its room.
    std::vector<ActionPoolAccess::RunningControl> pass = std::move(routines.pass);
    pass.assign(routines.running.begin(), routines.running.end());
    for (const ActionPoolAccess::RunningControl& entry : pass)
    {
        const std::shared_ptr<ActionsControl> control = entry.control.lock();
        // A control listed with use 4 and reset to 5 earlier in this walk is skipped even if it
        // was started again; its new entry waits for the next frame.
        if (control == nullptr || control->m_Use != entry.use || !control->m_UpdateEnumerator)
        {
            continue;
        }
        if (!control->GuardedPass() && control->m_Use == entry.use)
        {
            control->LeaveRoutine();
        }
    }
    pass.clear();
    routines.pass = std::move(pass);
    std::erase_if(routines.running,
                  [](const ActionPoolAccess::RunningControl& entry) { return entry.control.expired(); });
    return !routines.running.empty();
}

void ActionsControl::EnsureRoutine()
{
    ActionPoolAccess::Routines& routines = ActionPoolAccess::Running();
    if (routines.routine.IsRunning())
    {
        return;
    }
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    if (host == nullptr)
    {
        return;
    }
    // The routine waits a frame before its first RunPass because Start makes the first pass
    // itself. It ends once the list is empty, and a later Start creates another.
    routines.routine = host->StartRoutine(
        []() -> Platform::Routine
        {
            do
            {
                co_await Platform::NextFrame{};
            } while (ActionsControl::RunPass());
        });
}

} // namespace CorvaGame
