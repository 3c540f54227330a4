/*
 * Keeps whole-second timers in two parallel lists, keys and events, and counts them all forward in
 * one repeating sweep. AddTimer takes events from the pool and starts the sweep if it is not yet
 * scheduled; RemoveAt hands them back. The sweep runs callbacks directly, so they may add or
 * delete timers while it is still under way.
 */
#include "framework/kernel/SimpleTimerModule.h"

#include <algorithm>

#include "framework/kernel/Modules.h"

namespace CorvaFramework
{

namespace
{
constexpr const char* kSweepName = "OnOneSecond";
}

SimpleTimerModule* Modules::SimpleTimer()
{
    return SimpleTimerModule::Instance();
}

void SimpleTimerModule::TimerEvent::Reset()
{
    EventKey = -1;
    EventCallBack = nullptr;
    EventType = TimerEventType::None;
    Time = 0;
    ElapseTime = 0;
    // Serials are issued from 1 upwards, so a reset event matches no registration.
    Serial = 0;
}

bool SimpleTimerModule::AddTimer(int eventKey, CallBack eventCallBack, int time, TimerEventType eventType)
{
    if (!IsTimerAccepted(eventCallBack, time, eventType) || eventKey < 1 || IndexOf(eventKey) >= 0)
    {
        return false;
    }
    std::unique_ptr<TimerEvent> event = m_Pool.Issue(eventKey, std::move(eventCallBack), eventType);
    event->Time = time;
    m_EventKeys.push_back(eventKey);
    m_Events.push_back(std::move(event));
    // One sweep serves all timers, so it is scheduled only when none is running. A new timer
    // counts the next sweep as a full second, even if that comes sooner.
    if (!IsInvoking(kSweepName))
    {
        InvokeRepeating(
            kSweepName, [this] { OnOneSecond(); }, 1.0f, 1.0f);
    }
    return true;
}

void SimpleTimerModule::DelTimer(int eventKey)
{
    if (eventKey < 1)
    {
        return;
    }
    const int index = IndexOf(eventKey);
    if (index >= 0)
    {
        RemoveAt(static_cast<size_t>(index));
    }
}

int SimpleTimerModule::IndexOf(int eventKey) const
{
    auto found = std::find(m_EventKeys.begin(), m_EventKeys.end(), eventKey);
    return found == m_EventKeys.end() ? -1 : static_cast<int>(found - m_EventKeys.begin());
}

void SimpleTimerModule::RemoveAt(size_t index)
{
    // Both lists must lose the same index, or keys and events would no longer pair up. The event
    // is moved out first, so it survives the erase and can be reused.
    std::unique_ptr<TimerEvent> removed = std::move(m_Events[index]);
    m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(index));
    m_EventKeys.erase(m_EventKeys.begin() + static_cast<std::ptrdiff_t>(index));
    m_Pool.Delete(std::move(removed));
}

void SimpleTimerModule::OnOneSecond()
{
    // The entries as they stood when the sweep began. Callbacks may delete entries (which only moves the
    // others towards the front) or add some behind them, so each is found again by its serial.
    std::vector<uint64_t> visit;
    visit.reserve(m_Events.size());
    for (const auto& event : m_Events)
    {
        visit.push_back(event->Serial);
    }
    for (size_t i = visit.size(); i-- > 0;)
    {
        // Entries only move forwards, so the search can start at the old index and go down. With
        // A, B, C, if C deletes A, then B is looked for from index 1 and found at 0.
        size_t end = std::min(i + 1, m_Events.size());
        while (end > 0 && m_Events[end - 1]->Serial != visit[i])
        {
            --end;
        }
        if (end == 0)
        {
            continue; // deleted by an earlier callback of this sweep
        }
        const size_t index = end - 1;
        TimerEvent& event = *m_Events[index];
        // A delay of 3 is passed over at counts 1 and 2 and fires on the third sweep.
        if (++event.ElapseTime < event.Time)
        {
            continue;
        }
        event.ElapseTime = 0;
        const int key = event.EventKey;
        CallBack callback = event.EventCallBack; // the timer may go before or during its call
        // Removal resets the event, so its key and callback were copied beforehand. As the key is
        // already free, a one-shot callback may register it again.
        if (event.EventType == TimerEventType::Once)
        {
            RemoveAt(index);
        }
        callback(key);
    }
}

} // namespace CorvaFramework
