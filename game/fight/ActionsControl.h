#pragma once
// An ordered list of action groups played one after another, with an end event raised once after the
// last group. Every fight client command derives from it. While it runs, one per-frame pass updates its
// running groups: the first pass inside Start, then one each frame (after the frame timers), until the
// control is reset. Pooled per concrete class; it owns its groups and gives them back when reset.

#include <concepts>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/fight/ActionFrameworkState.h"
#include "game/fight/ActionGroup.h"
#include "game/fight/ActionPooled.h"
#include "platform/runtime/Event.h"

namespace CorvaGame
{

class ActionsControl : public std::enable_shared_from_this<ActionsControl>
{
public:
    ActionsControl() = default;
    virtual ~ActionsControl();
    ActionsControl(const ActionsControl&) = delete;
    ActionsControl& operator=(const ActionsControl&) = delete;

    // A control of class T from the pool of T; a reused one has been reset. The idle one on top, when
    // nobody else holds it, is lent here; the pool's other cases (a new pool, an empty one, a held one)
    // are TakeControl's.
    template <std::derived_from<ActionsControl> T> static Pooled<T> Create()
    {
        const size_t slot = ActionPoolAccess::ClassSlot<T>();
        ActionPoolAccess::ControlPools& pools = ActionPoolAccess::Controls();
        if (slot < pools.slots.size())
        {
            std::vector<std::shared_ptr<ActionsControl>>& idle = pools.slots[slot].idle;
            if (!idle.empty() && idle.back().use_count() == 1)
            {
                std::shared_ptr<ActionsControl> control = std::move(idle.back());
                idle.pop_back();
                control->m_InPool = false;
                ++pools.issued;
                return Pooled<T>(std::static_pointer_cast<T>(std::move(control)));
            }
        }
        return Pooled<T>(
            std::static_pointer_cast<T>(ActionPoolAccess::TakeControl(slot, &ActionsControl::Make<T>)));
    }
    // Back to the pool of its exact class, which resets it; nothing when there is no such pool or the
    // control is there already. Allowed from inside the control's own end event.
    // By value: a handle letting go moves its reference in, with no count changes on the way.
    static void Destroy(std::shared_ptr<ActionsControl> control)
    {
        GiveBack(ActionPoolAccess::Controls(), std::move(control));
    }
    // Destroy for every control of the list, the last first, with the pools looked up once; the list is
    // empty after and keeps its room.
    template <std::derived_from<ActionsControl> T> static void DestroyAll(std::vector<Pooled<T>>& controls)
    {
        ActionPoolAccess::ControlPools& pools = ActionPoolAccess::Controls();
        while (!controls.empty())
        {
            std::shared_ptr<ActionsControl> control = std::move(controls.back()).Take();
            controls.pop_back();
            GiveBack(pools, std::move(control));
        }
    }
    void Stop();

    // Any callable, removed again by its token, or a receiver's method, removed by (receiver, method).
    template <class... A> Platform::Runtime::EventToken RegEndEvent(A&&... handler)
    {
        return m_EndEvent.Add(std::forward<A>(handler)...);
    }
    void UnRegEndEvent(Platform::Runtime::EventToken token) { m_EndEvent.Remove(token); }
    template <class C, class Method> void UnRegEndEvent(C* receiver, Method method)
    {
        m_EndEvent.Remove(receiver, method);
    }

    ActionGroup* AddGroup();
    // Hosts and appends a group (an empty handle is ignored).
    void AddGroup(Pooled<ActionGroup> group);
    // Takes the group out; with recycle it goes back to its pool, else its handle is returned.
    Pooled<ActionGroup> RemoveGroup(const ActionGroup* group, bool recycle);
    Pooled<ActionGroup> RemoveGroupAt(int index, bool recycle);
    // A new action of class T in the group at that index (no host), or null outside the list.
    template <std::derived_from<CAction> T> T* AddActionIntoGroup(int index)
    {
        ActionGroup* group = GetGroupByIndex(index);
        return group != nullptr ? group->AddAction<T>() : nullptr;
    }
    ActionGroup* GetGroupByIndex(int index) const;

    void Start();
    // The next group starts; past the last one the end event is raised, once.
    void Step();
    void OnNextGroup() { Step(); }
    // End event emptied, per-frame pass stopped, groups given back (last first). Inline below: every
    // command's reset starts with it, mostly on a control that never ran.
    virtual void Reset();

    bool IsRunning() const { return m_IsRunning; }
    int GroupCount() const { return static_cast<int>(m_Groups.size()); }

private:
    friend struct ActionPoolAccess;
    friend class ActionFrameworkState;

    // Back to the pool of its exact class, once, reset; dropped past the pool's cap.
    static void GiveBack(ActionPoolAccess::ControlPools& pools, std::shared_ptr<ActionsControl>&& control);

    template <class T> static std::shared_ptr<ActionsControl> Make()
    {
        std::shared_ptr<ActionsControl> control = std::make_shared<T>();
        control->m_PoolSlot = ActionPoolAccess::ClassSlot<T>();
        return control;
    }

    // One pass of the per-frame routine; false when the routine ends for this control.
    bool UpdatePass();
    // The same, with an escaping error logged and ending only this control's routine.
    bool GuardedPass();
    void LeaveRoutine();
    // The groups given back, the last first.
    void ReleaseGroups();
    // The pass over every running control, once a frame; false when none runs any more.
    static bool RunPass();
    static void EnsureRoutine();

    int m_CurrentIndex = -1;
    bool m_IsRunning = false;
    std::vector<Pooled<ActionGroup>> m_Groups;
    // The per-frame routine runs for this control.
    bool m_UpdateEnumerator = false;
    Platform::Runtime::Event<> m_EndEvent;
    // Counts resets: a pass or an end event that finds it changed stops touching the control.
    uint64_t m_Use = 0;
    bool m_InPool = false;
    // The slot of the pool that made it; none for a control made elsewhere.
    size_t m_PoolSlot = static_cast<size_t>(-1);
};

inline void ActionsControl::GiveBack(ActionPoolAccess::ControlPools& pools,
                                     std::shared_ptr<ActionsControl>&& control)
{
    ActionsControl* const given = control.get();
    if (given != nullptr &&
        ActionPoolAccess::GiveBackToSlot(pools.slots, std::move(control), given->m_PoolSlot, given->m_InPool))
    {
        --pools.issued;
    }
    control.reset();
}

inline void ActionsControl::Reset()
{
    m_EndEvent.Clear();
    if (m_UpdateEnumerator)
    {
        LeaveRoutine();
    }
    ++m_Use;
    m_IsRunning = false;
    m_CurrentIndex = -1;
    if (!m_Groups.empty())
    {
        ReleaseGroups();
    }
}

} // namespace CorvaGame
