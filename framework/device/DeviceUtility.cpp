/*
 * Reports on the device, its clock and its screen, and passes a few actions on to Android hooks.
 * One DeviceState, reached through State(), holds the safe area, two texts cached on first use and
 * the hooks handed to SetAndroidSide. Set the hooks before the first GetMACInfo, because that call
 * keeps the identifier it obtains and a later hook is not asked. Battery, quality and time are
 * read afresh on each call.
 */
#include "framework/device/DeviceUtility.h"

#include "framework/utility/GUIDUtility.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include "framework/base/ClassStatic.h"
#include "framework/device/PlatformUtility.h"
#include "framework/log/CDebug.h"
#include "framework/text/TextCase.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTimeText.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

struct DeviceState
{
    // An optional, so that a rectangle of zeros passed to SetSafeArea still counts as set.
    std::optional<Platform::Engine::Rect> safeArea;
    // Empty means not obtained yet; GetMACInfo tests for that before asking the hook.
    std::string mMacInfo;
    std::string m_DeviceInfo;
    // Each hook may be unset, so callers test it before the call.
    DeviceUtility::AndroidSide android;
};

DeviceState& State()
{
    return ClassStatic<DeviceState>();
}

void Line(std::string& out, const char* label, std::string_view value, const char* end = "\n")
{
    out.append(label).append(value).append(end);
}

// The bool overload keeps flags from being promoted to int and printed as numbers.
std::string Text(bool value)
{
    return Platform::Runtime::ToString(value);
}

std::string Text(int value)
{
    return Platform::Runtime::ToString(value);
}

std::string BuildDeviceInfo()
{
    using namespace Platform::Engine;
    // One snapshot serves the whole report, so its lines describe the same reading.
    const SystemInfoValues info = SystemInfo::Values();
    std::string out;
    out.reserve(2048);
    out.append("=========================SYSTEM INFORMATION START=========================\n");
    Line(out, "设备模式: ", info.deviceModel);
    Line(out, "设备名称: ", info.deviceName);
    Line(out, "设备类型: ", ToString(info.deviceType));
    Line(out, "设备唯一标识符: ", info.deviceUniqueIdentifier);
    // Calls ToString directly because a floating-point argument would be ambiguous between the
    // bool and int overloads of Text.
    Line(out, "设备电量: ", Platform::Runtime::ToString(info.batteryLevel));
    Line(out, "设备电池状态: ", ToString(info.batteryStatus));
    Line(out, "操作系统: ", info.operatingSystem);
    // The last argument replaces the default line end, so a unit suffix must carry its own
    // newline.
    Line(out, "系统内存: ", Text(info.systemMemorySize), "(MB)\n");
    Line(out, "CPU: ", info.processorType);
    Line(out, "CPU 频率: ", Text(info.processorFrequency));
    Line(out, "CPU 数量: ", Text(info.processorCount));
    Line(out, "显卡标识符ID: ", Text(info.graphicsDeviceID));
    Line(out, "显卡名称: ", info.graphicsDeviceName);
    Line(out, "图形驱动API类型: ", ToString(info.graphicsDeviceType));
    Line(out, "显卡供应商: ", info.graphicsDeviceVendor);
    Line(out, "显卡供应商标识符: ", Text(info.graphicsDeviceVendorID));
    Line(out, "显卡支持的图形API版本号: ", info.graphicsDeviceVersion);
    Line(out, "显存大小: ", Text(info.graphicsMemorySize), "MB\n");
    Line(out, "显卡是否支持多线程渲染: ", Text(info.graphicsMultiThreaded));
    Line(out, "图形着色器支持版本: ", Text(info.graphicsShaderLevel));
    Line(out, "显卡支持的渲染目标数量: ", Text(info.supportedRenderTargetCount));
    Line(out, "最大贴图尺寸支持: ", Text(info.maxTextureSize));
    Line(out, "GPU NPOT支持类型: ", ToString(info.npotSupport));
    Line(out, "同时支持渲染目标数量: ", Text(info.supportedRenderTargetCount));
    Line(out, "是否支持3D纹理: ", Text(info.supports3DTextures));
    Line(out, "是否支持加速传感器: ", Text(info.supportsAccelerometer));
    Line(out, "是否支持着色器计算(Compute Shader): ", Text(info.supportsComputeShaders));
    Line(out, "是否支持陀螺仪: ", Text(info.supportsGyroscope));
    Line(out, "是否图像后期处理效果(Image Effect): ", Text(info.supportsImageEffects));
    Line(out, "是否支持GPU Instancing: ", Text(info.supportsInstancing));
    Line(out, "是否支持定位服务: ", Text(info.supportsLocationService));
    Line(out, "是否支持动态阴影深度采样: ", Text(info.supportsRawShadowDepthSampling));
    Line(out, "是否支持渲染立方体贴图: ", Text(info.supportsRenderToCubemap));
    Line(out, "是否支持内置阴影: ", Text(info.supportsShadows));
    Line(out, "是否支持稀疏纹理: ", Text(info.supportsSparseTextures));
    Line(out, "是否支持振动: ", Text(info.supportsVibration));
    out.append("=========================SYSTEM INFORMATION END=========================\n");
    return out;
}

} // namespace

std::string DeviceUtility::GetDeviceInfo()
{
    DeviceState& state = State();
    // The report always contains its banner lines, so empty can only mean not built. The battery
    // lines therefore stay as they were at the first call; GetBatteryLevel gives the current
    // value.
    if (state.m_DeviceInfo.empty())
    {
        state.m_DeviceInfo = BuildDeviceInfo();
    }
    return state.m_DeviceInfo;
}

std::string DeviceUtility::GetMACInfo()
{
    DeviceState& state = State();
    if (!state.mMacInfo.empty())
    {
        return state.mMacInfo;
    }
    try
    {
        // If the hook throws, the assignment never happens: the cache stays empty, the handler
        // below logs, this call returns an empty text and the next call tries again.
        state.mMacInfo = state.android.macAddress ? state.android.macAddress() : std::string();
        if (state.mMacInfo.empty())
        {
            // With no hook, or an empty answer from it, a generated identifier takes its place and
            // is cached, so later calls return the same text.
            state.mMacInfo = GUIDUtility::Generate_String_16();
        }
        CDebug::Log("mMacInfo 111 :\n" + state.mMacInfo);
    }
    catch (const std::exception& error)
    {
        CDebug::LogWarning("Get the mac info error : {0}", std::string(error.what()));
    }
    return state.mMacInfo;
}

std::string DeviceUtility::GetMacAddress()
{
    std::string mac;
    ifaddrs* list = nullptr;
    // On failure there is no list to free, hence the early return with an empty text.
    if (getifaddrs(&list) != 0)
    {
        CDebug::Log("Mac = ");
        return mac;
    }
    // Stops at the first interface that yields an address; one that yields none leaves mac empty
    // and the search goes on.
    for (const ifaddrs* entry = list; entry != nullptr && mac.empty(); entry = entry->ifa_next)
    {
        // An entry may have no address at all, and the cast below is valid only for the AF_PACKET
        // family.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
        {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // Loopback counts as zero bytes and is thereby skipped. For the rest, the reported length
        // is capped at the size of sll_addr so the loops stay inside the array.
        const size_t length = loopback ? 0 : std::min<size_t>(link->sll_halen, sizeof(link->sll_addr));
        static constexpr char Digits[] = "0123456789ABCDEF";
        std::string plain;
        for (size_t i = 0; i < length; ++i)
        {
            // High half first, then low: 0x3F becomes "3F", so byte i occupies characters 2i and
            // 2i+1.
            plain += Digits[link->sll_addr[i] >> 4];
            plain += Digits[link->sll_addr[i] & 0x0F];
        }
        CDebug::Log("Mac = " + plain);
        for (size_t i = 0; i < length; ++i)
        {
            // Bytes 0A 1B give "0A1B" in plain, then "0A-1B" here and "0a-1b" after lower-casing.
            mac += (i == 0 ? "" : "-") + plain.substr(i * 2, 2);
        }
        mac = TextCase::ToLower(mac);
    }
    // Entry and link point into this list, so it is released only after the text has been copied
    // out.
    freeifaddrs(list);
    CDebug::Log("Mac = " + mac);
    return mac;
}

float DeviceUtility::GetBatteryLevel()
{
    return Platform::Engine::SystemInfo::Values().batteryLevel;
}

int32_t DeviceUtility::GetBatteryState()
{
    return static_cast<int32_t>(Platform::Engine::SystemInfo::Values().batteryStatus);
}

std::string DeviceUtility::GetPersistentDataPath()
{
    return Platform::Engine::Application::PersistentDataPath();
}

// A format longer than one character is used as a custom pattern. A single character is looked up
// in the table, case-sensitively: 'd' gives the short date, 'D' the long one.
std::string DeviceUtility::GetNowTime(const std::string& format)
{
    using Platform::Engine::Time;
    // The standard patterns of the invariant culture; "U" is the full pattern in universal time.
    struct Standard
    {
        char letter;
        std::string_view pattern;
    };
    static constexpr Standard standards[] = {
        {'d', "MM/dd/yyyy"},
        {'D', "dddd, dd MMMM yyyy"},
        {'f', "dddd, dd MMMM yyyy HH:mm"},
        {'F', "dddd, dd MMMM yyyy HH:mm:ss"},
        {'g', "MM/dd/yyyy HH:mm"},
        {'G', "MM/dd/yyyy HH:mm:ss"},
        {'m', "MMMM dd"},
        {'M', "MMMM dd"},
        {'o', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"},
        {'O', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"},
        {'r', "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'"},
        {'R', "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'"},
        {'s', "yyyy'-'MM'-'dd'T'HH':'mm':'ss"},
        {'t', "HH:mm"},
        {'T', "HH:mm:ss"},
        {'u', "yyyy'-'MM'-'dd HH':'mm':'ss'Z'"},
        {'U', "dddd, dd MMMM yyyy HH:mm:ss"},
        {'y', "yyyy MMMM"},
        {'Y', "yyyy MMMM"},
    };
    const Platform::Engine::DateTimeZone local{Time::UtcOffsetMinutes(), false};
    if (format.size() > 1)
    {
        return Platform::Engine::FormatDateTime(Time::LocalNow(), format, local);
    }
    // An empty format behaves as "G", for example "03/09/2024 14:05:00".
    const char letter = format.empty() ? 'G' : format[0];
    for (const Standard& standard : standards)
    {
        if (standard.letter == letter)
        {
            // Only 'U' switches to the UTC clock with a zero offset; the other letters format
            // local time.
            return letter == 'U'
                       ? Platform::Engine::FormatDateTime(Time::UtcNow(), standard.pattern, {0, true})
                       : Platform::Engine::FormatDateTime(Time::LocalNow(), standard.pattern, local);
        }
    }
    // Reached only by a single character that has no row in the table.
    throw Platform::Runtime::FormatException();
}

std::string DeviceUtility::GetPlatformName()
{
    return PlatformUtility::GetPlatformName();
}

void DeviceUtility::SetQualityLevel(QualityLv lv)
{
    // Negative values are ignored and leave the current level in place.
    if (static_cast<int32_t>(lv) >= 0)
    {
        Platform::Engine::QualitySettings::SetQualityLevel(static_cast<int>(lv), true);
    }
}

DeviceUtility::QualityLv DeviceUtility::GetQualityLevel()
{
    // Only the levels for Fast and Simple map back; any other engine level reads as UNKnow, so a
    // level that was set may not come back the same.
    switch (Platform::Engine::QualitySettings::GetQualityLevel())
    {
    case static_cast<int>(QualityLv::Fast):
        return QualityLv::Fast;
    case static_cast<int>(QualityLv::Simple):
        return QualityLv::Simple;
    default:
        return QualityLv::UNKnow;
    }
}

bool DeviceUtility::IsLowComputer()
{
    const Platform::Engine::SystemInfoValues info = Platform::Engine::SystemInfo::Values();
    // Either shortfall is enough: 8 processors at 2400 count as low, 4 at 2500 do not.
    return info.processorCount < 4 || info.processorFrequency < 2500;
}

Platform::Engine::Rect DeviceUtility::SafeArea()
{
    DeviceState& state = State();
    // The full screen is stored on the first call if nothing was set, and stays until SetSafeArea
    // replaces it.
    if (!state.safeArea)
    {
        state.safeArea =
            Platform::Engine::Rect(0.0f, 0.0f, static_cast<float>(Platform::Engine::Screen::Width()),
                                   static_cast<float>(Platform::Engine::Screen::Height()));
    }
    return *state.safeArea;
}

void DeviceUtility::SetSafeArea(Platform::Engine::Rect area)
{
    State().safeArea = area;
}

float DeviceUtility::GetScreenBright()
{
    return 0.5f;
}

void DeviceUtility::SetScreenBright(float bright)
{
    const auto& set = State().android.setScreenBright;
    // Throws when the hook is unset, as Restart does, whereas CopyTextToClipboard logs and returns
    // false.
    if (!set)
    {
        throw std::runtime_error("SetScreenBright needs the Android platform");
    }
    set(bright);
}

bool DeviceUtility::CopyTextToClipboard(const std::string& copyStr)
{
    const auto& copy = State().android.copyTextToClipboard;
    if (!copy)
    {
        CDebug::LogError("CopyTextToClipboard needs the Android platform");
        return false;
    }
    return copy(copyStr);
}

void DeviceUtility::Restart(int32_t delay)
{
    const auto& restart = State().android.restart;
    if (!restart)
    {
        throw std::runtime_error("Restart needs the Android platform");
    }
    restart(delay);
}

// Replaces the whole set, so a hook left empty in side is cleared even if it was set earlier.
void DeviceUtility::SetAndroidSide(AndroidSide side)
{
    State().android = std::move(side);
}

} // namespace CorvaFramework
