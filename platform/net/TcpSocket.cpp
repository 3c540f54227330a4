/*
 * Connects, reads and writes TCP streams on non-blocking descriptors, with time-outs made by poll.
 * The transfer calls share one pattern: try the system call, repeat it after a signal, and wait on
 * the handle only when it would block, so a time-out of 0 still moves what can be moved at once.
 * After a wait the call is tried again, and that second try, not the poll result, tells whether
 * data, the end of the stream or an error was the cause. Calls on a socket that is not open answer
 * Closed before reaching the system, apart from Shutdown, Close and Abort, which do nothing then.
 */
#include "platform/net/TcpSocket.h"

#include <cerrno>
#include <string>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace Platform::Net
{

namespace
{

int SystemFamilyOf(const Endpoint& endpoint)
{
    return endpoint.Family() == AddressFamily::IPv6 ? AF_INET6 : AF_INET;
}

SocketError NotOpen(const char* operation)
{
    return SocketError(SocketErrorKind::Closed, operation, 0, "socket is not open");
}

// The error that a failed poll or hang-up left on the socket.
SocketError PendingError(int descriptor, const std::string& operation)
{
    int code = 0;
    socklen_t size = sizeof code;
    // Reading SO_ERROR also clears it, so a second look would report no error. If the query itself
    // fails, its own errno stands in.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &code, &size) != 0)
    {
        code = errno;
    }
    return code != 0 ? SocketError::FromSystem(code, operation) : SocketError();
}

SocketError SetOption(int descriptor, int level, int name, int value, const char* operation)
{
    if (::setsockopt(descriptor, level, name, &value, sizeof value) != 0)
    {
        return SocketError::FromSystem(errno, operation);
    }
    return {};
}

// Stops at the first option that fails and answers that error; later options are then not tried.
// Sizes of 0 or below are skipped, not passed on.
SocketError ApplyOptions(int descriptor, const TcpOptions& options)
{
    SocketError error;
    if (options.noDelay)
    {
        error = SetOption(descriptor, IPPROTO_TCP, TCP_NODELAY, 1, "no-delay");
    }
    if (error.Ok() && options.receiveBufferSize > 0)
    {
        error =
            SetOption(descriptor, SOL_SOCKET, SO_RCVBUF, options.receiveBufferSize, "receive buffer size");
    }
    if (error.Ok() && options.sendBufferSize > 0)
    {
        error = SetOption(descriptor, SOL_SOCKET, SO_SNDBUF, options.sendBufferSize, "send buffer size");
    }
    return error;
}

} // namespace

SocketResult<TcpSocket> TcpSocket::Connect(const Endpoint& to, std::chrono::milliseconds timeout,
                                           const TcpOptions& options)
{
    const std::string operation = "connect " + to.ToString();
    if (!to.IsValid())
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "no address");
    }
    SocketHandle handle(
        ::socket(SystemFamilyOf(to), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!handle.IsOpen())
    {
        return SocketError::FromSystem(errno, operation);
    }
    // Options go in before the connect because the receive buffer size influences the window
    // scaling, which TCP settles in the handshake.
    SocketError applied = ApplyOptions(handle.Get(), options);
    if (!applied.Ok())
    {
        return applied;
    }
    if (::connect(handle.Get(), to.SystemAddress(), to.SystemSize()) == 0)
    {
        return TcpSocket(std::move(handle));
    }
    // In both cases the connect goes on in the background. Calling connect again would answer
    // EALREADY, so its end is awaited with poll instead.
    if (errno != EINPROGRESS && errno != EINTR)
    {
        return SocketError::FromSystem(errno, operation);
    }
    const SocketResult<short> ready = handle.Wait(POLLOUT, Deadline(timeout), operation.c_str());
    if (!ready.Ok())
    {
        return ready.Error();
    }
    // A refused or unreachable connect also makes the socket ready, so writable alone does not
    // mean connected. SO_ERROR tells the two apart.
    SocketError pending = PendingError(handle.Get(), operation);
    if (!pending.Ok())
    {
        return pending;
    }
    return TcpSocket(std::move(handle));
}

// Sets no flags itself. A blocking descriptor handed in here would sit in recv or send, where the
// deadlines of this class are not looked at.
TcpSocket TcpSocket::Adopt(SocketHandle handle)
{
    return TcpSocket(std::move(handle));
}

namespace
{

// Writes what the socket takes at once, waiting for room until the deadline.
SocketResult<std::size_t> SendSome(const SocketHandle& handle, std::span<const std::uint8_t> data,
                                   const Deadline& deadline, const char* operation)
{
    while (true)
    {
        // Without MSG_NOSIGNAL, writing to a connection that is gone would raise SIGPIPE, which by
        // default ends the process. With it the call fails with EPIPE, which maps to Reset.
        const ssize_t sent = ::send(handle.Get(), data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0)
        {
            return static_cast<std::size_t>(sent);
        }
        if (sent < 0 && errno == EINTR)
        {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        {
            return SocketError::FromSystem(errno, operation);
        }
        // Reached when the send buffer is full. A result of 0 also lands here, which is why data
        // must not be empty: an empty send would loop between send and poll without ever counting
        // as progress.
        const SocketResult<short> ready = handle.Wait(POLLOUT, deadline, operation);
        if (!ready.Ok())
        {
            return ready.Error();
        }
    }
}

} // namespace

SocketError TcpSocket::SendAll(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout)
{
    constexpr const char* operation = "send";
    if (!IsOpen())
    {
        return NotOpen(operation);
    }
    // One deadline covers the whole buffer. If 60 of 100 bytes go out after 300 ms of a 1000 ms
    // time-out, the other 40 have 700 ms left.
    const Deadline deadline(timeout);
    while (!data.empty())
    {
        const SocketResult<std::size_t> sent = SendSome(m_Handle, data, deadline, operation);
        if (!sent.Ok())
        {
            return sent.Error();
        }
        data = data.subspan(sent.Value());
    }
    return {};
}

SocketResult<std::size_t> TcpSocket::Send(std::span<const std::uint8_t> data,
                                          std::chrono::milliseconds timeout)
{
    constexpr const char* operation = "send";
    if (!IsOpen())
    {
        return NotOpen(operation);
    }
    // SendSome needs at least one byte to report progress, so an empty buffer is refused here.
    if (data.empty())
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "empty buffer");
    }
    return SendSome(m_Handle, data, Deadline(timeout), operation);
}

SocketResult<std::size_t> TcpSocket::Receive(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    constexpr const char* operation = "receive";
    if (!IsOpen())
    {
        return NotOpen(operation);
    }
    // recv into an empty buffer may return 0, which the loop below would take for the end of the
    // stream.
    if (into.empty())
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "empty buffer");
    }
    const Deadline deadline(timeout);
    while (true)
    {
        const ssize_t received = ::recv(m_Handle.Get(), into.data(), into.size(), 0);
        if (received > 0)
        {
            return static_cast<std::size_t>(received);
        }
        if (received == 0)
        {
            // The peer has ended the stream, or the receiving side was shut down here; bytes that
            // arrived before the peer's end are handed out first.
            return SocketError(SocketErrorKind::Closed, operation);
        }
        if (errno == EINTR)
        {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK)
        {
            return SocketError::FromSystem(errno, operation);
        }
        const SocketResult<short> ready = m_Handle.Wait(POLLIN, deadline, operation);
        if (!ready.Ok())
        {
            return ready.Error();
        }
    }
}

SocketError TcpSocket::ReceiveExact(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    const Deadline deadline(timeout);
    while (!into.empty())
    {
        // Hands on what is left, not the full time-out, or a peer sending one byte at a time could
        // stretch the wait without limit. With 0 left, Receive still takes bytes that have already
        // arrived.
        const auto left =
            deadline.IsEndless() ? kWaitForever : std::chrono::milliseconds(deadline.PollTimeout());
        SocketResult<std::size_t> received = Receive(into, left);
        if (!received.Ok())
        {
            return received.Error();
        }
        into = into.subspan(received.Value());
    }
    return {};
}

SocketResult<bool> TcpSocket::WaitReadable(std::chrono::milliseconds timeout) const
{
    const SocketResult<short> ready = m_Handle.Wait(POLLIN, Deadline(timeout), "poll");
    if (ready.Ok())
    {
        return true;
    }
    // Only a time-out means "not readable". Other failures, such as Closed for a handle that is
    // not open, stay errors.
    if (ready.Error().Is(SocketErrorKind::TimedOut))
    {
        return false;
    }
    return ready.Error();
}

SocketResult<std::size_t> TcpSocket::Available() const
{
    if (!IsOpen())
    {
        return NotOpen("available");
    }
    int count = 0;
    if (::ioctl(m_Handle.Get(), FIONREAD, &count) != 0)
    {
        return SocketError::FromSystem(errno, "available");
    }
    return static_cast<std::size_t>(count < 0 ? 0 : count);
}

SocketResult<bool> TcpSocket::PeerEnded() const
{
    if (!IsOpen())
    {
        return NotOpen("peek");
    }
    std::uint8_t byte = 0;
    // MSG_PEEK leaves the byte for the real reader, and MSG_DONTWAIT keeps this one call from
    // blocking. A result of 1 means bytes are waiting, so false; 0 means the stream has ended, so
    // true.
    const ssize_t got = ::recv(m_Handle.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got >= 0)
    {
        return got == 0;
    }
    // Nothing to read yet, or a signal came in between: neither shows an end of the stream.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
    {
        return false;
    }
    return SocketError::FromSystem(errno, "peek");
}

SocketError TcpSocket::SetNoDelay(bool on)
{
    if (!IsOpen())
    {
        return NotOpen("no-delay");
    }
    return SetOption(m_Handle.Get(), IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0, "no-delay");
}

SocketError TcpSocket::SetReceiveBufferSize(int bytes)
{
    if (!IsOpen())
    {
        return NotOpen("receive buffer size");
    }
    return SetOption(m_Handle.Get(), SOL_SOCKET, SO_RCVBUF, bytes, "receive buffer size");
}

// The descriptor stays owned and open until Close, Abort or destruction, so threads still in a
// call on it keep a valid number.
void TcpSocket::Shutdown(ShutdownMode mode)
{
    if (!IsOpen())
    {
        return;
    }
    const int how = mode == ShutdownMode::Receive ? SHUT_RD
                    : mode == ShutdownMode::Send  ? SHUT_WR
                                                  : SHUT_RDWR;
    ::shutdown(m_Handle.Get(), how);
}

void TcpSocket::Close()
{
    m_Handle.Close();
}

void TcpSocket::Abort()
{
    if (!IsOpen())
    {
        return;
    }
    // Lingering switched on with a time of 0 makes the following close reset the connection, so it
    // has to be set before Close.
    const linger immediate{1, 0};
    ::setsockopt(m_Handle.Get(), SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
    m_Handle.Close();
}

namespace
{

// getpeername and getsockname take the same arguments, so the caller passes the one it wants as
// query. The storage has room for an IPv4 or an IPv6 address, and size comes back as the length
// really used.
template <class Query>
SocketResult<Endpoint> AddressOf(const SocketHandle& handle, Query query, const char* operation)
{
    if (!handle.IsOpen())
    {
        return NotOpen(operation);
    }
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (query(handle.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        return SocketError::FromSystem(errno, operation);
    }
    Endpoint endpoint = Endpoint::FromSystem(reinterpret_cast<const sockaddr*>(&address), size);
    if (!endpoint.IsValid())
    {
        return SocketError(SocketErrorKind::Unsupported, operation, 0, "not an IP address");
    }
    return endpoint;
}

} // namespace

SocketResult<Endpoint> TcpSocket::PeerAddress() const
{
    return AddressOf(m_Handle, ::getpeername, "peer address");
}

SocketResult<Endpoint> TcpSocket::LocalAddress() const
{
    return AddressOf(m_Handle, ::getsockname, "local address");
}

} // namespace Platform::Net
