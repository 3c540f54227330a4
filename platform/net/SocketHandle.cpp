/*
 * Owns a socket descriptor and bounds waits on it by a point in time. A Deadline fixes its end
 * once, on the steady clock, so the loops that wait several times share one time-out instead of
 * starting it anew. Wait asks it for the time left before each poll.
 */
#include "platform/net/SocketHandle.h"

#include <cerrno>
#include <climits>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace Platform::Net
{

// m_End reads m_Endless, so m_Endless must stay declared first in the class.
Deadline::Deadline(std::chrono::milliseconds timeout)
    : m_Endless(timeout.count() < 0),
      m_End(std::chrono::steady_clock::now() + (m_Endless ? timeout.zero() : timeout))
{
}

int Deadline::PollTimeout() const
{
    if (m_Endless)
    {
        return -1;
    }
    const auto left = m_End - std::chrono::steady_clock::now();
    if (left <= left.zero())
    {
        return 0;
    }
    // Truncating would turn the last 0.3 ms into 0 and make poll return at once; ceil gives 1.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

bool Deadline::HasPassed() const
{
    return !m_Endless && std::chrono::steady_clock::now() >= m_End;
}

SocketHandle::SocketHandle(SocketHandle&& other) noexcept
    : m_Descriptor(std::exchange(other.m_Descriptor, -1))
{
}

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept
{
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other)
    {
        Close();
        // Leaving -1 behind keeps the other handle's destructor from closing the same descriptor.
        m_Descriptor = std::exchange(other.m_Descriptor, -1);
    }
    return *this;
}

void SocketHandle::Close()
{
    if (m_Descriptor >= 0)
    {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
}

SocketResult<short> SocketHandle::Wait(short events, const Deadline& deadline, const char* operation) const
{
    if (!IsOpen())
    {
        return SocketError(SocketErrorKind::Closed, operation);
    }
    while (true)
    {
        pollfd entry{m_Descriptor, events, 0};
        const int ready = ::poll(&entry, 1, deadline.PollTimeout());
        if (ready > 0)
        {
            return entry.revents;
        }
        if (ready == 0)
        {
            return SocketError(SocketErrorKind::TimedOut, operation);
        }
        // A signal only repeats the poll, with the shorter time that is left.
        if (errno != EINTR)
        {
            return SocketError::FromSystem(errno, operation);
        }
    }
}

} // namespace Platform::Net
