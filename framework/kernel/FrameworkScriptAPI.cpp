#include "framework/kernel/FrameworkScriptAPI.h"

#include "framework/kernel/IScriptModule.h"
#include "framework/message/MessageIds.h"

namespace CorvaFramework
{

namespace
{
// The script module when the id belongs to the enumeration E, else none.
template <class E> IScriptModule* Target(int32_t id)
{
    return IsDefined(E{}, id) ? IScriptModule::Current() : nullptr;
}
} // namespace

void FrameworkScriptAPI::RegisterBaseMessage(int32_t id, const std::string& scriptName,
                                             const std::string& methodName)
{
    if (IScriptModule* script = Target<FM>(id))
    {
        script->RegisterScriptMessage(id, scriptName, methodName);
    }
}

void FrameworkScriptAPI::UnRegisterBaseMessage(int32_t id, const std::string& scriptName,
                                               const std::string& methodName)
{
    if (IScriptModule* script = Target<FM>(id))
    {
        script->UnRegisterScriptMessage(id, scriptName, methodName);
    }
}

void FrameworkScriptAPI::SendBaseMessage(int32_t id, const Args& args)
{
    if (IScriptModule* script = Target<UM>(id))
    {
        script->SendScriptMessage(id, args);
    }
}

void FrameworkScriptAPI::SendBaseMessageToScript(int32_t id, const std::string& scriptName, const Args& args)
{
    if (IScriptModule* script = Target<UM>(id))
    {
        script->SendScriptMessageToScript(id, scriptName, args);
    }
}

void FrameworkScriptAPI::SendBaseMessageToMethod(int32_t id, const std::string& scriptName,
                                                 const std::string& methodName, const Args& args)
{
    if (IScriptModule* script = Target<UM>(id))
    {
        script->SendScriptMessageToMethod(id, scriptName, methodName, args);
    }
}

} // namespace CorvaFramework
