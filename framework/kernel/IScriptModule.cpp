/*
 * Holds the process-wide lookup through which the script module is found, and supplies the loading
 * routines of the module without scripts. Those routines still call their end callback, so a
 * loading sequence that waits for it can go on.
 */
#include "framework/kernel/IScriptModule.h"

#include "framework/base/ClassState.h"

namespace CorvaFramework
{

namespace
{
std::function<IScriptModule*()>& Lookup()
{
    static std::function<IScriptModule*()>* lookup = []
    {
        static std::function<IScriptModule*()> l;
        ClassState::Register([] { l = nullptr; });
        return &l;
    }();
    return *lookup;
}

// Takes end by value so that the coroutine frame owns it, even if the body runs after the caller
// has returned.
Platform::Routine EndAtOnce(std::function<void()> end)
{
    if (end)
    {
        end();
    }
    co_return;
}
} // namespace

IScriptModule* IScriptModule::Current()
{
    return Lookup() ? Lookup()() : nullptr;
}

void IScriptModule::SetLookup(std::function<IScriptModule*()> lookup)
{
    Lookup() = std::move(lookup);
}

Platform::Routine NoScriptModule::LoadNotPreloadScripts(int /*index*/, std::function<void()> end)
{
    return EndAtOnce(std::move(end));
}

Platform::Routine NoScriptModule::LoadLuaFileWithoutConfig(int /*pathType*/, std::function<void()> end)
{
    return EndAtOnce(std::move(end));
}

} // namespace CorvaFramework
