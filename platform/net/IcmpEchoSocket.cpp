#include "platform/net/IcmpEchoSocket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace Platform::Net
{

namespace
{

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kMaxPayload = 65507 - kHeaderSize;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;

// The kernel fills in the identifier and the checksum of datagram echo sockets.
std::vector<std::uint8_t> EchoRequest(std::uint16_t sequence, std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> packet(kHeaderSize + payload.size(), 0);
    packet[0] = kEchoRequest;
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence & 0xFF);
    std::copy(payload.begin(), payload.end(), packet.begin() + kHeaderSize);
    return packet;
}

bool IsReplyTo(std::span<const std::uint8_t> packet, std::uint16_t sequence,
               std::span<const std::uint8_t> payload)
{
    if (packet.size() != kHeaderSize + payload.size() || packet[0] != kEchoReply || packet[1] != 0)
    {
        return false;
    }
    const std::uint16_t received = static_cast<std::uint16_t>((packet[6] << 8) | packet[7]);
    return received == sequence && std::equal(payload.begin(), payload.end(), packet.begin() + kHeaderSize);
}

// The IP_TTL item of a received datagram's control data, when the system put one there (a cut control
// buffer or a kernel that sends none gives nothing).
std::optional<int> TimeToLive(msghdr& message)
{
    if ((message.msg_flags & MSG_CTRUNC) != 0)
    {
        return std::nullopt;
    }
    for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item))
    {
        if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_TTL &&
            item->cmsg_len >= CMSG_LEN(sizeof(int)))
        {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(item), sizeof ttl);
            return ttl;
        }
    }
    return std::nullopt;
}

} // namespace

SocketResult<IcmpEchoSocket> IcmpEchoSocket::Open()
{
    SocketHandle handle(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!handle.IsOpen())
    {
        return SocketError::FromSystem(errno, "open echo socket");
    }
    const int on = 1;
    if (::setsockopt(handle.Get(), IPPROTO_IP, IP_RECVTTL, &on, sizeof on) != 0)
    {
        return SocketError::FromSystem(errno, "open echo socket");
    }
    return IcmpEchoSocket(std::move(handle));
}

SocketResult<EchoReply> IcmpEchoSocket::Echo(const Endpoint& to, std::uint16_t sequence,
                                             std::span<const std::uint8_t> payload,
                                             std::chrono::milliseconds timeout, bool dontFragment)
{
    const std::string operation = "echo " + to.Host();
    if (!IsOpen())
    {
        return SocketError(SocketErrorKind::Closed, operation, 0, "socket is not open");
    }
    if (to.Family() != AddressFamily::IPv4)
    {
        return SocketError(SocketErrorKind::Unsupported, operation, 0, "echo is IPv4 only");
    }
    if (payload.size() > kMaxPayload)
    {
        return SocketError(SocketErrorKind::InvalidArgument, operation, 0, "payload too long");
    }
    const int discovery = dontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    if (::setsockopt(m_Handle.Get(), IPPROTO_IP, IP_MTU_DISCOVER, &discovery, sizeof discovery) != 0)
    {
        return SocketError::FromSystem(errno, operation);
    }

    Endpoint target = to;
    target.SetPort(0);
    const std::vector<std::uint8_t> request = EchoRequest(sequence, payload);
    const auto sentAt = std::chrono::steady_clock::now();
    if (::sendto(m_Handle.Get(), request.data(), request.size(), MSG_NOSIGNAL, target.SystemAddress(),
                 target.SystemSize()) < 0)
    {
        return SocketError::FromSystem(errno, operation);
    }

    const Deadline deadline(timeout);
    std::vector<std::uint8_t> buffer(request.size() + 64);
    while (true)
    {
        sockaddr_storage from{};
        iovec data{buffer.data(), buffer.size()};
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int)) * 4> control{};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        const ssize_t received = ::recvmsg(m_Handle.Get(), &message, 0);
        if (received >= 0)
        {
            const std::span<const std::uint8_t> packet(buffer.data(), static_cast<std::size_t>(received));
            if (IsReplyTo(packet, sequence, payload))
            {
                EchoReply reply;
                reply.from =
                    Endpoint::FromSystem(reinterpret_cast<const sockaddr*>(&from), message.msg_namelen);
                reply.timeToLive = TimeToLive(message);
                reply.sequence = sequence;
                reply.payloadSize = payload.size();
                reply.roundTrip = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - sentAt);
                return reply;
            }
            continue;
        }
        if (errno == EINTR)
        {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK)
        {
            return SocketError::FromSystem(errno, operation);
        }
        const SocketResult<short> ready = m_Handle.Wait(POLLIN, deadline, operation.c_str());
        if (!ready.Ok())
        {
            return ready.Error();
        }
    }
}

} // namespace Platform::Net
