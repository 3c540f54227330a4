#pragma once

#include "platform/engine/EngineLog.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace Platform::Engine::detail
{

struct LogSlot
{
    LogCallback callback;
    // Held while the callback runs; recursive so that the callback may log or unsubscribe itself.
    std::recursive_mutex callMutex;
    bool active = true;
};

// One engine's log: console output and the subscriber list (copy on write, so logging threads never hold
// the list lock while calling out).
class LogHub
{
public:
    explicit LogHub(bool consoleEnabled) : m_console(consoleEnabled) {}

    void Write(LogType type, std::string_view condition, std::string_view stackTrace);
    std::shared_ptr<LogSlot> Subscribe(LogCallback callback);
    void Unsubscribe(const std::shared_ptr<LogSlot>& slot);
    void SetConsoleEnabled(bool enabled) noexcept { m_console.store(enabled); }
    bool IsConsoleEnabled() const noexcept { return m_console.load(); }

    // Console form of one message, also used when no engine exists.
    static void WriteConsole(LogType type, std::string_view condition, std::string_view stackTrace);

private:
    using SlotList = std::vector<std::shared_ptr<LogSlot>>;

    std::atomic<bool> m_console;
    std::mutex m_listMutex;
    std::shared_ptr<const SlotList> m_slots = std::make_shared<const SlotList>();
};

} // namespace Platform::Engine::detail
