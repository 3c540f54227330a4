/*
 * Answers questions about the device from two sources: a simulation, if one is set, and otherwise
 * the machine's own system files and calls. The machine's values are gathered once by ReadMachine
 * and kept by Machine, whereas reachability is looked up afresh on each request. Simulated values
 * live in the current engine's shared context, or in a process-wide stand-by when no engine runs,
 * and SimulationAccess picks between the two. They are read and written under the simulation's own
 * lock, which is released before the machine is consulted.
 */
#include "platform/engine/SystemInfo.h"

#include "platform/engine/detail/SharedContext.h"
#include "platform/runtime/NumberText.h"

#include <filesystem>
#include <fstream>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <thread>

namespace Platform::Engine
{

namespace
{

// Cuts blanks from both ends; blanks inside the text stay.
std::string Trim(std::string text)
{
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // A text of blanks only has to leave here: substr with a start of npos would throw
    // std::out_of_range.
    if (first == std::string::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    // Both ends are inclusive, hence the + 1: "  ab " has first 2 and last 3, so 2 characters are
    // kept.
    return text.substr(first, last - first + 1);
}

// The first line of a small system file, trimmed; "" when unreadable.
std::string ReadLine(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return Trim(line);
}

// The value of the first "key : value" line of a /proc style file.
std::string ReadField(const char* path, std::string_view key)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        // Keys are compared trimmed because /proc/cpuinfo pads them with tabs before the colon.
        // The split is at the first colon, so a value may hold further ones. A line without a
        // colon is skipped.
        const auto colon = line.find(':');
        if (colon != std::string::npos && Trim(line.substr(0, colon)) == key)
        {
            return Trim(line.substr(colon + 1));
        }
    }
    return {};
}

// The leading whole number of a text ("2400.000" gives 2400, "16318244 kB" gives 16318244).
long long LeadingNumber(const std::string& text)
{
    // Counts only the digits, so the parser never sees a unit or a fraction. A text that starts
    // with anything else, a minus sign included, leaves an empty range, and value keeps its 0
    // unless the parser writes to it.
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    {
        ++end;
    }
    long long value = 0;
    Runtime::TryParse(std::string_view(text).substr(0, end), value);
    return value;
}

// The distribution's display name from os-release, or "" when the file or the entry is absent.
std::string OsReleaseName()
{
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line))
    {
        // rfind with position 0 tests for a prefix without scanning the rest of the line.
        if (line.rfind("PRETTY_NAME=", 0) == 0)
        {
            // 12 is the length of "PRETTY_NAME=". Quotes are optional in this file, and the size
            // test keeps a lone quote from counting as both the opening and the closing one.
            std::string value = line.substr(12);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

// Fills in the battery fields from the first power supply whose type is "Battery"; further
// batteries are ignored. Without one, the fields keep their defaults, -1 and Unknown.
void ReadBattery(SystemInfoValues& values)
{
    // With the error code, a missing directory gives an empty loop instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/power_supply", error))
    {
        if (ReadLine(entry.path() / "type") != "Battery")
        {
            continue;
        }
        // The capacity is a percentage, so "87" becomes 0.87. If it can't be read, the level stays
        // -1 while the status is still filled in.
        const std::string capacity = ReadLine(entry.path() / "capacity");
        if (!capacity.empty())
        {
            values.batteryLevel = static_cast<float>(LeadingNumber(capacity)) / 100.0f;
        }
        const std::string status = ReadLine(entry.path() / "status");
        values.batteryStatus = status == "Charging"       ? BatteryStatus::Charging
                               : status == "Discharging"  ? BatteryStatus::Discharging
                               : status == "Not charging" ? BatteryStatus::NotCharging
                               : status == "Full"         ? BatteryStatus::Full
                                                          : BatteryStatus::Unknown;
        return;
    }
}

// Collects the facts one by one; a source that can't be read leaves its field at a default or a
// fallback and doesn't stop the others.
SystemInfoValues ReadMachine()
{
    SystemInfoValues values;
    utsname names{};
    const bool haveNames = uname(&names) == 0;
    const std::string product = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    const std::string vendor = ReadLine("/sys/devices/virtual/dmi/id/sys_vendor");
    // The firmware's product name is preferred, with the vendor in parentheses when known; the
    // fallback is the hardware name from uname, such as "x86_64".
    if (!product.empty())
    {
        values.deviceModel = vendor.empty() ? product : product + " (" + vendor + ")";
    }
    else if (haveNames)
    {
        values.deviceModel = names.machine;
    }
    if (haveNames)
    {
        values.deviceName = names.nodename;
        std::string os = std::string(names.sysname) + " " + names.release;
        const std::string distribution = OsReleaseName();
        if (!distribution.empty())
        {
            os += " " + distribution;
        }
        // The suffix is the pointer width of this build, so a 32-bit build on a 64-bit kernel
        // reports 32bit.
        values.operatingSystem = os + (sizeof(void*) == 8 ? " 64bit" : " 32bit");
    }
    values.deviceUniqueIdentifier = ReadLine("/etc/machine-id");
    if (values.deviceUniqueIdentifier.empty())
    {
        values.deviceUniqueIdentifier = "n/a";
    }
    ReadBattery(values);
    // MemTotal is in kB: "16318244 kB" gives 16318244 / 1024 = 15935 MB.
    values.systemMemorySize = static_cast<int>(LeadingNumber(ReadField("/proc/meminfo", "MemTotal")) / 1024);
    values.processorType = ReadField("/proc/cpuinfo", "model name");
    const std::string maxKHz = ReadLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // cpufreq reports kHz, so "3600000" gives 3600 MHz. Where that file is missing, the current
    // clock of the first processor listed is used, already in MHz.
    values.processorFrequency = !maxKHz.empty()
                                    ? static_cast<int>(LeadingNumber(maxKHz) / 1000)
                                    : static_cast<int>(LeadingNumber(ReadField("/proc/cpuinfo", "cpu MHz")));
    // The standard lets this be 0 when the count can't be determined.
    values.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    return values;
}

// Where simulations go while no engine runs (code and tests that use the device without one); an
// engine never sees it.
detail::DeviceSimulation& Standalone()
{
    static detail::DeviceSimulation simulation;
    return simulation;
}

// The current engine's simulation, kept alive by the caller's copy of the context.
struct SimulationAccess
{
    std::shared_ptr<const detail::SharedContext> context = detail::CurrentSharedContext();
    // Initialised from context, so it must stay declared after it. The reference is valid only as
    // long as this object holds the context.
    detail::DeviceSimulation& simulation = context ? *context->device : Standalone();
};

// Reads the machine on the first call; the static's initialisation is thread-safe, so concurrent
// first callers wait for one read. Later changes, such as the battery draining, don't show.
const SystemInfoValues& Machine()
{
    static const SystemInfoValues values = ReadMachine();
    return values;
}

} // namespace

// Returns a copy, so the caller needs no lock. The inner block ends the lock before Machine, whose
// first call reads many files.
SystemInfoValues SystemInfo::Values()
{
    {
        SimulationAccess access;
        std::lock_guard<std::mutex> guard(access.simulation.lock);
        if (access.simulation.device)
        {
            return *access.simulation.device;
        }
    }
    return Machine();
}

// The simulated state is fetched and its lock released before the slower interface listing, which
// runs only when nothing is simulated.
NetworkReachability SystemInfo::InternetReachability()
{
    const std::optional<NetworkReachability> simulated = SimulatedReachability();
    return simulated ? *simulated : MachineReachability();
}

std::optional<NetworkReachability> SystemInfo::SimulatedReachability()
{
    // Declared before the guard, so the guard is destroyed first and unlocks while the context
    // still keeps the mutex alive.
    SimulationAccess access;
    std::lock_guard<std::mutex> guard(access.simulation.lock);
    return access.simulation.reachability;
}

// Looks for one interface that is up, running, not loopback and has an IPv4 or IPv6 address. It
// can't tell a mobile connection from a local one, so ReachableViaCarrierDataNetwork comes only
// from a simulation.
NetworkReachability SystemInfo::MachineReachability()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return NetworkReachability::NotReachable;
    }
    NetworkReachability result = NetworkReachability::NotReachable;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        // ifa_addr may be null for an interface without an address, so it is tested before its
        // family is read.
        if (entry->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
            !(flags & IFF_LOOPBACK) &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6))
        {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            // Leaves the loop rather than the function, so that the list is still freed below.
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

// Replaces the whole set of values, with no merging into the machine's; nullopt removes the
// simulation.
void SystemInfo::SimulateDevice(std::optional<SystemInfoValues> values)
{
    SimulationAccess access;
    std::lock_guard<std::mutex> guard(access.simulation.lock);
    access.simulation.device = std::move(values);
}

void SystemInfo::SimulateReachability(std::optional<NetworkReachability> reachability)
{
    SimulationAccess access;
    std::lock_guard<std::mutex> guard(access.simulation.lock);
    access.simulation.reachability = reachability;
}

const char* ToString(DeviceType value) noexcept
{
    switch (value)
    {
    case DeviceType::Unknown:
        return "Unknown";
    case DeviceType::Handheld:
        return "Handheld";
    case DeviceType::Console:
        return "Console";
    case DeviceType::Desktop:
        return "Desktop";
    }
    // Reached only by a number outside the enumerators, which a cast from int can produce.
    return "Unknown";
}

const char* ToString(BatteryStatus value) noexcept
{
    switch (value)
    {
    case BatteryStatus::Unknown:
        return "Unknown";
    case BatteryStatus::Charging:
        return "Charging";
    case BatteryStatus::Discharging:
        return "Discharging";
    case BatteryStatus::NotCharging:
        return "NotCharging";
    case BatteryStatus::Full:
        return "Full";
    }
    return "Unknown";
}

const char* ToString(GraphicsDeviceType value) noexcept
{
    switch (value)
    {
    case GraphicsDeviceType::OpenGL2:
        return "OpenGL2";
    case GraphicsDeviceType::Direct3D9:
        return "Direct3D9";
    case GraphicsDeviceType::Direct3D11:
        return "Direct3D11";
    case GraphicsDeviceType::Null:
        return "Null";
    case GraphicsDeviceType::OpenGLES2:
        return "OpenGLES2";
    case GraphicsDeviceType::OpenGLES3:
        return "OpenGLES3";
    case GraphicsDeviceType::Metal:
        return "Metal";
    case GraphicsDeviceType::OpenGLCore:
        return "OpenGLCore";
    case GraphicsDeviceType::Vulkan:
        return "Vulkan";
    }
    // A number without an enumerator, such as 3, is reported as the null device.
    return "Null";
}

const char* ToString(NPOTSupport value) noexcept
{
    switch (value)
    {
    case NPOTSupport::None:
        return "None";
    case NPOTSupport::Restricted:
        return "Restricted";
    case NPOTSupport::Full:
        return "Full";
    }
    return "None";
}

const char* ToString(NetworkReachability value) noexcept
{
    switch (value)
    {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

} // namespace Platform::Engine
