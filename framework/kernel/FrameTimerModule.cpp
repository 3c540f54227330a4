/*
 * Fires keyed callbacks from the frame update after a counted delay, once or repeatedly. AddTimer
 * parks a new event in two lists that stay index for index in step, and DelTimer marks a
 * registered one by key and serial. OnUpdate applies the marks first, moves parked events into the
 * table second and sweeps last, so a timer added between updates counts the whole delta of the
 * next one.
 */
#include "framework/kernel/FrameTimerModule.h"

#include <algorithm>

#include "framework/kernel/Modules.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

FrameTimerModule* Modules::FrameTimer()
{
    return CallCondition<FrameTimerModule>(ModuleType::FrameTimerModule);
}

void FrameTimerModule::TimerEvent::Initialization()
{
    ElapseTime = 0;
    Paused = false;
    CountedIn = Clock::Scaled;
}

void FrameTimerModule::TimerEvent::Reset()
{
    EventKey.clear();
    EventCallBack = nullptr;
    EventType = TimerEventType::None;
    SecTime = 0;
    ElapseTime = 0;
    Paused = false;
    CountedIn = Clock::Scaled;
    Serial = 0;
}

FrameTimerModule::FrameTimerModule() = default;
FrameTimerModule::~FrameTimerModule() = default;

bool FrameTimerModule::OnInitialization()
{
    m_IsRunning = false;
    return true;
}

Platform::Routine FrameTimerModule::OnStart()
{
    m_IsRunning = true;
    co_await Platform::NextFrame{};
}

void FrameTimerModule::OnStop()
{
    m_IsRunning = false;
}

void FrameTimerModule::OnRelease()
{
    if (!m_IsRunning)
    {
        return;
    }
    Stop();
    m_Pool.DeleteAll(m_Events);
}

// The serial must match too, so a mark left for an earlier timer does not make its successor under
// the same key look deleted.
bool FrameTimerModule::IsMarkedForDeletion(const std::string& key, uint64_t serial) const
{
    return std::any_of(m_TimerOver.begin(), m_TimerOver.end(),
                       [&](const TimerMark& mark) { return mark.key == key && mark.serial == serial; });
}

bool FrameTimerModule::AddTimer(const std::string& eventKey, CallBack eventCallBack, int miscTime,
                                TimerEventType eventType, Clock clock)
{
    if (eventKey.empty() || !IsTimerAccepted(eventCallBack, miscTime, eventType))
    {
        return false;
    }
    // A key whose timer is already marked may be added again at once; the old event leaves the
    // table before the new one enters.
    if (const std::unique_ptr<TimerEvent>* registered = m_Events.Find(eventKey);
        registered != nullptr && !IsMarkedForDeletion(eventKey, (*registered)->Serial))
    {
        return false;
    }
    if (m_PendingNames.count(eventKey) != 0)
    {
        return false;
    }
    std::unique_ptr<TimerEvent> event = m_Pool.Issue(eventKey, std::move(eventCallBack), eventType);
    // Milliseconds to seconds, the unit of the frame deltas: 250 becomes 0.25.
    event->SecTime = static_cast<float>(miscTime) * 0.001f;
    event->CountedIn = clock;
    m_AddTimers.push_back(std::move(event));
    m_EventName.push_back(eventKey);
    m_PendingNames.insert(eventKey);
    return true;
}

void FrameTimerModule::DelTimer(const std::string& eventKey)
{
    if (eventKey.empty())
    {
        return;
    }
    if (std::unique_ptr<TimerEvent>* registered = m_Events.Find(eventKey))
    {
        TimerEvent& event = **registered;
        event.Paused = true;
        if (!IsMarkedForDeletion(eventKey, event.Serial))
        {
            m_TimerOver.push_back({eventKey, event.Serial});
        }
    }
    // Also reached after marking a registered timer, because a re-addition under the same key may
    // be waiting.
    if (m_PendingNames.erase(eventKey) == 0)
    {
        return;
    }
    auto pending = std::find(m_EventName.begin(), m_EventName.end(), eventKey);
    if (pending != m_EventName.end())
    {
        const auto index = pending - m_EventName.begin();
        m_Pool.Delete(std::move(m_AddTimers[static_cast<size_t>(index)]));
        m_AddTimers.erase(m_AddTimers.begin() + index);
        m_EventName.erase(pending);
    }
}

void FrameTimerModule::Delelte(const TimerMark& mark)
{
    std::unique_ptr<TimerEvent>* registered = m_Events.Find(mark.key);
    // A timer can be marked twice, by DelTimer inside a callback and again by the sweep; the
    // second mark finds no entry or another serial.
    if (registered == nullptr || (*registered)->Serial != mark.serial)
    {
        return;
    }
    std::unique_ptr<TimerEvent> removed = std::move(*registered);
    m_Events.Remove(mark.key);
    m_Pool.Delete(std::move(removed));
}

void FrameTimerModule::OnUpdate()
{
    if (!m_IsRunning)
    {
        return;
    }
    std::vector<TimerMark> over;
    over.swap(m_TimerOver);
    for (size_t i = over.size(); i-- > 0;)
    {
        Delelte(over[i]);
    }
    for (size_t i = 0; i < m_AddTimers.size(); ++i)
    {
        m_Events.Set(m_EventName[i], std::move(m_AddTimers[i]));
    }
    m_AddTimers.clear();
    m_EventName.clear();
    m_PendingNames.clear();
    Sweep(Platform::Engine::Time::DeltaTime(), Platform::Engine::Time::UnscaledDeltaTime());
}

void FrameTimerModule::Sweep(float deltaTime, float unscaledDeltaTime)
{
    // Callbacks add only to the pending lists and delete only by marking, so the table keeps its shape.
    for (auto& [key, event] : m_Events)
    {
        if (event->Paused)
        {
            m_TimerOver.push_back({key, event->Serial});
            continue;
        }
        event->ElapseTime += event->CountedIn == Clock::Unscaled ? unscaledDeltaTime : deltaTime;
        if (event->ElapseTime < event->SecTime)
        {
            continue;
        }
        const bool once = event->EventType == TimerEventType::Once;
        if (once)
        {
            // Paused before the call, so a callback that throws is not fired again. The mark comes
            // after the call, so re-adding the key inside the callback fails unless DelTimer ran
            // first.
            event->Paused = true;
        }
        event->EventCallBack(key);
        // Subtracting keeps the overshoot: a repeating 0.1 s timer reached at 0.12 restarts from
        // 0.02. It fires at most once per sweep, so 0.25 leaves 0.15 and it fires again next
        // frame.
        event->ElapseTime -= event->SecTime;
        if (once)
        {
            m_TimerOver.push_back({key, event->Serial});
        }
    }
}

} // namespace CorvaFramework
