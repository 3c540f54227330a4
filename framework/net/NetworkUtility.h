#pragma once
// Wall-clock tick counts for time-outs, the device's network reachability, a dotted-quad address test,
// the device's IPv4 addresses and the network block of the log header. The tick counts and
// ReadInterfaces are safe from any thread; everything else runs on the main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine
{
enum class NetworkReachability : int;
} // namespace Platform::Engine

namespace CorvaFramework
{

class NetworkUtility
{
public:
    // Seconds (milliseconds) since 1970-01-01 00:00:00 UTC, rounded to the nearest whole number with
    // halves going to the even neighbour.
    static std::int64_t GetTickCount();
    static std::int64_t GetTickCountM();

    // A simulated reachability, else a fresh reading of the interfaces (ReadInterfaces).
    static bool IsNetworkOnline();
    static bool IsWifiLink();
    static bool IsCarrierLink();
    // The text contains a dotted-quad address anywhere.
    static bool IsIPMatch(std::string_view text);
    // The IPv4 addresses of the device's interfaces, in the order the system lists them. Throws
    // std::system_error when the interfaces cannot be read.
    static std::vector<std::string> GetAllIPAddress();
    // The NET INFORMATION block, built on first use and cached; `bRefresh` rebuilds it.
    static std::string GetDeviceInfo(bool bRefresh);

    // Where the clock and the address list come from; the defaults read the machine. The clock answers
    // 100 ns ticks since 1970-01-01 UTC and must be callable from any thread.
    using UtcClock = std::int64_t (*)();
    using AddressLister = std::vector<std::string> (*)();
    static void SetUtcClock(UtcClock clock);
    static void SetAddressLister(AddressLister lister);
    // The reachability the device's interfaces give, ignoring a simulation: the machine's by default,
    // slow (a system dump of every interface). The reader is called from any thread.
    using InterfaceReader = Platform::Engine::NetworkReachability (*)();
    static Platform::Engine::NetworkReachability ReadInterfaces();
    static void SetInterfaceReader(InterfaceReader reader);
    static bool HasInterfaceReader();

    NetworkUtility() = delete;
};

} // namespace CorvaFramework
