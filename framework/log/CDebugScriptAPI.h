#pragma once
// The leveled log as scripts see it (the table "CDebug"): its log operations and its fields. A script's
// message is any value, logged as its text; with further arguments it is the format of the format forms.
// Scripts read the pending text and may replace it (the buffer itself stays behind the log's lock). Save
// hands the pending text back as a second result: local name, text = CDebug.Save(). LogException is not
// among the rows: scripts hold no exception objects.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class CDebugScriptAPI
{
public:
    using Args = std::vector<Platform::Runtime::Boxed>;

    static void Log(const Platform::Runtime::Boxed& message, const Args& args);
    static void Test(const Platform::Runtime::Boxed& message, const Args& args);
    static void LogWarning(const Platform::Runtime::Boxed& message, const Args& args);
    static void LogError(const Platform::Runtime::Boxed& message, const Args& args);

    static LogLevel LogLv() { return CDebug::LogLv.load(); }
    static void SetLogLv(LogLevel level) { CDebug::LogLv = level; }
    static std::string ThreadStack() { return CDebug::ThreadStack(); }
    static void SetThreadStack(const std::string& stack) { CDebug::SetThreadStack(stack); }
    static bool UseOutPutFile() { return CDebug::UseOutPutFile.load(); }
    static void SetUseOutPutFile(bool use) { CDebug::UseOutPutFile = use; }
    static bool IsEditorUse() { return CDebug::IsEditorUse.load(); }
    static void SetIsEditorUse(bool use) { CDebug::IsEditorUse = use; }
    static bool IsTestState() { return CDebug::IsTestState.load(); }
    static void SetIsTestState(bool test) { CDebug::IsTestState = test; }
    static bool IsForceStackTrace() { return CDebug::IsForceStackTrace.load(); }
    static void SetIsForceStackTrace(bool force) { CDebug::IsForceStackTrace = force; }
    static int32_t frameCount() { return CDebug::frameCount.load(); }
    static void SetframeCount(int32_t frame) { CDebug::frameCount = frame; }
    static std::string OutPutFileStrings() { return CDebug::OutPutFileStrings(); }
    static void SetOutPutFileStrings(const std::string& text) { CDebug::SetOutPutFileStrings(text); }
};

} // namespace CorvaFramework
