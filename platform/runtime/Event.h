#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/ReceiverWatch.h"

namespace Platform::Runtime
{

// Names one subscription, so a handler without an identity of its own (a lambda) can be removed again.
struct EventToken
{
    std::uint64_t id = 0;

    bool IsValid() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

namespace Detail
{

// What makes two handlers "the same" for removal by equality: the receiver and its method, or a plain
// function. Lambdas have no identity and are removed by token only.
struct HandlerIdentity
{
    const void* receiver = nullptr;
    const std::type_info* type = nullptr; // of the member or function pointer; null: no identity
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class Pointer> static HandlerIdentity Of(const void* receiver, Pointer pointer);
    bool Matches(const HandlerIdentity& other) const;
};

// The untyped half of Event: the subscription list and the rules for changing it during a call.
class EventList
{
public:
    struct Subscription
    {
        virtual ~Subscription() = default;
        HandlerIdentity identity;
        // A receiver that can die first: once it has, the subscription is skipped and removed.
        ReceiverWatch watch;
        std::uint64_t token = 0;
        bool active = true;

        bool Live() const { return active && watch.Alive(); }
    };

    // Marks a call in progress. Removals during a call only deactivate subscriptions, so none is
    // destroyed while it runs and indices stay valid; the list is compacted when the outermost call ends.
    class CallScope
    {
    public:
        explicit CallScope(EventList& list);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

        // The subscriptions present when the call started; later ones wait for the next call.
        std::size_t Size() const { return m_size; }

    private:
        EventList& m_list;
        std::size_t m_size;
    };

    EventToken Append(std::unique_ptr<Subscription> subscription);
    bool RemoveLast(const HandlerIdentity& identity);
    bool Remove(EventToken token);
    void Clear();
    int Count() const;

    Subscription& At(std::size_t index) const { return *m_subscriptions[index]; }
    // The subscription at `index` is not called again (its receiver is gone).
    void Drop(std::size_t index) { Deactivate(index); }
    bool IsDetached() const { return m_detached; }
    // The owning event is gone: calls still running stop at their next handler, and the last of them
    // deletes the list; with none running it goes at once. Running calls keep the list without a
    // shared count, so a call costs no atomic operation.
    static void Release(EventList* list);

private:
    void Deactivate(std::size_t index);
    void Compact();

    std::vector<std::unique_ptr<Subscription>> m_subscriptions;
    std::uint64_t m_nextToken = 1;
    int m_callDepth = 0;
    bool m_hasInactive = false;
    bool m_detached = false;
};

} // namespace Detail

// A multicast event with C#'s semantics: handlers run in subscription order; a handler added twice runs
// twice; removal by equality takes away the last matching subscription. Removal by equality identifies a
// member handler by (receiver, method) and a plain function by its address; lambdas are removed by the
// token Add returns. A member handler whose receiver can be destroyed under it (an engine object: see
// ReceiverWatch) is skipped and removed once the receiver is gone, and no longer counted.
//
// Invoke runs over the handlers subscribed when it starts, so handlers may add or remove handlers (their
// own included) or destroy the event's owner while it runs. Unlike a C# delegate snapshot, a handler removed
// during the call is not called any more: its receiver may already be gone. Not thread-safe.
template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& other) noexcept : m_list(std::exchange(other.m_list, nullptr)) {}
    Event& operator=(Event&& other) noexcept;
    ~Event();

    // Any callable; remove it again with the token.
    template <class F> EventToken Add(F&& handler) requires std::invocable<F&, Args...>;
    // A method of `receiver`; Remove(receiver, method) takes it away again.
    template <class C, class Method>
    EventToken Add(C* receiver, Method method) requires std::is_member_function_pointer_v<Method>;
    // A plain function; Remove(function) takes it away again.
    EventToken Add(void (*function)(Args...));

    bool Remove(EventToken token);
    template <class C, class Method>
    bool Remove(C* receiver, Method method) requires std::is_member_function_pointer_v<Method>;
    bool Remove(void (*function)(Args...));
    void Clear();

    int Count() const { return m_list ? m_list->Count() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const;
    void operator()(Args... args) const { Invoke(args...); }

private:
    // A member handler is called straight from its identity (receiver and method), without a
    // std::function around it: one object fewer to reach per call.
    using MemberCall = void (*)(const Detail::HandlerIdentity& identity, Args... args);
    struct Subscription : Detail::EventList::Subscription
    {
        Handler handler;
        MemberCall member = nullptr;
    };
    template <class C, class Method> static void CallMember(const Detail::HandlerIdentity& identity, Args... args);

    EventToken Append(Handler handler, MemberCall member, Detail::HandlerIdentity identity,
                      ReceiverWatch watch = {});

    // Owned; a running call keeps it past this event's end (see EventList::Release).
    Detail::EventList* m_list = nullptr;
};

// ---- Implementation -----------------------------------------------------------------------------------

template <class Pointer>
Detail::HandlerIdentity Detail::HandlerIdentity::Of(const void* receiver, Pointer pointer)
{
    static_assert(sizeof(Pointer) <= sizeof(HandlerIdentity::bytes), "unexpected member pointer size");
    HandlerIdentity identity;
    identity.receiver = receiver;
    identity.type = &typeid(Pointer);
    std::memcpy(identity.bytes.data(), &pointer, sizeof(Pointer));
    return identity;
}

template <class... Args> Event<Args...>& Event<Args...>::operator=(Event&& other) noexcept
{
    if (this != &other)
    {
        Detail::EventList::Release(std::exchange(m_list, std::exchange(other.m_list, nullptr)));
    }
    return *this;
}

template <class... Args> Event<Args...>::~Event()
{
    Detail::EventList::Release(m_list);
}

template <class... Args>
template <class F>
EventToken Event<Args...>::Add(F&& handler) requires std::invocable<F&, Args...>
{
    return Append(Handler(std::forward<F>(handler)), nullptr, {});
}

template <class... Args>
template <class C, class Method>
EventToken Event<Args...>::Add(C* receiver, Method method) requires std::is_member_function_pointer_v<Method>
{
    ReceiverWatch watch;
    if constexpr (WatchedReceiver<C>)
    {
        watch = EventReceiverWatch(*receiver);
    }
    return Append(nullptr, &CallMember<C, Method>, Detail::HandlerIdentity::Of(receiver, method), std::move(watch));
}

template <class... Args>
template <class C, class Method>
void Event<Args...>::CallMember(const Detail::HandlerIdentity& identity, Args... args)
{
    Method method;
    std::memcpy(&method, identity.bytes.data(), sizeof(Method));
    C* receiver = const_cast<C*>(static_cast<const C*>(identity.receiver));
    std::invoke(method, receiver, args...);
}

template <class... Args> EventToken Event<Args...>::Add(void (*function)(Args...))
{
    return Append(Handler(function), nullptr, Detail::HandlerIdentity::Of(nullptr, function));
}

template <class... Args> bool Event<Args...>::Remove(EventToken token)
{
    return m_list && m_list->Remove(token);
}

template <class... Args>
template <class C, class Method>
bool Event<Args...>::Remove(C* receiver, Method method) requires std::is_member_function_pointer_v<Method>
{
    return m_list && m_list->RemoveLast(Detail::HandlerIdentity::Of(receiver, method));
}

template <class... Args> bool Event<Args...>::Remove(void (*function)(Args...))
{
    return m_list && m_list->RemoveLast(Detail::HandlerIdentity::Of(nullptr, function));
}

template <class... Args> void Event<Args...>::Clear()
{
    if (m_list)
    {
        m_list->Clear();
    }
}

template <class... Args> void Event<Args...>::Invoke(Args... args) const
{
    if (!m_list)
    {
        return;
    }
    Detail::EventList* const list = m_list;
    Detail::EventList::CallScope scope(*list);
    for (std::size_t i = 0; i < scope.Size() && !list->IsDetached(); ++i)
    {
        auto& subscription = static_cast<Subscription&>(list->At(i));
        if (!subscription.active)
        {
            continue;
        }
        if (!subscription.watch.Alive())
        {
            list->Drop(i);
            continue;
        }
        if (subscription.member != nullptr)
        {
            subscription.member(subscription.identity, args...);
        }
        else
        {
            subscription.handler(args...);
        }
    }
}

template <class... Args>
EventToken Event<Args...>::Append(Handler handler, MemberCall member, Detail::HandlerIdentity identity,
                                  ReceiverWatch watch)
{
    if (!m_list)
    {
        m_list = new Detail::EventList();
    }
    auto subscription = std::make_unique<Subscription>();
    subscription->handler = std::move(handler);
    subscription->member = member;
    subscription->identity = identity;
    subscription->watch = std::move(watch);
    return m_list->Append(std::move(subscription));
}

} // namespace Platform::Runtime
