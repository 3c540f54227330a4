#pragma once
// Timers with text keys and millisecond delays, counted by a periodic tick on a worker thread (which only
// marks timers due); their callbacks run on the main thread in the module's frame update.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/kernel/TimerEventPool.h"
#include "framework/kernel/TimerEventType.h"
#include "framework/kernel/TimerTickSource.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

class TimerModule : public Module
{
public:
    using CallBack = std::function<void(const std::string&)>;

    struct TimerEvent
    {
        std::string EventKey;
        CallBack EventCallBack;
        TimerEventType EventType = TimerEventType::None;
        int MiscTime = 0;
        int ElapseTime = 0;
        bool Paused = false;
        // Marked due by a tick and its callback not yet run; a Once timer is not deleted before it ran.
        bool Due = false;
        // Tells this registration apart from a later one under the same key.
        uint64_t Serial = 0;

        void Initialization();
        void Reset();
        void Release() { Reset(); }
    };

    // The client's tick thread.
    TimerModule();
    // Ticks from `source` (tests drive a ManualTickSource).
    explicit TimerModule(std::unique_ptr<ITimerTickSource> source);
    ~TimerModule() override;

    static constexpr ModuleAttribute Attribute{ModuleType::TimerModule};
    ModuleType Type() const override { return ModuleType::TimerModule; }
    bool IsRunning() const { return m_IsRunning; }

    // False for a registered or empty key, a missing callback, a delay <= 0 or of INT32_MAX, or type None.
    bool AddTimer(const std::string& eventKey, CallBack eventCallBack, int miscTime,
                  TimerEventType eventType);
    void DelTimer(const std::string& eventKey);
    // While running, re-arms the tick: one at once, then every `period` ms.
    void SetPeriod(int period);
    int Period() const { return m_Period.load(); }
    bool HasTimer(const std::string& eventKey) const;

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnStop() override;
    void OnRelease() override;
    // Fires the due timers (newest mark first), then deletes the finished ones.
    void OnUpdate() override;

private:
    // Marks made while the table is held, posted to the lists once it is let go.
    struct Marks
    {
        std::vector<TimerMark> due;
        std::vector<TimerMark> over;
    };

    void Tick();
    // Counts the ticks passed since the last take on the table: the table lock is held.
    void CatchUpLocked(Marks& marks);
    // Tells the tick source the next tick that can make a timer due; the table lock is held.
    void ScheduleLocked();
    void Post(Marks& marks);
    void FireDue();
    void DeleteFinished();
    // The registered event under the key when it is still the one the mark was made for.
    TimerEvent* Find(const TimerMark& mark);
    // Gives the registered key's event back to the pool; the table lock is held.
    void RemoveLocked(const std::string& key);
    void StartTicking();

    bool m_IsRunning = false;
    std::atomic<int> m_Period{100};
    std::unique_ptr<ITimerTickSource> m_ThreadTime;
    bool m_Ticking = false;
    Platform::Runtime::OrderedDictionary<std::string, std::unique_ptr<TimerEvent>> m_Events;
    TimerEventPool<TimerEvent> m_Pool;
    mutable std::mutex m_Mutex;
    std::mutex m_MutexTimerEnd;
    std::mutex m_MutexTimerOver;
    std::vector<TimerMark> m_TimerEnd;
    std::vector<TimerMark> m_TimerOver;
};

} // namespace CorvaFramework
