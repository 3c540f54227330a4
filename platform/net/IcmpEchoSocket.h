#pragma once

// ICMP echo over the unprivileged datagram socket (SOCK_DGRAM, IPPROTO_ICMP), IPv4 only. Where the
// system does not allow it (the user's group lies outside net.ipv4.ping_group_range, or the kernel
// has no such socket) Open answers Unsupported and callers go on without echo times. Replies carry
// the time-to-live of their IP header (the socket asks for it with IP_RECVTTL).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/net/Endpoint.h"
#include "platform/net/SocketError.h"
#include "platform/net/SocketHandle.h"

namespace Platform::Net
{

struct EchoReply
{
    Endpoint from;
    std::uint16_t sequence = 0;
    std::size_t payloadSize = 0;
    std::chrono::microseconds roundTrip{0};
    // The time-to-live the reply arrived with; empty when the system gave none with it.
    std::optional<int> timeToLive;
};

class IcmpEchoSocket
{
public:
    IcmpEchoSocket() = default;

    static SocketResult<IcmpEchoSocket> Open();

    bool IsOpen() const { return m_Handle.IsOpen(); }

    // Sends one echo request with the payload and waits for its reply (same sequence and payload);
    // replies to other requests are skipped. TimedOut when none comes in time; Unsupported for an
    // IPv6 target. With dontFragment the request is never fragmented (a payload beyond the path's
    // MTU fails instead).
    SocketResult<EchoReply> Echo(const Endpoint& to, std::uint16_t sequence,
                                 std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
                                 bool dontFragment = false);

private:
    explicit IcmpEchoSocket(SocketHandle handle) : m_Handle(std::move(handle)) {}

    SocketHandle m_Handle;
};

} // namespace Platform::Net
