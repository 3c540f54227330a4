#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform::Engine
{

namespace detail
{
class InvokeScheduler;
// The per-frame hooks the engine calls only on behaviours whose class overrides them (calling the
// empty base hook would do nothing).
enum FrameHook : std::uint8_t
{
    HookUpdate = 1,
    HookLateUpdate = 2,
    HookOnGUI = 4,
    AllFrameHooks = HookUpdate | HookLateUpdate | HookOnGUI,
};
inline constexpr std::size_t NotListed = std::numeric_limits<std::size_t>::max();
template <class F> struct RoutineFactoryOf final : RoutineFactory
{
    explicit RoutineFactoryOf(F f) : function(std::move(f)) {}
    Routine Make() override { return function(); }
    F function;
};
} // namespace detail

// A component with an enabled flag and the engine's hooks; the base of the client's engine behaviours
// and the host of frame routines and repeating invocations.
//
// Hooks (called by the engine on the main thread; an exception is logged and the frame goes on):
//   Awake                inside AddComponent, before it returns (also on inactive objects)
//   OnEnable / OnDisable when the behaviour becomes active and enabled / stops being so (also on
//                        destruction, before OnDestroy)
//   Start                once, in the first frame step that begins after the behaviour was added and
//                        finds it active and enabled, before that frame's updates
//   Update / LateUpdate  every frame while active and enabled, once started
//   OnApplicationFocus   EngineInstance::SetApplicationFocus, to behaviours that are active and enabled
//   OnApplicationPause   EngineInstance::SetApplicationPause, to behaviours that are active and enabled
//   OnApplicationQuit    at shut-down, to every behaviour (enabled or not), before anything is destroyed
//   OnDestroy            when the behaviour or its object is destroyed
//   OnTransformParentChanged, OnTransformChildrenChanged, OnRectTransformDimensionsChange
//                        hierarchy notices (see Transform and RectTransform), while active and enabled
// Routines run on while the behaviour is disabled; they stop when its object stops being active in the
// hierarchy and when the behaviour or its object is destroyed. Invocations run on while the behaviour is
// disabled or inactive and stop when it is destroyed.
class Behaviour : public Component
{
public:
    bool Enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const noexcept { return m_enableNotified; }

    // Runs the routine's first step now. Refused (logged, empty handle) while the object is inactive or
    // the behaviour is being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Keeps `factory` (a callable returning Routine, such as a capturing lambda) alive while the routine
    // runs, then calls it to make the routine.
    template <class F>
    requires(std::is_invocable_r_v<Routine, std::decay_t<F>&> &&
             !std::is_same_v<std::decay_t<F>, Routine>) RoutineHandle StartRoutine(F&& factory);
    // Stops a routine started on this behaviour; others' and ended ones are left alone.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `callback` once after `delay` seconds of game time.
    void Invoke(std::string name, std::function<void()> callback, float delay);
    // Calls `callback` after `delay` seconds of game time, then every `interval` seconds (at most once a
    // frame; a late call is made up in the following frames). An interval <= 0 is refused (logged).
    void InvokeRepeating(std::string name, std::function<void()> callback, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Each immediate-mode drawing pass of the frame (stage 9), after LateUpdate.
    virtual void OnGUI() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class detail::ObjectRegistry;
    friend class detail::RoutineScheduler;
    friend class detail::InvokeScheduler;
    template <class, class> friend struct detail::FrameHooks;

    RoutineHandle StartRoutineFrom(std::unique_ptr<detail::RoutineFactory> factory);

    bool m_enabled = true;
    bool m_enableNotified = false;
    bool m_started = false;
    // Every hook, unless the class was known where it was made.
    std::uint8_t m_frameHooks = detail::AllFrameHooks;
    std::size_t m_behaviourIndex = 0;
    // Places in the registry's lists of behaviours not started yet and of those with each frame hook.
    std::size_t m_unstartedIndex = detail::NotListed;
    std::size_t m_updateIndex = detail::NotListed;
    std::size_t m_lateUpdateIndex = detail::NotListed;
    std::size_t m_onGUIIndex = detail::NotListed;
    int m_routineCount = 0;
};

namespace detail
{
// A hook that no class from Behaviour down to T declares is Behaviour's own, which does nothing.
template <class T> struct FrameHooks<T, std::enable_if_t<std::is_base_of_v<Behaviour, T>>>
{
    static constexpr std::uint8_t Overridden()
    {
        std::uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
        {
            hooks |= HookUpdate;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
        {
            hooks |= HookLateUpdate;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>; })
        {
            hooks |= HookOnGUI;
        }
        return hooks;
    }
    static void Mark(T& behaviour) noexcept
    {
        static_cast<Behaviour&>(behaviour).m_frameHooks = Overridden();
    }
};
} // namespace detail

template <class F>
requires(std::is_invocable_r_v<Routine, std::decay_t<F>&> &&
         !std::is_same_v<std::decay_t<F>, Routine>) RoutineHandle Behaviour::StartRoutine(F&& factory)
{
    return StartRoutineFrom(
        std::make_unique<detail::RoutineFactoryOf<std::decay_t<F>>>(std::forward<F>(factory)));
}

} // namespace Platform::Engine
