/*
 * Keeps delayed and repeating calls for behaviours and runs the due ones, timed by scaled game
 * time. Cancelling only marks an entry; Compact erases marked entries once no pass is running, so
 * callbacks may add or cancel calls freely.
 */
#include "platform/engine/detail/InvokeScheduler.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine::detail
{

void InvokeScheduler::Add(Behaviour& host, std::string name, std::function<void()> callback, double delay,
                          double interval)
{
    if (host.IsDestroying())
    {
        return;
    }
    if (!callback)
    {
        EngineLog::LogError("Invoke of '" + name + "' has no callback");
        return;
    }
    if (!std::isfinite(delay) || delay < 0)
    {
        delay = 0;
    }
    const auto& time = m_state.time;
    // Each entry has its own allocation, so RunDue's reference to it stays valid when a callback
    // adds more and the vector grows.
    m_entries.push_back(std::make_unique<Entry>(Entry{&host, std::move(name), std::move(callback),
                                                      time.gameTime + delay, interval, time.frameCount}));
}

void InvokeScheduler::Cancel(const Behaviour& host)
{
    for (auto& entry : m_entries)
    {
        if (entry->host == &host && !entry->cancelled)
        {
            entry->cancelled = true;
            m_hasCancelled = true;
        }
    }
}

void InvokeScheduler::Cancel(const Behaviour& host, std::string_view name)
{
    for (auto& entry : m_entries)
    {
        if (entry->host == &host && !entry->cancelled && entry->name == name)
        {
            entry->cancelled = true;
            m_hasCancelled = true;
        }
    }
}

bool InvokeScheduler::IsInvoking(const Behaviour& host) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& entry) { return entry->host == &host && !entry->cancelled; });
}

bool InvokeScheduler::IsInvoking(const Behaviour& host, std::string_view name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& entry)
                       { return entry->host == &host && !entry->cancelled && entry->name == name; });
}

void InvokeScheduler::RunDue()
{
    // Holds off Compact while entries are in use, also when a callback leads to it through Clear.
    ++m_busy;
    const std::int64_t frame = m_state.time.frameCount;
    const double gameTime = m_state.time.gameTime;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Entry& entry = *m_entries[i];
        // A call with delay 0 added in frame 10 runs in frame 11 at the earliest, never in the
        // frame that added it.
        if (entry.cancelled || frame <= entry.frame || gameTime < entry.due)
        {
            continue;
        }
        if (entry.interval > 0)
        {
            // Counted from the due time, not from now, so late frames cause no drift. With due 1.0
            // and interval 0.5, a pass at 2.2 calls once and sets 1.5; the following passes catch
            // up, one call each.
            entry.due += entry.interval;
        }
        else
        {
            // A one-shot is marked before its callback, so IsInvoking no longer counts it there
            // and the callback can schedule the same name again.
            entry.cancelled = true;
            m_hasCancelled = true;
        }
        RunGuarded(
            m_state, [&] { entry.callback(); },
            [&] { return "in invocation '" + entry.name + "' of " + Describe(*entry.host); });
    }
    --m_busy;
    Compact();
}

void InvokeScheduler::Clear()
{
    for (auto& entry : m_entries)
    {
        entry->cancelled = true;
    }
    m_hasCancelled = !m_entries.empty();
    Compact();
}

void InvokeScheduler::Compact()
{
    if (m_busy > 0 || !m_hasCancelled)
    {
        return;
    }
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& entry) { return entry->cancelled; });
    m_hasCancelled = false;
}

} // namespace Platform::Engine::detail
