#pragma once
// What the kernel asks of the script module (the Lua module of a later layer). That layer implements this
// interface and installs the lookup at start-up; until then there is no script module and callers skip
// what they would have asked of it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/net/MessageParam.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

class IScriptModule
{
public:
    virtual ~IScriptModule() = default;

    virtual void RegisterScriptMessage(int32_t id, const std::string& scriptName,
                                       const std::string& methodName) = 0;
    virtual void UnRegisterScriptMessage(int32_t id, const std::string& scriptName,
                                         const std::string& methodName) = 0;
    virtual void SendScriptMessage(int32_t id, const std::vector<MessageParam>& args) = 0;
    virtual void SendScriptMessageToScript(int32_t id, const std::string& scriptName,
                                           const std::vector<MessageParam>& args) = 0;
    virtual void SendScriptMessageToMethod(int32_t id, const std::string& scriptName,
                                           const std::string& methodName,
                                           const std::vector<MessageParam>& args) = 0;

    // A full collection of the script engine, when its state exists.
    virtual void GC() = 0;
    // Loads not-preloaded scripts from index * 10, up to ten, then calls `end`.
    virtual Platform::Routine LoadNotPreloadScripts(int index, std::function<void()> end) = 0;
    // Loads the scripts of the path type that no load list names, then calls `end`.
    virtual Platform::Routine LoadLuaFileWithoutConfig(int pathType, std::function<void()> end) = 0;
    virtual void ClearRequiredFile() = 0;

    // The created script module, or none.
    static IScriptModule* Current();
    static void SetLookup(std::function<IScriptModule*()> lookup);
};

} // namespace CorvaFramework
