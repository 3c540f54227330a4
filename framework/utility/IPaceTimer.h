#pragma once

#include <functional>
#include <string>

namespace CorvaFramework
{

// The repeating timers that pace the delivery of change-detecting values: the framework's timer module
// in the client (connected at start-up through PaceTimer::Install), a ManualPaceTimer in tests.
// Main thread only; callbacks run on the main thread and may add or remove timers, their own included.
class IPaceTimer
{
public:
    using Callback = std::function<void(const std::string& name)>;

    virtual ~IPaceTimer() = default;

    // A timer named `name` that calls `callback` with `name` every `millisecond`. Refused (false,
    // nothing changes) for a name in use or empty, a missing callback, or an interval that is not
    // positive or is 2147483647.
    virtual bool AddRepeatTimer(const std::string& name, Callback callback, int millisecond) = 0;
    // Removes the timer of that name; nothing when there is none. Must not throw: holders call it from
    // their destructors.
    virtual void DelTimer(const std::string& name) = 0;
};

} // namespace CorvaFramework
