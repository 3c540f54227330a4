#pragma once
// What the timer services share: spare timer events, the serials that tell a registration apart from
// a later one under the same key, the checks every AddTimer makes, and the mark a sweep leaves for a
// registration. The pool owns what it keeps and the owner of a live event holds it alone, so an event
// cannot be given back twice.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/TimerEventType.h"

namespace CorvaFramework
{

// A registration as a sweep saw it: its key and serial.
struct TimerMark
{
    std::string key;
    uint64_t serial;
};

// The checks of every AddTimer besides its key: a callback, a delay of at least 1 that is not
// INT32_MAX, and a type.
template <class CallBack> bool IsTimerAccepted(const CallBack& callback, int delay, TimerEventType type)
{
    return callback && delay > 0 && delay != std::numeric_limits<int>::max() && type != TimerEventType::None;
}

template <class Event> class TimerEventPool
{
public:
    explicit TimerEventPool(size_t capacity = 100) : m_Capacity(capacity) {}

    // A kept event or a new one, initialised.
    std::unique_ptr<Event> Create()
    {
        std::unique_ptr<Event> event;
        if (m_Spare.empty())
        {
            event = std::make_unique<Event>();
        }
        else
        {
            event = std::move(m_Spare.back());
            m_Spare.pop_back();
        }
        event->Initialization();
        return event;
    }

    // A new registration: Create, with its key, callback, type and the next serial.
    template <class Key, class CallBack>
    std::unique_ptr<Event> Issue(Key key, CallBack callback, TimerEventType type)
    {
        std::unique_ptr<Event> event = Create();
        event->EventKey = std::move(key);
        event->EventCallBack = std::move(callback);
        event->EventType = type;
        event->Serial = m_NextSerial++;
        return event;
    }

    // Resets the event and keeps it while fewer than the capacity are kept.
    void Delete(std::unique_ptr<Event> event)
    {
        if (!event)
        {
            return;
        }
        event->Reset();
        if (m_Spare.size() < m_Capacity)
        {
            m_Spare.push_back(std::move(event));
        }
    }

    // Gives every event of a key-to-event table back and empties the table.
    template <class Table> void DeleteAll(Table& table)
    {
        for (auto& [key, event] : table)
        {
            Delete(std::move(event));
        }
        table.Clear();
    }

    size_t SpareCount() const { return m_Spare.size(); }

private:
    size_t m_Capacity;
    std::vector<std::unique_ptr<Event>> m_Spare;
    uint64_t m_NextSerial = 1;
};

} // namespace CorvaFramework
