#include "framework/net/NetStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/net/SocketHandle.h"

namespace CorvaFramework
{

using Platform::Net::SocketError;
using Platform::Net::SocketErrorKind;
using Platform::Net::SocketResult;

namespace
{

// The handshake looks at its deadline (on the network's tick count) at least this often.
constexpr std::chrono::milliseconds kHandshakeSlice{100};

// What the socket BIO works on: the descriptor, and what its last read or write met.
struct BioState
{
    int descriptor = -1;
    bool ended = false;
    int systemCode = 0;
};

BioState& StateOf(BIO* bio)
{
    return *static_cast<BioState*>(BIO_get_data(bio));
}

// One read or write of the socket for OpenSSL: what it moved, 0 at the stream's end, or -1 (to retry
// once the socket is ready, or an error kept for the caller).
int BioTransfer(BIO* bio, char* data, int length, bool sending)
{
    BioState& state = StateOf(bio);
    BIO_clear_retry_flags(bio);
    ssize_t moved = 0;
    do
    {
        // MSG_NOSIGNAL: a write to a connection the server has closed fails instead of raising SIGPIPE,
        // as the plain socket's writes do.
        moved = sending ? ::send(state.descriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL)
                        : ::recv(state.descriptor, data, static_cast<size_t>(length), 0);
    } while (moved < 0 && errno == EINTR);
    if (moved == 0 && !sending)
    {
        state.ended = true;
    }
    else if (moved < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    {
        sending ? BIO_set_retry_write(bio) : BIO_set_retry_read(bio);
    }
    else if (moved < 0)
    {
        state.systemCode = errno;
    }
    return static_cast<int>(moved);
}

long BioControl(BIO* bio, int command, long /*number*/, void* /*pointer*/)
{
    switch (command)
    {
    case BIO_CTRL_FLUSH:
        return 1;
    case BIO_CTRL_EOF:
        return StateOf(bio).ended ? 1 : 0;
    default:
        return 0;
    }
}

int BioCreate(BIO* bio)
{
    BIO_set_init(bio, 1);
    return 1;
}

// The socket BIO of the game connection; null when OpenSSL could not make the method.
BIO_METHOD* SocketMethod()
{
    static BIO_METHOD* const method = []
    {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "game connection socket");
        if (made != nullptr)
        {
            BIO_meth_set_write(made, [](BIO* bio, const char* data, int length)
                               { return BioTransfer(bio, const_cast<char*>(data), length, true); });
            BIO_meth_set_read(made, [](BIO* bio, char* into, int length)
                              { return BioTransfer(bio, into, length, false); });
            BIO_meth_set_ctrl(made, &BioControl);
            BIO_meth_set_create(made, &BioCreate);
        }
        return made;
    }();
    return method;
}

std::string ReasonText(unsigned long code)
{
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return reason != nullptr ? reason : "no reason given";
}

bool IsAddressLiteral(const std::string& host)
{
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Waits until the socket is ready for what OpenSSL asked; false when the wait ran out. A hang-up or
// an error counts as ready: the next call meets it.
SocketResult<bool> WaitFor(int descriptor, bool readable, int timeoutMs)
{
    pollfd entry{descriptor, static_cast<short>(readable ? POLLIN : POLLOUT), 0};
    while (true)
    {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready >= 0)
        {
            return ready > 0;
        }
        if (errno != EINTR)
        {
            return SocketError::FromSystem(errno, "poll");
        }
    }
}

// The result of one SSL call, with what OpenSSL and the socket said about it.
struct Step
{
    int result = 0;
    int error = SSL_ERROR_NONE;
    int systemCode = 0;
    bool ended = false;
    unsigned long reason = 0;

    bool Wants() const { return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE; }
    bool Readable() const { return error == SSL_ERROR_WANT_READ; }
    // The server ended the stream, in order or not.
    bool PeerEnded() const
    {
        return error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && systemCode == 0) ||
               (error == SSL_ERROR_SSL && ERR_GET_REASON(reason) == SSL_R_UNEXPECTED_EOF_WHILE_READING);
    }
};

// What a failed read or write of the established stream answers.
SocketError StreamError(const Step& step, const char* operation)
{
    if (step.PeerEnded())
    {
        return SocketError(SocketErrorKind::Closed, operation);
    }
    if (step.error == SSL_ERROR_SYSCALL)
    {
        return SocketError::FromSystem(step.systemCode, operation);
    }
    return SocketError(SocketErrorKind::Failed, operation, 0, "TLS: " + ReasonText(step.reason));
}

struct PlainNotice
{
    bool said = false;
};

} // namespace

struct NetStream::Tls
{
    ~Tls()
    {
        if (ssl != nullptr)
        {
            SSL_free(ssl); // frees the BIO too; the descriptor stays the socket's
        }
    }

    // One SSL call under the lock; the error queue is this thread's and is left empty.
    template <class Call> Step Run(Call call)
    {
        std::lock_guard<std::mutex> guard(lock);
        ERR_clear_error();
        bio.systemCode = 0;
        Step step;
        step.result = call(ssl);
        step.error = step.result > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl, step.result);
        step.systemCode = bio.systemCode;
        step.ended = bio.ended;
        step.reason = ERR_peek_last_error();
        ERR_clear_error();
        return step;
    }

    std::mutex lock;
    BioState bio; // under lock, once the handshake is done
    SSL* ssl = nullptr;
};

NetTlsSettings NetTlsSettings::FromSettings()
{
    NetTlsSettings settings;
    settings.enabled = DeploymentSettings::GetBool("net.tls", false);
    settings.trustFile = DeploymentSettings::GetString("download.ca.file", "");
    return settings;
}

void SayOnceIfPlain(const NetTlsSettings& settings)
{
    if (!settings.enabled && !std::exchange(ClassStatic<PlainNotice>().said, true))
    {
        CDebug::LogWarning(
            "game connection: net.tls is off, so login tokens and the password proof go over plain TCP");
    }
}

NetStream::NetStream(std::shared_ptr<Platform::Net::TcpSocket> socket) : m_Socket(std::move(socket)) {}

NetStream::~NetStream() = default;

std::optional<std::string> NetStream::StartTls(const NetTlsSettings& settings, const std::string& host,
                                               int32_t port, std::chrono::milliseconds limit)
{
    const std::string where = host + ":" + std::to_string(port);
    const std::string failed = "game connection: the TLS handshake with " + where + " failed: ";
    ERR_clear_error();
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                              &SSL_CTX_free);
    if (!context || SocketMethod() == nullptr)
    {
        return failed + "TLS cannot be set up: " + ReasonText(ERR_get_error());
    }
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    // The system's store, and the deployment's own certificates beside it, as the downloads trust.
    SSL_CTX_set_default_verify_paths(context.get());
    if (!settings.trustFile.empty() &&
        SSL_CTX_load_verify_locations(context.get(), settings.trustFile.c_str(), nullptr) != 1)
    {
        return "game connection: the trust file of download.ca.file cannot be read: " +
               ReasonText(ERR_get_error());
    }
    // Sends take what fits, and a retry may come from a moved buffer, as the plain socket's sends.
    SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);

    auto tls = std::make_unique<Tls>();
    tls->bio.descriptor = m_Socket->NativeHandle();
    tls->ssl = SSL_new(context.get());
    BIO* bio = tls->ssl != nullptr ? BIO_new(SocketMethod()) : nullptr;
    if (bio == nullptr)
    {
        return failed + "TLS cannot be set up: " + ReasonText(ERR_get_error());
    }
    BIO_set_data(bio, &tls->bio);
    SSL_set_bio(tls->ssl, bio, bio);
    SSL_set_connect_state(tls->ssl);
    X509_VERIFY_PARAM* check = SSL_get0_param(tls->ssl);
    // An address as the resolver takes it, "[::1]" too; anything else is a name.
    const std::string address =
        host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
    if (IsAddressLiteral(address))
    {
        X509_VERIFY_PARAM_set1_ip_asc(check, address.c_str());
    }
    else
    {
        X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(check, host.c_str(), 0);
        SSL_set_tlsext_host_name(tls->ssl, host.c_str());
    }

    const int64_t deadline = NetNowMs() + limit.count();
    while (true)
    {
        const Step step = tls->Run([](SSL* ssl) { return SSL_do_handshake(ssl); });
        if (step.result == 1)
        {
            break;
        }
        if (!step.Wants())
        {
            const long verified = SSL_get_verify_result(tls->ssl);
            if (verified != X509_V_OK)
            {
                const std::string reason = X509_verify_cert_error_string(verified);
                const std::string certificate = "game connection: the server certificate of " + where;
                switch (verified)
                {
                case X509_V_ERR_HOSTNAME_MISMATCH:
                case X509_V_ERR_IP_ADDRESS_MISMATCH:
                    return certificate + " is for another host: " + reason;
                case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
                case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
                case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
                case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
                case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
                case X509_V_ERR_CERT_UNTRUSTED:
                case X509_V_ERR_CERT_REJECTED:
                    return certificate + " is not trusted: " + reason;
                default:
                    return certificate + " is not valid: " + reason;
                }
            }
            // An end in order or a reset: what a server that does not speak TLS does with the greeting.
            if (step.PeerEnded() || (step.error == SSL_ERROR_SYSCALL && step.systemCode == ECONNRESET))
            {
                return failed + "the server closed the connection";
            }
            return failed + (step.error == SSL_ERROR_SYSCALL
                                 ? SocketError::FromSystem(step.systemCode, "handshake").Text()
                                 : ReasonText(step.reason));
        }
        if (NetNowMs() > deadline)
        {
            return "game connection: the TLS handshake with " + where + " did not finish within " +
                   std::to_string(limit.count()) + " ms";
        }
        const SocketResult<bool> ready =
            WaitFor(m_Socket->NativeHandle(), step.Readable(), static_cast<int>(kHandshakeSlice.count()));
        if (!ready.Ok())
        {
            return failed + ready.Error().Text();
        }
    }
    // TLS 1.3 verifies no certificate after its handshake (it has no renegotiation), so the parsed
    // trust store, the system's many thousand small blocks, is let go now instead of with the
    // connection. A TLS 1.2 connection keeps it for a renegotiation.
    if (SSL_version(tls->ssl) >= TLS1_3_VERSION)
    {
        if (X509_STORE* empty = X509_STORE_new())
        {
            SSL_CTX_set_cert_store(SSL_get_SSL_CTX(tls->ssl), empty);
        }
    }
    m_Tls = std::move(tls);
    return std::nullopt;
}

template <class Call>
SocketResult<std::size_t> NetStream::TlsTransfer(Call call, std::size_t size, const char* operation,
                                                 std::chrono::milliseconds timeout)
{
    if (size == 0)
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "empty buffer");
    }
    const int length = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
    const Platform::Net::Deadline deadline(timeout);
    while (true)
    {
        const Step step = m_Tls->Run([&](SSL* ssl) { return call(ssl, length); });
        if (step.result > 0)
        {
            return static_cast<std::size_t>(step.result);
        }
        if (!step.Wants())
        {
            return StreamError(step, operation);
        }
        const SocketResult<bool> ready =
            WaitFor(m_Socket->NativeHandle(), step.Readable(), deadline.PollTimeout());
        if (!ready.Ok())
        {
            return ready.Error();
        }
        if (!ready.Value())
        {
            return SocketError(SocketErrorKind::TimedOut, operation);
        }
    }
}

SocketResult<std::size_t> NetStream::TlsReceive(std::span<std::uint8_t> into,
                                                std::chrono::milliseconds timeout)
{
    return TlsTransfer([&](SSL* ssl, int length) { return SSL_read(ssl, into.data(), length); }, into.size(),
                       "receive", timeout);
}

SocketResult<std::size_t> NetStream::TlsSend(std::span<const std::uint8_t> data,
                                             std::chrono::milliseconds timeout)
{
    return TlsTransfer([&](SSL* ssl, int length) { return SSL_write(ssl, data.data(), length); }, data.size(),
                       "send", timeout);
}

namespace
{

// Moves the whole span through `part` (a receive or a send of at least one byte) within the time-out.
template <class Span, class Part> SocketError Whole(Span bytes, std::chrono::milliseconds timeout, Part part)
{
    const Platform::Net::Deadline deadline(timeout);
    while (!bytes.empty())
    {
        const auto left = deadline.IsEndless() ? Platform::Net::kWaitForever
                                               : std::chrono::milliseconds(deadline.PollTimeout());
        const SocketResult<std::size_t> moved = part(bytes, left);
        if (!moved.Ok())
        {
            return moved.Error();
        }
        bytes = bytes.subspan(moved.Value());
    }
    return {};
}

} // namespace

SocketError NetStream::SendAll(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout)
{
    if (!m_Tls)
    {
        return m_Socket->SendAll(data, timeout);
    }
    return Whole(data, timeout, [this](auto rest, auto left) { return TlsSend(rest, left); });
}

SocketError NetStream::ReceiveExact(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    if (!m_Tls)
    {
        return m_Socket->ReceiveExact(into, timeout);
    }
    return Whole(into, timeout, [this](auto rest, auto left) { return TlsReceive(rest, left); });
}

void NetStream::Shutdown(Platform::Net::ShutdownMode mode)
{
    if (m_Tls && mode == Platform::Net::ShutdownMode::Send)
    {
        // The server's read then ends in order; its answer is not waited for.
        m_Tls->Run([](SSL* ssl) { return SSL_shutdown(ssl); });
    }
    m_Socket->Shutdown(mode);
}

} // namespace CorvaFramework
