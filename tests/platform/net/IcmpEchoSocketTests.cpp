#include "platform/net/IcmpEchoSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

using namespace std::chrono_literals;
using Platform::Net::AddressFamily;
using Platform::Net::Endpoint;
using Platform::Net::IcmpEchoSocket;
using Platform::Net::SocketErrorKind;

// Either the system lets this user open echo sockets and 127.0.0.1 answers, or Open says
// "unsupported" (net.ipv4.ping_group_range excludes the user's group) and callers go on without.
TEST(IcmpEchoSocketTest, LoopbackAnswersOrTheSocketIsUnsupported)
{
    auto socket = IcmpEchoSocket::Open();
    if (!socket.Ok())
    {
        EXPECT_EQ(socket.Error().Kind(), SocketErrorKind::Unsupported) << socket.Error().Text();
        return;
    }
    const std::vector<std::uint8_t> payload{'c', 'o', 'r', 'v', 'a', 0, 1, 2};
    for (std::uint16_t sequence : {std::uint16_t{1}, std::uint16_t{0x1234}})
    {
        auto reply = socket.Value().Echo(Endpoint::Loopback(0), sequence, payload, 2000ms, true);
        ASSERT_TRUE(reply.Ok()) << reply.Error().Text();
        EXPECT_EQ(reply.Value().from.Host(), "127.0.0.1");
        EXPECT_EQ(reply.Value().sequence, sequence);
        EXPECT_EQ(reply.Value().payloadSize, payload.size());
    }
    auto v6 = socket.Value().Echo(Endpoint::Loopback(0, AddressFamily::IPv6), 1, payload, 100ms);
    ASSERT_FALSE(v6.Ok());
    EXPECT_EQ(v6.Error().Kind(), SocketErrorKind::Unsupported);
}
