#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Engine
{

namespace detail
{
class LogHub;
struct LogSlot;
} // namespace detail

// The engine's kinds of log message, with the engine's values.
enum class LogType : int
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

const char* ToString(LogType type) noexcept;

// (condition text, stack trace text, kind). Called on the thread that logged. A callback that logs is
// called again, on the same thread, for its own message (so it must not log every message it gets).
using LogCallback = std::function<void(const std::string& condition, const std::string& stackTrace, LogType)>;

// Keeps a log callback subscribed until Reset or destruction. Unsubscribing waits for calls of this
// callback that are running on other threads, so after Reset the callback is never called again and
// whatever it captured may go; it may be called from inside the callback itself.
class LogSubscription
{
public:
    LogSubscription() noexcept = default;
    LogSubscription(LogSubscription&& other) noexcept = default;
    LogSubscription& operator=(LogSubscription&& other) noexcept;
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;
    ~LogSubscription();

    bool IsSubscribed() const noexcept { return m_slot != nullptr; }
    void Reset() noexcept;

private:
    friend class EngineLog;
    LogSubscription(std::weak_ptr<detail::LogHub> hub, std::shared_ptr<detail::LogSlot> slot) noexcept;

    std::weak_ptr<detail::LogHub> m_hub;
    std::shared_ptr<detail::LogSlot> m_slot;
};

// The engine log: every message goes to the console (stderr, unless silenced) and to every subscriber.
// Safe from any thread, also while others subscribe or unsubscribe. Without an engine, messages go to
// stderr only.
class EngineLog
{
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    // Condition "<type>: <what()>"; stackTrace says where it was caught.
    static void LogException(const std::exception& exception, std::string_view stackTrace = {});
    static void LogException(std::exception_ptr exception, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view condition, std::string_view stackTrace = {});

    // The thread-safe message callback of the current engine. Throws std::logic_error without one.
    static LogSubscription SubscribeThreaded(LogCallback callback);
    // Console output of the current engine's log (tests silence it).
    static void SetConsoleEnabled(bool enabled);
    static bool IsConsoleEnabled();

    EngineLog() = delete;
};

} // namespace Platform::Engine
