#pragma once
// Lets scripts subscribe to framework messages (FM ids) and send UI messages (UM ids) to script handlers.
// An id that is not a member of its enumeration (None and Count count as members) is ignored, as is every
// call while there is no script module.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/message/MessageParams.h"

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

    FrameworkScriptAPI() = delete;
};

} // namespace CorvaFramework
