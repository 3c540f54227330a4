#pragma once
// Spare timer events of one timer service. The pool owns what it keeps and the owner of a live event
// holds it alone, so an event cannot be given back twice.

#include <memory>
#include <vector>

namespace CorvaFramework
{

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

    size_t SpareCount() const { return m_Spare.size(); }

private:
    size_t m_Capacity;
    std::vector<std::unique_ptr<Event>> m_Spare;
};

} // namespace CorvaFramework
