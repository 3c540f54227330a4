/*
 * Opens listening TCP sockets and hands out the connections they receive. Listen creates, binds
 * and listens, then reads the bound address back, and a listener exists only if all of that
 * worked. Accept tries the non-blocking accept first and polls only when no connection is waiting,
 * so a time-out of 0 still takes a queued one. Shutdown ends a waiting Accept from outside, while
 * Close gives up the descriptor.
 */
#include "platform/net/TcpListener.h"

#include <cerrno>
#include <string>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace Platform::Net
{

SocketResult<TcpListener> TcpListener::Listen(const Endpoint& at, int backlog)
{
    const std::string operation = "listen " + at.ToString();
    if (!at.IsValid())
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "no address");
    }
    const int family = at.Family() == AddressFamily::IPv6 ? AF_INET6 : AF_INET;
    // The handle owns the descriptor from here on, so the early returns below close it. The error
    // value is built from errno before that close runs.
    SocketHandle handle(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!handle.IsOpen())
    {
        return SocketError::FromSystem(errno, operation);
    }
    // A fixed port can be taken again at once after a restart.
    const int on = 1;
    ::setsockopt(handle.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(handle.Get(), at.SystemAddress(), at.SystemSize()) != 0 ||
        ::listen(handle.Get(), backlog) != 0)
    {
        return SocketError::FromSystem(errno, operation);
    }
    // With port 0 the system has chosen the port during bind or listen, so the real one has to be
    // asked for.
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (::getsockname(handle.Get(), reinterpret_cast<sockaddr*>(&local), &size) != 0)
    {
        return SocketError::FromSystem(errno, operation);
    }
    return TcpListener(std::move(handle),
                       Endpoint::FromSystem(reinterpret_cast<const sockaddr*>(&local), size));
}

SocketResult<TcpListener> TcpListener::ListenLoopback(std::uint16_t port, int backlog, AddressFamily family)
{
    return Listen(Endpoint::Loopback(port, family), backlog);
}

SocketResult<TcpSocket> TcpListener::Accept(std::chrono::milliseconds timeout)
{
    constexpr const char* operation = "accept";
    const Deadline deadline(timeout);
    while (true)
    {
        if (!m_Handle.IsOpen())
        {
            return SocketError(SocketErrorKind::Closed, operation);
        }
        const int accepted = ::accept4(m_Handle.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0)
        {
            return TcpSocket::Adopt(SocketHandle(accepted));
        }
        switch (errno)
        {
        case EINTR:
        case ECONNABORTED: // the client gave up before we took it
            continue;
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        // Where both names have the same number, a second case label would not compile.
        case EWOULDBLOCK:
#endif
            // Leaves the switch, not the loop, and goes on to the wait below.
            break;
        case EINVAL: // no longer listening: shut down
            return SocketError(SocketErrorKind::Closed, operation, EINVAL);
        default:
            return SocketError::FromSystem(errno, operation);
        }
        // Ready does not promise a connection: the client may be gone again, or the listener shut
        // down. The loop therefore goes back to accept4, which finds out without blocking.
        const SocketResult<short> ready = m_Handle.Wait(POLLIN, deadline, operation);
        if (!ready.Ok())
        {
            return ready.Error();
        }
    }
}

// Keeps the descriptor open, so its number cannot be given to another socket while a thread is
// still inside Accept. That thread's poll wakes, and the next accept4 fails with EINVAL, which
// Accept reports as Closed.
void TcpListener::Shutdown()
{
    if (m_Handle.IsOpen())
    {
        ::shutdown(m_Handle.Get(), SHUT_RDWR);
    }
}

void TcpListener::Close()
{
    m_Handle.Close();
}

} // namespace Platform::Net
