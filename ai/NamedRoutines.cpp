/*
 * Starts and stops routines by name, using one shared state that maps names to factories and to
 * the handles started under them. A name must be registered before Start can find it. The host
 * runs the routines; this code only remembers their handles, and drops finished ones when a name
 * is started again or counted.
 */
#include "ai/NamedRoutines.h"

#include <algorithm>
#include <map>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"

namespace BehaviorTree
{

namespace
{
// Kept as two maps, so registering a name again leaves the handles already started under it in
// place.
struct State
{
    std::map<std::string, NamedRoutines::Factory, std::less<>> factories;
    std::map<std::string, std::vector<Platform::RoutineHandle>, std::less<>> started;
};

State& Named()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static State state;
    return state;
}

void Prune(std::vector<Platform::RoutineHandle>& handles)
{
    std::erase_if(handles, [](const Platform::RoutineHandle& handle) { return !handle.IsRunning(); });
}
} // namespace

void NamedRoutines::Register(const std::string& name, Factory factory)
{
    // A second registration under the same name replaces the first.
    Named().factories[name] = std::move(factory);
}

bool NamedRoutines::Start(const std::string& name)
{
    // The host is asked first, as the node asks it; it then looks the name up.
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    if (host == nullptr)
    {
        // The name comes from a tree's data: one bounded line without a stack.
        static CorvaFramework::ReceivedValueLine s_noHost;
        s_noHost.Warning("Coroutine '{0}' not started: the routine host is gone",
                         CorvaFramework::LogSafeText(name));
        return false;
    }
    State& state = Named();
    const auto found = state.factories.find(name);
    if (found == state.factories.end())
    {
        CorvaFramework::CDebug::LogError("Coroutine '{0}' couldn't be started: no routine has that name",
                                         name);
        return false;
    }
    auto& handles = state.started[name];
    Prune(handles);
    // The lambda carries its own copy of the factory, independent of later changes to the map.
    Platform::RoutineHandle handle = host->StartRoutine([factory = found->second] { return factory(); });
    // A routine that finished during its start is not recorded, yet the call still reports true.
    if (handle.IsRunning())
    {
        handles.push_back(handle);
    }
    return true;
}

void NamedRoutines::Stop(const std::string& name)
{
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    State& state = Named();
    const auto found = state.started.find(name);
    if (found == state.started.end())
    {
        return;
    }
    // The list is taken out of the map before any routine is stopped, so the loop below does not
    // depend on the map entry.
    std::vector<Platform::RoutineHandle> handles = std::move(found->second);
    state.started.erase(found);
    // Without a host there is nothing to ask, but the handles have already been forgotten.
    if (host == nullptr)
    {
        return;
    }
    for (const Platform::RoutineHandle& handle : handles)
    {
        host->StopRoutine(handle);
    }
}

int NamedRoutines::Running(const std::string& name)
{
    State& state = Named();
    const auto found = state.started.find(name);
    if (found == state.started.end())
    {
        return 0;
    }
    // Finished routines are dropped first, so the size counts running ones only.
    Prune(found->second);
    return static_cast<int>(found->second.size());
}

void NamedRoutines::Clear()
{
    // Forgets factories and handles alike without asking the host to stop anything; names must be
    // registered again afterwards.
    Named() = State();
}

} // namespace BehaviorTree
