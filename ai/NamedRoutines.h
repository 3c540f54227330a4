#pragma once
// The routines that StartCoroutine and StopCoroutine nodes name. Game code registers a routine under
// a name; the nodes start it on the framework's routine host and stop what was started under the name.

#include <functional>
#include <string>

#include "platform/engine/Routine.h"

namespace BehaviorTree
{

class NamedRoutines
{
public:
    using Factory = std::function<Platform::Routine()>;

    static void Register(const std::string& name, Factory factory);
    // Starts the routine registered under `name` on the routine host; false (logged) when no routine
    // has that name or no host is available (the application is quitting).
    static bool Start(const std::string& name);
    // Stops the routines started under `name` that still run.
    static void Stop(const std::string& name);
    // How many routines started under `name` still run.
    static int Running(const std::string& name);
    // Forgets every registration and started routine (tests).
    static void Clear();
};

} // namespace BehaviorTree
