// The interface watch: its thread reads the interfaces when the main thread asks, the main thread
// answers from the last reading without reading them itself, and a simulation answers at once.
#include "framework/net/InterfaceWatch.h"
#include "framework/base/ClassState.h"
#include "framework/net/NetworkUtility.h"
#include "platform/engine/SystemInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace std::chrono_literals;
using CorvaFramework::InterfaceWatch;
using CorvaFramework::NetworkUtility;
using Platform::Engine::NetworkReachability;
using Platform::Engine::SystemInfo;

std::atomic<NetworkReachability> g_interfaces{NetworkReachability::ReachableViaLocalAreaNetwork};
std::mutex g_readersLock;
std::vector<std::thread::id> g_readers;

// Notes the calling thread before it answers, so that a test can tell afterwards who read the
// interfaces. The lock covers only the list; the state itself is atomic, since the main thread
// changes it while the watch's thread reads it.
NetworkReachability FakeInterfaces()
{
    {
        std::lock_guard<std::mutex> guard(g_readersLock);
        g_readers.push_back(std::this_thread::get_id());
    }
    return g_interfaces.load();
}

class InterfaceWatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CorvaFramework::ClassState::ResetAll();
        g_interfaces = NetworkReachability::ReachableViaLocalAreaNetwork;
        g_readers.clear();
        NetworkUtility::SetInterfaceReader(&FakeInterfaces);
    }
    void TearDown() override
    {
        // A simulated state is set through a static call and would outlive the test. The last test
        // leaves one set, so it is lifted here.
        SystemInfo::SimulateReachability(std::nullopt);
        CorvaFramework::ClassState::ResetAll();
    }
};

TEST_F(InterfaceWatchTest, TheMainThreadAnswersFromTheLastReadingAndTheThreadReadsTheNext)
{
    InterfaceWatch watch;
    ASSERT_TRUE(watch.WaitForReadings(1, 10s)) << "the first reading is taken at once";
    EXPECT_EQ(watch.LastReading(), NetworkReachability::ReachableViaLocalAreaNetwork);

    g_interfaces = NetworkReachability::NotReachable;
    // The count is taken before the check. The check itself asks for a reading, and the thread may
    // finish it before the next line runs; a count taken later could include it and wait for one
    // more that nobody asked for. Here the count goes from 1 to 2.
    const uint64_t before = watch.Readings();
    EXPECT_TRUE(watch.IsNetworkOnline()) << "the interface is gone, but the last reading is all it knows";
    ASSERT_TRUE(watch.WaitForReadings(before + 1, 10s)) << "the check asked for a new reading";
    EXPECT_EQ(watch.LastReading(), NetworkReachability::NotReachable);
    EXPECT_FALSE(watch.IsNetworkOnline());

    g_interfaces = NetworkReachability::ReachableViaCarrierDataNetwork;
    const uint64_t offline = watch.Readings();
    EXPECT_FALSE(watch.IsNetworkOnline());
    ASSERT_TRUE(watch.WaitForReadings(offline + 1, 10s));
    EXPECT_TRUE(watch.IsNetworkOnline()) << "a carrier link is online as well";

    // The last check asked for yet another reading, so the watch's thread may still be adding to
    // the list; hence the lock. The list must not be empty, or the loop would pass without
    // comparing anything.
    std::lock_guard<std::mutex> guard(g_readersLock);
    ASSERT_FALSE(g_readers.empty());
    for (const std::thread::id reader : g_readers)
    {
        EXPECT_NE(reader, std::this_thread::get_id()) << "the interfaces are never read on the main thread";
    }
}

TEST_F(InterfaceWatchTest, WithoutAskingNoReadingIsTaken)
{
    InterfaceWatch watch;
    ASSERT_TRUE(watch.WaitForReadings(1, 10s));
    // The state changes without a check, so a reading taken unasked would show up both in the
    // count and in the value. The wait for a second reading is meant to time out, which costs the
    // test 50 ms.
    g_interfaces = NetworkReachability::NotReachable;
    // Nothing asked: the thread sleeps, and the reading stays what it was.
    EXPECT_FALSE(watch.WaitForReadings(2, 50ms));
    EXPECT_EQ(watch.LastReading(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

// The machine's own interfaces are read once and then only when the system tells of a change: the checks
// of an idle client wake nothing.
TEST_F(InterfaceWatchTest, TheMachinesInterfacesAreReadAgainOnlyOnAChangeNotChecks)
{
    // Replaces the fake reader that SetUp installed. This has to come before the watch is built,
    // because its thread takes the first reading at once.
    NetworkUtility::SetInterfaceReader(nullptr);
    InterfaceWatch watch;
    ASSERT_TRUE(watch.WatchesChanges()) << "this system offers route netlink subscriptions";
    ASSERT_TRUE(watch.WaitForReadings(1, 10s));
    // The expected answer comes from the first reading, so the test holds on a machine with or
    // without a network.
    const bool online = watch.LastReading() != NetworkReachability::NotReachable;
    for (int check = 0; check < 5; ++check)
    {
        EXPECT_EQ(watch.IsNetworkOnline(), online);
    }
    EXPECT_EQ(watch.Asks(), 0u) << "no check woke the thread: it reads again only on a change";

    // An installed reader tells of no change, so each check asks for a reading again.
    NetworkUtility::SetInterfaceReader(&FakeInterfaces);
    // Only the request matters here, so the answer is ignored: it still rests on the last reading
    // of the machine's own interfaces.
    watch.IsNetworkOnline();
    EXPECT_EQ(watch.Asks(), 1u);
    ASSERT_TRUE(watch.WaitForReadings(2, 10s));
}

TEST_F(InterfaceWatchTest, ASimulatedStateAnswersAtOnceWithoutAReading)
{
    InterfaceWatch watch;
    ASSERT_TRUE(watch.WaitForReadings(1, 10s));
    // The last reading says the local network is reachable, so an offline answer can only come
    // from the simulation. The count is compared before the simulation is lifted, because the
    // check after that may ask for a reading and raise it. That check is online again from the
    // stored reading.
    SystemInfo::SimulateReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(watch.IsNetworkOnline());
    EXPECT_EQ(watch.Readings(), 1u) << "no reading was asked for";
    SystemInfo::SimulateReachability(std::nullopt);
    EXPECT_TRUE(watch.IsNetworkOnline());
}

TEST_F(InterfaceWatchTest, NetworkUtilityReadsTheInstalledInterfacesUnlessSimulated)
{
    // The installed reader and the simulation are given opposite states, so each answer shows
    // which of the two it came from. No watch takes part.
    g_interfaces = NetworkReachability::NotReachable;
    EXPECT_FALSE(NetworkUtility::IsNetworkOnline());
    SystemInfo::SimulateReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(NetworkUtility::IsNetworkOnline()) << "a simulation wins";
}

} // namespace
} // namespace CorvaTest
