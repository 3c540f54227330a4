#pragma once
// Timers with text keys and millisecond delays, counted on the main thread from the frames' game-time
// deltas, or their unscaled deltas for a timer that must run whatever the time scale. Callbacks run inside
// the frame update and never change the table during its sweep: additions wait in the pending lists and
// deletions are only marked, both applied at the next update.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/kernel/TimerEventPool.h"
#include "framework/kernel/TimerEventType.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

class FrameTimerModule : public Module
{
public:
    using CallBack = std::function<void(const std::string&)>;
    // Which frame delta a timer counts: game time (stops at a time scale of 0) or unscaled time.
    enum class Clock
    {
        Scaled,
        Unscaled,
    };

    struct TimerEvent
    {
        std::string EventKey;
        CallBack EventCallBack;
        TimerEventType EventType = TimerEventType::None;
        float SecTime = 0;
        float ElapseTime = 0;
        bool Paused = false;
        Clock CountedIn = Clock::Scaled;
        // Tells this registration apart from a later one under the same key.
        uint64_t Serial = 0;

        void Initialization();
        void Reset();
        void Release() { Reset(); }
    };

    FrameTimerModule();
    ~FrameTimerModule() override;

    static constexpr ModuleAttribute Attribute{ModuleType::FrameTimerModule};
    ModuleType Type() const override { return ModuleType::FrameTimerModule; }
    bool IsRunning() const { return m_IsRunning; }

    // False for a key that is registered and not marked for deletion, or pending; for an empty key, a
    // missing callback, a delay <= 0 or of INT32_MAX, or type None. The timer enters the table at the
    // start of the next update.
    bool AddTimer(const std::string& eventKey, CallBack eventCallBack, int miscTime, TimerEventType eventType,
                  Clock clock = Clock::Scaled);
    // Pauses a registered timer and marks it for deletion; a pending addition is dropped.
    void DelTimer(const std::string& eventKey);
    bool HasTimer(const std::string& eventKey) const { return m_Events.ContainsKey(eventKey); }

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnStop() override;
    void OnRelease() override;
    void OnUpdate() override;

private:
    // Removes the registration the mark was made for and gives its event back to the pool.
    void Delelte(const TimerMark& mark);
    bool IsMarkedForDeletion(const std::string& key, uint64_t serial) const;
    void Sweep(float deltaTime, float unscaledDeltaTime);

    bool m_IsRunning = false;
    Platform::Runtime::OrderedDictionary<std::string, std::unique_ptr<TimerEvent>> m_Events;
    TimerEventPool<TimerEvent> m_Pool;
    std::vector<std::unique_ptr<TimerEvent>> m_AddTimers;
    std::vector<std::string> m_EventName;
    // Membership of m_EventName, so a burst of additions in one frame stays linear.
    std::unordered_set<std::string> m_PendingNames;
    std::vector<TimerMark> m_TimerOver;
};

} // namespace CorvaFramework
