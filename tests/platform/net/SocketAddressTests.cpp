/*
 * Checks how host texts become endpoints: numeric addresses, localhost, an address family filter,
 * and texts refused for their form. Each test calls the static resolver directly and keeps no
 * shared state. A failure carries a kind, which separates a malformed text (InvalidArgument) from
 * a well-formed one with no address in the wanted family (NotFound).
 */
#include "platform/net/AddressResolver.h"

#include <gtest/gtest.h>

#include <string>

using Platform::Net::AddressFamily;
using Platform::Net::AddressResolver;
using Platform::Net::Endpoint;
using Platform::Net::SocketErrorKind;

TEST(SocketAddressTest, NumericAddressesResolveToThemselves)
{
    // The bracketed and the bare IPv6 form share one expected text: brackets are accepted on input
    // and added on output, where they keep the port apart from the address's own colons.
    struct Case
    {
        const char* host;
        const char* text;
        AddressFamily family;
    };
    for (const Case& c :
         {Case{"127.0.0.1", "127.0.0.1:4000", AddressFamily::IPv4},
          Case{"::1", "[::1]:4000", AddressFamily::IPv6}, Case{"[::1]", "[::1]:4000", AddressFamily::IPv6}})
    {
        SCOPED_TRACE(c.host);
        auto result = AddressResolver::Resolve(c.host, 4000);
        ASSERT_TRUE(result.Ok()) << result.Error().Text();
        ASSERT_EQ(result.Value().size(), 1u);
        EXPECT_EQ(result.Value()[0].ToString(), c.text);
        EXPECT_EQ(result.Value()[0].Family(), c.family);
        EXPECT_EQ(result.Value()[0].Port(), 4000);
    }
    EXPECT_EQ(AddressResolver::Resolve("127.0.0.1", 1).Value()[0], Endpoint::Loopback(1));
}

TEST(SocketAddressTest, LocalhostResolvesToLoopbackAddressesOnly)
{
    auto result = AddressResolver::Resolve("localhost", 80);
    ASSERT_TRUE(result.Ok()) << result.Error().Text();
    // An empty list would pass the loop below without a single check.
    ASSERT_FALSE(result.Value().empty());
    for (const Endpoint& endpoint : result.Value())
    {
        EXPECT_TRUE(endpoint == Endpoint::Loopback(80) ||
                    endpoint == Endpoint::Loopback(80, AddressFamily::IPv6))
            << endpoint.ToString();
    }
    auto v4 = AddressResolver::Resolve("localhost", 80, AddressFamily::IPv4);
    ASSERT_TRUE(v4.Ok()) << v4.Error().Text();
    EXPECT_EQ(v4.Value().front(), Endpoint::Loopback(80));
}

TEST(SocketAddressTest, NumericAddressOfAnotherFamilyIsNotFound)
{
    auto v6AsV4 = AddressResolver::Resolve("::1", 80, AddressFamily::IPv4);
    // "::1" is a valid address, so the family mismatch answers NotFound rather than
    // InvalidArgument.
    ASSERT_FALSE(v6AsV4.Ok());
    EXPECT_EQ(v6AsV4.Error().Kind(), SocketErrorKind::NotFound);
    auto v4AsV6 = AddressResolver::Resolve("127.0.0.1", 80, AddressFamily::IPv6);
    ASSERT_FALSE(v4AsV6.Ok());
    EXPECT_EQ(v4AsV6.Error().Kind(), SocketErrorKind::NotFound);
}

TEST(SocketAddressTest, TextsThatCannotBeHostNamesAreRefusedBeforeAnyLookup)
{
    // One character over the 63 that DNS allows in a label; the 63-character label at the end of
    // this test is accepted.
    const std::string longLabel(64, 'a');
    std::string longName;
    // Grows by nine characters a round: 252 still passes the check, so the loop stops at 261, and
    // "com" makes 264, over the limit of 253 with no label too long.
    while (longName.size() <= 253)
    {
        longName += "abcdefgh.";
    }
    longName += "com";
    // The explicit length of 9 keeps the null byte inside "host\0name"; without it the string
    // would stop at "host", a plausible name.
    for (const std::string& host :
         {std::string(), std::string("bad host"), std::string("a..b"), std::string(".a"), std::string("-a.b"),
          std::string("a-.b"), std::string("a/b"), std::string("host\0name", 9), std::string("host;rm"),
          longLabel + ".com", longName, std::string("[::1"), std::string("::g"), std::string("fe80::1%")})
    {
        SCOPED_TRACE(host);
        auto result = AddressResolver::Resolve(host, 80);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Error().Kind(), SocketErrorKind::InvalidArgument);
        EXPECT_NE(result.Error().Text().find("not a host name"), std::string::npos);
    }
    // A trailing dot marks a fully qualified name and does not count as an empty label, unlike the
    // double dot in "a..b".
    EXPECT_TRUE(AddressResolver::IsPlausibleHostName("game-01.example.com."));
    EXPECT_TRUE(AddressResolver::IsPlausibleHostName(std::string(63, 'a') + ".b"));
}
