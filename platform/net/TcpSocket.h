#pragma once

// A connected TCP stream socket. Every wait is bounded by a time-out (kWaitForever for none), writes
// never raise SIGPIPE, and failures come back as SocketError values.
//
// Threads: one thread may receive while another sends, and any thread may call Shutdown to wake
// both (a blocked Receive then answers Closed). Close, Abort, moves and destruction need every other
// thread to be done with the socket.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/net/Endpoint.h"
#include "platform/net/SocketError.h"
#include "platform/net/SocketHandle.h"

namespace Platform::Net
{

enum class ShutdownMode
{
    Receive,
    Send, // sends the peer an orderly end (FIN) after what is already written
    Both,
};

// Socket options set before the connect starts; 0 keeps the system's buffer size.
struct TcpOptions
{
    bool noDelay = false;
    int receiveBufferSize = 0;
    int sendBufferSize = 0;
};

class TcpSocket
{
public:
    TcpSocket() = default;

    // Connects without blocking past the time-out: TimedOut, Refused, Unreachable or another error.
    static SocketResult<TcpSocket> Connect(const Endpoint& to, std::chrono::milliseconds timeout,
                                           const TcpOptions& options = {});
    // Takes over a connected, non-blocking descriptor (the listener's accept).
    static TcpSocket Adopt(SocketHandle handle);

    bool IsOpen() const { return m_Handle.IsOpen(); }
    int NativeHandle() const { return m_Handle.Get(); }

    // Writes all bytes, waiting while the peer's window is full; on an error part of them may be gone.
    SocketError SendAll(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout = kWaitForever);
    // Writes at least one byte and at most data.size(), waiting while the peer's window is full: the
    // count, or TimedOut (nothing was written), or another error. A time-out of 0 never waits.
    SocketResult<std::size_t> Send(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout);
    // Reads at least one byte and at most into.size(): the count, or TimedOut, Closed (the peer ended
    // the stream or the socket was shut down), Reset or another error.
    SocketResult<std::size_t> Receive(std::span<std::uint8_t> into, std::chrono::milliseconds timeout);
    // Fills into completely before the time-out ends; on an error the bytes read so far are lost.
    SocketError ReceiveExact(std::span<std::uint8_t> into, std::chrono::milliseconds timeout);
    // True when a read would not block (bytes waiting, end of stream or an error) within the time-out.
    SocketResult<bool> WaitReadable(std::chrono::milliseconds timeout) const;
    // Bytes that can be read at once.
    SocketResult<std::size_t> Available() const;
    // True once the peer has ended the stream (a read would answer Closed); false while it is open,
    // bytes waiting or not. One look at the stream without taking from it, so a reader on another
    // thread that takes waiting bytes meanwhile cannot make an open stream read as ended.
    SocketResult<bool> PeerEnded() const;

    SocketError SetNoDelay(bool on);
    // The system's receive buffer; a set size also ends the system's own growing of it.
    SocketError SetReceiveBufferSize(int bytes);

    void Shutdown(ShutdownMode mode = ShutdownMode::Both);
    void Close();
    // Closes with a reset (RST) instead of an orderly end; unsent bytes are dropped.
    void Abort();

    SocketResult<Endpoint> PeerAddress() const;
    SocketResult<Endpoint> LocalAddress() const;

private:
    explicit TcpSocket(SocketHandle handle) : m_Handle(std::move(handle)) {}

    SocketHandle m_Handle;
};

} // namespace Platform::Net
