#include "framework/kernel/TimerModule.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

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
    Stop();
    std::lock_guard guard(m_Mutex);
    m_Pool.DeleteAll(m_Events);
}

void TimerModule::SetPeriod(int period)
{
    m_Period.store(period);
    if (m_Ticking)
    {
        m_ThreadTime->Stop();
        StartTicking();
    }
}

bool TimerModule::AddTimer(const std::string& eventKey, CallBack eventCallBack, int miscTime,
                           TimerEventType eventType)
{
    if (eventKey.empty() || !IsTimerAccepted(eventCallBack, miscTime, eventType))
    {
        return false;
    }
    std::lock_guard guard(m_Mutex);
    if (m_Events.ContainsKey(eventKey))
    {
        return false;
    }
    std::unique_ptr<TimerEvent> event = m_Pool.Issue(eventKey, std::move(eventCallBack), eventType);
    event->MiscTime = miscTime;
    m_Events.Add(eventKey, std::move(event));
    return true;
}

void TimerModule::DelTimer(const std::string& eventKey)
{
    if (eventKey.empty())
    {
        return;
    }
    std::lock_guard guard(m_Mutex);
    if (m_Events.ContainsKey(eventKey))
    {
        RemoveLocked(eventKey);
    }
}

void TimerModule::RemoveLocked(const std::string& key)
{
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
    std::vector<TimerMark> due;
    std::vector<TimerMark> over;
    const int period = m_Period.load();
    {
        std::lock_guard guard(m_Mutex);
        for (auto& [key, event] : m_Events)
        {
            if (event->Paused)
            {
                continue;
            }
            event->ElapseTime += period;
            if (event->ElapseTime >= event->MiscTime)
            {
                event->Paused = true;
                event->Due = true;
                due.push_back({key, event->Serial});
                if (event->EventType == TimerEventType::Once)
                {
                    over.push_back({key, event->Serial});
                }
            }
        }
    }
    // One lock at a time, and none while the table is held.
    if (!due.empty())
    {
        std::lock_guard guard(m_MutexTimerEnd);
        m_TimerEnd.insert(m_TimerEnd.end(), due.begin(), due.end());
    }
    if (!over.empty())
    {
        std::lock_guard guard(m_MutexTimerOver);
        m_TimerOver.insert(m_TimerOver.end(), over.begin(), over.end());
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
    return event != nullptr && (*event)->Serial == mark.serial ? event->get() : nullptr;
}

void TimerModule::FireDue()
{
    std::vector<TimerMark> due;
    {
        std::lock_guard guard(m_MutexTimerEnd);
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
        std::lock_guard guard(m_Mutex);
        if (TimerEvent* event = Find(mark))
        {
            event->Due = false;
            event->ElapseTime = 0;
            if (event->EventType == TimerEventType::Repeat)
            {
                event->Paused = false;
            }
        }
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
        m_TimerOver.insert(m_TimerOver.begin(), waiting.begin(), waiting.end());
    }
}

} // namespace CorvaFramework
