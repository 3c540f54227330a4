#pragma once
// The client's leveled log: filters by level, stamps each line with the local date, time and
// frame counter, cuts it at the line cap, writes it to the engine console and keeps it pending for the
// log file. A message is always one line (its control characters escaped, AppendEscapedLine); only the
// stack the log attaches itself spans lines, each indented.
// Callable from any thread; one lock serialises line building, queuing and draining; the console is
// written after the lock is released.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "framework/log/CDebugFormat.h"
#include "platform/engine/Clock.h"

namespace CorvaFramework
{

enum class LogLevel : int32_t
{
    All = 0,
    OnlyWarning = 1,
    OnlyError = 2,
    OnlyException = 3,
    Close = 4,
};

// The engine's message kinds; their names appear in log lines.
enum class LogKind : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

const char* LogKindName(LogKind kind);

// Local date and time of a log stamp.
using LogTime = Platform::Engine::LocalDateTime;

// Where passed lines go besides the pending buffer. Called without the log's lock held, on the thread
// that logged, so it may log again.
using CDebugConsole = std::function<void(LogKind, const std::string&)>;

class CDebug
{
public:
    static std::atomic<LogLevel> LogLv;
    static std::atomic<bool> UseOutPutFile;
    static std::atomic<bool> IsEditorUse;
    static std::atomic<bool> IsTestState;
    static std::atomic<bool> IsForceStackTrace;
    static std::atomic<int32_t> frameCount;

    static void Log(std::string_view message);
    template <class A0, class... A> static void Log(std::string_view format, const A0& a0, const A&... rest)
    {
        if (Passes(0))
        {
            Log(FormatLogText(format, a0, rest...));
        }
    }
    static void Log(std::string_view format, const LogArgs& args);

    template <class... A> static void Test(std::string_view format, const A&... args)
    {
        if (IsTestState.load(std::memory_order_relaxed) && Passes(0))
        {
            if constexpr (sizeof...(A) == 0)
            {
                Log(format);
            }
            else
            {
                Log(FormatLogText(format, args...));
            }
        }
    }
    static void Test(std::string_view format, const LogArgs& args);

    static void LogWarning(std::string_view message);
    template <class A0, class... A>
    static void LogWarning(std::string_view format, const A0& a0, const A&... rest)
    {
        if (Passes(1))
        {
            LogWarning(FormatLogText(format, a0, rest...));
        }
    }
    static void LogWarning(std::string_view format, const LogArgs& args);

    static void LogError(std::string_view message);
    template <class A0, class... A> static void LogError(std::string_view format, const A0& a0, const A&... rest)
    {
        if (Passes(2))
        {
            LogError(FormatLogText(format, a0, rest...));
        }
    }
    static void LogError(std::string_view format, const LogArgs& args);

    // A line a received value causes (see ReceivedValueLine): the level filter and line of its kind,
    // never a stack, whatever IsForceStackTrace says.
    static void LogReceived(LogKind kind, std::string_view message);
    // Whether a line of this kind passes the level filter now.
    static bool Writes(LogKind kind);

    static void LogException(const std::exception& e);
    static void LogException(std::string_view text, const std::exception& e);

    // Builds one line (stamp, kind, message, stack) without writing it anywhere.
    static std::string GenerateLog(LogKind type, std::string_view str, std::string_view stack);

    // Hands over the pending text and clears it; answers the stamp-like name, or "" when empty.
    static std::string Save(std::string& text);

    // The pending text and the last exception's stack. C++ hands out their texts, not the buffers, which
    // stay behind the lock; the setters replace them.
    static std::string OutPutFileStrings();
    static void SetOutPutFileStrings(std::string_view text);
    static std::string ThreadStack();
    static void SetThreadStack(std::string_view stack);

    // Longest line in bytes, stamp and stack included; a longer one is cut at a character boundary and
    // ends with "[line cut: N more bytes]". The log module sets it from its setting at start.
    static constexpr std::size_t DefaultLineMaxBytes = 16384;
    static constexpr std::size_t MinLineMaxBytes = 256;
    static void SetLineMaxBytes(std::size_t bytes);
    static std::size_t LineMaxBytes();

    // The clock that stamps lines (local time by default); tests and the engine inject theirs.
    static void SetClock(std::function<LogTime()> clock);
    // Where passed lines go besides the pending buffer (the engine console by default).
    static void SetConsole(CDebugConsole console);
    // Back to the state at class load: levels, flags, buffers, line cap, clock and console; every
    // ReceivedValueLine call site forgets its last line.
    static void ResetForTests();

    static LogTime Now();
    static std::string CurrentStackTrace(int skip = 1);

private:
    static bool Passes(int threshold) { return static_cast<int>(LogLv.load(std::memory_order_relaxed)) <= threshold; }
    static void Write(LogKind kind, std::string_view message, std::string_view stack);
    static void WriteForcedStack(LogKind kind, std::string_view message);
};

// Ready-made texts of small numbers used by the stamps. The two tables are made on first use (an
// accessor, not a field), so that a line logged while statics are still being made finds them.
class CDebugConstStringTable
{
public:
    // "00" to "99", and "0" to "9".
    static const std::array<std::string, 100>& secDict();
    static const std::array<std::string, 10>& tenDict();

    static std::string GetTimeIntern(int32_t value);
    static std::string GetNumIntern(int32_t value);
};

class CDebugStringBuilderExtensionMethods
{
public:
    static void Clear(std::string& builder) { builder.clear(); }
    static void AppendLineEx(std::string& builder, std::string_view text)
    {
        builder.append(text);
        builder.append("\r\n");
    }
};

} // namespace CorvaFramework
