#pragma once
// The callbacks of the role action elements, and the five action kinds that only keep a running flag and
// a callback list: executing them does nothing and nothing adds them to a role yet.

#include "game/role/core/RoleElement.h"
#include "platform/runtime/Event.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaGame
{

class ShowActionCamera;
class ShowActionSound;
class ShowActionUI;
class ShowActionLight;
class ShowActionTranslucent;

// A callback that can be found again for removal: a method of a receiver equals every callback made from
// the same receiver and method, any other callable only its own copies.
template <class... Args> class RoleActionCallback
{
public:
    RoleActionCallback() = default;
    RoleActionCallback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, RoleActionCallback> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::invocable<F&, Args...>)
    RoleActionCallback(F call) : m_Call(std::move(call)), m_Token(NextToken())
    {
    }
    template <class C> RoleActionCallback(C* receiver, void (C::*method)(Args...))
        : m_Call([receiver, method](Args... args) { (receiver->*method)(args...); }),
          m_Identity(Platform::Runtime::Detail::HandlerIdentity::Of(receiver, method))
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_Call); }
    void operator()(Args... args) const { m_Call(args...); }

    friend bool operator==(const RoleActionCallback& a, const RoleActionCallback& b)
    {
        if (!a || !b)
        {
            return false;
        }
        return a.m_Token != 0 ? a.m_Token == b.m_Token : a.m_Identity.Matches(b.m_Identity);
    }

private:
    static uint64_t NextToken()
    {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }

    std::function<void(Args...)> m_Call;
    uint64_t m_Token = 0;
    Platform::Runtime::Detail::HandlerIdentity m_Identity;
};

// Called with the element that ends.
using OnActionPlayEnd = RoleActionCallback<RoleElement*>;
using OnSoundPlayEnd = RoleActionCallback<RoleElement*>;
using OnUIChangeEnd = RoleActionCallback<RoleElement*>;
using OnActionLightEnd = RoleActionCallback<RoleElement*>;
// Called with a state text.
using OnActionCameraEnd = RoleActionCallback<const std::string&>;
using OnExecuteEnd = RoleActionCallback<const std::string&>;

// An action kind that runs nothing: a running flag and the callbacks it was given, each at most once.
template <class Source, class Callback> class RoleActionInert : public RoleElement
{
public:
    // The show action of the same kind; never set.
    std::shared_ptr<Source> SrcData;
    bool IsRunning = false;

    void OnInitialization() override { IsRunning = false; }
    void OnClear() override { IsRunning = false; }

    void Start() { IsRunning = true; }
    void Stop() { IsRunning = false; }
    void Execute(const Callback&) {}

    void AddCallback(const Callback& call)
    {
        if (call && std::find(m_CurrentCalls.begin(), m_CurrentCalls.end(), call) == m_CurrentCalls.end())
        {
            m_CurrentCalls.push_back(call);
        }
    }
    // The last occurrence.
    void RemoveCallback(const Callback& call)
    {
        if (!call)
        {
            return;
        }
        const auto found = std::find(m_CurrentCalls.rbegin(), m_CurrentCalls.rend(), call);
        if (found != m_CurrentCalls.rend())
        {
            m_CurrentCalls.erase(std::next(found).base());
        }
    }
    void RemoveAllCallback(const Callback& call)
    {
        if (call)
        {
            std::erase(m_CurrentCalls, call);
        }
    }
    const std::vector<Callback>& Callbacks() const { return m_CurrentCalls; }

private:
    std::vector<Callback> m_CurrentCalls;
};

class RoleActionCamera final : public RoleActionInert<ShowActionCamera, OnActionCameraEnd>
{
};
class RoleActionSound final : public RoleActionInert<ShowActionSound, OnSoundPlayEnd>
{
};
class RoleActionUI final : public RoleActionInert<ShowActionUI, OnUIChangeEnd>
{
};
class RoleActionLight final : public RoleActionInert<ShowActionLight, OnActionLightEnd>
{
};
class RoleActionTranslucent final : public RoleActionInert<ShowActionTranslucent, OnExecuteEnd>
{
};

} // namespace CorvaGame
