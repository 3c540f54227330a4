#pragma once
// The byte stream of a connection to the game server: the TCP socket itself, or TLS over it once
// StartTls has verified the server. Inside TLS the bytes are exactly those of the plain stream.
//
// Threads: after StartTls one thread may receive while another sends, as on the plain socket. OpenSSL
// allows one call on an SSL object at a time, so every SSL call runs under one lock, on the socket,
// which is non-blocking; the waits for the socket (poll) run outside the lock, so a receive waiting
// for the server never holds up a send. Shutdown, from any thread, wakes both.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/net/SocketError.h"
#include "platform/net/TcpSocket.h"

namespace CorvaFramework
{

struct NetTlsSettings
{
    // "net.tls": off by default, since the deployment's server must offer TLS.
    bool enabled = false;
    // Certificates (PEM) trusted besides the system's store: the downloads' "download.ca.file".
    std::string trustFile;

    static NetTlsSettings FromSettings();
};

// With TLS off, says once per run (class-wide state) that the login secrets go over plain TCP.
void SayOnceIfPlain(const NetTlsSettings& settings);

class NetStream
{
public:
    explicit NetStream(std::shared_ptr<Platform::Net::TcpSocket> socket);
    ~NetStream();
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // The client's TLS handshake over the connected socket, before any other thread uses the stream:
    // the certificate is checked against the system's store and the trust file, and its host against
    // `host` (an address literal as an address, a name as a name, sent as SNI). Waits in slices and
    // gives up once `limit` has passed on the network's tick count, or when the socket is shut down.
    // Answers the one log line that names why the server was refused; none once TLS is up.
    std::optional<std::string> StartTls(const NetTlsSettings& settings, const std::string& host, int32_t port,
                                        std::chrono::milliseconds limit);
    bool IsTls() const { return m_Tls != nullptr; }

    // As the socket's calls of the same names.
    Platform::Net::SocketResult<std::size_t> Receive(std::span<std::uint8_t> into,
                                                     std::chrono::milliseconds timeout)
    {
        return m_Tls ? TlsReceive(into, timeout) : m_Socket->Receive(into, timeout);
    }
    Platform::Net::SocketResult<std::size_t> Send(std::span<const std::uint8_t> data,
                                                  std::chrono::milliseconds timeout)
    {
        return m_Tls ? TlsSend(data, timeout) : m_Socket->Send(data, timeout);
    }
    Platform::Net::SocketError SendAll(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout);
    Platform::Net::SocketError ReceiveExact(std::span<std::uint8_t> into, std::chrono::milliseconds timeout);
    // With TLS, an orderly end of our side (Send) is told inside TLS first.
    void Shutdown(Platform::Net::ShutdownMode mode);

    Platform::Net::TcpSocket& Socket() const { return *m_Socket; }

private:
    struct Tls;

    Platform::Net::SocketResult<std::size_t> TlsReceive(std::span<std::uint8_t> into,
                                                        std::chrono::milliseconds timeout);
    Platform::Net::SocketResult<std::size_t> TlsSend(std::span<const std::uint8_t> data,
                                                     std::chrono::milliseconds timeout);
    // One read or write of at least a byte, waiting for the socket as OpenSSL asks, within the time-out.
    template <class Call>
    Platform::Net::SocketResult<std::size_t> TlsTransfer(Call call, std::size_t size, const char* operation,
                                                         std::chrono::milliseconds timeout);

    const std::shared_ptr<Platform::Net::TcpSocket> m_Socket;
    std::unique_ptr<Tls> m_Tls;
};

} // namespace CorvaFramework
