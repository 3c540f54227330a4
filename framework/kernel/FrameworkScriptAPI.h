#pragma once
// Lets scripts subscribe to framework messages (FM ids) and send UI messages (UM ids) to script handlers.
// An id that is not a member of its enumeration (None and Count count as members) is ignored, as is every
// call while there is no script module. Scripts pass an id as its enumeration's value or as a number,
// and their argument list as a table of values (nil for none).

#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "framework/message/MessageIds.h"
#include "framework/message/MessageParams.h"
#include "platform/lua/LuaBoxed.h"

namespace CorvaFramework
{

class FrameworkScriptAPI
{
public:
    using Args = std::vector<Boxed>;

    static void RegisterBaseMessage(int32_t id, const std::string& scriptName, const std::string& methodName);
    static void UnRegisterBaseMessage(int32_t id, const std::string& scriptName,
                                      const std::string& methodName);
    static void SendBaseMessage(int32_t id, const Args& args);
    static void SendBaseMessageToScript(int32_t id, const std::string& scriptName, const Args& args);
    static void SendBaseMessageToMethod(int32_t id, const std::string& scriptName,
                                        const std::string& methodName, const Args& args);

    // The scripts' forms.
    using ScriptArgs = std::optional<Platform::Lua::ScriptValues>;
    static void RegisterBaseMessage(FM id, const std::string& scriptName, const std::string& methodName);
    static void UnRegisterBaseMessage(FM id, const std::string& scriptName, const std::string& methodName);
    static void SendBaseMessage(int32_t id, const ScriptArgs& args);
    static void SendBaseMessage(UM id, const ScriptArgs& args);
    static void SendBaseMessageToScript(int32_t id, const std::string& scriptName, const ScriptArgs& args);
    static void SendBaseMessageToScript(UM id, const std::string& scriptName, const ScriptArgs& args);
    static void SendBaseMessageToMethod(int32_t id, const std::string& scriptName, const std::string& methodName,
                                        const ScriptArgs& args);
    static void SendBaseMessageToMethod(UM id, const std::string& scriptName, const std::string& methodName,
                                        const ScriptArgs& args);

    FrameworkScriptAPI() = delete;
};

} // namespace CorvaFramework
