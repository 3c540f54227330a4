/*
 * Forwards script requests to whichever module Modules::Script() returns at that moment. The
 * pointer is looked up anew in every call and kept nowhere, so the service has no state of its own
 * and can outlive any one module. With no module the void calls do nothing, the call with a result
 * answers false, and the two loads hand their end callback to the base class.
 */
#include "framework/lua/LuaScriptService.h"

#include <memory>

#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"

namespace CorvaFramework
{

void LuaScriptService::Install()
{
    AppServices::Install(std::shared_ptr<IScriptModule>(std::make_shared<LuaScriptService>()));
}

void LuaScriptService::CallFunction(const std::string& name)
{
    // This form reports nothing back; a caller that must know whether a module was there needs the
    // overload with arguments.
    if (LuaModule* module = Modules::Script())
    {
        module->CallFunction(name);
    }
}

bool LuaScriptService::CallFunction(const std::string& name, const std::vector<std::string>& arguments)
{
    LuaModule* module = Modules::Script();
    if (module == nullptr)
    {
        return false;
    }
    // Each string becomes one argument, in order. The list lives in this frame, so the pointer
    // passed below is good only until the call returns; with no arguments it points to an empty
    // list and is not null.
    LuaModule::Args args(arguments.begin(), arguments.end());
    return module->CallFunction(name, &args);
}

void LuaScriptService::CallMessageCenterMain()
{
    if (LuaModule* module = Modules::Script())
    {
        module->CallMessageCenterMain();
    }
}

void LuaScriptService::RegisterScriptMessage(int32_t id, const std::string& scriptName,
                                             const std::string& methodName)
{
    if (LuaModule* module = Modules::Script())
    {
        module->RegisterScriptMessage(id, scriptName, methodName);
    }
}

void LuaScriptService::UnRegisterScriptMessage(int32_t id, const std::string& scriptName,
                                               const std::string& methodName)
{
    if (LuaModule* module = Modules::Script())
    {
        module->UnRegisterScriptMessage(id, scriptName, methodName);
    }
}

void LuaScriptService::SendScriptMessage(int32_t id, const std::vector<Boxed>& args)
{
    if (LuaModule* module = Modules::Script())
    {
        // Passes the address of the caller's own vector: no copy is made here, and an empty list
        // still arrives as a non-null pointer.
        module->SendScriptMessage(id, &args);
    }
}

void LuaScriptService::SendScriptMessageToScript(int32_t id, const std::string& scriptName,
                                                 const std::vector<Boxed>& args)
{
    if (LuaModule* module = Modules::Script())
    {
        module->SendScriptMessageToScript(id, scriptName, &args);
    }
}

void LuaScriptService::SendScriptMessageToMethod(int32_t id, const std::string& scriptName,
                                                 const std::string& methodName,
                                                 const std::vector<Boxed>& args)
{
    if (LuaModule* module = Modules::Script())
    {
        module->SendScriptMessageToMethod(id, scriptName, methodName, &args);
    }
}

void LuaScriptService::GC()
{
    if (LuaModule* module = Modules::Script())
    {
        module->GC();
    }
}

Platform::Routine LuaScriptService::LoadNotPreloadScripts(int index, std::function<void()> end)
{
    if (LuaModule* module = Modules::Script())
    {
        // The callback is moved only on the path that returns, so the fallback below still gets it
        // whole. This is a plain function, not a coroutine: the module is chosen when it is
        // called, not when the routine runs.
        return module->LoadNotPreloadScripts(index, std::move(end));
    }
    return NoScriptModule::LoadNotPreloadScripts(index, std::move(end));
}

Platform::Routine LuaScriptService::LoadLuaFileWithoutConfig(int pathType, std::function<void()> end)
{
    if (LuaModule* module = Modules::Script())
    {
        // The interface carries the path type as a plain int and the cast does not check it, so
        // callers must pass a PathType value.
        return module->LoadLuaFileWithoutConfig(static_cast<PathType>(pathType), std::move(end));
    }
    return NoScriptModule::LoadLuaFileWithoutConfig(pathType, std::move(end));
}

void LuaScriptService::ClearRequiredFile()
{
    if (LuaModule* module = Modules::Script())
    {
        module->ClearRequiredFile();
    }
}

} // namespace CorvaFramework
