/*
 * Lends and takes back the pooled objects of timed fight actions and counts those on loan. Apart
 * from the class slot counter, the state sits in one State object reached through Shared().
 * Parameters and groups come from one pool each, actions and controls from a pool per class slot.
 * A take clears the object's in-pool flag and raises the count; a give-back sets the flag, so that
 * giving the same object back twice lowers the count once.
 */
#include "game/fight/ActionFrameworkState.h"

#include <vector>

#include "framework/base/ClassStatic.h"
#include "framework/utility/ObjectPoolEx.h"
#include "framework/utility/PoolStore.h"
#include "game/fight/ActionGroup.h"
#include "game/fight/ActionParameter.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/CAction.h"

namespace CorvaGame
{
namespace
{

constexpr int kPooledParametersAndGroups = 200;

template <class Base> using SlotPool = ActionPoolAccess::SlotPool<Base>;

struct State
{
    CorvaFramework::ObjectPoolEx<ActionParameter> parameters{
        [] { return std::make_shared<ActionParameter>(); }, [](ActionParameter& p) { p.Reset(); },
        kPooledParametersAndGroups};
    CorvaFramework::ObjectPoolEx<ActionGroup> groups{[] { return std::make_shared<ActionGroup>(); },
                                                     [](ActionGroup& g) { g.Reset(); },
                                                     kPooledParametersAndGroups};
    // By class slot.
    std::vector<SlotPool<CAction>> actions;
    ActionPoolAccess::ControlPools controls;
    // Parameters, groups and actions; the controls count in their pools.
    ActionFrameworkState::InUse issued;
    ActionPoolAccess::Routines routines;
};

State& Shared()
{
    return CorvaFramework::ClassStatic<State>();
}

// Counted as issued, and marked out of the pool.
template <class Base, bool ResetOnLend>
std::shared_ptr<Base> TakeFrom(std::vector<SlotPool<Base>>& pools, size_t slot,
                               std::shared_ptr<Base> (*make)(), int& issued, bool Base::*inPool)
{
    // NextClassSlot is one counter for whatever classes ask, so a slot may lie beyond this vector.
    // Slot 5 on an empty vector grows it to six pools; the five below keep made false, and
    // GiveBackToSlot refuses those.
    if (slot >= pools.size())
    {
        pools.resize(slot + 1);
    }
    SlotPool<Base>& pool = pools[slot];
    pool.made = true;
    CorvaFramework::PoolStore::DropShared(pool.idle);
    std::shared_ptr<Base> object;
    if (pool.idle.empty())
    {
        object = make();
    }
    else
    {
        object = std::move(pool.idle.back());
        pool.idle.pop_back();
        if constexpr (ResetOnLend)
        {
            object->Reset();
        }
    }
    (*object).*inPool = false;
    ++issued;
    return object;
}

// From the single pool of parameters or groups; each object knows whether it is in its pool.
template <class T> Pooled<T> Issue(CorvaFramework::ObjectPoolEx<T>& pool, int& issued, bool T::*inPool)
{
    std::shared_ptr<T> object = pool.New();
    (*object).*inPool = false;
    ++issued;
    return Pooled<T>(std::move(object));
}

template <class T>
void GiveBackTo(CorvaFramework::ObjectPoolEx<T>& pool, const std::shared_ptr<T>& object, bool& inPool,
                int& issued)
{
    // The flag is set before Delete is called, so a give-back of the same object reached from
    // inside that call finds it set and does nothing.
    if (!inPool)
    {
        inPool = true;
        --issued;
        pool.Delete(object);
    }
}

} // namespace

ActionFrameworkState::InUse ActionFrameworkState::Issued()
{
    const State& state = Shared();
    InUse issued = state.issued;
    // Controls are counted in ControlPools, and state.issued.controls stays 0, so the copy is
    // completed from there.
    issued.controls = state.controls.issued;
    return issued;
}

int ActionFrameworkState::RunningControls()
{
    int count = 0;
    for (const ActionPoolAccess::RunningControl& entry : Shared().routines.running)
    {
        // An entry counts only if its control is alive, still in the use it was started in and
        // still has its enumerator. An entry noted with use 3 is stale once a reset has moved the
        // control on to use 4.
        const std::shared_ptr<ActionsControl> control = entry.control.lock();
        count += control != nullptr && control->m_Use == entry.use && control->m_UpdateEnumerator ? 1 : 0;
    }
    return count;
}

bool ActionFrameworkState::RoutineRunning()
{
    return Shared().routines.routine.IsRunning();
}

Pooled<ActionParameter> ActionPoolAccess::NewParameter()
{
    State& state = Shared();
    return Issue(state.parameters, state.issued.parameters, &ActionParameter::m_InPool);
}

void ActionPoolAccess::GiveBack(const std::shared_ptr<ActionParameter>& parameter)
{
    if (parameter != nullptr)
    {
        State& state = Shared();
        GiveBackTo(state.parameters, parameter, parameter->m_InPool, state.issued.parameters);
    }
}

Pooled<ActionGroup> ActionPoolAccess::NewGroup()
{
    State& state = Shared();
    return Issue(state.groups, state.issued.groups, &ActionGroup::m_InPool);
}

void ActionPoolAccess::GiveBack(const std::shared_ptr<ActionGroup>& group)
{
    if (group != nullptr)
    {
        State& state = Shared();
        GiveBackTo(state.groups, group, group->m_InPool, state.issued.groups);
    }
}

std::shared_ptr<CAction> ActionPoolAccess::TakeAction(size_t slot, std::shared_ptr<CAction> (*make)())
{
    State& state = Shared();
    return TakeFrom<CAction, true>(state.actions, slot, make, state.issued.actions, &CAction::m_InPool);
}

void ActionPoolAccess::GiveBack(const std::shared_ptr<CAction>& action)
{
    State& state = Shared();
    // GiveBackToSlot consumes its handle, so it gets a copy and the caller's stays valid. It also
    // returns true when the pool is full: with 100 idle, the next action is let go yet still
    // leaves the count.
    if (action != nullptr && ActionPoolAccess::GiveBackToSlot(state.actions, std::shared_ptr<CAction>(action),
                                                              action->m_PoolSlot, action->m_InPool))
    {
        --state.issued.actions;
    }
}

std::shared_ptr<ActionsControl> ActionPoolAccess::TakeControl(size_t slot,
                                                              std::shared_ptr<ActionsControl> (*make)())
{
    ControlPools& controls = Shared().controls;
    return TakeFrom<ActionsControl, false>(controls.slots, slot, make, controls.issued,
                                           &ActionsControl::m_InPool);
}

size_t ActionPoolAccess::NextClassSlot()
{
    // Kept outside State on purpose of lifetime: ClassSlot caches each number in a static of its
    // own, so a counter that restarted with State would hand a number already cached by one class
    // to another.
    static size_t next = 0;
    return next++;
}

ActionPoolAccess::ControlPools& ActionPoolAccess::Controls()
{
    return Shared().controls;
}

ActionPoolAccess::Routines& ActionPoolAccess::Running()
{
    return Shared().routines;
}

} // namespace CorvaGame
