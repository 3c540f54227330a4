#pragma once
// A developer's probe of event delivery: listeners called with a number, and a handler that logs it.
// Nothing in the client uses it. Main thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace CorvaGame
{

// The argument of one event: a number.
struct EventTesterArgs
{
    int32_t m_Num = 0;
};

class EventTester
{
public:
    using Listener = std::function<void(const EventTesterArgs& args)>;

    void AddListener(Listener listener) { m_Listeners.push_back(std::move(listener)); }
    // Calls every listener, in the order added, with the number.
    void Raise(int32_t num) const;
    // Keeps the event's number and logs it.
    void OnEvent(const EventTesterArgs& args);
    int32_t LocalNum() const { return m_LocalNum; }

private:
    std::vector<Listener> m_Listeners;
    int32_t m_LocalNum = -999;
};

} // namespace CorvaGame
