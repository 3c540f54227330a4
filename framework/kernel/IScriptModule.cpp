#include "framework/kernel/IScriptModule.h"

#include "framework/kernel/ClassState.h"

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
} // namespace

IScriptModule* IScriptModule::Current()
{
    return Lookup() ? Lookup()() : nullptr;
}

void IScriptModule::SetLookup(std::function<IScriptModule*()> lookup)
{
    Lookup() = std::move(lookup);
}

} // namespace CorvaFramework
