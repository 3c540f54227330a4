#pragma once

#include "framework/utility/GUIDUtility.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/PaceTimer.h"
#include "framework/utility/Pair.h"
#include "platform/runtime/Event.h"

#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaFramework::detail
{

// What every change-detecting holder shares: its name, the listeners of the whole holder, and the
// delivery of changes either at once or paced, one per tick of a repeating timer named after the holder.
// Listeners are (receiver, method) pairs or plain functions; the same one may stand twice and is then
// called twice; UnRegister removes its last entry. A holder's timer is removed when the holder is
// destroyed, so the timer never calls a destroyed holder. Main thread only.
template <class Record, class... Args> class ChangeNotifier
{
public:
    using OnDataChanged = void(Args...);

    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    const std::string& Key() const noexcept { return m_Key; }
    int GetDelayed() const noexcept { return m_DelayedMillisecond; }
    // Non-zero: changes queue and one is delivered per tick; only the first non-zero call (since
    // construction or Clear) sets the tick. 0: the queued changes are delivered now, oldest first, and
    // later ones at once; the timer goes on ticking idly.
    void SetDelayed(int millisecond);

    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Register(C* receiver, Method method)
    {
        m_AllNotify.Add(receiver, method);
        if constexpr (Platform::Runtime::WatchedReceiver<C>)
        {
            m_HasWatched = true;
        }
        Listen(Identity::Of(receiver, method), &CallMember<C, Method>);
        return true;
    }
    bool Register(OnDataChanged* function)
    {
        m_AllNotify.Add(function);
        Listen(Identity::Of(nullptr, function), &CallFunction);
        return true;
    }
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void UnRegister(C* receiver, Method method)
    {
        if (m_AllNotify.Remove(receiver, method))
        {
            Forget(Identity::Of(receiver, method));
        }
    }
    void UnRegister(OnDataChanged* function)
    {
        if (m_AllNotify.Remove(function))
        {
            Forget(Identity::Of(nullptr, function));
        }
    }

protected:
    // Calls the listeners of one change: the holder's ExcuteNotify on the holder it is given.
    using Execute = void (*)(ChangeNotifier& holder, Args... args);

    ChangeNotifier(std::string_view keyPrefix, int maxPoolCount, Execute execute);
    ~ChangeNotifier();

    // Delivers a change at once, or in paced mode queues it in a pooled record.
    void OnNotifyChanged(Args... args);
    void DropQueue() { m_DelayedQueue.clear(); }
    // Removes the timer, drops the queue and the whole-holder listeners, and delivers at once again.
    void ResetNotifier();
    // The timer's callback; the name is not looked at.
    void OnTimer(const std::string& key);
    // Reads false once the holder is destroyed: a delivery stops when a listener destroys the holder.
    std::shared_ptr<const bool> Life() const { return m_Alive; }
    // Calls the listeners of the whole holder. A holder mostly has one listener, told of every change
    // (a role's position, every frame): that one is called straight, without the event's call frame
    // and the three objects the event reaches it through; the event's rules give the same calls then.
    void NotifyAll(Args... args)
    {
        if (m_Only.call != nullptr)
        {
            const Listener only = m_Only;
            only.call(only.identity, args...);
            return;
        }
        m_AllNotify.Invoke(args...);
    }

private:
    using Identity = Platform::Runtime::Detail::HandlerIdentity;
    // One registration as the event holds it, and how to call it without the event.
    struct Listener
    {
        Identity identity;
        void (*call)(const Identity& identity, Args... args) = nullptr;
    };
    template <class C, class Method> static void CallMember(const Identity& identity, Args... args)
    {
        Method method;
        std::memcpy(&method, identity.bytes.data(), sizeof(Method));
        std::invoke(method, const_cast<C*>(static_cast<const C*>(identity.receiver)), args...);
    }
    static void CallFunction(const Identity& identity, Args... args)
    {
        OnDataChanged* function = nullptr;
        std::memcpy(&function, identity.bytes.data(), sizeof(function));
        function(args...);
    }
    void Listen(const Identity& identity, void (*call)(const Identity&, Args...))
    {
        m_Listeners.push_back({identity, call});
        ChooseOnly();
    }
    // The event takes away the last registration of the same listener; so does the copy.
    void Forget(const Identity& identity)
    {
        for (auto listener = m_Listeners.rbegin(); listener != m_Listeners.rend(); ++listener)
        {
            if (listener->identity.Matches(identity))
            {
                m_Listeners.erase(std::next(listener).base());
                break;
            }
        }
        ChooseOnly();
    }
    // A receiver that can die under its registration is the event's to skip and drop; after one, the
    // copy no longer follows the event and every change goes through the event.
    void ChooseOnly()
    {
        m_Only = m_Listeners.size() == 1 && !m_HasWatched ? m_Listeners.front() : Listener{};
    }

    // Change records: (key or position, old, new) in Pair3, (old, new) in Pair.
    template <class A, class B, class C> static void Fill(Pair3<A, B, C>& record, A a, B b, C c)
    {
        record.Value1 = std::move(a);
        record.Value2 = std::move(b);
        record.Value3 = std::move(c);
    }
    template <class A, class B> static void Fill(Pair<A, B>& record, A a, B b)
    {
        record.Key = std::move(a);
        record.Value = std::move(b);
    }
    template <class A, class B, class C> void Deliver(const Pair3<A, B, C>& record)
    {
        m_Execute(*this, record.Value1, record.Value2, record.Value3);
    }
    template <class A, class B> void Deliver(const Pair<A, B>& record)
    {
        m_Execute(*this, record.Key, record.Value);
    }

    const std::string m_Key;
    ObjectPool<Record> m_Pools;
    std::deque<std::shared_ptr<Record>> m_DelayedQueue;
    Platform::Runtime::Event<Args...> m_AllNotify;
    // The registrations of m_AllNotify in its order.
    std::vector<Listener> m_Listeners;
    bool m_HasWatched = false;
    bool m_HasTimer = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    // What a change at once reads, last: beside a holder's value, in one or two cache lines of a holder
    // that is set every frame (a role's position). m_Only is the listener called straight (no call: none).
    int m_DelayedMillisecond = 0;
    Execute m_Execute;
    Listener m_Only;
};

template <class Record, class... Args>
ChangeNotifier<Record, Args...>::ChangeNotifier(std::string_view keyPrefix, int maxPoolCount, Execute execute)
    : m_Key(std::string(keyPrefix) + GUIDUtility::Generate_String_16()), m_Pools(maxPoolCount),
      m_Execute(execute)
{
}

template <class Record, class... Args> ChangeNotifier<Record, Args...>::~ChangeNotifier()
{
    *m_Alive = false;
    if (m_HasTimer)
    {
        PaceTimer::Current().DelTimer(m_Key);
    }
}

template <class Record, class... Args> void ChangeNotifier<Record, Args...>::SetDelayed(int millisecond)
{
    m_DelayedMillisecond = millisecond;
    if (millisecond != 0)
    {
        if (!m_HasTimer)
        {
            m_HasTimer = PaceTimer::Current().AddRepeatTimer(
                m_Key, [this](const std::string& key) { OnTimer(key); }, millisecond);
        }
        return;
    }
    const auto life = Life();
    while (!m_DelayedQueue.empty())
    {
        const std::shared_ptr<Record> record = std::move(m_DelayedQueue.front());
        m_DelayedQueue.pop_front();
        Deliver(*record);
        if (!*life)
        {
            return;
        }
    }
}

template <class Record, class... Args> void ChangeNotifier<Record, Args...>::OnNotifyChanged(Args... args)
{
    if (m_DelayedMillisecond == 0)
    {
        m_Execute(*this, std::move(args)...);
        return;
    }
    std::shared_ptr<Record> record = m_Pools.New();
    Fill(*record, std::move(args)...);
    m_DelayedQueue.push_back(std::move(record));
}

template <class Record, class... Args> void ChangeNotifier<Record, Args...>::ResetNotifier()
{
    if (m_HasTimer)
    {
        m_HasTimer = false;
        PaceTimer::Current().DelTimer(m_Key);
    }
    m_DelayedQueue.clear();
    m_AllNotify.Clear();
    m_Listeners.clear();
    m_HasWatched = false;
    ChooseOnly();
    m_DelayedMillisecond = 0;
}

template <class Record, class... Args> void ChangeNotifier<Record, Args...>::OnTimer(const std::string&)
{
    if (m_DelayedQueue.empty())
    {
        return;
    }
    std::shared_ptr<Record> record = std::move(m_DelayedQueue.front());
    m_DelayedQueue.pop_front();
    const auto life = Life();
    Deliver(*record);
    if (*life)
    {
        m_Pools.Delete(std::move(record));
    }
}

} // namespace CorvaFramework::detail
