/*
 * Runs the static calls of NetworkUtility against inputs the tests control: a clock, an address
 * lister, a MAC address source and a simulated reachability. These replacements are process-wide
 * rather than held by an object, so the fixture resets class state before and after each test, and
 * a test installs what it needs before its first query. Tick counts, link answers and the text
 * block are then compared with exact values. One test reads the real addresses of the machine
 * instead, and so checks only their form and the presence of loopback.
 */
#include "framework/net/NetworkUtility.h"
#include "framework/base/ClassState.h"
#include "framework/device/DeviceUtility.h"
#include "platform/engine/SystemInfo.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::NetworkUtility;
using Platform::Engine::NetworkReachability;
using Platform::Engine::SystemInfo;

// Time handed out by FixedUtc, in ticks of 100 nanoseconds: 10,000,000 make a second and 10,000 a
// millisecond.
std::atomic<std::int64_t> g_utcTicks{0};
std::int64_t FixedUtc()
{
    return g_utcTicks.load();
}

std::vector<std::string> g_addresses;
int g_listings = 0;
std::vector<std::string> FixedAddresses()
{
    // Counting the calls lets the cache test tell a stored block from one that was rebuilt with
    // the same text.
    ++g_listings;
    return g_addresses;
}

class NetworkUtilityTest : public testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override
    {
        // The simulated state is set through SystemInfo, apart from the class state reset below,
        // so it is withdrawn here or it would carry over into the next test.
        SystemInfo::SimulateReachability(std::nullopt);
        CorvaFramework::ClassState::ResetAll();
    }

    CDebugCapture log;
};

TEST_F(NetworkUtilityTest, TickCountsRoundHalvesToTheEvenNeighbour)
{
    NetworkUtility::SetUtcClock(&FixedUtc);
    struct Case
    {
        std::int64_t ticks;
        std::int64_t seconds;
        std::int64_t milliseconds;
    };
    // Ties go to the even neighbour: 25,000,000 ticks are 2.5 s and give 2, while 15,000,000 are
    // 1.5 s and also give 2. One millisecond more, 25,010,000, is no longer a tie and gives 3.
    // Milliseconds follow the same rule: 25,000 ticks are 2.5 ms and give 2, 35,000 are 3.5 ms and
    // give 4, and 25,001 lie just past the tie and give 3.
    const std::vector<Case> cases = {
        {15'000'000, 2, 1500},
        {25'000'000, 2, 2500},
        {25'010'000, 3, 2501},
        {24'990'000, 2, 2499},
        {25'000, 0, 2},
        {35'000, 0, 4},
        {35'001, 0, 4},
        {25'001, 0, 3},
        // Half a second past a whole second of today's clock, then one millisecond later.
        {17'000'000'005'000'000, 1'700'000'000, 1'700'000'000'500},
        {17'000'000'005'010'000, 1'700'000'001, 1'700'000'000'501},
    };
    for (const Case& c : cases)
    {
        g_utcTicks = c.ticks;
        EXPECT_EQ(NetworkUtility::GetTickCount(), c.seconds) << c.ticks;
        EXPECT_EQ(NetworkUtility::GetTickCountM(), c.milliseconds) << c.ticks;
    }
    NetworkUtility::SetUtcClock(nullptr);
    // A null clock brings back real time. The bound is a Unix time in seconds from September 2020,
    // so it holds on a machine whose date is set correctly and fails if the last fixed value,
    // 1,700,000,001, were replaced by a small or zero count.
    EXPECT_GT(NetworkUtility::GetTickCount(), 1'600'000'000) << "the machine's clock again";
}

TEST_F(NetworkUtilityTest, ReachabilityAnswersFollowTheDevicesNetworkState)
{
    struct Case
    {
        NetworkReachability state;
        bool online, wifi, carrier;
    };
    for (const Case& c : {Case{NetworkReachability::NotReachable, false, false, false},
                          Case{NetworkReachability::ReachableViaCarrierDataNetwork, true, false, true},
                          Case{NetworkReachability::ReachableViaLocalAreaNetwork, true, true, false}})
    {
        SystemInfo::SimulateReachability(c.state);
        EXPECT_EQ(NetworkUtility::IsNetworkOnline(), c.online) << static_cast<int>(c.state);
        EXPECT_EQ(NetworkUtility::IsWifiLink(), c.wifi) << static_cast<int>(c.state);
        EXPECT_EQ(NetworkUtility::IsCarrierLink(), c.carrier) << static_cast<int>(c.state);
    }
}

TEST_F(NetworkUtilityTest, IsIPMatchFindsADottedQuadAnywhereInTheText)
{
    for (const char* text : {"192.168.1.1", "a10.0.0.1b", "1.2.3.256", "host 0.0.0.0:80"})
    {
        EXPECT_TRUE(NetworkUtility::IsIPMatch(text)) << text;
    }
    for (const char* text : {"1.2.3", "game.example.com", "", "999.999.999.999", "1..2.3.4"})
    {
        EXPECT_FALSE(NetworkUtility::IsIPMatch(text)) << text;
    }
    EXPECT_FALSE(NetworkUtility::IsIPMatch(std::string(20000, '9'))) << "a long text ends without a match";
}

TEST_F(NetworkUtilityTest, TheMachinesAddressesAreDottedQuadsWithTheLoopbackAmongThem)
{
    // Every network test runs over loopback, so the machine's own list holds its address.
    const std::vector<std::string> addresses = NetworkUtility::GetAllIPAddress();
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
    for (const std::string& address : addresses)
    {
        EXPECT_TRUE(NetworkUtility::IsIPMatch(address)) << address;
    }
}

TEST_F(NetworkUtilityTest, TheNetBlockListsTheStateAndAddressesAndIsCachedUntilRefreshed)
{
    CorvaFramework::DeviceUtility::SetAndroidSide(
        {.macAddress = [] { return std::string("02-00-00-00-00-01"); }});
    SystemInfo::SimulateReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    NetworkUtility::SetAddressLister(&FixedAddresses);
    g_addresses = {"10.0.0.2", "192.168.1.7"};
    g_listings = 0;
    const std::string block = NetworkUtility::GetDeviceInfo(false);
    EXPECT_EQ(block, "=========================NET INFORMATION START=========================\n"
                     "MacAddress: 02-00-00-00-00-01\n"
                     "网络状态: True\n"
                     "WIFI网络状态: True\n"
                     "数据网络状态: False\n"
                     "IP : 10.0.0.2\n"
                     "IP : 192.168.1.7\n"
                     "=========================NET INFORMATION  END=========================\n");
    // Emptying the source after the first call means the next one can equal the old block only if
    // it came from the cache.
    g_addresses.clear();
    EXPECT_EQ(NetworkUtility::GetDeviceInfo(false), block);
    EXPECT_EQ(g_listings, 1) << "the cached block does not ask again";
    // A refresh rebuilds the block: without addresses there are no "IP : " lines.
    const std::string refreshed = NetworkUtility::GetDeviceInfo(true);
    EXPECT_EQ(refreshed.find("IP : "), std::string::npos);
    // The first and last occurrence coincide, so the refresh replaced the old text instead of
    // appending to it.
    EXPECT_EQ(refreshed.find("NET INFORMATION START"), refreshed.rfind("NET INFORMATION START"));
    EXPECT_TRUE(NetworkUtility::GetAllIPAddress().empty());
}

} // namespace
} // namespace CorvaTest
