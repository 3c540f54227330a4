/*
 * Passes each log message to stderr, if the console is on, and then to the subscribers in the
 * order they joined. The subscriber list is replaced as a whole under m_listMutex, so Write can
 * take a snapshot and call out without that lock. Each slot's own mutex ties a running callback to
 * Unsubscribe.
 */
#include "platform/engine/detail/LogHub.h"

#include <cstdio>
#include <exception>
#include <string>

namespace Platform::Engine::detail
{

void LogHub::Write(LogType type, std::string_view condition, std::string_view stackTrace)
{
    if (m_console.load())
    {
        WriteConsole(type, condition, stackTrace);
    }
    std::shared_ptr<const SlotList> slots;
    {
        std::lock_guard lock(m_listMutex);
        // Copying the pointer keeps this snapshot alive and unchanged even if a subscriber joins
        // or leaves during the loop below.
        slots = m_slots;
    }
    if (slots->empty())
    {
        return;
    }
    const std::string conditionText(condition);
    const std::string stackText(stackTrace);
    for (const auto& slot : *slots)
    {
        std::lock_guard call(slot->callMutex);
        // The snapshot may still hold a slot that was unsubscribed after it was taken.
        if (!slot->active)
        {
            continue;
        }
        // A failing subscriber must not take the logging thread down; it goes to the console only, so
        // that it cannot loop back into the subscribers.
        try
        {
            slot->callback(conditionText, stackText, type);
        }
        catch (const std::exception& error)
        {
            WriteConsole(LogType::Error, std::string("log callback failed: ") + error.what(), {});
        }
        catch (...)
        {
            WriteConsole(LogType::Error, "log callback failed", {});
        }
    }
}

std::shared_ptr<LogSlot> LogHub::Subscribe(LogCallback callback)
{
    auto slot = std::make_shared<LogSlot>();
    slot->callback = std::move(callback);
    std::lock_guard lock(m_listMutex);
    auto next = std::make_shared<SlotList>(*m_slots);
    next->push_back(slot);
    m_slots = std::move(next);
    return slot;
}

void LogHub::Unsubscribe(const std::shared_ptr<LogSlot>& slot)
{
    {
        // Waits for a call of this slot running on another thread.
        std::lock_guard call(slot->callMutex);
        // Write tests this flag under the same mutex, so the callback does not start again once
        // this block is left.
        slot->active = false;
    }
    std::lock_guard lock(m_listMutex);
    auto next = std::make_shared<SlotList>();
    next->reserve(m_slots->size());
    for (const auto& entry : *m_slots)
    {
        if (entry != slot)
        {
            next->push_back(entry);
        }
    }
    m_slots = std::move(next);
}

void LogHub::WriteConsole(LogType type, std::string_view condition, std::string_view stackTrace)
{
    std::string line;
    // The fixed characters take 5 of the 16, which leaves 11 for the type name before the string
    // has to grow.
    line.reserve(condition.size() + stackTrace.size() + 16);
    line.append("[").append(ToString(type)).append("] ").append(condition).append("\n");
    if (!stackTrace.empty())
    {
        line.append(stackTrace).append("\n");
    }
    // Shared by all hubs; with the single write below, messages from different threads do not mix.
    static std::mutex consoleMutex;
    std::lock_guard lock(consoleMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Platform::Engine::detail
