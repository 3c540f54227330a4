#pragma once
// What the framework asks of the script module (the Lua module of a later layer): global functions, the
// script message API and script loading. That layer implements this interface and installs it at
// start-up (SetLookup, or AppServices::Install); until then there is none, and callers either skip what
// they would have asked (Current) or reach NoScriptModule, whose every function is missing
// (AppServices::Script).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/message/MessageParams.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

class IScriptModule
{
public:
    virtual ~IScriptModule() = default;

    // Calls the global function; nothing when it is missing.
    virtual void CallFunction(const std::string& name) = 0;
    // False when the function is missing.
    virtual bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) = 0;
    // "MainMessageCenter.Main".
    virtual void CallMessageCenterMain() = 0;

    virtual void RegisterScriptMessage(int32_t id, const std::string& scriptName,
                                       const std::string& methodName) = 0;
    virtual void UnRegisterScriptMessage(int32_t id, const std::string& scriptName,
                                         const std::string& methodName) = 0;
    virtual void SendScriptMessage(int32_t id, const std::vector<Boxed>& args) = 0;
    virtual void SendScriptMessageToScript(int32_t id, const std::string& scriptName,
                                           const std::vector<Boxed>& args) = 0;
    virtual void SendScriptMessageToMethod(int32_t id, const std::string& scriptName,
                                           const std::string& methodName, const std::vector<Boxed>& args) = 0;

    // A full collection of the script engine, when its state exists.
    virtual void GC() = 0;
    // Loads not-preloaded scripts from index * 10, up to ten, then calls `end`.
    virtual Platform::Routine LoadNotPreloadScripts(int index, std::function<void()> end) = 0;
    // Loads the scripts of the path type that no load list names, then calls `end`.
    virtual Platform::Routine LoadLuaFileWithoutConfig(int pathType, std::function<void()> end) = 0;
    virtual void ClearRequiredFile() = 0;

    // The installed script module, or none.
    static IScriptModule* Current();
    static void SetLookup(std::function<IScriptModule*()> lookup);
};

// A script module without scripts: every function is missing, messages go nowhere, loads end at once.
// Stand-ins that care about a few calls derive from it.
class NoScriptModule : public IScriptModule
{
public:
    void CallFunction(const std::string&) override {}
    bool CallFunction(const std::string&, const std::vector<std::string>&) override { return false; }
    void CallMessageCenterMain() override {}
    void RegisterScriptMessage(int32_t, const std::string&, const std::string&) override {}
    void UnRegisterScriptMessage(int32_t, const std::string&, const std::string&) override {}
    void SendScriptMessage(int32_t, const std::vector<Boxed>&) override {}
    void SendScriptMessageToScript(int32_t, const std::string&, const std::vector<Boxed>&) override {}
    void SendScriptMessageToMethod(int32_t, const std::string&, const std::string&,
                                   const std::vector<Boxed>&) override
    {
    }
    void GC() override {}
    Platform::Routine LoadNotPreloadScripts(int index, std::function<void()> end) override;
    Platform::Routine LoadLuaFileWithoutConfig(int pathType, std::function<void()> end) override;
    void ClearRequiredFile() override {}
};

} // namespace CorvaFramework
