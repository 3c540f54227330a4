#pragma once
// Questions about the device: the system-information block at the head of logs and reports, the
// device identifier sent with logins and reports, battery, time, persistent folder, screen brightness,
// the whole-screen rectangle, the engine's quality level, the low-end test and the two frame rates.
// Main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/math/Rect.h"

namespace CorvaFramework
{

class DeviceUtility
{
public:
    // The engine quality levels the client knows; there is no level 1.
    enum class QualityLv : int32_t
    {
        UNKnow = -1,
        Fast = 0,
        Simple = 2,
    };

    // What the device utility asks of the Android side; the Android helpers install theirs at start-up.
    // Without one: no MAC address, the clipboard copy fails (logged), restart and brightness throw.
    struct AndroidSide
    {
        std::function<std::string()> macAddress{};
        std::function<bool(const std::string&)> copyTextToClipboard{};
        std::function<void(int32_t)> restart{};
        std::function<void(float)> setScreenBright{};
    };

    static constexpr int32_t LOW_FRAME_RATE = 20;
    static int32_t HIGH_FRAME_RATE() { return 40; }

    // The SYSTEM INFORMATION block, built on first use and then returned unchanged.
    static std::string GetDeviceInfo();
    // The MAC address the Android side reports or, without one, a generated identifier of at most 16
    // lower-case hexadecimal digits; found once and kept for the run. Never throws.
    static std::string GetMACInfo();

    // The charge as the fraction the platform reports (-1 when it reports none).
    static float GetBatteryLevel();
    // 0 none reported, 1 charging, 2 discharging, 3 not charging, 4 full.
    static int32_t GetBatteryState();
    static std::string GetPersistentDataPath();
    // The local time now, written with a date-and-time pattern as the runtime writes a local time: a
    // custom pattern ("yyyy-MM-dd HH:mm:ss"), or one letter naming a standard pattern ("d" the short
    // date, "G" the general date and time, "" as "G"), in the invariant culture as every other number
    // and date text of the client; "z", "zz", "zzz" and "K" write the device's offset from UTC.
    // Platform::Runtime::FormatException for a malformed pattern or a letter that names none.
    static std::string GetNowTime(const std::string& format);
    static std::string GetPlatformName();

    // Sets the engine's level and applies its costly changes at once; a negative level does nothing.
    static void SetQualityLevel(QualityLv lv);
    // The engine's level when QualityLv holds it, else UNKnow.
    static QualityLv GetQualityLevel();
    // Fewer than 4 processor cores, or a frequency below 2500 MHz.
    static bool IsLowComputer();
    // The whole screen as it was at the first call, kept for the run.
    static Platform::Engine::Rect SafeArea();
    // A seam only tests call, standing for a device with cut-outs: no platform side reports a safe area.
    static void SetSafeArea(Platform::Engine::Rect area);

    // Always 0.5; the platform is not asked.
    static float GetScreenBright();
    // Sets the main activity window's brightness on the Android UI thread; not clamped here.
    static void SetScreenBright(float bright);
    static bool CopyTextToClipboard(const std::string& copyStr);
    // The update flow passes 10 after a native-library patch.
    static void Restart(int32_t delay);

    static void SetAndroidSide(AndroidSide side);

    DeviceUtility() = delete;

private:
    // The network-interface form of the MAC address: the physical address of the first interface, in
    // the system's order, that has one (a loopback interface has none), its bytes as two hexadecimal
    // digits each joined by "-" and lower-cased; "" when none has. Each interface and the result are
    // logged. Nothing calls it: the identifier comes from the Android side (GetMACInfo).
    static std::string GetMacAddress();
};

} // namespace CorvaFramework
