#pragma once

#include "framework/utility/GUIDUtility.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/PaceTimer.h"
#include "framework/utility/Pair.h"
#include "platform/runtime/Event.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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
        return true;
    }
    bool Register(OnDataChanged* function)
    {
        m_AllNotify.Add(function);
        return true;
    }
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void UnRegister(C* receiver, Method method) { m_AllNotify.Remove(receiver, method); }
    void UnRegister(OnDataChanged* function) { m_AllNotify.Remove(function); }

protected:
    // Calls the listeners of one change (the holder's ExcuteNotify).
    using Execute = std::function<void(Args...)>;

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

    Platform::Runtime::Event<Args...> m_AllNotify;

private:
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
        m_Execute(record.Value1, record.Value2, record.Value3);
    }
    template <class A, class B> void Deliver(const Pair<A, B>& record)
    {
        m_Execute(record.Key, record.Value);
    }

    const std::string m_Key;
    int m_DelayedMillisecond = 0;
    ObjectPool<Record> m_Pools;
    std::deque<std::shared_ptr<Record>> m_DelayedQueue;
    Execute m_Execute;
    bool m_HasTimer = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

template <class Record, class... Args>
ChangeNotifier<Record, Args...>::ChangeNotifier(std::string_view keyPrefix, int maxPoolCount, Execute execute)
    : m_Key(std::string(keyPrefix) + GUIDUtility::Generate_String_16()), m_Pools(maxPoolCount),
      m_Execute(std::move(execute))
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
        m_Execute(std::move(args)...);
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
