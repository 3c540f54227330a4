/*
 * Runs millisecond-style timers by string key, counting in ticks from a tick source and calling
 * back from OnUpdate. Tick, and each call that changes the timers, first books the ticks passed so
 * far through CatchUpLocked, which collects marks for timers now due; Post then queues them.
 * OnUpdate fires the due queue and afterwards deletes finished one-shot timers. The table and pool
 * share one mutex and each queue has its own. Methods ending in Locked expect the table mutex to
 * be held.
 */
#include "framework/kernel/TimerModule.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace CorvaFramework
{

namespace
{
// The ticks an unpaused timer still needs to be due (at least the next one).
std::int64_t TicksLeft(const TimerModule::TimerEvent& event, std::int64_t period)
{
    // Rounds up, since a timer is due on the first tick that reaches its delay: 100 with a period
    // of 30 needs (100 + 29) / 30 = 4 ticks.
    return std::max<std::int64_t>((event.MiscTime - event.ElapseTime + period - 1) / period, 1);
}
} // namespace

TimerModule* Modules::Timer()
{
    return CallCondition<TimerModule>(ModuleType::TimerModule);
}

void TimerModule::TimerEvent::Initialization()
{
    ElapseTime = 0;
    Paused = false;
    Due = false;
}

void TimerModule::TimerEvent::Reset()
{
    EventKey.clear();
    EventCallBack = nullptr;
    EventType = TimerEventType::None;
    MiscTime = 0;
    ElapseTime = 0;
    Paused = false;
    Due = false;
    Serial = 0;
}

TimerModule::TimerModule() : TimerModule(std::make_unique<ThreadTickSource>()) {}

TimerModule::TimerModule(std::unique_ptr<ITimerTickSource> source) : m_ThreadTime(std::move(source)) {}

TimerModule::~TimerModule()
{
    // No tick may reach the table once its members start going.
    m_ThreadTime->Stop();
}

bool TimerModule::OnInitialization()
{
    m_IsRunning = false;
    return true;
}

Platform::Routine TimerModule::OnStart()
{
    if (m_Ticking)
    {
        Stop();
    }
    StartTicking();
    m_IsRunning = true;
    // Gives up one frame, which also holds back the modules started after this one.
    co_await Platform::NextFrame{};
}

void TimerModule::StartTicking()
{
    m_ThreadTime->Start(m_Period.load(), [this] { Tick(); });
    m_Ticking = true;
}

void TimerModule::OnStop()
{
    m_ThreadTime->Stop();
    m_Ticking = false;
    m_IsRunning = false;
    CDebug::Test("关闭定时器线程");
}

void TimerModule::OnRelease()
{
    if (!m_IsRunning)
    {
        return;
    }
    // Ticking ends before the table lock is taken, because Tick needs that same lock.
    Stop();
    std::lock_guard guard(m_Mutex);
    m_Pool.DeleteAll(m_Events);
}

void TimerModule::SetPeriod(int period)
{
    if (!m_Ticking)
    {
        m_Period.store(period);
        return;
    }
    Marks marks;
    {
        // The ticks passed so far count at the old period.
        std::lock_guard guard(m_Mutex);
        CatchUpLocked(marks);
    }
    Post(marks);
    // The source is stopped with no lock held, as Tick takes the table lock. Elapsed time is kept
    // as time, not as ticks: with 40 of 100 passed, a new period of 30 leaves 2 ticks.
    m_ThreadTime->Stop();
    m_Period.store(period);
    StartTicking();
}

bool TimerModule::AddTimer(const std::string& eventKey, CallBack eventCallBack, int miscTime,
                           TimerEventType eventType)
{
    if (eventKey.empty() || !IsTimerAccepted(eventCallBack, miscTime, eventType))
    {
        return false;
    }
    Marks marks;
    bool added = false;
    {
        std::lock_guard guard(m_Mutex);
        // Catching up before the insert keeps ticks that passed earlier from counting for the new
        // timer.
        CatchUpLocked(marks);
        // A one-shot timer keeps its key until DeleteFinished, so its own callback must delete it
        // before adding the key again.
        if (!m_Events.ContainsKey(eventKey))
        {
            std::unique_ptr<TimerEvent> event = m_Pool.Issue(eventKey, std::move(eventCallBack), eventType);
            event->MiscTime = miscTime;
            m_Events.Add(eventKey, std::move(event));
            ScheduleLocked();
            added = true;
        }
    }
    Post(marks);
    return added;
}

void TimerModule::DelTimer(const std::string& eventKey)
{
    if (eventKey.empty())
    {
        return;
    }
    Marks marks;
    {
        std::lock_guard guard(m_Mutex);
        CatchUpLocked(marks);
        if (m_Events.ContainsKey(eventKey))
        {
            RemoveLocked(eventKey);
            // The removed timer may have been the next one due, so the wake-up is worked out anew.
            ScheduleLocked();
        }
    }
    Post(marks);
}

void TimerModule::RemoveLocked(const std::string& key)
{
    // The key must be in the table, as the result of Find is used unchecked.
    std::unique_ptr<TimerEvent> removed = std::move(*m_Events.Find(key));
    m_Events.Remove(key);
    m_Pool.Delete(std::move(removed));
}

bool TimerModule::HasTimer(const std::string& eventKey) const
{
    std::lock_guard guard(m_Mutex);
    return m_Events.ContainsKey(eventKey);
}

void TimerModule::Tick()
{
    Marks marks;
    {
        std::lock_guard guard(m_Mutex);
        CatchUpLocked(marks);
        ScheduleLocked();
    }
    Post(marks);
}

void TimerModule::CatchUpLocked(Marks& marks)
{
    // Taking the ticks uses them up, so each is booked once, even when the period then makes the
    // method return early.
    const std::int64_t ticks = m_ThreadTime->TakeTicks();
    const std::int64_t period = m_Period.load();
    if (ticks <= 0 || period <= 0) // a period of 0 or less never makes a timer due
    {
        return;
    }
    // Each timer made due on its tick, in table order within a tick, as ticks one at a time would.
    std::vector<std::pair<std::int64_t, TimerMark>> due;
    for (auto& [key, event] : m_Events)
    {
        if (event->Paused)
        {
            continue;
        }
        const std::int64_t left = TicksLeft(*event, period);
        if (ticks < left)
        {
            event->ElapseTime += static_cast<int>(ticks * period);
            continue;
        }
        event->ElapseTime += static_cast<int>(left * period);
        // Pausing keeps the timer from becoming due a second time while its callback is pending.
        // Due tells DeleteFinished that the callback has not run yet.
        event->Paused = true;
        event->Due = true;
        due.push_back({left, {key, event->Serial}});
    }
    // With 5 ticks to book at a period of 10, a delay of 30 falls on tick 3 and one of 10 on tick
    // 1, so the second is marked first, whatever the table order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [tick, mark] : due)
    {
        marks.due.push_back(mark);
        // The lookup cannot fail, because the table has stayed locked since the mark was made.
        if (m_Events.Find(mark.key)->get()->EventType == TimerEventType::Once)
        {
            marks.over.push_back(mark);
        }
    }
}

void TimerModule::ScheduleLocked()
{
    const std::int64_t period = m_Period.load();
    // Paused timers ask for no tick, so with nothing left to count the source is told NoTick.
    std::int64_t next = ITimerTickSource::NoTick;
    for (auto& [key, event] : m_Events)
    {
        if (!event->Paused && period > 0)
        {
            next = std::min(next, TicksLeft(*event, period));
        }
    }
    m_ThreadTime->WakeAfter(next);
}

void TimerModule::Post(Marks& marks)
{
    // One lock at a time, and none while the table is held.
    if (!marks.due.empty())
    {
        // Due marks are queued before finished marks, so a queued finished mark never precedes its
        // own due mark.
        std::lock_guard guard(m_MutexTimerEnd);
        m_TimerEnd.insert(m_TimerEnd.end(), marks.due.begin(), marks.due.end());
    }
    if (!marks.over.empty())
    {
        std::lock_guard guard(m_MutexTimerOver);
        m_TimerOver.insert(m_TimerOver.end(), marks.over.begin(), marks.over.end());
    }
}

void TimerModule::OnUpdate()
{
    FireDue();
    DeleteFinished();
}

TimerModule::TimerEvent* TimerModule::Find(const TimerMark& mark)
{
    std::unique_ptr<TimerEvent>* event = m_Events.Find(mark.key);
    // The serial must match too: a timer deleted and added again under its key does not inherit
    // the old mark.
    return event != nullptr && (*event)->Serial == mark.serial ? event->get() : nullptr;
}

void TimerModule::FireDue()
{
    std::vector<TimerMark> due;
    {
        std::lock_guard guard(m_MutexTimerEnd);
        // Swapping empties the queue in one step, so marks made while callbacks run wait for a
        // later update. The batch is walked from the back, latest mark first.
        due.swap(m_TimerEnd);
    }
    for (size_t i = due.size(); i-- > 0;)
    {
        const TimerMark& mark = due[i];
        CallBack callback;
        {
            std::lock_guard guard(m_Mutex);
            if (TimerEvent* event = Find(mark))
            {
                callback = event->EventCallBack; // the callback may delete its own timer
            }
        }
        if (!callback)
        {
            continue;
        }
        try
        {
            // No lock is held here, so the callback may add or delete timers itself.
            callback(mark.key);
        }
        catch (...)
        {
            // This mark and the older ones not yet fired stay due, ahead of marks made since.
            std::lock_guard guard(m_MutexTimerEnd);
            m_TimerEnd.insert(m_TimerEnd.begin(), due.begin(),
                              due.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            throw;
        }
        Marks marks;
        {
            std::lock_guard guard(m_Mutex);
            // Books the ticks passed so far while the timer is still paused, so a repeating timer
            // counts its next round from the end of its callback.
            CatchUpLocked(marks);
            if (TimerEvent* event = Find(mark))
            {
                event->Due = false;
                event->ElapseTime = 0;
                // A one-shot timer stays paused, so it cannot become due again before
                // DeleteFinished removes it.
                if (event->EventType == TimerEventType::Repeat)
                {
                    event->Paused = false;
                    ScheduleLocked();
                }
            }
        }
        Post(marks);
    }
}

void TimerModule::DeleteFinished()
{
    std::vector<TimerMark> over;
    {
        std::lock_guard guard(m_MutexTimerOver);
        over.swap(m_TimerOver);
    }
    // A tick between this update's two takes may have marked a timer finished whose due mark missed the
    // first one; it is deleted at a later update, once its callback ran.
    std::vector<TimerMark> waiting;
    {
        std::lock_guard guard(m_Mutex);
        for (size_t i = over.size(); i-- > 0;)
        {
            if (TimerEvent* event = Find(over[i]))
            {
                if (event->Due)
                {
                    // The loop runs backwards, so inserting at the front restores the original
                    // order.
                    waiting.insert(waiting.begin(), over[i]);
                }
                else
                {
                    RemoveLocked(over[i].key);
                }
            }
        }
    }
    if (!waiting.empty())
    {
        std::lock_guard guard(m_MutexTimerOver);
        // Marks kept back go ahead of those queued in the meantime, which preserves the order of
        // age.
        m_TimerOver.insert(m_TimerOver.begin(), waiting.begin(), waiting.end());
    }
}

} // namespace CorvaFramework
