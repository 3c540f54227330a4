/*
 * Keeps the timers in a flat list beside a clock that Advance moves forward. Advance jumps from
 * one due time to the next and asks NextDue afresh after each callback, because callbacks may
 * change the list.
 */
#include "framework/utility/ManualPaceTimer.h"

#include <algorithm>
#include <climits>

namespace CorvaFramework
{

bool ManualPaceTimer::AddRepeatTimer(const std::string& name, Callback callback, int millisecond)
{
    if (name.empty() || !callback || millisecond <= 0 || millisecond == INT_MAX || Find(name) != nullptr)
    {
        return false;
    }
    m_Timers.push_back({m_NextOrder++, name, std::move(callback), millisecond, m_Now + millisecond});
    return true;
}

void ManualPaceTimer::DelTimer(const std::string& name)
{
    std::erase_if(m_Timers, [&](const Entry& entry) { return entry.name == name; });
}

void ManualPaceTimer::Advance(int milliseconds)
{
    // A negative step counts as 0, so Advance never turns time back.
    const std::int64_t until = m_Now + std::max(milliseconds, 0);
    while (Entry* entry = NextDue(until))
    {
        m_Now = entry->due;
        // Set before the callback, which may change the list and leave `entry` dangling. Timers of
        // 3 and 5 added at time 0 and advanced by 10 fire at 3, 5, 6, 9 and 10.
        entry->due = m_Now + entry->interval;
        // Copies: the callback may remove its own timer or add others.
        const Callback callback = entry->callback;
        const std::string name = entry->name;
        callback(name);
    }
    m_Now = until;
}

bool ManualPaceTimer::Has(const std::string& name) const
{
    return Find(name) != nullptr;
}

int ManualPaceTimer::IntervalOf(const std::string& name) const
{
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->interval : 0;
}

void ManualPaceTimer::Reset()
{
    m_Timers.clear();
    m_Now = 0;
}

const ManualPaceTimer::Entry* ManualPaceTimer::Find(const std::string& name) const
{
    const auto found = std::find_if(m_Timers.begin(), m_Timers.end(),
                                    [&](const Entry& entry) { return entry.name == name; });
    return found != m_Timers.end() ? &*found : nullptr;
}

// Returns nullptr once nothing is due by `until`, which ends Advance's loop. The pointer holds
// only until the list next changes.
ManualPaceTimer::Entry* ManualPaceTimer::NextDue(std::int64_t until)
{
    Entry* next = nullptr;
    for (Entry& entry : m_Timers)
    {
        if (entry.due <= until && (next == nullptr || entry.due < next->due ||
                                   (entry.due == next->due && entry.order < next->order)))
        {
            next = &entry;
        }
    }
    return next;
}

} // namespace CorvaFramework
