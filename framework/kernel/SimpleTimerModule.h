#pragma once
// Timers with whole-number keys and delays in whole seconds, swept once a second of game time by an
// engine invocation on a persistent behaviour. It exists before the framework does.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/base/SingletonBehaviour.h"
#include "framework/kernel/TimerEventPool.h"
#include "framework/kernel/TimerEventType.h"

namespace CorvaFramework
{

class SimpleTimerModule : public SingletonBehaviour<SimpleTimerModule>
{
public:
    using CallBack = std::function<void(int)>;

    struct TimerEvent
    {
        int EventKey = -1;
        CallBack EventCallBack;
        TimerEventType EventType = TimerEventType::None;
        int Time = 0;
        int ElapseTime = 0;
        // Tells this registration apart from a later one under the same key.
        uint64_t Serial = 0;

        void Initialization() { Reset(); }
        void Reset();
        void Release() { Reset(); }
    };

    // False for a delay below 1 or of INT32_MAX, type None, a missing callback, a key below 1 or one
    // already registered. The first accepted timer schedules the sweep.
    bool AddTimer(int eventKey, CallBack eventCallBack, int time, TimerEventType eventType);
    void DelTimer(int eventKey);
    bool HasTimer(int eventKey) const { return IndexOf(eventKey) >= 0; }

    // The once-a-second sweep, last entry first.
    void OnOneSecond();

private:
    int IndexOf(int eventKey) const;
    void RemoveAt(size_t index);

    TimerEventPool<TimerEvent> m_Pool;
    std::vector<int> m_EventKeys;
    std::vector<std::unique_ptr<TimerEvent>> m_Events;
};

} // namespace CorvaFramework
