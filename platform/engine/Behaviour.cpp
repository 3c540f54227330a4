/*
 * Forwards a behaviour's public calls to the shared engine state: the enabled flag to the object
 * registry, routines and delayed calls to a scheduler each. The behaviour passes itself along as
 * the host, so stopping or cancelling is limited to what was started on it.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

void Behaviour::SetEnabled(bool enabled)
{
    detail::State().objects.SetEnabled(*this, enabled);
}

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    return detail::State().routines.Start(*this, std::move(routine), nullptr);
}

RoutineHandle Behaviour::StartRoutineFrom(std::unique_ptr<detail::RoutineFactory> factory)
{
    // The empty routine goes with a factory, the reverse of StartRoutine above; the scheduler
    // takes ownership of the callable.
    return detail::State().routines.Start(*this, Routine(), std::move(factory));
}

void Behaviour::StopRoutine(const RoutineHandle& handle)
{
    detail::State().routines.Stop(*this, handle);
}

void Behaviour::StopAllRoutines()
{
    detail::State().routines.StopHost(*this);
}

void Behaviour::Invoke(std::string name, std::function<void()> callback, float delay)
{
    // An interval of 0 marks a call that is made once.
    detail::State().invokes.Add(*this, std::move(name), std::move(callback), delay, 0.0);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> callback, float delay, float interval)
{
    // The negated test refuses NaN as well as 0 and negative values; 0 would otherwise pass for
    // the single call of Invoke.
    if (!(interval > 0.0f))
    {
        EngineLog::LogError("InvokeRepeating of '" + name + "': the interval must be greater than 0");
        return;
    }
    detail::State().invokes.Add(*this, std::move(name), std::move(callback), delay, interval);
}

void Behaviour::CancelInvoke()
{
    detail::State().invokes.Cancel(*this);
}

void Behaviour::CancelInvoke(std::string_view name)
{
    detail::State().invokes.Cancel(*this, name);
}

bool Behaviour::IsInvoking() const
{
    return detail::State().invokes.IsInvoking(*this);
}

bool Behaviour::IsInvoking(std::string_view name) const
{
    return detail::State().invokes.IsInvoking(*this, name);
}

} // namespace Platform::Engine
