/*
 * Answers questions about time, reachability and addresses from the machine, or from a replacement
 * source when one is set. The clock and the interface reader sit in atomic slots, where null
 * selects the machine, so other threads can read them during a swap; the address lister and the
 * cached texts sit in plain unlocked state. The three reachability tests share one lookup that
 * prefers a simulated value, and GetDeviceInfo gathers these answers into one block of text.
 */
#include "framework/net/NetworkUtility.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <system_error>

#include "framework/base/ClassStatic.h"
#include "framework/device/DeviceUtility.h"
#include "platform/engine/SystemInfo.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// Doubles, so that the divisions below keep the fraction RoundHalfEven decides on.
constexpr double kTicksPerSecond = 10'000'000.0;
constexpr double kTicksPerMillisecond = 10'000.0;

std::int64_t MachineUtcTicks()
{
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
               since1970)
        .count();
}

// Filters by address family alone, so loopback addresses are listed too, and an interface with
// several IPv4 addresses appears once for each.
std::vector<std::string> MachineIPv4Addresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        throw std::system_error(errno, std::generic_category(), "getifaddrs");
    }
    std::vector<std::string> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, which must be ruled out before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
        {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr)
        {
            addresses.emplace_back(text);
        }
    }
    // The entries point into this list, so it is freed only after the addresses have been copied
    // out as text.
    freeifaddrs(list);
    return addresses;
}

struct UtilityState
{
    std::string m_DeviceInfo;
    std::vector<std::string> m_IPAdresss;
    NetworkUtility::AddressLister lister = &MachineIPv4Addresses;
};

UtilityState& State()
{
    return ClassStatic<UtilityState>();
}

// None: the machine's clock.
std::atomic<NetworkUtility::UtcClock>& UtcClockSlot()
{
    return ClassStatic<std::atomic<NetworkUtility::UtcClock>>([](std::atomic<NetworkUtility::UtcClock>& slot)
                                                              { slot = nullptr; });
}

// None: the machine's interfaces.
std::atomic<NetworkUtility::InterfaceReader>& InterfaceReaderSlot()
{
    return ClassStatic<std::atomic<NetworkUtility::InterfaceReader>>(
        [](std::atomic<NetworkUtility::InterfaceReader>& slot) { slot = nullptr; });
}

std::int64_t UtcNowTicks()
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // changes the slot in between.
    const NetworkUtility::UtcClock clock = UtcClockSlot().load();
    return clock != nullptr ? clock() : MachineUtcTicks();
}

// The runtime's conversion of a double to a whole number: halves go to the even neighbour.
std::int64_t RoundHalfEven(double value)
{
    // floor keeps rest in [0, 1) for negative values as well. 2.5 gives whole 2, which is even and
    // stays 2; 3.5 gives 3, which is odd and becomes 4; -1.5 gives -2 and stays.
    const double floor = std::floor(value);
    const double rest = value - floor;
    auto whole = static_cast<std::int64_t>(floor);
    if (rest > 0.5 || (rest == 0.5 && (whole % 2) != 0))
    {
        ++whole;
    }
    return whole;
}

const std::regex& AddressPattern()
{
    // Each number is 250-255, 200-249, 100-199 or 0-99 without a leading zero. The pattern is
    // compiled once, on first use, because building a std::regex is costly.
    static const std::regex pattern(
        R"(((?:(?:25[0-5]|2[0-4]\d|((1\d{2})|([1-9]?\d)))\.){3}(?:25[0-5]|2[0-4]\d|((1\d{2})|([1-9]?\d)))))");
    return pattern;
}

Platform::Engine::NetworkReachability Reachability()
{
    const auto simulated = Platform::Engine::SystemInfo::SimulatedReachability();
    // Nothing is cached here: without a simulation, each of the three tests takes its own reading.
    return simulated ? *simulated : NetworkUtility::ReadInterfaces();
}

} // namespace

std::int64_t NetworkUtility::GetTickCount()
{
    // 15,000,000 ticks are 1.5 s and give 2; 25,000,000 are 2.5 s and also give 2.
    return RoundHalfEven(static_cast<double>(UtcNowTicks()) / kTicksPerSecond);
}

std::int64_t NetworkUtility::GetTickCountM()
{
    return RoundHalfEven(static_cast<double>(UtcNowTicks()) / kTicksPerMillisecond);
}

bool NetworkUtility::IsNetworkOnline()
{
    return Reachability() != Platform::Engine::NetworkReachability::NotReachable;
}

bool NetworkUtility::IsWifiLink()
{
    return Reachability() == Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool NetworkUtility::IsCarrierLink()
{
    return Reachability() == Platform::Engine::NetworkReachability::ReachableViaCarrierDataNetwork;
}

bool NetworkUtility::IsIPMatch(std::string_view text)
{
    return std::regex_search(text.begin(), text.end(), AddressPattern());
}

std::vector<std::string> NetworkUtility::GetAllIPAddress()
{
    UtilityState& state = State();
    // Cleared before the lister runs, so that a throw leaves an empty list rather than an outdated
    // one.
    state.m_IPAdresss.clear();
    state.m_IPAdresss = state.lister();
    return state.m_IPAdresss;
}

std::string NetworkUtility::GetDeviceInfo(bool bRefresh)
{
    UtilityState& state = State();
    // An empty text means not built yet, as a finished block has at least its banner lines. A
    // cached block is returned even if the network has changed since.
    if (!state.m_DeviceInfo.empty() && !bRefresh)
    {
        return state.m_DeviceInfo;
    }
    std::string block;
    block.append("=========================NET INFORMATION START=========================\n");
    block.append("MacAddress: ").append(DeviceUtility::GetMACInfo()).append("\n");
    block.append("网络状态: ").append(Platform::Runtime::ToString(IsNetworkOnline())).append("\n");
    block.append("WIFI网络状态: ").append(Platform::Runtime::ToString(IsWifiLink())).append("\n");
    block.append("数据网络状态: ").append(Platform::Runtime::ToString(IsCarrierLink())).append("\n");
    for (const std::string& address : GetAllIPAddress())
    {
        block.append("IP : ").append(address).append("\n");
    }
    block.append("=========================NET INFORMATION  END=========================\n");
    // Stored only when complete; if GetAllIPAddress throws, the previous text stays cached.
    state.m_DeviceInfo = std::move(block);
    return state.m_DeviceInfo;
}

void NetworkUtility::SetUtcClock(UtcClock clock)
{
    UtcClockSlot() = clock;
}

Platform::Engine::NetworkReachability NetworkUtility::ReadInterfaces()
{
    const InterfaceReader reader = InterfaceReaderSlot().load();
    return reader != nullptr ? reader() : Platform::Engine::SystemInfo::MachineReachability();
}

void NetworkUtility::SetInterfaceReader(InterfaceReader reader)
{
    InterfaceReaderSlot() = reader;
}

bool NetworkUtility::HasInterfaceReader()
{
    return InterfaceReaderSlot().load() != nullptr;
}

void NetworkUtility::SetAddressLister(AddressLister lister)
{
    // Null restores the default here instead of being stored, so GetAllIPAddress can call the
    // lister without a test.
    State().lister = lister != nullptr ? lister : &MachineIPv4Addresses;
}

} // namespace CorvaFramework
