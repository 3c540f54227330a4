#pragma once
// The framework message bus: handlers register for an id; Send queues a message that a frame routine
// delivers (at most the profiler's message budget per frame), SendImmediate delivers inside the call.
// Send is the one operation other threads may use; everything else runs on the main thread.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/MessageIds.h"
#include "framework/message/OnMessage.h"

namespace CorvaFramework
{

// An id enumeration of the bus (FM, UM, CorvaGame::GM, CorvaGame::NOTIFY).
template <class E>
concept MessageIdEnum = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, int32_t>;

class MessageModule : public Module
{
public:
    MessageModule();
    ~MessageModule() override;

    static constexpr ModuleAttribute Attribute{ModuleType::MessageModule};
    ModuleType Type() const override { return ModuleType::MessageModule; }

    // Appends the handler (duplicates allowed; each is called once per registration). An empty
    // handler only creates the id's entry. Always true.
    bool Register(int32_t id, OnMessage call);
    // Removes the last registration equal to `call`; the id's entry stays, possibly empty.
    void UnRegister(int32_t id, const OnMessage& call);
    // True while the id has an entry, also an empty one.
    bool IsRegister(int32_t id) const;

    // Any thread. Dropped while paused with queuing off, and for an id without an entry.
    void Send(int32_t id, std::vector<Boxed> args);
    template <class... A>
    requires(BusValue<A&&>&&...) void Send(int32_t id, A&&... args)
    {
        Enqueue(BaseMessage::CreateByValues(id, std::forward<A>(args)...));
    }
    // Delivers now, ahead of everything queued; a handler's exception is logged, not passed on.
    void SendImmediate(int32_t id, std::vector<Boxed> args);
    template <class... A>
    requires(BusValue<A&&>&&...) void SendImmediate(int32_t id, A&&... args)
    {
        DeliverImmediate(BaseMessage::CreateByValues(id, std::forward<A>(args)...));
    }

    // The enumeration forms do the same with the id's number. UM ids are sent as plain numbers.
    template <MessageIdEnum E> bool Register(E id, OnMessage call)
    {
        return Register(Number(id), std::move(call));
    }
    template <MessageIdEnum E> void UnRegister(E id, const OnMessage& call) { UnRegister(Number(id), call); }
    template <MessageIdEnum E> bool IsRegister(E id) const { return IsRegister(Number(id)); }
    template <MessageIdEnum E, class... A>
    requires(!std::same_as<E, UM>) void Send(E id, A&&... args)
    {
        Send(Number(id), std::forward<A>(args)...);
    }
    template <MessageIdEnum E, class... A>
    requires(!std::same_as<E, UM>) void SendImmediate(E id, A&&... args)
    {
        SendImmediate(Number(id), std::forward<A>(args)...);
    }

    // true: paused but still queuing and delivering; false: queued sends are dropped until Resume.
    void Pause(bool block);
    void Resume();
    bool IsPause() const;
    // Releases every queued message undelivered.
    void ClearWaitingWork();

    // Messages waiting for delivery (any thread).
    size_t WaitingCount() const;

    // The per-frame delivery budget; the profiler installs its message budget (default: 1000).
    static void SetBudgetSource(std::function<int()> source);

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnReset() override;

private:
    using HandlerList = std::vector<OnMessage>;

    // The queue's lock. It is held only for a push or a move of pointers, so taking it is one atomic
    // exchange and letting go a plain store; a thread that finds it held spins briefly, then yields.
    class QueueLock
    {
    public:
        void lock() noexcept
        {
            while (m_Held.exchange(true, std::memory_order_acquire))
            {
                WaitWhileHeld();
            }
        }
        void unlock() noexcept { m_Held.store(false, std::memory_order_release); }

    private:
        void WaitWhileHeld() const noexcept;

        std::atomic<bool> m_Held{false};
    };

    template <class E> static int32_t Number(E id) { return static_cast<int32_t>(id); }

    // Queues a made message, or drops it (paused with queuing off, or an id without an entry).
    void Enqueue(BaseMessage::Ptr message);
    Platform::Routine OnAssign();
    // Owner thread only: the id has an entry.
    bool IsRegisterOnOwner(int32_t id);
    // Owner thread only, after every write of the table.
    void DropCachedHandlers();
    // The entry's list for changing in place when nothing but the table holds it; else nullptr. Under
    // the table lock.
    static HandlerList* Unshared(const std::shared_ptr<const HandlerList>& entry);
    // The id's handlers as they stand now, kept alive by `held` (assigned only when it holds another
    // list, so a run of one id's messages shares one hold); none without an entry. Main thread only.
    const HandlerList* Handlers(int32_t id, std::shared_ptr<const HandlerList>& held);
    // Calls the id's handlers in registration order, then releases the message.
    void DeliverImmediate(BaseMessage::Ptr message);
    // Calls the handlers in order; a failing one costs the rest of them. A queued delivery logs the
    // failure as two error lines, an immediate one as an exception entry.
    static void CallHandlers(const HandlerList& handlers, const BaseMessage& message, bool queued);

    std::atomic<int32_t> m_PauseMask{1};
    // The thread that made the bus: the one that registers and delivers.
    const std::thread::id m_Owner = std::this_thread::get_id();
    mutable QueueLock m_QueueLock;
    // The waiting messages are those from m_QueueHead on; a frame that takes them all swaps the vector
    // with the empty batch, so neither allocates once both have grown.
    std::vector<BaseMessage::Ptr> m_WaitAssignQueus;
    size_t m_QueueHead = 0;
    // This frame's deliveries, taken from the queue under one lock; what is not delivered yet still
    // counts as waiting and goes with ClearWaitingWork.
    std::vector<BaseMessage::Ptr> m_Batch;
    size_t m_BatchNext = 0;
    std::atomic<size_t> m_BatchLeft{0};
    // This frame's delivered messages, reset as each delivery ends and returned to their pools at once.
    BaseMessage::Returns m_Delivered;
    // Written on the main thread only, read by Send on any thread. A delivery keeps the list it started
    // with, so handlers may register and unregister while it runs.
    mutable std::shared_mutex m_TableLock;
    std::unordered_map<int32_t, std::shared_ptr<const HandlerList>> m_MessageReceives;
    // The owner's last look-ups, since messages come in runs of one id: an id known to have an entry
    // (entries go only with a reset) and the handlers last delivered to (dropped at every table write).
    int32_t m_KnownId = BaseMessage::NoMessageId;
    int32_t m_CachedId = BaseMessage::NoMessageId;
    std::shared_ptr<const HandlerList> m_CachedHandlers;
    Platform::RoutineHandle m_Assign;
};

} // namespace CorvaFramework
