#pragma once

// A listening TCP socket. Port 0 lets the system pick one; Port() reads it back.
//
// Threads: any thread may call Shutdown to wake a thread blocked in Accept (which then answers
// Closed); Close and destruction need the accepting thread to be done.

#include <chrono>
#include <cstdint>

#include "platform/net/Endpoint.h"
#include "platform/net/SocketError.h"
#include "platform/net/SocketHandle.h"
#include "platform/net/TcpSocket.h"

namespace Platform::Net
{

class TcpListener
{
public:
    TcpListener() = default;

    static SocketResult<TcpListener> Listen(const Endpoint& at, int backlog = 64);
    // On 127.0.0.1 (or ::1).
    static SocketResult<TcpListener> ListenLoopback(std::uint16_t port = 0, int backlog = 64,
                                                    AddressFamily family = AddressFamily::IPv4);

    bool IsOpen() const { return m_Handle.IsOpen(); }
    std::uint16_t Port() const { return m_Local.Port(); }
    const Endpoint& LocalAddress() const { return m_Local; }

    // The next connection (non-blocking, like every socket of this layer), TimedOut, or Closed once
    // the listener has been shut down.
    SocketResult<TcpSocket> Accept(std::chrono::milliseconds timeout);

    void Shutdown();
    void Close();

private:
    TcpListener(SocketHandle handle, Endpoint local) : m_Handle(std::move(handle)), m_Local(local) {}

    SocketHandle m_Handle;
    Endpoint m_Local;
};

} // namespace Platform::Net
