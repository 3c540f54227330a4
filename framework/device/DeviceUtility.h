#pragma once
// Questions about the device: the system-information block at the head of logs and reports, and the
// device identifier sent with logins and reports. Main thread.

#include <functional>
#include <string>

namespace CorvaFramework
{

class DeviceUtility
{
public:
    // The SYSTEM INFORMATION block, built on first use and then returned unchanged.
    static std::string GetDeviceInfo();
    // The MAC address the Android side reports or, without one, a generated identifier of at most 16
    // lower-case hexadecimal digits; found once and kept for the run. Never throws.
    static std::string GetMACInfo();

    // How the Android side is asked for the MAC address (the Android helpers install it). Default:
    // there is no Android side, the answer is "".
    static void SetAndroidMacSource(std::function<std::string()> source);

    DeviceUtility() = delete;
};

} // namespace CorvaFramework
