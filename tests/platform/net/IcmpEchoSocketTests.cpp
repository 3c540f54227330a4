#include "platform/net/IcmpEchoSocket.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/PrivateNetwork.h"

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

// In a network of its own, where echo sockets are open to every group, loopback answers with the
// time-to-live of its reply's IP header (a fresh namespace starts at the system's default, 64).
TEST(IcmpEchoSocketTest, AReplyCarriesItsTimeToLive)
{
    std::optional<int> timeToLive;
    std::string failure;
    const bool ran = CorvaTest::RunInPrivateNetwork(
        [&]
        {
            auto socket = IcmpEchoSocket::Open();
            if (!socket.Ok())
            {
                failure = socket.Error().Text();
                return;
            }
            const std::vector<std::uint8_t> payload{'t', 't', 'l'};
            auto reply = socket.Value().Echo(Endpoint::Loopback(0), 7, payload, 2000ms);
            if (!reply.Ok())
            {
                failure = reply.Error().Text();
                return;
            }
            timeToLive = reply.Value().timeToLive;
        });
    if (!ran)
    {
        ASSERT_NE(::geteuid(), 0u) << "root makes network namespaces";
        GTEST_SKIP() << "no network namespace for this user";
    }
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_EQ(timeToLive, 64);
}
