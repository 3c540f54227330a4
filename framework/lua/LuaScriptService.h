#pragma once
// The application's script service (what the framework below asks of scripts), answered by the
// running script module; before it exists or after its release, functions are missing and loads end
// at once.

#include "framework/kernel/IScriptModule.h"

namespace CorvaFramework
{

class LuaScriptService final : public NoScriptModule
{
public:
    // Installs the service in the application services.
    static void Install();

    void CallFunction(const std::string& name) override;
    bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) override;
    void CallMessageCenterMain() override;
    void RegisterScriptMessage(int32_t id, const std::string& scriptName,
                               const std::string& methodName) override;
    void UnRegisterScriptMessage(int32_t id, const std::string& scriptName,
                                 const std::string& methodName) override;
    void SendScriptMessage(int32_t id, const std::vector<Boxed>& args) override;
    void SendScriptMessageToScript(int32_t id, const std::string& scriptName,
                                   const std::vector<Boxed>& args) override;
    void SendScriptMessageToMethod(int32_t id, const std::string& scriptName, const std::string& methodName,
                                   const std::vector<Boxed>& args) override;
    void GC() override;
    Platform::Routine LoadNotPreloadScripts(int index, std::function<void()> end) override;
    Platform::Routine LoadLuaFileWithoutConfig(int pathType, std::function<void()> end) override;
    void ClearRequiredFile() override;
};

} // namespace CorvaFramework
