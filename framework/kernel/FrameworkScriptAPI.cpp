/*
 * Forwards script calls to the current script module after checking the id against its
 * enumeration. Subscribing and unsubscribing accept FM ids, while the three sends accept UM ids.
 * The overloads taking an enumeration value or an optional argument table only convert their
 * arguments and end in the int32_t and Args forms, where the check is made. No state is kept here,
 * and the module is looked up again on each call.
 */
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
    // The id is tested first, so an unknown one does not run the module lookup. E{} only carries
    // the enumeration type, since id is a bare number.
    return IsDefined(E{}, id) ? IScriptModule::Current() : nullptr;
}

const FrameworkScriptAPI::Args& Values(const FrameworkScriptAPI::ScriptArgs& args)
{
    // Shared empty list for calls without arguments; being static, it can be returned by
    // reference.
    static const FrameworkScriptAPI::Args none;
    // With a table present the result refers into args, so it must not be kept beyond the life of
    // args.
    return args ? args->values : none;
}
} // namespace

void FrameworkScriptAPI::RegisterBaseMessage(int32_t id, const std::string& scriptName,
                                             const std::string& methodName)
{
    // A number defined in UM but not in FM stops here, and the caller is not told.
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
    // Sends are checked against UM, so an FM number that UM lacks is dropped even if scripts have
    // subscribed to it.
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

void FrameworkScriptAPI::RegisterBaseMessage(FM id, const std::string& scriptName, const std::string& methodName)
{
    // The cast selects the int32_t overload; passing id unchanged would call this same function
    // again.
    RegisterBaseMessage(static_cast<int32_t>(id), scriptName, methodName);
}

void FrameworkScriptAPI::UnRegisterBaseMessage(FM id, const std::string& scriptName, const std::string& methodName)
{
    UnRegisterBaseMessage(static_cast<int32_t>(id), scriptName, methodName);
}

void FrameworkScriptAPI::SendBaseMessage(int32_t id, const ScriptArgs& args)
{
    // Values returns an Args reference, which matches the Args overload exactly, so this does not
    // call itself.
    SendBaseMessage(id, Values(args));
}

void FrameworkScriptAPI::SendBaseMessage(UM id, const ScriptArgs& args)
{
    // Both conversions happen at once here, going straight to the checked form without passing
    // through the int32_t and ScriptArgs one.
    SendBaseMessage(static_cast<int32_t>(id), Values(args));
}

void FrameworkScriptAPI::SendBaseMessageToScript(int32_t id, const std::string& scriptName, const ScriptArgs& args)
{
    SendBaseMessageToScript(id, scriptName, Values(args));
}

void FrameworkScriptAPI::SendBaseMessageToScript(UM id, const std::string& scriptName, const ScriptArgs& args)
{
    SendBaseMessageToScript(static_cast<int32_t>(id), scriptName, Values(args));
}

void FrameworkScriptAPI::SendBaseMessageToMethod(int32_t id, const std::string& scriptName,
                                                 const std::string& methodName, const ScriptArgs& args)
{
    SendBaseMessageToMethod(id, scriptName, methodName, Values(args));
}

void FrameworkScriptAPI::SendBaseMessageToMethod(UM id, const std::string& scriptName,
                                                 const std::string& methodName, const ScriptArgs& args)
{
    SendBaseMessageToMethod(static_cast<int32_t>(id), scriptName, methodName, Values(args));
}

} // namespace CorvaFramework
