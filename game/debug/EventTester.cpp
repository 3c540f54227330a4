/*
 * Raise wraps a number and passes it to the registered listeners; OnEvent fits as such a listener
 * but must be registered by the caller.
 */
#include "game/debug/EventTester.h"

#include <string>

#include "framework/log/CDebug.h"

namespace CorvaGame
{

void EventTester::Raise(int32_t num) const
{
    const EventTesterArgs args{num};
    // A copy: a listener may add another.
    const std::vector<Listener> listeners = m_Listeners;
    // A listener added during this loop is first called by the next Raise.
    for (const Listener& listener : listeners)
    {
        listener(args);
    }
}

void EventTester::OnEvent(const EventTesterArgs& args)
{
    m_LocalNum = args.m_Num;
    CorvaFramework::CDebug::Log("m_LocalNum :" + std::to_string(m_LocalNum));
}

} // namespace CorvaGame
