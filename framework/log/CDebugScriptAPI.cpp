#include "framework/log/CDebugScriptAPI.h"

namespace CorvaFramework
{

namespace
{

// The message's text alone, or the format filled with the arguments' texts.
std::string Text(const Platform::Runtime::Boxed& message, const CDebugScriptAPI::Args& args)
{
    std::string text = message.ToString();
    if (args.empty())
    {
        return text;
    }
    LogArgs formatArgs;
    formatArgs.reserve(args.size());
    for (const Platform::Runtime::Boxed& arg : args)
    {
        formatArgs.emplace_back(arg.ToString());
    }
    return FormatLogArgs(text, formatArgs);
}

} // namespace

// Each level is tested before the text is made, as the log's own forms do.
void CDebugScriptAPI::Log(const Platform::Runtime::Boxed& message, const Args& args)
{
    if (CDebug::Writes(LogKind::Log))
    {
        CDebug::Log(Text(message, args));
    }
}

void CDebugScriptAPI::Test(const Platform::Runtime::Boxed& message, const Args& args)
{
    if (CDebug::IsTestState.load() && CDebug::Writes(LogKind::Log))
    {
        CDebug::Log(Text(message, args));
    }
}

void CDebugScriptAPI::LogWarning(const Platform::Runtime::Boxed& message, const Args& args)
{
    if (CDebug::Writes(LogKind::Warning))
    {
        CDebug::LogWarning(Text(message, args));
    }
}

void CDebugScriptAPI::LogError(const Platform::Runtime::Boxed& message, const Args& args)
{
    if (CDebug::Writes(LogKind::Error))
    {
        CDebug::LogError(Text(message, args));
    }
}

} // namespace CorvaFramework
