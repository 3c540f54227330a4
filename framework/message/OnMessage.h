#pragma once
// A handler of the message bus. It is bound to a receiver and a method, and two handlers are equal when
// they call the same method on the same receiver, so a handler built afresh for UnRegister finds the
// one that Register stored.

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "framework/message/BaseMessage.h"
#include "platform/runtime/Event.h"

namespace CorvaFramework
{

class OnMessage
{
public:
    using Function = std::function<void(const BaseMessage&)>;

    // The empty handler: registering it only creates the id's entry.
    OnMessage() = default;
    OnMessage(std::nullptr_t) {}

    template <class C, class R>
    requires std::is_base_of_v<R, C> OnMessage(C* receiver, void (R::*method)(const BaseMessage&))
        : m_Invoke(&CallMethod<R>), m_Target(static_cast<R*>(receiver)),
          m_Identity(Identity::Of(static_cast<const void*>(receiver), method))
    {
    }
    OnMessage(void (*function)(const BaseMessage&))
        : m_Invoke(function ? &CallFunction : nullptr), m_Call(function),
          m_Identity(Identity::Of(nullptr, function))
    {
    }
    // Any callable on behalf of `owner`; equal to another one made by the same expression for the same
    // owner (a lambda's type names its expression).
    template <class F>
    requires std::is_invocable_v<F&, const BaseMessage&> OnMessage(const void* owner, F callable)
        : m_Call(std::move(callable))
    {
        m_Invoke = m_Call ? &CallFunction : nullptr;
        m_Identity.receiver = owner;
        m_Identity.type = &typeid(F);
    }

    explicit operator bool() const { return m_Invoke != nullptr; }
    void operator()(const BaseMessage& message) const
    {
        if (m_Invoke == nullptr)
        {
            throw std::bad_function_call();
        }
        m_Invoke(*this, message);
    }

    friend bool operator==(const OnMessage& a, const OnMessage& b)
    {
        return a.m_Identity.Matches(b.m_Identity);
    }

private:
    using Identity = Platform::Runtime::Detail::HandlerIdentity;

    // A method is called straight from the pointer its identity keeps, without a function wrapper.
    template <class R> static void CallMethod(const OnMessage& self, const BaseMessage& message)
    {
        void (R::*method)(const BaseMessage&);
        std::memcpy(&method, self.m_Identity.bytes.data(), sizeof(method));
        (static_cast<R*>(self.m_Target)->*method)(message);
    }
    static void CallFunction(const OnMessage& self, const BaseMessage& message) { self.m_Call(message); }

    void (*m_Invoke)(const OnMessage&, const BaseMessage&) = nullptr;
    void* m_Target = nullptr; // the receiver as the method's class
    Function m_Call;
    Identity m_Identity;
};

} // namespace CorvaFramework
