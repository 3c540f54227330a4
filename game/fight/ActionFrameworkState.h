#pragma once
// The class-wide state of the timed action framework in one object: the pools of parameters, groups,
// actions and controls, the controls whose per-frame routine runs and that routine. It goes back to its
// state at start-up with the other class-wide state (CorvaFramework::ClassState), so tests begin afresh.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "game/fight/ActionPooled.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class ActionParameter;
class ActionGroup;
class CAction;
class ActionsControl;

class ActionFrameworkState
{
public:
    // Objects handed out by the pools and not given back yet.
    struct InUse
    {
        int parameters = 0;
        int groups = 0;
        int actions = 0;
        int controls = 0;
        friend bool operator==(const InUse&, const InUse&) = default;
    };

    static InUse Issued();
    // Controls whose per-frame routine runs (started and not reset, and not ended by an empty list).
    static int RunningControls();
    // The per-frame routine that steps the running controls; it ends when none runs.
    static bool RoutineRunning();

    ActionFrameworkState() = delete;
};

// What the framework's classes use of the state; not for other callers.
struct ActionPoolAccess
{
    static Pooled<ActionParameter> NewParameter();
    static void GiveBack(const std::shared_ptr<ActionParameter>& parameter);
    static Pooled<ActionGroup> NewGroup();
    static void GiveBack(const std::shared_ptr<ActionGroup>& group);

    // A number per concrete class, given on first use, so a pool is found by index rather than by hashing
    // the class's name on every take and give-back.
    template <class T> static size_t ClassSlot()
    {
        static const size_t slot = NextClassSlot();
        return slot;
    }
    static size_t NextClassSlot();

    // An object of the concrete class in that slot, counted as issued: the idle one given back last, reset
    // again, or a new one from `make`. The class's pool is made on first use.
    static std::shared_ptr<CAction> TakeAction(size_t slot, std::shared_ptr<CAction> (*make)());
    static void GiveBack(const std::shared_ptr<CAction>& action);
    static std::shared_ptr<ActionsControl> TakeControl(size_t slot,
                                                       std::shared_ptr<ActionsControl> (*make)());

    // The idle objects of one concrete class, the one given back last handed out first. The class slot
    // fixes the class, so a stack needs no type checks. Its objects were reset when given back; an action
    // is reset once more when handed out, as a show action may still write to itself after the step that
    // gave it back. A control is not: nothing touches a control once its reset has counted the use up.
    template <class Base> struct SlotPool
    {
        bool made = false;
        std::vector<std::shared_ptr<Base>> idle;
    };
    // The pools of controls by class slot. Open here so that a command lends its idle control inline: a
    // bout's decode lends one per record.
    struct ControlPools
    {
        std::vector<SlotPool<ActionsControl>> slots;
        int issued = 0;
    };
    // Back to the pool of the object's exact class, once, reset; kept up to the cap. False when there is no
    // such pool. The pool is looked up after the reset, which may have made the pools of other classes.
    template <class Base>
    static bool GiveBackToSlot(std::vector<SlotPool<Base>>& pools, std::shared_ptr<Base>&& object,
                               size_t slot, bool& inPool)
    {
        if (inPool || slot >= pools.size() || !pools[slot].made)
        {
            return false;
        }
        inPool = true;
        object->Reset();
        std::vector<std::shared_ptr<Base>>& idle = pools[slot].idle;
        if (idle.size() < PooledPerClass)
        {
            idle.push_back(std::move(object));
        }
        return true;
    }
    // For the controls, which lend and give back their idle ones inline (ActionsControl::Create, Destroy).
    static ControlPools& Controls();
    // Idle objects kept per class of actions and controls; more given back are let go.
    static constexpr size_t PooledPerClass = 100;

    struct RunningControl
    {
        std::weak_ptr<ActionsControl> control;
        // The control's use when it started: a reset (and a later reuse) makes the entry stale.
        uint64_t use = 0;
    };
    struct Routines
    {
        std::vector<RunningControl> running;
        // The entries one pass goes through; controls started during the pass wait for the next frame.
        std::vector<RunningControl> pass;
        Platform::RoutineHandle routine;
    };
    static Routines& Running();
};

} // namespace CorvaGame
