#include "framework/log/CDebug.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <mutex>

#include "framework/base/TypeName.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/text/Utf16.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

std::atomic<LogLevel> CDebug::LogLv{LogLevel::All};
std::atomic<bool> CDebug::UseOutPutFile{true};
std::atomic<bool> CDebug::IsEditorUse{false};
std::atomic<bool> CDebug::IsTestState{false};
std::atomic<bool> CDebug::IsForceStackTrace{false};
std::atomic<int32_t> CDebug::frameCount{0};

namespace
{

// All mutable text of the log lives here, behind one lock.
struct LogState
{
    std::mutex lock;
    std::string line;
    std::string fileName;
    std::string pending;
    std::string threadStack;
    std::function<LogTime()> clock;
    std::size_t lineMaxBytes = CDebug::DefaultLineMaxBytes;
    // Shared so that a writer can call it after releasing the lock while another thread replaces it.
    std::shared_ptr<const CDebugConsole> console;

    LogState() { Reserve(); }
    void Reserve()
    {
        line.reserve(1024);
        fileName.reserve(256);
        pending.reserve(4096);
    }
};

LogState& State()
{
    static LogState state;
    return state;
}

void AppendDecimal(std::string& out, int64_t value)
{
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Two digits for 0..99, plain decimal otherwise (negative values included).
void AppendTime(std::string& out, int32_t value)
{
    if (value >= 0 && value <= 99)
    {
        out.push_back(static_cast<char>('0' + value / 10));
        out.push_back(static_cast<char>('0' + value % 10));
    }
    else
    {
        AppendDecimal(out, value);
    }
}

// Milliseconds always in three digits, so that stamps of one second sort in time order.
void AppendMillisecond(std::string& out, int32_t value)
{
    if (value >= 0 && value <= 999)
    {
        out.push_back(static_cast<char>('0' + value / 100));
        out.push_back(static_cast<char>('0' + value / 10 % 10));
        out.push_back(static_cast<char>('0' + value % 10));
    }
    else
    {
        AppendDecimal(out, value);
    }
}

// Cuts a line longer than `cap` so that it ends with the mark and stays within the cap; the cut never
// splits a UTF-8 sequence.
void CapLine(std::string& line, std::size_t cap)
{
    if (line.size() <= cap)
    {
        return;
    }
    // The mark's count has at most 20 digits; the cut is placed for the longest mark.
    constexpr std::string_view kMarkHead = "[line cut: ";
    constexpr std::string_view kMarkTail = " more bytes]";
    const std::size_t keep =
        CorvaFramework::Utf16::PrefixBytes(line, cap - (kMarkHead.size() + 20 + kMarkTail.size()));
    const std::size_t cut = line.size() - keep;
    line.resize(keep);
    line.append(kMarkHead);
    AppendDecimal(line, static_cast<int64_t>(cut));
    line.append(kMarkTail);
}

// The engine console at the line's severity; exception lines go out as errors, so the engine's
// log hook (which passes asserts and exceptions back into the log) never sees them again.
void DefaultConsole(LogKind kind, const std::string& line)
{
    using Platform::Engine::LogType;
    LogType type = LogType::Log;
    switch (kind)
    {
    case LogKind::Warning:
        type = LogType::Warning;
        break;
    case LogKind::Error:
    case LogKind::Exception:
        type = LogType::Error;
        break;
    case LogKind::Assert:
        type = LogType::Assert;
        break;
    case LogKind::Log:
        break;
    }
    Platform::Engine::EngineLog::Write(type, line);
}

LogTime SystemLocalTime()
{
    return Platform::Engine::Time::LocalNow();
}

// The message on one line whoever logs it, so a name or server text with a line feed or a terminal
// control cannot forge a line; line feeds that end the message are the line's own end and stay.
void AppendMessage(std::string& out, std::string_view str)
{
    const std::size_t body = str.find_last_not_of('\n') + 1;
    AppendEscapedLine(out, str.substr(0, body));
    out.append(str.substr(body));
}

// Builds the line into state.line; the caller holds the lock.
void BuildLine(LogState& state, LogKind type, std::string_view str, std::string_view stack)
{
    std::string& out = state.line;
    out.clear();
    if (CDebug::IsEditorUse.load(std::memory_order_relaxed))
    {
        AppendMessage(out, str);
        CapLine(out, state.lineMaxBytes);
        return;
    }
    LogTime t = state.clock ? state.clock() : SystemLocalTime();
    out.append("[");
    out.append(LogKindName(type));
    out.append(" --- ");
    AppendTime(out, t.year);
    out.append(".");
    AppendTime(out, t.month);
    out.append(".");
    AppendTime(out, t.day);
    out.append(" - ");
    AppendTime(out, t.hour);
    out.append(":");
    AppendTime(out, t.minute);
    out.append(":");
    AppendTime(out, t.second);
    out.append(".");
    AppendMillisecond(out, t.millisecond);
    out.append("-");
    AppendDecimal(out, CDebug::frameCount.load(std::memory_order_relaxed) % 999);
    out.append("] ");
    out.append(": ");
    AppendMessage(out, str);
    if (!stack.empty())
    {
        // The stack keeps its lines: the writer takes it from the call stack or the exception, never
        // from the message.
        AppendEscapedBlock(out, stack);
        out.append("\n");
    }
    CapLine(out, state.lineMaxBytes);
}

} // namespace

const char* LogKindName(LogKind kind)
{
    switch (kind)
    {
    case LogKind::Error:
        return "Error";
    case LogKind::Assert:
        return "Assert";
    case LogKind::Warning:
        return "Warning";
    case LogKind::Log:
        return "Log";
    case LogKind::Exception:
        return "Exception";
    }
    return "Log";
}

void CDebug::Write(LogKind kind, std::string_view message, std::string_view stack)
{
    // The line is built and queued for the file under the lock, then written to the console after the
    // lock is released: the console is the engine log, whose subscribers (the application's log hook)
    // log back into here from other threads. Each thread's lines keep their order in both places.
    // The thread's reusable copy, unless a console that logs again is still using it further up.
    // A line logged by a static object's destructor comes after the thread's own objects are gone.
    thread_local bool reusableGone = false;
    thread_local struct Reusable
    {
        std::string text;
        ~Reusable() { reusableGone = true; }
    } reusable;
    thread_local int depth = 0;
    std::string nested;
    std::string& line = depth == 0 && !reusableGone ? reusable.text : nested;
    struct Depth
    {
        int& value;
        explicit Depth(int& v) : value(++v) {}
        ~Depth() { --value; }
    } inConsole(depth);
    std::shared_ptr<const CDebugConsole> console;
    {
        LogState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        BuildLine(state, kind, message, stack);
        if (UseOutPutFile.load(std::memory_order_relaxed))
        {
            state.pending.append(state.line);
            state.pending.push_back('\n');
        }
        line.assign(state.line);
        console = state.console;
    }
    if (console)
    {
        (*console)(kind, line);
    }
    else
    {
        DefaultConsole(kind, line);
    }
}

void CDebug::WriteForcedStack(LogKind kind, std::string_view message)
{
    if (IsForceStackTrace.load(std::memory_order_relaxed))
    {
        Write(kind, message, CurrentStackTrace(3));
    }
    else
    {
        Write(kind, message, {});
    }
}

void CDebug::Log(std::string_view message)
{
    if (Passes(0))
    {
        WriteForcedStack(LogKind::Log, message);
    }
}

void CDebug::Log(std::string_view format, const LogArgs& args)
{
    if (Passes(0))
    {
        Log(FormatLogArgs(format, args));
    }
}

void CDebug::Test(std::string_view format, const LogArgs& args)
{
    if (IsTestState.load(std::memory_order_relaxed) && Passes(0))
    {
        Log(FormatLogArgs(format, args));
    }
}

void CDebug::LogWarning(std::string_view message)
{
    if (Passes(1))
    {
        WriteForcedStack(LogKind::Warning, message);
    }
}

void CDebug::LogWarning(std::string_view format, const LogArgs& args)
{
    if (Passes(1))
    {
        LogWarning(FormatLogArgs(format, args));
    }
}

void CDebug::LogError(std::string_view message)
{
    if (Passes(2))
    {
        Write(LogKind::Error, message, CurrentStackTrace(2));
    }
}

void CDebug::LogError(std::string_view format, const LogArgs& args)
{
    if (Passes(2))
    {
        LogError(FormatLogArgs(format, args));
    }
}

bool CDebug::Writes(LogKind kind)
{
    switch (kind)
    {
    case LogKind::Log:
        return Passes(0);
    case LogKind::Warning:
        return Passes(1);
    case LogKind::Error:
    case LogKind::Assert:
        return Passes(2);
    case LogKind::Exception:
        return Passes(3);
    }
    return Passes(0);
}

void CDebug::LogReceived(LogKind kind, std::string_view message)
{
    if (Writes(kind))
    {
        Write(kind, message, {});
    }
}

namespace
{
std::string ExceptionStack(const std::exception& e)
{
    // C++ exceptions carry no stack of their own; the dynamic type is the best trace we have.
    return "\n  at " + FullTypeName(typeid(e));
}

// One frame of backtrace_symbols ("module(symbol+0x1c) [0x...]") with its symbol demangled; the frame
// as it is when it has no symbol or the symbol does not demangle.
std::string DemangledFrame(const char* frame)
{
    const std::string_view text(frame);
    const auto open = text.find('(');
    const auto end = open == std::string_view::npos ? open : text.find_first_of("+)", open + 1);
    if (end == std::string_view::npos || end == open + 1)
    {
        return std::string(text);
    }
    const std::string symbol(text.substr(open + 1, end - open - 1));
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name)
    {
        return std::string(text);
    }
    std::string out(text.substr(0, open + 1));
    out.append(name.get());
    out.append(text.substr(end));
    return out;
}
} // namespace

void CDebug::LogException(const std::exception& e)
{
    LogException({}, e);
}

void CDebug::LogException(std::string_view text, const std::exception& e)
{
    if (!Passes(3))
    {
        return;
    }
    std::string stack = ExceptionStack(e);
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().threadStack = stack;
    }
    std::string message(text);
    message.append(e.what());
    Write(LogKind::Exception, message, stack);
}

std::string CDebug::GenerateLog(LogKind type, std::string_view str, std::string_view stack)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    BuildLine(state, type, str, stack);
    return state.line;
}

std::string CDebug::Save(std::string& text)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.pending.empty())
    {
        text.clear();
        return {};
    }
    LogTime t = state.clock ? state.clock() : SystemLocalTime();
    std::string& name = state.fileName;
    name.clear();
    for (int part : {t.year, t.month, t.day, t.hour, t.minute, t.second})
    {
        AppendTime(name, part);
        name.push_back('_');
    }
    AppendDecimal(name, t.millisecond);
    name.push_back('_');
    AppendDecimal(name, frameCount.load(std::memory_order_relaxed) % 999);
    text.assign(state.pending);
    state.pending.clear();
    return name;
}

std::string CDebug::OutPutFileStrings()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().pending;
}

void CDebug::SetOutPutFileStrings(std::string_view text)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().pending.assign(text);
}

void CDebug::SetThreadStack(std::string_view stack)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().threadStack.assign(stack);
}

std::string CDebug::ThreadStack()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().threadStack;
}

void CDebug::SetLineMaxBytes(std::size_t bytes)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().lineMaxBytes = std::max(bytes, MinLineMaxBytes);
}

std::size_t CDebug::LineMaxBytes()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().lineMaxBytes;
}

void CDebug::SetClock(std::function<LogTime()> clock)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().clock = std::move(clock);
}

void CDebug::SetConsole(CDebugConsole console)
{
    auto shared = console ? std::make_shared<const CDebugConsole>(std::move(console)) : nullptr;
    std::lock_guard<std::mutex> guard(State().lock);
    State().console = std::move(shared);
}

void CDebug::ResetForTests()
{
    LogLv = LogLevel::All;
    UseOutPutFile = true;
    IsEditorUse = false;
    IsTestState = false;
    IsForceStackTrace = false;
    frameCount = 0;
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.line.clear();
    state.fileName.clear();
    state.pending.clear();
    state.threadStack.clear();
    state.clock = nullptr;
    state.console = nullptr;
    state.lineMaxBytes = DefaultLineMaxBytes;
    ReceivedValueLine::ForgetAll();
}

LogTime CDebug::Now()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().clock ? State().clock() : SystemLocalTime();
}

std::string CDebug::CurrentStackTrace(int skip)
{
    std::array<void*, 32> frames{};
    int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames.data(), count), std::free);
    std::string text;
    if (!symbols)
    {
        return text;
    }
    for (int i = skip; i < count; ++i)
    {
        text.append("\n  at ");
        text.append(DemangledFrame(symbols.get()[i]));
    }
    return text;
}

const std::array<std::string, 100>& CDebugConstStringTable::secDict()
{
    static const std::array<std::string, 100> table = []
    {
        std::array<std::string, 100> texts;
        for (int32_t i = 0; i < 100; ++i)
        {
            AppendTime(texts[static_cast<size_t>(i)], i);
        }
        return texts;
    }();
    return table;
}

const std::array<std::string, 10>& CDebugConstStringTable::tenDict()
{
    static const std::array<std::string, 10> table = []
    {
        std::array<std::string, 10> texts;
        for (int32_t i = 0; i < 10; ++i)
        {
            texts[static_cast<size_t>(i)] = std::string(1, static_cast<char>('0' + i));
        }
        return texts;
    }();
    return table;
}

std::string CDebugConstStringTable::GetTimeIntern(int32_t value)
{
    if (value >= 0 && value <= 99)
    {
        return secDict()[static_cast<size_t>(value)];
    }
    std::string out;
    AppendDecimal(out, value);
    return out;
}

std::string CDebugConstStringTable::GetNumIntern(int32_t value)
{
    if (value >= 0 && value <= 9)
    {
        return tenDict()[static_cast<size_t>(value)];
    }
    return GetTimeIntern(value);
}

} // namespace CorvaFramework
